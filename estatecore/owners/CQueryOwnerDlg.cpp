/*
 * Searches registered owners by place, room number and name, shows them read-only in a list and
 * exports that list. Each search builds one query from up to four optional conditions: the combos'
 * choice, the cells the operator may view, the typed room and the typed name. Changing a combo or
 * a text does nothing to the list until Find is pressed.
 */
#include "estatecore/owners/CQueryOwnerDlg.h"

#include "basekit/CExportHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/owners/OwnerVisibility.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_ESTATE = 3157,
    IDC_BUILDING = 4144,
    IDC_CELL = 4145,
    IDC_ROOM = 19081,
    IDC_NAME = 3006,
    IDC_FIND = 5018,
    IDC_EXPORT = 5019,
    IDC_LIST = 3000
};

}  // namespace

BEGIN_MESSAGE_MAP(CQueryOwnerDlg, CBusinessDlg)
    ON_CBN_SELCHANGE(IDC_ESTATE, OnSelchangeEstateCombo)
    ON_CBN_SELCHANGE(IDC_BUILDING, OnSelchangeBudingCombo)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CQueryOwnerDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ESTATE, m_estate);
    DDX_Control(dx, IDC_BUILDING, m_building);
    DDX_Control(dx, IDC_CELL, m_cell);
    DDX_Control(dx, IDC_ROOM, m_room);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_EXPORT, m_export);
}

BOOL CQueryOwnerDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::FillListHeader(&m_list,
                                   "房间编号,房间名称,姓名,性别,籍贯,固定电话,手机号码,联系地址,民族,身份证号,出生日期,"
                                   "婚姻状况,文化程度,工作单位,电子邮箱,房产证号,购房合同号,领房日期,入住日期,备注",
                                   80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    CString cells;
    // Format fills in the operator id now and turns '%%s' into '%s', leaving a placeholder for the
    // building id that is put in when the cells are read.
    cells.Format("Select name,id from cell where id in(select cellid from cellpopedom\t\twhere operat = 'l' and opid = "
                 "'%s') and pid = '%%s'",
                 DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID()));
    m_combos.Attach(&m_estate, &m_building, &m_cell, true, cells);
    // An estate added in the estate list has no kind: it is a 小区 here, as in the tree.
    m_combos.FillEstates("SELECT NAME, id FROM ESTATE where type='小区' or type = '商铺' or isnull(type, '') = ''");
    m_export.SetWindowText("导出Excel");
    m_export.EnableWindow(FALSE);
    // Runs one search at opening with whatever the combos then hold, and with it sets the export
    // button.
    FillListCtrl();
    return TRUE;
}

void CQueryOwnerDlg::OnSelchangeEstateCombo()
{
    m_combos.EstateChanged();
}

void CQueryOwnerDlg::OnSelchangeBudingCombo()
{
    m_combos.BuildingChanged();
}

void CQueryOwnerDlg::OnFindButton()
{
    FillListCtrl();
}

// Returns a condition for the narrowest level chosen, or an empty text when no single estate is.
// An id of "%" counts as no choice: with a building chosen and the cell at "%", rooms of every
// cell of that building match. The text starts with AND and uses the alias r, as the query in
// FillListCtrl expects.
CString CQueryOwnerDlg::StructureFilter() const
{
    const CString estate = CEstateCombos::ChosenId(m_estate);
    const CString building = CEstateCombos::ChosenId(m_building);
    const CString cell = CEstateCombos::ChosenId(m_cell);
    CString filter;
    if (estate == "%" || estate.IsEmpty())
        return filter;
    if (building == "%" || building.IsEmpty())
        filter.Format(" AND r.pid in (select c.id from cell c where c.pid in(select b.id from \t\t\tbuilding b where "
                      "b.pid = '%s'))",
                      DoubleQuotes(estate));
    else if (cell == "%" || cell.IsEmpty())
        filter.Format(" AND r.pid in (select c.id from cell c where c.pid = '%s')", DoubleQuotes(building));
    else
        filter.Format(" AND r.pid in (select c.id from cell c where c.id = '%s')", DoubleQuotes(cell));
    return filter;
}

void CQueryOwnerDlg::FillListCtrl()
{
    m_list.DeleteAllItems();
    CString room, name;
    m_room.GetWindowText(room);
    m_name.GetWindowText(name);
    // The typed texts keep "%" and "_" as wildcards; a "[" is itself.
    CString roomFilter, nameFilter;
    // The typed text must be the end of the number after a hyphen: 101 becomes '%-101' and finds
    // A-3-101 but not A-3-1101. The name below is matched from its beginning instead.
    if (!room.IsEmpty())
        roomFilter.Format(" AND R.num like '%%-%s' escape '\\' ", LikeWildcards(room));
    if (!name.IsEmpty())
        nameFilter.Format(" and o.name like '%s%%' escape '\\' ", LikeWildcards(name));
    CString sql;
    // The four parts follow the WHERE clause directly, so each has to be empty or begin with AND.
    // They are passed as arguments, which keeps their own percent signs from being read as format
    // codes. The selected columns must stay in the order of the list header. An owner appears only
    // beside the room named in its own roomid.
    sql.Format("SELECT R.NUM, R.NAME, O.NAME,O.SEX,O.NATIVEPLACE,O.TELEPHONE,O.HANDSET,O.DWELLINGPLACE,O.FOLK,"
               "O.IDCARDNUMBER,O.BIRTHDAY,O.MARRIAGESTATUS,O.DEGREE,O.COMPANY,O.EMAIL,O.HOUSENUMBER,O.HOUSEPACTNUMBER,"
               "O.RECEIVEDATE,O.BELONGDATE,O.REMARK FROM OWNERINFO O, ROOM R WHERE ISROOMNAME = '否' AND R.OWNERID = "
               "O.ID AND r.num = o.roomid%s%s%s%s",
               StructureFilter(), ViewableCellsCondition("r.pid"), roomFilter, nameFilter);
    CViewKitHelper::FillListCtrl(&m_list, sql);
    m_export.EnableWindow(m_list.GetItemCount() > 0 ? TRUE : FALSE);
}

void CQueryOwnerDlg::OnExportButton()
{
    // Exports the rows as they stand in the list, without a new query; the button is enabled only
    // when there are some.
    CExportHelper::ExportListToExcel(&m_list, "业主信息");
}
