/*
 * Adds check-box cells to a report list by storing a kind beside each cell's text in the table's
 * model. AddItem writes text, kind and box state together; painting reads the kind to hide the
 * text, and a click reads it to decide whether to toggle. The text and the check state hold the
 * same fact twice, so code that changes one must change the other, as AddItem and OnChildNotify
 * do.
 */
#include "platform/listkit/CListReport.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace {
constexpr int kCellKindRole = Qt::UserRole + 1;

// A check cell shows its box alone: its text "1" or "0" is for the owner to read.
class CheckCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(kCellKindRole).toInt() == 1)
            option->text.clear();
    }
};
}  // namespace

int CListReport::AddColumn(const CString& title, int column, int width, int, int, int format)
{
    return InsertColumn(column, title, format, width);
}

BOOL CListReport::AddItem(int row, int column, const CString& text, const CString& property)
{
    auto* table = qobject_cast<QTableView*>(m_hWnd);
    // A row equal to the row count is allowed and appends; a larger one is refused, so rows are
    // added without gaps.
    if (!table || row < 0 || row > GetItemCount() || column < 0 || column >= table->model()->columnCount())
        return FALSE;
    if (row == GetItemCount())
        InsertItem(row, column == 0 ? text : CString());
    SetItemText(row, column, text);
    const bool check = property == CListItemCheckBox::GenerateProperty();
    const QModelIndex cell = table->model()->index(row, column);
    table->model()->setData(cell, check ? 1 : 0, kCellKindRole);
    // The delegate serves the whole column and is installed once; text cells in that column still
    // show their text because it tests each cell's kind.
    if (check && !dynamic_cast<CheckCells*>(table->itemDelegateForColumn(column)))
        table->setItemDelegateForColumn(column, new CheckCells(table));
    if (check)
        ShowCheck(row, column, text == CString("1"));
    else
        table->model()->setData(cell, QVariant(), Qt::CheckStateRole);
    return TRUE;
}

void CListReport::DeleteAll()
{
    DeleteAllItems();
}

BOOL CListReport::IsCheckCell(int row, int column) const
{
    auto* table = qobject_cast<QTableView*>(m_hWnd);
    // An index outside the table yields no data, which converts to 0, so a click beside the cells
    // counts as no check cell.
    return table && table->model()->index(row, column).data(kCellKindRole).toInt() == 1 ? TRUE : FALSE;
}

// The box shows the state; the cell's text stays "1" or "0" for the owner to read.
void CListReport::ShowCheck(int row, int column, bool checked)
{
    auto* table = qobject_cast<QTableView*>(m_hWnd);
    table->model()->setData(table->model()->index(row, column), static_cast<int>(checked ? Qt::Checked : Qt::Unchecked),
                            Qt::CheckStateRole);
}

BOOL CListReport::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (message == WM_NOTIFY && header->code == NM_CLICK) {
        const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
        if (IsCheckCell(click->iItem, click->iSubItem)) {
            // Any text other than "1", even an empty one, counts as unchecked and becomes "1".
            const bool checked = GetItemText(click->iItem, click->iSubItem) != CString("1");
            SetItemText(click->iItem, click->iSubItem, checked ? "1" : "0");
            ShowCheck(click->iItem, click->iSubItem, checked);
        }
    }
    // The base class runs last, so whatever it passes on about the click finds the cell already
    // toggled.
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}
