/*
 * Draws report rows itself and reads cell texts of any length. The table paints cell by cell, so
 * the delegate has DrawRow render the complete row into a bitmap for each cell and copies out that
 * cell's part. DrawRow thus works in row coordinates starting at 0 and need not know about
 * scrolling or which cell is being painted. Its drawing uses a fixed buffer, while the GetItemText
 * that returns a string grows its own.
 */
#include "platform/listkit/CLongListCtrl.h"

#include "platform/afx/win/Desktop.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

#include <vector>

namespace {

// Drawing shows at most 999 characters of a cell, as one place is taken by the terminator.
constexpr int kDrawBuffer = 1000;
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP;

// Lets the control draw each row; every cell shows its part of the row.
// The control is looked up by its widget, which it leaves when it goes.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(QTableView* table) : QStyledItemDelegate(table), m_table(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* list = dynamic_cast<CLongListCtrl*>(CWnd::FromHandlePermanent(m_table));
        if (!list) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const int row = index.row();
        const int last = m_table->model()->columnCount() - 1;
        const QRect first = m_table->visualRect(m_table->model()->index(row, 0));
        const QRect end = m_table->visualRect(m_table->model()->index(row, last));
        // The row's rectangle is in viewport coordinates, so its left edge is negative when the
        // list is scrolled sideways.
        const QRect bounds(first.topLeft(), QPoint(end.right(), first.bottom()));
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, bounds.width(), bounds.height());
        {
            // The inner block ends the device's life before the bitmap is read as an image.
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, bounds.width(), bounds.height(), GetSysColor(COLOR_WINDOW));
            list->DrawRow(dc, row, CRect(0, 0, bounds.width(), bounds.height()));
        }
        // Subtracting the row's origin turns the cell's place into a place in the bitmap: scrolled
        // by 40, a cell at x 60 in a row starting at -40 is copied from x 100.
        painter->drawImage(option.rect, bitmap.toQImage(), option.rect.translated(-bounds.topLeft()));
    }

private:
    QTableView* m_table;
};

}  // namespace

void CLongListCtrl::OnAttached()
{
    CListCtrl::OnAttached();
    if (QTableView* table = Table())
        table->setItemDelegate(new RowDelegate(table));
}

// Asks with a buffer of 2000 and doubles it while the text fills it.
CString CLongListCtrl::GetItemText(int row, int column) const
{
    std::vector<TCHAR> buffer(2000);
    for (;;) {
        const int copied = CListCtrl::GetItemText(row, column, buffer.data(), static_cast<int>(buffer.size()));
        // A text of up to 1998 characters fits the first buffer for certain; 1999 may be a cut
        // text, so it is read again with 4000.
        if (copied < static_cast<int>(buffer.size()) - 1)
            return CString(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

UINT CLongListCtrl::ColumnFormat(int column) const
{
    const int align = Table()->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    if (align & Qt::AlignRight)
        return DT_RIGHT;
    return (align & Qt::AlignHCenter) ? DT_CENTER : DT_LEFT;
}

void CLongListCtrl::DrawRow(CDC& dc, int row, const CRect& bounds)
{
    TCHAR text[kDrawBuffer];
    GetItemText(row, 0, text, kDrawBuffer);
    const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
    const bool selected = state & LVIS_SELECTED;
    COLORREF oldText = 0;
    COLORREF oldBack = 0;
    if (selected) {
        oldText = dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        oldBack = dc.SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        dc.FillSolidRect(&bounds, GetSysColor(COLOR_HIGHLIGHT));
    }
    // The first column is drawn without asking for its alignment, so it is left-aligned whatever
    // its heading says.
    CRect cell(bounds.left, bounds.top, bounds.left + GetColumnWidth(0), bounds.bottom);
    dc.DrawText(CString(text), &cell, kCellFormat);
    LVCOLUMN column;
    column.mask = LVCF_WIDTH;
    // The loop ends at the first index for which GetColumn fails, so no column count is needed;
    // each cell starts where the one before it ended.
    for (int index = 1; GetColumn(index, &column); ++index) {
        cell.left = cell.right;
        cell.right = cell.left + column.cx;
        GetItemText(row, index, text, kDrawBuffer);
        if (text[0])
            dc.DrawText(CString(text), &cell, kCellFormat | ColumnFormat(index));
    }
    if (state & LVIS_FOCUSED) {
        CBrush frame(GetSysColor(COLOR_WINDOWTEXT));
        dc.FrameRect(&bounds, &frame);
    }
    // The colours are put back only when they were replaced above; otherwise the saved values are
    // just zeros.
    if (selected) {
        dc.SetTextColor(oldText);
        dc.SetBkColor(oldBack);
    }
}
