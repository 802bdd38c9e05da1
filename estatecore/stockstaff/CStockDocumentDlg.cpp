/*
 * Drives a register whose control ids, queries and storage all come from m_layout, so the code
 * itself names no particular table or button. A selection in the document list is written through
 * the layout's pointers, its lines are loaded, and the forms started by RunItemForm and
 * RunContForm follow after the mode has been stored. The line list and m_contIds run in parallel
 * and must be changed together. Deletions go through StockDocumentWrites, and the count it returns
 * decides how many rows leave the list.
 */
#include "estatecore/stockstaff/CStockDocumentDlg.h"

#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/StockDocumentWrites.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <algorithm>
#include <cstring>

// Only the fixed close button can be mapped here. The other ids are known at run time, from the
// layout, and are dispatched in OnCommand and OnNotify.
BEGIN_MESSAGE_MAP(CStockDocumentDlg, CBusinessDlg)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CStockDocumentDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    // The ids come from the layout, which the constructor stores before the window exists.
    DDX_Control(dx, m_layout.items, m_itemList);
    DDX_Control(dx, m_layout.conts, m_contList);
}

BOOL CStockDocumentDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::FillListHeader(&m_itemList, m_layout.itemTitles, 80);
    CViewKitHelper::FillListHeader(&m_contList, m_layout.contTitles, 80);
    for (CListCtrl* list : {static_cast<CListCtrl*>(&m_itemList), static_cast<CListCtrl*>(&m_contList)})
        CViewKitHelper::SetStyle(list, 16763799, 16763799, 0);
    initDlg();
    return TRUE;
}

// The flag is cleared first because ModifyState takes the state of the line buttons from it.
void CStockDocumentDlg::initDlg()
{
    m_bContSelected = FALSE;
    FillItemListCtrl();
    ModifyState(0);
}

void CStockDocumentDlg::ModifyState(int on)
{
    // Changing or deleting a document and adding a line all need a selected document, so they
    // share the argument; only the exact value 1 enables them. Adding a document needs no
    // selection and is always possible.
    for (int id : {m_layout.deleteItem, m_layout.modifyItem, m_layout.addCont})
        GetDlgItem(id)->EnableWindow(on == 1);
    for (int id : {m_layout.deleteCont, m_layout.modifyCont})
        GetDlgItem(id)->EnableWindow(m_bContSelected);
    GetDlgItem(m_layout.addItem)->EnableWindow(TRUE);
}

void CStockDocumentDlg::FillItemListCtrl()
{
    m_itemList.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows(m_layout.itemQuery, rows);
    // The query must return at least as many columns as the layout has item columns, in the same
    // order.
    const int columns = static_cast<int>(m_layout.itemColumns.size());
    for (const auto& row : rows) {
        const int index = m_itemList.InsertItem(m_itemList.GetItemCount(), row[0]);
        for (int column = 1; column < columns; ++column)
            m_itemList.SetItemText(index, column, row[static_cast<size_t>(column)]);
    }
}

void CStockDocumentDlg::FillContListCtrl(CString id)
{
    m_contList.DeleteAllItems();
    m_contIds.clear();
    CString sql;
    // The layout's query is a format string with one place for the document id.
    sql.Format(m_layout.contQuery, DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    const size_t columns = m_layout.contColumns.size();
    for (const auto& row : rows) {
        const int index = m_contList.InsertItem(m_contList.GetItemCount(), row[0]);
        for (size_t column = 1; column < columns; ++column)
            m_contList.SetItemText(index, static_cast<int>(column), row[column]);
        // The query returns the line id after the shown columns: with 5 shown columns they are
        // row[0] to row[4] and the id is row[5]. Pushing one id for each inserted row keeps
        // m_contIds aligned with the list.
        m_contIds.push_back(row[columns]);
    }
}

// Publishes the selected document: first its ID, then its lines, then the listed texts through the
// itemColumns pointers. With nothing selected the ID is blanked, which is what CheckItemSelected
// tests.
void CStockDocumentDlg::ItemListCtrlSelect()
{
    if (m_itemList.GetSelectedCount() == 0) {
        *m_layout.itemId = "";
        return;
    }
    ModifyState(1);
    const int row = m_itemList.GetSelectionMark();
    if (row < 0)
        return;
    CString sql;
    // The first list column must be the document number, since the ID is looked up by it.
    sql.Format("SELECT ID FROM %s WHERE DOCNUMBER = '%s'", m_layout.writes.documentTable,
               DoubleQuotes(m_itemList.GetItemText(row, 0)));
    *m_layout.itemId = CAdoUtil::ExecuteString(sql);
    FillContListCtrl(*m_layout.itemId);
    for (size_t column = 0; column < m_layout.itemColumns.size(); ++column)
        *m_layout.itemColumns[column] = m_itemList.GetItemText(row, static_cast<int>(column));
}

void CStockDocumentDlg::ContListCtrlSelect()
{
    m_bContSelected = TRUE;
    ModifyState(1);
    const int row = m_contList.GetSelectionMark();
    if (m_contList.GetSelectedCount() == 0 || row < 0)
        return;
    // The contColumns pointers are shifted by one against the list: the first list column goes to
    // the last pointer and each other column to the pointer before its own number. With 4 columns,
    // list columns 0, 1, 2, 3 go to pointers 3, 0, 1, 2.
    const size_t columns = m_layout.contColumns.size();
    *m_layout.contColumns[columns - 1] = m_contList.GetItemText(row, 0);
    for (size_t column = 1; column < columns; ++column)
        *m_layout.contColumns[column - 1] = m_contList.GetItemText(row, static_cast<int>(column));
    *m_layout.contId = m_contIds[static_cast<size_t>(row)];
}

BOOL CStockDocumentDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, so commands from the message map, such as the close button, are
    // finished before the layout's buttons are tried.
    if (CBusinessDlg::OnCommand(wParam, lParam))
        return TRUE;
    using Handler = void (CStockDocumentDlg::*)();
    const std::pair<int, Handler> buttons[] = {{m_layout.addItem, &CStockDocumentDlg::OnAddItem},
                                               {m_layout.modifyItem, &CStockDocumentDlg::OnModifyItem},
                                               {m_layout.deleteItem, &CStockDocumentDlg::OnDeleteItem},
                                               {m_layout.addCont, &CStockDocumentDlg::OnAddCont},
                                               {m_layout.modifyCont, &CStockDocumentDlg::OnModifyCont},
                                               {m_layout.deleteCont, &CStockDocumentDlg::OnDeleteCont}};
    for (const auto& [id, handler] : buttons) {
        // The high word is checked as well because other notifications of a control arrive with
        // the same id.
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == id) {
            (this->*handler)();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CStockDocumentDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CBusinessDlg::OnNotify(wParam, lParam, result))
        return TRUE;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const auto id = static_cast<int>(header->idFrom);
    // LVN_ITEMCHANGED lets keyboard selection load a document too. One click can raise it several
    // times besides NM_CLICK, so ItemListCtrlSelect has to bear being repeated.
    if (id == m_layout.items && (header->code == NM_CLICK || header->code == LVN_ITEMCHANGED)) {
        *result = 0;
        ItemListCtrlSelect();
        return TRUE;
    }
    if (id == m_layout.conts && header->code == NM_CLICK) {
        *result = 0;
        ContListCtrlSelect();
        return TRUE;
    }
    return FALSE;
}

// Judges by the kept ID, not by the highlight in the list, and shows the given text when the ID is
// empty.
BOOL CStockDocumentDlg::CheckItemSelected(const CString& text)
{
    if (!m_layout.itemId->IsEmpty())
        return TRUE;
    ShowNotice(this, {text, NoticeIcon::None, "温馨提示"});
    return FALSE;
}

BOOL CStockDocumentDlg::CheckContSelected()
{
    if (!CheckItemSelected("请选择要操作的" + CString(m_layout.writes.direction) + "条目！"))
        return FALSE;
    // The flag alone is not enough: a click on an empty part of the list sets it, and a reload of
    // the lines does not clear it. The list's own count settles the matter.
    if (m_bContSelected && m_contList.GetSelectedCount() > 0)
        return TRUE;
    ShowNotice(this, {"请选择要操作的" + CString(m_layout.writes.direction) + "详单！", NoticeIcon::None, "温馨提示"});
    return FALSE;
}

// Runs after each line form whatever its outcome, since RunContForm returns nothing. The rows are
// new, so the old selection is dropped with them.
void CStockDocumentDlg::AfterContForm()
{
    FillContListCtrl(*m_layout.itemId);
    DisableContButtons();
}

void CStockDocumentDlg::DisableContButtons()
{
    m_bContSelected = FALSE;
    for (int id : {m_layout.deleteCont, m_layout.modifyCont})
        GetDlgItem(id)->EnableWindow(FALSE);
}

void CStockDocumentDlg::OnAddItem()
{
    *m_layout.itemModifyMode = 0;
    // The mode is stored before the form opens: 0 for a new document, 1 for a change.
    RunItemForm();
    FillItemListCtrl();
}

void CStockDocumentDlg::OnModifyItem()
{
    if (!CheckItemSelected("请选择要操作的条目！"))
        return;
    *m_layout.itemModifyMode = 1;
    RunItemForm();
    FillItemListCtrl();
}

void CStockDocumentDlg::OnAddCont()
{
    *m_layout.contModifyMode = 0;
    if (m_layout.itemId->IsEmpty()) {
        const CString direction = m_layout.writes.direction;
        ShowNotice(this,
                   {"请选择或新建" + direction + "项目，再填充" + direction + "详单！", NoticeIcon::None, "提示"});
        return;
    }
    RunContForm();
    AfterContForm();
}

void CStockDocumentDlg::OnModifyCont()
{
    if (!CheckContSelected())
        return;
    *m_layout.contModifyMode = 1;
    RunContForm();
    AfterContForm();
}

void CStockDocumentDlg::DeleteRows(const std::vector<int>& rows, size_t removed,
                                   const std::function<void(int)>& deleteRow)
{
    // Counts down to 1 and uses index - 1 because an unsigned index cannot go below zero. With
    // rows 2, 5, 7 and removed 2, it deletes 5 and then 2, and row 7 stays; with removed 0 it does
    // nothing.
    for (size_t index = removed; index > 0; --index)
        deleteRow(rows[index - 1]);
}

void CStockDocumentDlg::OnDeleteItem()
{
    if (!CheckItemSelected("请选择要操作的条目！"))
        return;
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_itemList);
    // The document list shows the header columns in their order.
    std::vector<std::vector<CString>> documents;
    // Texts are gathered before anything is removed, while the row indexes are still valid.
    for (int row : rows) {
        documents.emplace_back();
        for (size_t column = 0; column < m_layout.writes.headerColumns.size(); ++column)
            documents.back().push_back(m_itemList.GetItemText(row, static_cast<int>(column)));
    }
    const StockRemoval removal = RemoveStockDocuments(m_layout.writes, documents);
    // Runs before the notice is examined, because some documents may be gone although a later one
    // failed. The line list is emptied as soon as one document goes and stays untouched when none
    // does.
    DeleteRows(rows, removal.removed, [this](int row) {
        m_itemList.DeleteItem(row);
        m_contList.DeleteAllItems();
        m_contIds.clear();
    });
    if (removal.notice) {
        ShowNotice(this, removal.notice);
        return;
    }
    *m_layout.itemId = "";
    m_bContSelected = FALSE;
    ModifyState(0);
}

std::vector<CString> CStockDocumentDlg::ListedLine(int row)
{
    std::vector<CString> listed;
    for (const char* column : m_layout.writes.lineColumns) {
        const auto& shown = m_layout.contTableColumns;
        // Compares the text with strcmp, since == on two char pointers would compare addresses.
        // The position found is the list column: with A, B, C shown and C, A wanted, columns 2 and
        // 0 are read. Each line column must occur in contTableColumns.
        const auto found = std::find_if(shown.begin(), shown.end(),
                                        [column](const char* name) { return std::strcmp(name, column) == 0; });
        listed.push_back(m_contList.GetItemText(row, static_cast<int>(found - shown.begin())));
    }
    return listed;
}

void CStockDocumentDlg::OnDeleteCont()
{
    if (!CheckContSelected())
        return;
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_contList);
    std::vector<ListedStockLine> lines;
    // Each line travels with its id from m_contIds and its texts as listed, taken before the rows
    // move.
    for (int row : rows)
        lines.push_back({m_contIds[static_cast<size_t>(row)], ListedLine(row)});
    // The second argument is the text kept from the document list's second column, so a document
    // must have been selected through ItemListCtrlSelect.
    const StockRemoval removal = RemoveStockLines(m_layout.writes, *m_layout.itemColumns[1], lines);
    DeleteRows(rows, removal.removed, [this](int row) {
        m_contList.DeleteItem(row);
        // The id is erased with its row. Working from the last row up keeps the remaining indexes
        // right for both the list and the vector.
        m_contIds.erase(m_contIds.begin() + row);
    });
    if (removal.notice)
        ShowNotice(this, removal.notice);
    // Rows deleted one by one may have left the list before the failure.
    if (!removal.notice || m_layout.writes.removal == StockRemovalTransactions::EachAlone)
        DisableContButtons();
}
