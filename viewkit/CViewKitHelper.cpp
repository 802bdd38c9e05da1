/*
 * Moves data between SQL queries, separated texts and the controls of a dialog. Lists and trees
 * are filled straight from a record set, while combo boxes take a separated text, which initComBox
 * first builds from a query. The row deletions format a statement from a cell, remove the row and
 * then run the statement. Nodes made by FillTree carry a heap record as item data; these records
 * are also collected in the shared m_lstNodeInfo, which the destructor empties.
 */
#include "viewkit/CViewKitHelper.h"

#include "viewkit/ViewKitText.h"

#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

#include <vector>

using namespace viewkit;

// Owns the records that FillTree and CreateTreeNodeInfo make; tree items only point to them.
CPtrList CViewKitHelper::m_lstNodeInfo;

namespace {

const int kEditLimit = 40;

// The edits a dialog holds among the parent's direct children, in z-order.
std::vector<CEdit*> EditChildren(CWnd* parent)
{
    std::vector<CEdit*> edits;
    for (CWnd* child = parent->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        // GetWindow may return a temporary wrapper, so the class test is done on the object the
        // program attached to the handle; an edit without one is left out.
        CWnd* object = CWnd::FromHandlePermanent(child->GetSafeHwnd());
        if (object && object->IsKindOf(RUNTIME_CLASS(CEdit)))
            edits.push_back(static_cast<CEdit*>(object));
    }
    return edits;
}

// Removes the selected rows from the top down, running one statement per row.
template <typename MakeStatement>
void DeleteSelectedRows(CListCtrl* list, int column, MakeStatement makeStatement)
{
    // The search starts again at -1 each time because deleting a row moves the ones below it up.
    // With rows 1 and 3 selected, row 1 goes, old row 3 becomes row 2 and the next search finds it
    // there.
    for (int row = list->GetNextItem(-1, LVNI_SELECTED); row != -1; row = list->GetNextItem(-1, LVNI_SELECTED)) {
        // The cell has to be read before DeleteItem takes its row away.
        const CString sql = makeStatement(DoubleQuotes(list->GetItemText(row, column)));
        list->DeleteItem(row);
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

void SetRowCells(CListCtrl* list, int row, const std::vector<CString>& cells)
{
    // Column 0 is the item's own text, which the callers set, so this begins at 1.
    for (size_t column = 1; column < cells.size(); ++column)
        list->SetItemText(row, static_cast<int>(column), cells[column]);
}

}  // namespace

CViewKitHelper::~CViewKitHelper()
{
    // Each record leaves the list before it is deleted, so the destructor of a further helper
    // object finds nothing to free twice. The cast makes the record's strings be destroyed too.
    while (!m_lstNodeInfo.IsEmpty())
        delete static_cast<tagTreeNodeInfo*>(m_lstNodeInfo.RemoveHead());
}

void CViewKitHelper::SetStyle(CListCtrl* list, int bkColor, int textBkColor, int textColor)
{
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list->SetBkColor(static_cast<COLORREF>(bkColor));
    list->SetTextBkColor(static_cast<COLORREF>(textBkColor));
    list->SetTextColor(static_cast<COLORREF>(textColor));
}

void CViewKitHelper::FillListHeader(CListCtrl* list, CString titles, int width)
{
    while (list->DeleteColumn(0)) {
    }
    int column = 0;
    for (const CString& title : ColumnTitles(titles))
        list->InsertColumn(column++, title, LVCFMT_LEFT, width);
}

void CViewKitHelper::FillSortHeader(CSortListCtrl* list, CString titles, int width)
{
    list->SetHeadings(SortHeadings(titles, width));
    list->LoadColumnInfo();
}

void CViewKitHelper::FillListCtrl(CListCtrl* list, CString sql)
{
    if (list->GetItemCount() > 0)
        list->DeleteAllItems();
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    const long columns = records.GetFieldCount();
    for (int row = 0; !records.IsEOF(); records.MoveNext(), ++row) {
        list->InsertItem(row, records.GetCollectStr(0));
        for (long column = 1; column < columns; ++column)
            list->SetItemText(row, static_cast<int>(column), records.GetCollectStr(column));
    }
    records.Close();
}

void CViewKitHelper::FillListCtrlItem(CListCtrl* list, CString sql)
{
    FillListCtrl(list, sql);
}

void CViewKitHelper::AddListCtrlItem(CListCtrl* list, CString cells, void* data, int check, int index)
{
    if (index == -1)
        index = list->GetItemCount();
    cells.TrimRight(u',');
    std::vector<CString> texts = SplitSeparatedList(cells, ",");
    // An empty text still adds a row, with a blank first cell; texts[0] below needs at least one
    // element.
    if (texts.empty())
        texts.emplace_back();
    // The list may place the row elsewhere than asked, as a sorted one does, so the later calls
    // use the returned row.
    const int row = list->InsertItem(index, texts[0]);
    SetRowCells(list, row, texts);
    list->SetItemData(row, reinterpret_cast<DWORD_PTR>(data));
    list->SetCheck(row, check);
}

void CViewKitHelper::SetListCtrlItem(CListCtrl* list, CString cells, int index, void* data, int check)
{
    const std::vector<CString> texts = SplitSeparatedList(cells, ",");
    // Without cells the row keeps its texts, though its data and check state still change. Columns
    // beyond the given cells keep their texts as well.
    if (!texts.empty())
        list->SetItemText(index, 0, texts[0]);
    SetRowCells(list, index, texts);
    list->SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
    list->SetCheck(index, check);
}

std::vector<int> CViewKitHelper::SelectedRows(const CListCtrl& list)
{
    std::vector<int> rows;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

int CViewKitHelper::GetSelectListCtrlItem(CListCtrl* list)
{
    return list->GetNextItem(-1, LVNI_SELECTED);
}

void CViewKitHelper::CancelSelectListCtrlItem(CListCtrl* list)
{
    const UINT mask = LVIS_SELECTED | LVIS_FOCUSED;
    const int row = GetSelectListCtrlItem(list);
    if (row != -1) {
        list->SetItemState(row, 0, mask);
        return;
    }
    // With nothing selected a row may still hold the focus, so the states are cleared on every
    // row.
    for (int i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, 0, mask);
}

CString CViewKitHelper::GetListItemText(CListCtrl* list, int column)
{
    const int row = GetSelectListCtrlItem(list);
    return row == -1 ? CString() : list->GetItemText(row, column);
}

void CViewKitHelper::DelItem(CListCtrl* list, CString format, int column)
{
    // The format needs one %s: "... where NAME='%s'" with the cell O'Neil runs as "... where
    // NAME='O''Neil'".
    DeleteSelectedRows(list, column, [&](const CString& value) {
        CString sql;
        sql.Format(format, value);
        return sql;
    });
}

void CViewKitHelper::DelItem(CListCtrl* list, CString format, CString extra, int column)
{
    const CString quotedExtra = DoubleQuotes(extra);
    DeleteSelectedRows(list, column, [&](const CString& value) {
        CString sql;
        sql.Format(format, value, quotedExtra);
        return sql;
    });
}

void CViewKitHelper::DeleteListCtrlItem(CListCtrl* list, CString format, int column)
{
    DelItem(list, format, column);
}

void CViewKitHelper::FillComboBox(CComboBox* combo, CString list, CString separator)
{
    combo->ResetContent();
    list.TrimRight(separator);
    for (const CString& item : SplitSeparatedList(list, separator))
        combo->AddString(item);
    // On an empty combo box this selects nothing.
    combo->SetCurSel(0);
}

void CViewKitHelper::initComBox(CComboBox* combo, CString enumeration)
{
    combo->ResetContent();
    CString sql;
    sql.Format("SELECT NAME FROM ENUMERATEVALUE WHERE PID IN(SELECT ID FROM ENUMERATEMAIN WHERE NAME = '%s') "
               "order by SEQUENCE",
               DoubleQuotes(enumeration));
    CString names;
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    // Builds a text such as "A,B,"; FillComboBox drops the last comma.
    for (; !records.IsEOF(); records.MoveNext())
        names += records.GetCollectStr(0) + ",";
    records.Close();
    FillComboBox(combo, names, ",");
}

void CViewKitHelper::DeleteCmbAllItems(CComboBox* combo)
{
    while (combo->GetCount() > 0)
        combo->DeleteString(0);
}

CString CViewKitHelper::GetComBoxItemText(CComboBox* combo)
{
    CString text;
    const int selected = combo->GetCurSel();
    if (selected != CB_ERR)
        combo->GetLBText(selected, text);
    return text;
}

void CViewKitHelper::FillListBox(CListBox* listBox, CString list, CString separator)
{
    listBox->ResetContent();
    for (const CString& item : SplitSeparatedList(list, separator))
        listBox->AddString(item);
}

CString CViewKitHelper::GetEditText(CEdit* edit)
{
    CString text;
    edit->GetWindowText(text);
    return text;
}

BOOL CViewKitHelper::SetWindowLimit(CWnd* parent)
{
    for (CEdit* edit : EditChildren(parent))
        edit->SetLimitText(kEditLimit);
    return TRUE;
}

BOOL CViewKitHelper::IsLegit(CWnd* parent)
{
    // Stops at the first edit in z-order that holds a quote, so the operator corrects one edit at
    // a time.
    for (CEdit* edit : EditChildren(parent)) {
        if (GetEditText(edit).Find(u'\'') < 0)
            continue;
        AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", MB_OK);
        edit->SetFocus();
        edit->SetSel(0, -1);  // selecting scrolls the caret into view
        return FALSE;
    }
    return TRUE;
}

HTREEITEM CViewKitHelper::AddTreeItemNode(CTreeCtrl* tree, HTREEITEM parent, CString text, DWORD_PTR data)
{
    // Image 0 is the normal picture and 1 the selected one; the item goes last among its siblings.
    HTREEITEM item = tree->InsertItem(text, 0, 1, parent, TVI_LAST);
    tree->SetItemData(item, data);
    return item;
}

void CViewKitHelper::SetAllCheck(CTreeCtrl* tree, HTREEITEM item, BOOL check)
{
    if (!item)
        return;
    for (HTREEITEM child = tree->GetChildItem(item); child; child = tree->GetNextSiblingItem(child)) {
        tree->SetCheck(child, check);
        SetAllCheck(tree, child, check);
    }
}

// Runs one query per call and turns each row into a record, an item and, with recurse, a nested
// call that takes the new key as parentKey. Nested calls filter whatever the first call did, and
// the descent ends at keys without child rows, so the parent keys must not form a loop.
void CViewKitHelper::FillTree(HTREEITEM parent, CTreeCtrl* tree, tagTreeTableInfo* table, CString parentKey,
                              BOOL recurse, BOOL filter)
{
    CString sql;
    if (filter) {
        sql.Format("select %s, %s from [%s] where %s = '%s'", table->strKeyColumn, table->strDisplayColumn,
                   table->strTable, table->strParentKeyColumn, DoubleQuotes(parentKey));
    } else {
        sql.Format("select %s, %s from [%s] ", table->strKeyColumn, table->strDisplayColumn, table->strTable);
    }
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    for (; !records.IsEOF(); records.MoveNext()) {
        auto* node =
            new tagTreeNodeInfo{records.GetCollectStr(0), parentKey, table->strTable, records.GetCollectStr(1)};
        HTREEITEM item = AddTreeItemNode(tree, parent, node->strDisplay, reinterpret_cast<DWORD_PTR>(node));
        m_lstNodeInfo.AddTail(node);
        tree->Expand(item, TVE_TOGGLE);
        if (recurse)
            FillTree(item, tree, table, node->strKey, TRUE, TRUE);
    }
    records.Close();
}

void CViewKitHelper::GetReplaceString(CString& out, const CString* texts, int count)
{
    // Texts A and O'B added to an empty out give 'A','O''B'. out is not cleared, so it may already
    // hold the start of a statement.
    for (int i = 0; i < count; ++i)
        out += "'" + DoubleQuotes(texts[i]) + "',";
    out.TrimRight(u',');
}

tagTreeTableInfo* CViewKitHelper::CreateTreeTableInfo(CString table, CString keyColumn, CString displayColumn,
                                                      CString parentKeyColumn, CString other)
{
    // The caller owns the result. In the struct strOther comes before strParentKeyColumn, hence
    // the changed order.
    return new tagTreeTableInfo{table, keyColumn, displayColumn, other, parentKeyColumn};
}

tagTreeNodeInfo* CViewKitHelper::CreateTreeNodeInfo(CString display, CString key, CString parentKey, CString table)
{
    auto* node = new tagTreeNodeInfo{key, parentKey, table, display};
    // The list owns the record, so a caller must not delete it.
    m_lstNodeInfo.AddTail(node);
    return node;
}

tagDropDownListTableInfo* CViewKitHelper::CreateDropDownListTableInfo(CString first, CString second, CString third)
{
    // The result is not added to a list; the caller owns it.
    return new tagDropDownListTableInfo{first, third, second};
}
