/*
 * Maintains the roles: a list of them beside trees whose checked top-level items are the functions
 * a role may use. Each row shows names, while its item data holds the raw values as
 * "id|menuID|estateid|graphID", which the helpers take apart again. A click on a row checks the
 * tree items named in it; Save turns the checks back into id lists, passes them to SaveRole and
 * updates just that row. Whether an edit is open is read from the caption of the add button, and
 * m_row tells whether the edit changes a listed role or, at -1, adds one.
 */
#include "estatecore/core/CPartPopedomDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/RoleRecords.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/rowgate/CAdoUtil.h"
#include "viewkit/CViewKitHelper.h"

#include <initializer_list>
#include <vector>

namespace {

enum : int {
    IDC_ROLES = 19060,
    IDC_MENU_TREE = 1073,
    IDC_GRAPH_TREE = 1074,
    IDC_REGION_TREE = 1075,
    IDC_NAME = 3006,
    IDC_ADD = 3001,
    IDC_DELETE = 3002,
    IDC_CLOSE = 3003,
    IDC_MODIFY = 3004,
    IDC_MENU = 3005,
    IDC_GRAPH = 3007,
    IDC_REGION = 3008,
    IDC_CHECK_ALL = 19061,
    IDC_UNCHECK_ALL = 19062,
};

// These captions also carry the state: IsEditing compares the add button with kSave, and
// OnModifyButton compares its own button with kCancel. Set the captions from these constants only,
// since a text that differs by one space would no longer match.
const CString kAdd = "添　加";
const CString kSave = "保　存";
const CString kModify = "修　改";
const CString kCancel = "取　消";

// The ids and the texts of the checked top-level items, each joined by ",".
void CheckedItems(CTreeCtrl& tree, CString& ids, CString& names)
{
    // Only the top level is walked, and the results are appended, so the caller passes empty
    // strings. With the items of ids 3 and 7 checked, ids becomes "3" and then "3,7", without a
    // comma at either end.
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
        if (!tree.GetCheck(item))
            continue;
        ids += (ids.IsEmpty() ? "" : ",") + CItemTexts::Of(tree.GetItemData(item));
        names += (names.IsEmpty() ? "" : ",") + tree.GetItemText(item);
    }
}

// Checks the first top-level item of each comma-separated name; unchecks the rest.
void CheckNamedItems(CTreeCtrl& tree, const CString& names)
{
    // Cleared first, so that checks left from the role shown before do not mix with those of the
    // new one.
    CheckRootItems(&tree, FALSE);
    CStringArray pieces;
    SplitToArray(names, pieces);
    for (CStringArray::INT_PTR i = 0; i < pieces.GetSize(); ++i) {
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == pieces[i]) {
                tree.SetCheck(item, TRUE);
                break;
            }
        }
    }
}

// The id in front of the first bar, as in "12" from "12|3,4||5"; a text without a bar is returned
// whole.
CString HeadOf(const CString& itemData)
{
    const int bar = itemData.Find('|');
    return bar < 0 ? itemData : itemData.Left(bar);
}

// The fields of a row's item data after the id: menuID, estateid and graphID.
std::vector<CString> TailOf(const CString& itemData)
{
    // For "12|3,4||5" the bars stand at 2, 6 and 7, which gives "3,4", then "" between the two
    // adjoining bars, then "5" after the last. Empty fields are kept, so each value stays at its
    // fixed position.
    std::vector<CString> fields;
    for (int start = itemData.Find('|'); start >= 0;) {
        const int bar = itemData.Find('|', start + 1);
        fields.push_back(bar < 0 ? itemData.Mid(start + 1) : itemData.Mid(start + 1, bar - start - 1));
        start = bar;
    }
    return fields;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPartPopedomDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCancel)
    ON_BN_CLICKED(IDC_MENU, OnMenuButton)
    ON_BN_CLICKED(IDC_GRAPH, OnGraphButton)
    ON_BN_CLICKED(IDC_REGION, OnRegionButton)
    ON_BN_CLICKED(IDC_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_UNCHECK_ALL, OnUncheckAll)
    ON_NOTIFY(NM_CLICK, IDC_ROLES, OnClickList)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CPartPopedomDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ROLES, m_list);
    DDX_Control(dx, IDC_MENU_TREE, m_menuTree);
    DDX_Control(dx, IDC_GRAPH_TREE, m_graphTree);
    DDX_Control(dx, IDC_REGION_TREE, m_regionTree);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_ADD, m_addButton);
    DDX_Control(dx, IDC_MODIFY, m_modifyButton);
    DDX_Control(dx, IDC_DELETE, m_deleteButton);
}

BOOL CPartPopedomDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(&m_list, "权限名称,功能菜单,图形操作", 80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    // The state column of popedommodule splits the modules: '0' goes to the menu tree and '1' to
    // the graph tree.
    FillTree(m_menuTree, "select name, id from popedommodule where state='0'");
    FillTree(m_graphTree, "select name, id from popedommodule where state='1'");
    m_menuTree.ShowWindow(SW_SHOW);
    m_graphTree.ShowWindow(SW_SHOW);
    m_regionTree.ShowWindow(SW_HIDE);
    m_graphTree.SetFocus();
    FillList();
    SetEditing(false);
    return FALSE;
}

// Adds each record as a top-level item with the module's name as its text and its id as item data,
// the two things CheckedItems reads back. The tree stays empty when the query fails.
void CPartPopedomDlg::FillTree(CTreeCtrl& tree, const char* sql)
{
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return;
    for (; !records.IsEOF(); records.MoveNext()) {
        HTREEITEM item = tree.InsertItem(records.GetCollectStr(0), TVI_ROOT, TVI_LAST);
        tree.SetItemData(item, m_itemData.Keep(records.GetCollectStr(1)));
    }
    records.CloseConnection();
}

// Appends without clearing, so it suits an empty list; a second call would double the rows. Later
// changes go through ShowRole or DeleteItem instead.
void CPartPopedomDlg::FillList()
{
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery("select distinct name, menuID, estateid, graphID, id from popedom", records))
        return;
    for (; !records.IsEOF(); records.MoveNext()) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), records.GetCollectStr(0));
        ShowRole(row, records.GetCollectStr(0), records.GetCollectStr(1), records.GetCollectStr(2),
                 records.GetCollectStr(3), records.GetCollectStr(4));
    }
    records.CloseConnection();
}

// Fills one row, new or existing. ModuleNames turns the id lists into the names shown, and the
// names are what OnClickList matches against the trees. estateIds has no column and lives on only
// in the item data.
void CPartPopedomDlg::ShowRole(int row, const CString& name, const CString& menuIds, const CString& estateIds,
                               const CString& graphIds, const CString& id)
{
    m_list.SetItemText(row, 0, name);
    m_list.SetItemText(row, 1, ModuleNames(menuIds));
    m_list.SetItemText(row, 2, ModuleNames(graphIds));
    // The order of these fields is fixed by HeadOf, which takes the first, and by TailOf and
    // Listed, which return the rest in sequence.
    m_list.SetItemData(row, m_itemData.Keep(id + "|" + menuIds + "|" + estateIds + "|" + graphIds));
}

bool CPartPopedomDlg::IsEditing() const
{
    CString caption;
    m_addButton.GetWindowText(caption);
    return caption == kSave;
}

void CPartPopedomDlg::SetEditing(bool editing)
{
    // The two check-all buttons have no member variable, so they are fetched from the window by
    // id.
    for (CWnd* control : std::initializer_list<CWnd*>{&m_menuTree, &m_graphTree, &m_regionTree, &m_name,
                                                      GetDlgItem(IDC_CHECK_ALL), GetDlgItem(IDC_UNCHECK_ALL)})
        control->EnableWindow(editing);
    m_addButton.SetWindowText(editing ? kSave : kAdd);
    m_modifyButton.SetWindowText(editing ? kCancel : kModify);
    // Deleting is only switched off here, never on: it needs a chosen row, so OnClickList enables
    // it.
    if (editing)
        m_deleteButton.EnableWindow(FALSE);
}

void CPartPopedomDlg::OnClickList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // Three outcomes: a refused save returns and leaves the edit open; a successful save goes on
    // to the clicked row; declining to save drops the edit and goes on too.
    if (IsEditing() && WantsToSave(this, {"是否保存当前的设置？", NoticeIcon::Question}) && !Save())
        return;
    SetEditing(false);
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    // Remembered for Save, which takes the role's id and listed values from this row.
    m_row = row;
    m_modifyButton.EnableWindow(TRUE);
    m_deleteButton.EnableWindow(TRUE);
    m_name.SetWindowText(m_list.GetItemText(row, 0));
    // Column 2 holds the graph names and column 1 the menu names, as ShowRole writes them.
    CheckNamedItems(m_graphTree, m_list.GetItemText(row, 2));
    CheckNamedItems(m_menuTree, m_list.GetItemText(row, 1));
}

void CPartPopedomDlg::OnAddButton()
{
    if (IsEditing()) {
        Save();
        return;
    }
    m_name.SetWindowText("");
    m_name.SetFocus();
    for (CTreeCtrl* tree : {&m_menuTree, &m_graphTree, &m_regionTree})
        CheckNamedItems(*tree, "");
    SetEditing(true);
    m_modifyButton.EnableWindow(TRUE);
    // Marks the edit as a new role: Save then sends no id or listed values and appends a row once
    // SaveRole has accepted it.
    m_row = -1;
}

void CPartPopedomDlg::OnModifyButton()
{
    CString caption;
    m_modifyButton.GetWindowText(caption);
    if (caption == kCancel) {
        SetEditing(false);
        return;
    }
    SetEditing(true);
    m_name.SetFocus();
    m_name.SetSel(0, -1);
}

BOOL CPartPopedomDlg::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    RoleForm role;
    m_name.GetWindowText(role.name);
    // A listed role is sent with its id and with its values as the list still holds them, beside
    // the new ones.
    if (m_row >= 0) {
        role.id = HeadOf(CItemTexts::Of(m_list.GetItemData(m_row)));
        role.listed = Listed(m_row);
    }
    CString menuNames, graphNames;
    CheckedItems(m_menuTree, role.menuIds, menuNames);
    CheckedItems(m_graphTree, role.graphIds, graphNames);
    if (const Notice refusal = SaveRole(role)) {
        ShowNotice(this, refusal);
        return FALSE;
    }
    // The row is added only after SaveRole has accepted the role, so a refusal leaves the list as
    // it was.
    if (m_row < 0)
        m_row = m_list.InsertItem(m_list.GetItemCount(), role.name);
    // role.id is read after SaveRole, because for a new role nothing here fills it before that
    // call. The empty estateid still takes its place between the bars, so TailOf keeps returning
    // graphID as the third field.
    ShowRole(m_row, role.name, role.menuIds, "", role.graphIds, role.id);
    SetEditing(false);
    return TRUE;
}

void CPartPopedomDlg::OnDeleteButton()
{
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question}, MB_OKCANCEL) != IDOK)
        return;
    std::vector<int> rows;
    std::vector<NamedRow> roles;
    // The selected rows come in ascending order, which the removal below depends on.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        rows.push_back(row);
        roles.push_back(ListedRole(HeadOf(CItemTexts::Of(m_list.GetItemData(row))), Listed(row)));
    }
    if (const Notice refusal = DeleteRoles(roles)) {
        ShowNotice(this, refusal);
        return;
    }
    // Removed from the bottom up, because each removal moves the rows below it. With rows 1 and 3
    // selected, removing 1 first would turn 3 into 2, and the second call would hit the wrong
    // role.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
    // The remaining rows may have moved, so the remembered number no longer names a certain role.
    m_row = -1;
    m_deleteButton.EnableWindow(FALSE);
}

// Joins the name from column 0 with the three raw fields from the item data, four texts in all.
// The columns could not supply these, since they show names instead of ids.
std::vector<CString> CPartPopedomDlg::Listed(int row) const
{
    std::vector<CString> listed{m_list.GetItemText(row, 0)};
    for (const CString& field : TailOf(CItemTexts::Of(m_list.GetItemData(row))))
        listed.push_back(field);
    return listed;
}

// The three tree buttons each show one tree and hide the other two. This also decides which tree
// the check-all and uncheck-all buttons change, as CheckVisibleTrees goes by visibility.
void CPartPopedomDlg::OnMenuButton()
{
    m_menuTree.ShowWindow(SW_SHOW);
    m_graphTree.ShowWindow(SW_HIDE);
    m_regionTree.ShowWindow(SW_HIDE);
}

void CPartPopedomDlg::OnGraphButton()
{
    m_menuTree.ShowWindow(SW_HIDE);
    m_graphTree.ShowWindow(SW_SHOW);
    m_regionTree.ShowWindow(SW_HIDE);
}

void CPartPopedomDlg::OnRegionButton()
{
    m_menuTree.ShowWindow(SW_HIDE);
    m_graphTree.ShowWindow(SW_HIDE);
    m_regionTree.ShowWindow(SW_SHOW);
}

void CPartPopedomDlg::CheckVisibleTrees(BOOL check)
{
    for (CTreeCtrl* tree : {&m_menuTree, &m_graphTree, &m_regionTree}) {
        if (tree->IsWindowVisible())
            CheckRootItems(tree, check);
    }
}

void CPartPopedomDlg::OnCheckAll()
{
    CheckVisibleTrees(TRUE);
}

void CPartPopedomDlg::OnUncheckAll()
{
    CheckVisibleTrees(FALSE);
}

void CPartPopedomDlg::OnCancel()
{
    // Read before the caption is reset on the next line, because IsEditing would answer false from
    // then on.
    const bool editing = IsEditing();
    m_addButton.SetWindowText(kAdd);
    if (editing && WantsToSave(this, {"是否保存您所做的设置？", NoticeIcon::Question})) {
        // The save caption is put back so that, if Save refuses, the dialog stays open and still
        // counts as editing.
        m_addButton.SetWindowText(kSave);
        if (!Save())
            return;
    }
    EndDialog(IDCANCEL);
}
