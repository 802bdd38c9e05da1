/*
 * Lists the companies that own rooms in the cells the operator may view, and can hand one of them
 * to a caller. The estate and building combos narrow the cells, and FillListCtrl turns the combos
 * and the name into one query. It fills m_list and m_rowIds in step, so a row index leads to a
 * company id. Clicks store the row; closing, or a double click in picker mode, turns it into
 * m_selectId, which the caller reads after the dialog ends.
 */
#include "estatecore/owners/CCompanysDlg.h"

#include "basekit/CExportHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_ESTATE = 3157,
    IDC_BUILDING = 4144,
    IDC_CELL = 4145,
    IDC_NAME = 3006,
    IDC_FIND = 5018,
    IDC_EXPORT = 5019,
    IDC_LIST = 19120,
    IDC_CLOSE = 5017
};

}  // namespace

BEGIN_MESSAGE_MAP(CCompanysDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
    ON_CBN_SELCHANGE(IDC_BUILDING, OnSelchangeBudingCombo)
    ON_CBN_SELCHANGE(IDC_ESTATE, OnSelchangeEstateCombo)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickCompanyinfoList)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, OnDblclkCompanyinfoList)
    ON_BN_CLICKED(IDC_EXPORT, OnExportBtn)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CCompanysDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ESTATE, m_estate);
    DDX_Control(dx, IDC_BUILDING, m_building);
    DDX_Control(dx, IDC_CELL, m_cell);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_FIND, m_find);
    DDX_Control(dx, IDC_EXPORT, m_export);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_CLOSE, m_close);
}

BOOL CCompanysDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // A picker's close button confirms the choice, since OnClose hands over the id of the clicked
    // row.
    if (m_picker)
        m_close.SetWindowText("确　定");
    CViewKitHelper::FillListHeader(&m_list,
                                   "房间编号,公司名称,公司性质,从事行业,法人代表,注册资金,员工人数,合同起始日,"
                                   "合同终止日,车位使用日,电话,公司传真,网址,备注",
                                   80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    // The cells the operator may view, of the chosen building.
    CString cells;
    // This Format fills in the operator's id and reduces the doubled percent sign, leaving pid =
    // '%s' in the text for the building id that m_combos puts in later.
    cells.Format("Select name,id from cell where id in(select cellid from cellpopedom\t\twhere operat = 'l' and opid = "
                 "'%s') and pid = '%%s'",
                 DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID()));
    m_combos.Attach(&m_estate, &m_building, &m_cell, true, cells);
    m_combos.FillEstates("SELECT NAME, ID FROM ESTATE WHERE TYPE='商务楼'");
    EnableFind();
    m_find.SetWindowText("查　找");
    m_export.SetWindowText("导出Excel");
    m_export.EnableWindow(FALSE);
    FillListCtrl();
    return TRUE;
}

void CCompanysDlg::EnableFind()
{
    // Both combo handlers call this after m_combos has reacted, so the test sees the cell text
    // that the change left behind.
    m_find.EnableWindow(m_cell.GetWindowTextLength() > 0 ? TRUE : FALSE);
}

void CCompanysDlg::OnSelchangeEstateCombo()
{
    m_combos.EstateChanged();
    EnableFind();
}

void CCompanysDlg::OnSelchangeBudingCombo()
{
    m_combos.BuildingChanged();
    EnableFind();
}

void CCompanysDlg::FillListCtrl()
{
    m_list.DeleteAllItems();
    m_rowIds.clear();
    CString name;
    m_name.GetWindowText(name);
    CString nameCondition;
    // Typing AB adds: and cc.name like '%AB%' escape '\'. An empty name adds no condition, so the
    // combos alone decide.
    if (!name.IsEmpty())
        nameCondition.Format(" and cc.name like '%%%s%%' escape '\\'", LikeLiteral(name));
    CString sql;
    // The room table links company and cell, so a company with two rooms in the chosen cells comes
    // back twice. Columns 0 to 13 fill the list in the order of its header; column 14 is the
    // company id, kept out of sight in m_rowIds.
    sql.Format("select cc.roomid, cc.NAME,cc.kind, cc.trade,cc.corporation,cc.loginfund, cc.employeecount,\t\t"
               "cc.bpactdate, cc.epactdate, cc.cusedate, cc.phone, cc.fax, cc.web, cc.REMARK, cc.id from \t\t"
               "companyinfo cc, cell c, building b, estate e, room r\t\twhere c.id in(select cellid from cellpopedom "
               "where operat = 'l' and opid = '%s') and \t\tc.pid = b.id and b.pid = e.id and b.id like '%s' and "
               "cc.isroomname = '否'\t\tand e.id like '%s' and c.id like '%s' and r.pid = c.id and r.ownerid = cc.id "
               "%s\t\t",
               DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID()), DoubleQuotes(CEstateCombos::ChosenId(m_building)),
               DoubleQuotes(CEstateCombos::ChosenId(m_estate)), DoubleQuotes(CEstateCombos::ChosenId(m_cell)),
               nameCondition);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        m_list.InsertItem(0, row[0]);
        for (int column = 1; column < 14; ++column)
            m_list.SetItemText(0, column, row[static_cast<size_t>(column)]);
        // List row and id both go in at the front, which keeps their indexes equal. Rows read as
        // A, B, C stand as C, B, A in both.
        m_rowIds.insert(m_rowIds.begin(), row[14]);
        if (row[14] == m_selectId && !m_selectId.IsEmpty())
            m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    m_export.EnableWindow(m_list.GetItemCount() > 0 ? TRUE : FALSE);
}

CString CCompanysDlg::RowCompanyId(int row) const
{
    // Covers the -1 of a list without a clicked row as well as an index past the end; both give an
    // empty id.
    if (row < 0 || row >= static_cast<int>(m_rowIds.size()))
        return "";
    return m_rowIds[static_cast<size_t>(row)];
}

void CCompanysDlg::OnFindButton()
{
    // The remembered index belongs to the old rows. Kept over a refill, it would name whichever
    // company lands on that row next.
    m_clickedRow = -1;
    FillListCtrl();
}

void CCompanysDlg::OnClickCompanyinfoList(NMHDR*, LRESULT* result)
{
    m_clickedRow = m_list.GetSelectionMark();
    *result = 0;
}

void CCompanysDlg::OnDblclkCompanyinfoList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // In the plain list a double click changes nothing; in the picker it chooses the row and
    // closes in one step.
    if (!m_picker)
        return;
    m_clickedRow = m_list.GetSelectionMark();
    m_selectId = RowCompanyId(m_clickedRow);
    EndDialog(IDOK);
}

void CCompanysDlg::OnClose()
{
    // The dialog ends with IDOK either way, so the caller has to look at the id: it is empty when
    // no row was clicked since the last search.
    m_selectId = RowCompanyId(m_clickedRow);
    EndDialog(IDOK);
}

void CCompanysDlg::OnExportBtn()
{
    CExportHelper::ExportListToExcel(&m_list, "公司信息");
}
