/*
 * Lists the cells of the building in m_strPID and supplies the queries, checks and follow-up
 * statements that the CListFormDlg base asks for through overrides. m_strPID has to be set before
 * the dialog opens, because OnInitDialog reads the building's floors and number by it. Those two
 * values then feed the form: the type gives the room total and the name gives the cell number.
 * Within a building the name identifies a cell, and CellId turns it into the ID that the room
 * check and the room dialog need.
 */
#include "estatecore/estate/CCellDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/CRoomDlg.h"
#include "estatecore/estate/EstateNumbers.h"
#include "estatecore/estate/EstateRemoval.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"

namespace {

enum : int { IDC_CELL_LIST = 4060, IDC_NUM = 4001, IDC_NAME = 3006, IDC_TYPE = 4054, IDC_ROOMAMOUNT = 3007 };
enum : int { COL_NUM, COL_NAME };

// The fields stand in the order of the captions and of the columns in ListQuery, and COL_NUM and
// COL_NAME index that same order. Moving one means moving it in all of these places.
ListFormLayout CellLayout()
{
    return {IDC_CELL_LIST,
            "编号,名称,类型,房间总数,空房总数,备注",
            {{IDC_NUM, "NUM", nullptr, nullptr, false},
             {IDC_NAME, "NAME"},
             {IDC_TYPE, "TYPE", "单元类型", "2户型"},
             {IDC_ROOMAMOUNT, "ROOMAMOUNT"},
             {4043, "NPRAMOUNT"},
             {3015, "REMARK"}},
            COL_NAME,
            listform::kCellCaptions,
            "CELL",
            "单元"};
}

}  // namespace

BEGIN_MESSAGE_MAP(CCellDlg, CListFormDlg)
    ON_NOTIFY(NM_CLICK, IDC_CELL_LIST, OnClickCellList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CELL_LIST, OnItemchangedCellList)
    ON_NOTIFY(NM_DBLCLK, IDC_CELL_LIST, OnDblclkCellList)
    ON_CBN_SELCHANGE(IDC_TYPE, OnSelchangeTypeCombo)
    ON_EN_UPDATE(IDC_NAME, OnUpdateNameEdit)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CCellDlg::CCellDlg(CWnd* parent) : CListFormDlg(4011, CellLayout(), parent)
{
    m_strTitle = "单元信息";
}

BOOL CCellDlg::OnInitDialog()
{
    CListFormDlg::OnInitDialog();
    CString sql;
    sql.Format("SELECT FLOORAMOUNT FROM BUILDING WHERE ID='%s'", DoubleQuotes(m_strPID));
    m_nFloors = CAdoUtil::ExecuteInt(sql);
    sql.Format("SELECT NUM FROM BUILDING WHERE ID='%s'", DoubleQuotes(m_strPID));
    m_strBuildingNum = CAdoUtil::ExecuteString(sql);
    return TRUE;
}

CString CCellDlg::ListQuery() const
{
    CString sql;
    sql.Format("SELECT NUM,NAME,TYPE,ROOMAMOUNT,NPRAMOUNT,REMARK FROM CELL WHERE PID = '%s'", DoubleQuotes(m_strPID));
    return sql;
}

// The name has to be unique within its building; another building may use it again. CellId relies
// on this to find one row.
CString CCellDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    sql.Format("SELECT * FROM CELL WHERE NAME = '%s' AND PID = '%s'", DoubleQuotes(key), DoubleQuotes(m_strPID));
    return sql;
}

CString CCellDlg::DuplicateMessage(const CString& key) const
{
    CString text;
    text.Format("对不起，名称为“%s”的记录已存在！", key);
    return text;
}

BOOL CCellDlg::CheckRequired(const CStringArray& values)
{
    return values[COL_NAME].IsEmpty() ? Refuse("对不起，名称不能为空！") : TRUE;
}

Notice CCellDlg::CheckBeforeWrite(const CStringArray& values)
{
    // The full number is the prefix of the cell's room numbers: unique, and
    // kept while the cell has rooms.
    const CString id = m_nEdit == 1 ? CellId(List()->GetItemText(m_nEditRow, COL_NAME)) : CString();
    // Counted over the whole CELL table, without the building. The cell's own ID is handed over so
    // that its unchanged number does not count as a duplicate.
    if (CountOtherRows("CELL", "NUM", values[COL_NUM], "ID", id) > 0) {
        CString text;
        text.Format("对不起，本楼编号为“%s”的单元已存在！\n请您重新输入！", values[COL_NUM]);
        return Refusal(text);
    }
    // The listed number is the one before the edit, so a cell with rooms can still be changed as
    // long as its number stays the same.
    if (m_nEdit == 1 && values[COL_NUM] != List()->GetItemText(m_nEditRow, COL_NUM) &&
        CountOtherRows("ROOM", "pid", id, "id", "") > 0)
        return Refusal("对不起，该单元下已有房间，不能修改编号！");
    return {};
}

CString CCellDlg::CellId(const CString& name) const
{
    CString sql;
    sql.Format("SELECT ID FROM CELL WHERE NAME = '%s' AND PID = '%s'", DoubleQuotes(name), DoubleQuotes(m_strPID));
    return CAdoUtil::ExecuteString(sql);
}

// Proposes the room total as units per floor times floors: type "2户型" in a building of 6 floors
// gives 12. It fills the box; nothing is written here.
void CCellDlg::OnSelchangeTypeCombo()
{
    CString type;
    GetDlgItemText(IDC_TYPE, type);
    CString rooms;
    rooms.Format("%d", LeadingNumber(type) * m_nFloors);
    GetDlgItem(IDC_ROOMAMOUNT)->SetWindowText(rooms);
}

void CCellDlg::OnUpdateNameEdit()
{
    // The edit control sends its update notice for text set by code as well as for typing.
    // Deriving the number only while the name box is enabled leaves a number shown for a locked
    // form as it is.
    if (!GetDlgItem(IDC_NAME)->IsWindowEnabled())
        return;
    CString name;
    GetDlgItemText(IDC_NAME, name);
    GetDlgItem(IDC_NUM)->SetWindowText(FullNumber(m_strBuildingNum, CellOwnNumber(name)));
}

void CCellDlg::OnClickCellList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CCellDlg::OnItemchangedCellList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

void CCellDlg::OnDelButton()
{
    const int row = List()->GetSelectionMark();
    if (row < 0)
        return;
    if (MessageBox("此操作将删除所有相关信息，\n确实要删除么？", "警告！", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // Read before the removal, while the row is still in the list. The row leaves the list only
    // when ReportRemoval returns true, so a failed removal keeps it visible.
    const CString name = List()->GetItemText(row, COL_NAME);
    if (ReportRemoval(this, RemoveStructure(RemovedKind::Cell, {{ListedCondition(row), ListedName(row)}}), name))
        List()->DeleteItem(row);
}

void CCellDlg::OnDblclkCellList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = List()->GetSelectionMark();
    if (row < 0)
        return;
    const CString name = List()->GetItemText(row, COL_NAME);
    first::CRoomDlg rooms(nullptr);
    // The room dialog gets the cell's ID as its parent before DoModal, just as this dialog needs
    // its own m_strPID. The cell name is appended to the title the room dialog already has.
    rooms.m_strPID = CellId(name);
    rooms.m_strTitle += "       所在单元名称:  " + name;
    rooms.DoModal();
}

// Hands the grants back as statements, one per right, and runs none itself; CCellEDlg::Insert
// executes the same two directly.
std::vector<CString> CCellDlg::AfterInsert(const CString& id) const
{
    // The operator who adds a cell may view and edit it, as for a building he adds.
    std::vector<CString> grants;
    for (const char* right : {"L", "E"}) {
        CString sql;
        sql.Format("insert into cellpopedom (id, pid, opid, cellid, operat) values (newid(), '0', '%s', '%s', '%s')",
                   DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID()), DoubleQuotes(id), right);
        grants.push_back(sql);
    }
    return grants;
}
