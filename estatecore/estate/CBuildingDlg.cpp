/*
 * Lists the buildings of one estate, held in m_strPID, and lets the user add, change and delete
 * them or open a building's cells by double-click. The class supplies CListFormDlg with the
 * layout, the queries, the checks around a write and the follow-up statements, and handles the
 * list's own events. The list shows no ID, so BuildingId leads a row back to its record through
 * its number within the estate.
 */
#include "estatecore/estate/CBuildingDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/CCellDlg.h"
#include "estatecore/estate/ChosenEstate.h"
#include "estatecore/estate/EstateNumbers.h"
#include "estatecore/estate/EstateRemoval.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"

namespace {

enum : int { IDC_BUILDING_LIST = 4027, IDC_NUM = 4001, IDC_NUMBER = 3016, IDC_NAME = 3006 };
// These index both the list columns and the values passed to the checks, so their order has to
// follow the captions and fields in BuildingLayout and the columns of ListQuery. The columns after
// COL_CELLS have no name, as nothing here reads them singly.
enum : int { COL_NUM, COL_NUMBER, COL_NAME, COL_TYPE, COL_ROOMTYPE, COL_POSITION, COL_FLOORS, COL_CELLS };

ListFormLayout BuildingLayout()
{
    return {IDC_BUILDING_LIST,
            "编号,楼号,名称,类型,户型,位置,层数,单元数,房间总数,空房数量,备注",
            {{IDC_NUM, "NUM"},
             {IDC_NUMBER, "NUMBER"},
             {IDC_NAME, "NAME"},
             {4054, "TYPE", "楼宇类型", "多层"},
             {4055, "ROOMTYPE", "单元类型", "2户型"},
             {4003, "POSITION"},
             {4040, "FLOORAMOUNT"},
             {4041, "CELLAMOUNT"},
             {3007, "ROOMAMOUNT"},
             {4043, "NPRAMOUNT"},
             {3015, "REMARK"}},
            COL_NUMBER,
            listform::kBuildingCaptions,
            "BUILDING",
            "楼宇"};
}

}  // namespace

BEGIN_MESSAGE_MAP(CBuildingDlg, CListFormDlg)
    ON_NOTIFY(NM_CLICK, IDC_BUILDING_LIST, OnClickBuildingList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_BUILDING_LIST, OnItemchangedBuildingList)
    ON_NOTIFY(NM_DBLCLK, IDC_BUILDING_LIST, OnDblclkBuildingList)
    ON_EN_UPDATE(IDC_NUMBER, OnUpdateNumberEdit)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CBuildingDlg::CBuildingDlg(CWnd* parent) : CListFormDlg(4002, BuildingLayout(), parent)
{
    m_strTitle = "楼宇信息";
}

// A parent id that is already set wins over the chosen estate. Without either, the dialog is not
// opened and the answer is FALSE.
BOOL CBuildingDlg::ShowDialog()
{
    if (m_strPID.IsEmpty())
        m_strPID = ChosenEstate();
    if (m_strPID.IsEmpty()) {
        ShowNotice(nullptr, {"请先在管理区域中选择一个小区。", NoticeIcon::Information, "提示"});
        return FALSE;
    }
    return CListFormDlg::ShowDialog();
}

BOOL CBuildingDlg::OnInitDialog()
{
    CListFormDlg::OnInitDialog();
    CString sql;
    // OnUpdateNumberEdit builds the full number from this value, which is read once per opening.
    sql.Format("SELECT NUMBER FROM ESTATE WHERE ID='%s'", DoubleQuotes(m_strPID));
    m_strEstateNumber = CAdoUtil::ExecuteString(sql);
    return TRUE;
}

CString CBuildingDlg::ListQuery() const
{
    CString sql;
    sql.Format("SELECT NUM,NUMBER,NAME,TYPE,ROOMTYPE,POSITION,FLOORAMOUNT,CELLAMOUNT,ROOMAMOUNT,NPRAMOUNT,REMARK "
               "FROM BUILDING WHERE PID = '%s'",
               DoubleQuotes(m_strPID));
    return sql;
}

// This looks for the number only within the estate; CheckBeforeWrite looks for the full number
// without that limit.
CString CBuildingDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    sql.Format("SELECT * FROM BUILDING WHERE NUMBER = '%s' AND PID = '%s'", DoubleQuotes(key), DoubleQuotes(m_strPID));
    return sql;
}

// The estate is looked up in its table, so an id whose row is gone is refused like an empty one.
BOOL CBuildingDlg::CheckRequired(const CStringArray& values)
{
    CString sql;
    sql.Format("SELECT ID FROM ESTATE WHERE ID = '%s'", DoubleQuotes(m_strPID));
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        return Refuse("对不起，请先在管理区域中选择楼宇所在的小区！");
    if (values[COL_NUMBER].IsEmpty())
        return Refuse("对不起，楼号不能为空！");
    if (values[COL_FLOORS].IsEmpty())
        return Refuse("对不起，层数不能为空！");
    if (values[COL_CELLS].IsEmpty())
        return Refuse("对不起，单元数不能为空！");
    return TRUE;
}

Notice CBuildingDlg::CheckBeforeWrite(const CStringArray& values)
{
    // The full number is the prefix of every cell and room number below: it
    // must be unique, and a building with cells keeps it.
    const CString oldNum = m_nEdit == 1 ? List()->GetItemText(m_nEditRow, COL_NUM) : CString();
    // The list row still holds the old values, while the passed ones are as edited. When adding,
    // the id is empty, so no building is excepted from the count.
    const CString id = m_nEdit == 1 ? BuildingId(List()->GetItemText(m_nEditRow, COL_NUMBER)) : CString();
    if (CountOtherRows("BUILDING", "NUM", values[COL_NUM], "ID", id) > 0) {
        CString text;
        text.Format("对不起，编号为“%s”的记录已存在！", values[COL_NUM]);
        return Refusal(text);
    }
    // An unchanged full number passes, so the other fields of a building with cells can still be
    // edited.
    if (m_nEdit == 1 && values[COL_NUM] != oldNum && CountOtherRows("CELL", "PID", id, "ID", "") > 0)
        return Refusal("对不起，该楼宇下已有单元，不能修改编号！");
    return {};
}

std::vector<CString> CBuildingDlg::AfterInsert(const CString& id) const
{
    // The operator who adds a building may view and edit its cells.
    const CString opid = DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID());
    // One statement for right L and one for E, each adding a row per cell of the building; they
    // are only returned here, not run.
    std::vector<CString> grants;
    for (const char* right : {"L", "E"}) {
        CString sql;
        sql.Format("insert into cellpopedom (id, pid, opid, cellid, operat) select newid(), '0', '%s', id, '%s' "
                   "from cell where pid = '%s'",
                   opid, right, DoubleQuotes(id));
        grants.push_back(sql);
    }
    return grants;
}

CString CBuildingDlg::BuildingId(const CString& number) const
{
    CString sql;
    sql.Format("SELECT ID FROM BUILDING WHERE NUMBER = '%s' AND PID = '%s'", DoubleQuotes(number),
               DoubleQuotes(m_strPID));
    return CAdoUtil::ExecuteString(sql);
}

void CBuildingDlg::OnUpdateNumberEdit()
{
    // Setting the text by code raises EN_UPDATE too; while the field is disabled, NUM is left as
    // it is.
    if (!GetDlgItem(IDC_NUMBER)->IsWindowEnabled())
        return;
    CString number;
    GetDlgItemText(IDC_NUMBER, number);
    GetDlgItem(IDC_NUM)->SetWindowText(FullNumber(m_strEstateNumber, number));
}

void CBuildingDlg::OnClickBuildingList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CBuildingDlg::OnItemchangedBuildingList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

void CBuildingDlg::OnDelButton()
{
    const int row = List()->GetSelectionMark();
    if (row < 0)
        return;
    if (MessageBox("此操作将删除所有相关信息，\n确实要删除么？", "警告！", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    const CString name = List()->GetItemText(row, COL_NAME);
    // The row leaves the list only when ReportRemoval answers true, so a building that was not
    // removed stays visible.
    if (ReportRemoval(this, RemoveStructure(RemovedKind::Building, {{ListedCondition(row), ListedName(row)}}), name))
        List()->DeleteItem(row);
}

void CBuildingDlg::OnDblclkBuildingList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = List()->GetSelectionMark();
    if (row < 0)
        return;
    const CString number = List()->GetItemText(row, COL_NUMBER);
    CCellDlg cells(nullptr);
    // Parent id and title have to be set before DoModal, which returns only when the cell dialog
    // closes.
    cells.m_strPID = BuildingId(number);
    cells.m_strTitle += "       所在楼宇编号: " + number + "  所在楼宇名称: " + List()->GetItemText(row, COL_NAME);
    cells.DoModal();
}
