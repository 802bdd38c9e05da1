/*
 * Lists the parks of one park group, with adding, changing and deleting, and opens the car spaces
 * of a park on a double click. CListFormDlg runs the form; the overrides here supply its queries,
 * checks and follow-up statements. A park has two numbers: NUMBER, typed in the form and looked up
 * within its group, and NUM, the full number that ComposePark builds from the group's number and
 * the typed one. After an insert or a change of NUMBER, the follow-up statements bring NUM in
 * line. m_strPID holds the group and enters nearly every query, so it is set before the list is
 * loaded.
 */
#include "estatecore/parking/CParkDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/EstateNumbers.h"
#include "estatecore/estate/EstateRemoval.h"
#include "estatecore/parking/CCarbarnDlg.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"

namespace first {

namespace {

enum : int { IDC_PARK_LIST = 4049, IDC_NUMBER = 4001, IDC_PARK_GROUP = 4054 };

// Titles, form fields and the columns of ListQuery are in the same order, with the number first;
// rows are later identified by the text of column 0.
ListFormLayout ParkLayout()
{
    return {IDC_PARK_LIST,
            "编号,车位数量,已占用数量,空余数量,欠费业主数,备注",
            {{IDC_NUMBER, "NUMBER"},
             {4053, "CBAMOUNT"},
             {4052, "VAMOUNT"},
             {4051, "EAMOUNT"},
             {4050, "AOWNERAMOUNT"},
             {3015, "REMARK"}},
            0,
            listform::kParkCaptions,
            "PARK",
            "停车场",
            false,
            true};
}

}  // namespace

BEGIN_MESSAGE_MAP(CParkDlg, CListFormDlg)
    ON_NOTIFY(NM_CLICK, IDC_PARK_LIST, OnClickParkList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PARK_LIST, OnItemchangedParkList)
    ON_NOTIFY(NM_DBLCLK, IDC_PARK_LIST, OnDblclkParkList)
    ON_CBN_SELCHANGE(IDC_PARK_GROUP, OnSelchangeParkGroup)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CParkDlg::CParkDlg(CWnd* parent) : CListFormDlg(4008, ParkLayout(), parent) {}

CComboBox& CParkDlg::Parents() const
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_PARK_GROUP));
}

BOOL CParkDlg::OnInitDialog()
{
    // The park group given by the creator, else the first one: parks are
    // never written without a group.
    m_groups.Fill(Parents(), "select id, name from parks order by num", m_strPID);
    // Read back because the combo box may have settled on another group than the one given, and
    // done before the base class sets up the list, which depends on it.
    m_strPID = m_groups.Chosen(Parents());
    return CListFormDlg::OnInitDialog();
}

// Switches to the group chosen in the combo box. The caller must have dealt with an open form
// first, as m_strPID changes here and a later save would go to the new group.
void CParkDlg::ShowGroup()
{
    m_strPID = m_groups.Chosen(Parents());
    FillList();
    // No row of the new list is chosen yet, so there is nothing to delete or modify.
    EnableButton(IDC_DELETE, FALSE);
    EnableButton(IDC_MODIFY_CANCEL, FALSE);
}

void CParkDlg::OnSelchangeParkGroup()
{
    // A form still open (its save refused) keeps its park group.
    if (!IsSave()) {
        m_groups.Fill(Parents(), "select id, name from parks order by num", m_strPID);
        return;
    }
    ShowGroup();
}

CString CParkDlg::GroupNumber() const
{
    CString sql;
    sql.Format("select num from parks where id = '%s'", DoubleQuotes(m_strPID));
    return CAdoUtil::ExecuteString(sql);
}

// A number alone does not identify a park, since another group may use the same one; the group is
// part of the condition.
CString CParkDlg::ParkId(const CString& number) const
{
    CString sql;
    sql.Format("SELECT ID FROM PARK WHERE NUMBER = '%s' AND PID = '%s'", DoubleQuotes(number), DoubleQuotes(m_strPID));
    return CAdoUtil::ExecuteString(sql);
}

CString CParkDlg::ListQuery() const
{
    CString sql;
    sql.Format("SELECT NUMBER, CBAMOUNT, VAMOUNT, EAMOUNT, AOWNERAMOUNT, REMARK FROM PARK WHERE PID = '%s'",
               DoubleQuotes(m_strPID));
    return sql;
}

// A number taken in the group, or a full number any park holds.
CString CParkDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    // The full number is composed just as AfterInsert and AfterUpdate will store it, so a clash is
    // found before the write. Its test has no group condition, because it must differ from those
    // of all parks.
    sql.Format("SELECT ID FROM PARK WHERE (NUMBER = '%s' AND PID = '%s') OR NUM = '%s'", DoubleQuotes(key),
               DoubleQuotes(m_strPID), DoubleQuotes(ComposePark(GroupNumber(), key, "").num));
    return sql;
}

BOOL CParkDlg::CheckRequired(const CStringArray& values)
{
    if (m_strPID.IsEmpty())
        return Refuse("对不起，请先选择停车场集！");
    return values[0].IsEmpty() ? Refuse("对不起，编号不能为空！") : TRUE;
}

// The car-space numbers start with the park's full number: a park holding
// car spaces keeps its number.
Notice CParkDlg::CheckBeforeWrite(const CStringArray& values)
{
    if (m_nEdit != 1)
        return {};
    // The list still shows the number from before the change, so it serves both to detect a new
    // number and to find the park's id.
    const CString oldNumber = List()->GetItemText(m_nEditRow, 0);
    if (values[0] == oldNumber)
        return {};
    CString sql;
    sql.Format("SELECT count(*) FROM CARBARN WHERE PID = '%s'", DoubleQuotes(ParkId(oldNumber)));
    return CAdoUtil::ExecuteInt(sql) > 0 ? Refusal("对不起，该停车场已有车位，不能修改编号！") : Notice();
}

std::vector<CString> CParkDlg::AfterInsert(const CString& id) const
{
    CString number;
    // The number is read from the form itself, as only the new id is passed in; the edit box must
    // still hold it when this runs.
    KeyEdit()->GetWindowText(number);
    const ParkNumbers park = ComposePark(GroupNumber(), number, "");
    CString naming;
    naming.Format("UPDATE PARK SET NUM = '%s', NAME = '%s' WHERE ID = '%s'", DoubleQuotes(park.num),
                  DoubleQuotes(park.name), DoubleQuotes(id));
    // The creator may edit the park's tile, as with parks added in the graph view.
    const CString opid = DoubleQuotes(Session().GetID());
    std::vector<CString> statements{naming};
    // Two rows are granted to the current operator, one for each right and each with an id of its
    // own. With the naming statement that makes three statements for a new park.
    for (const char* right : {"L", "E"}) {
        CString grant;
        grant.Format("insert into cellpopedom (id, pid, opid, cellid, operat) values ('%s','0','%s','%s','%s')",
                     CMyHelper::CreateGUID(), opid, DoubleQuotes(id), right);
        statements.push_back(grant);
    }
    return statements;
}

// The full number follows the number; a name that was only the old number follows too.
std::vector<CString> CParkDlg::AfterUpdate(const CString& oldLocator, const CStringArray& stored) const
{
    const ParkNumbers park = ComposePark(GroupNumber(), stored[0], "");
    CString sql;
    // The row is looked up by the new number, which it already has here. For a change from 3 to 5,
    // a name that is empty or "3" becomes the composed name, while a name such as "North" is kept.
    sql.Format("UPDATE PARK SET NUM = '%s', NAME = CASE WHEN NAME IS NULL OR NAME = '' OR NAME = '%s' THEN '%s' "
               "ELSE NAME END WHERE NUMBER = '%s' AND PID = '%s'",
               DoubleQuotes(park.num), DoubleQuotes(oldLocator), DoubleQuotes(park.name), DoubleQuotes(park.number),
               DoubleQuotes(m_strPID));
    return {sql};
}

void CParkDlg::OnDelButton()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    std::vector<RemovalTarget> parks;
    // Deleting takes the general right to edit the layer and, for each selected park, the edit
    // right on that park. One missing right refuses the whole selection.
    bool allowed = Session().HavePopedom("编辑图层", 1);
    for (int row : rows) {
        CString sql;
        // The right is asked by the full number, which the list does not show, so it is fetched
        // through the park's id.
        sql.Format("SELECT NUM FROM PARK WHERE ID = '%s'", DoubleQuotes(ParkId(List()->GetItemText(row, 0))));
        allowed = allowed && Session().HavePopedom(CAdoUtil::ExecuteString(sql), "e", CPopedomMng::CellOrPark);
        parks.push_back({ListedCondition(row), ListedName(row)});
    }
    if (!allowed) {
        MessageBox("对不起，您的权限不足，不能执行此操作。", "提示", MB_ICONINFORMATION);
        return;
    }
    if (MessageBox("确实要删除选中的停车场及其车位吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // On failure the rows stay listed, as the parks may still exist.
    if (ReportRemoval(this, RemoveStructure(RemovedKind::Park, parks), "此停车场"))
        RemoveRows(rows);
}

void CParkDlg::OnClickParkList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CParkDlg::OnItemchangedParkList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

void CParkDlg::OnDblclkParkList(NMHDR*, LRESULT* result)
{
    const CString number = List()->GetItemText(List()->GetSelectionMark(), 0);
    CCarbarnDlg carSpaces;
    // The park must be set before DoModal: the initialisation of CCarbarnDlg selects it in the
    // combo box and loads its car spaces. The title is extended, not replaced, as the constructor
    // has already set its first part.
    carSpaces.m_strPID = ParkId(number);
    carSpaces.m_strTitle += "       所在停车场编号: " + number;
    carSpaces.DoModal();
    *result = 0;
}

}  // namespace first
