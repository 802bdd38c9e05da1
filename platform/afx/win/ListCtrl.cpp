#include "platform/afx/win/ListCtrl.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/WndPrivate.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kCheckBoxWidth = 22;
constexpr int kDefaultColumnWidth = 80;

// The list's widget, with the state the list keeps beside its rows.
class ListTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    int quiet = 0;      // depth of changes the list makes for itself
    int mark = -1;      // the row with the selection mark
    DWORD exStyle = 0;  // the extended list-view styles
};

// Every table a list reaches is a ListTable: Table() gives no other.
ListTable* ListOf(QTableWidget* table)
{
    return static_cast<ListTable*>(table);
}
const ListTable* ListOf(const QTableWidget* table)
{
    return static_cast<const ListTable*>(table);
}

bool Quiet(const QTableWidget* table)
{
    return ListOf(table)->quiet > 0;
}

// Holds back the selection notifications of changes the list makes for itself.
class QuietScope {
public:
    explicit QuietScope(QTableWidget* table) : m_table(ListOf(table)) { ++m_table->quiet; }
    ~QuietScope() { --m_table->quiet; }

private:
    ListTable* m_table;
};

int Mark(const QTableWidget* table)
{
    return ListOf(table)->mark;
}
void SetMark(QTableWidget* table, int row)
{
    ListOf(table)->mark = row;
}

bool HasCheckBoxes(const QTableWidget* table)
{
    return ListOf(table)->exStyle & LVS_EX_CHECKBOXES;
}

UINT StateOf(const QTableWidget* table, int row)
{
    UINT state = 0;
    if (table->selectionModel()->isRowSelected(row, QModelIndex()))
        state |= LVIS_SELECTED;
    if (table->currentRow() == row)
        state |= LVIS_FOCUSED;
    if (HasCheckBoxes(table) && table->item(row, 0))
        state |= INDEXTOSTATEIMAGEMASK(table->item(row, 0)->checkState() == Qt::Checked ? 2 : 1);
    return state;
}

}  // namespace

// Mouse clicks on the rows become the operator's notifications.
class ListViewport : public QObject {
public:
    explicit ListViewport(QTableWidget* table) : QObject(table), m_table(table) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::MouseMove)
            return MouseMove(static_cast<QMouseEvent*>(event));
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        m_pressRow = type == QEvent::MouseButtonPress ? m_pressRow : -1;
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(m_table));
        if (!list)
            return false;
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = m_table->indexAt(pos);
        const int row = index.isValid() ? index.row() : -1;
        const int column = index.isValid() ? index.column() : -1;
        if (type == QEvent::MouseButtonPress) {
            // The press selects the row; its notifications already carry the new selection mark.
            if (row >= 0)
                SetMark(m_table, row);
            m_pressRow = mouse->button() == Qt::LeftButton ? row : -1;
            m_pressPoint = pos;
            return false;
        }
        if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            list->OperatorClick(row, column, false, NM_DBLCLK);
            return false;
        }
        if (mouse->button() == Qt::RightButton) {
            list->OperatorClick(row, column, false, NM_RCLICK);
            return false;
        }
        if (mouse->button() != Qt::LeftButton)
            return false;
        const bool onCheckBox = row >= 0 && column == 0 && HasCheckBoxes(m_table) &&
                                pos.x() - m_table->visualRect(index).left() < kCheckBoxWidth;
        list->OperatorClick(row, column, onCheckBox, NM_CLICK);
        return false;
    }

private:
    // A move far enough with the left button held since the press on a row begins a drag, once.
    bool MouseMove(QMouseEvent* mouse)
    {
        if (m_pressRow < 0 || !(mouse->buttons() & Qt::LeftButton) ||
            (mouse->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return false;
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(m_table));
        const int row = m_pressRow;
        m_pressRow = -1;
        if (!list)
            return false;
        NMLISTVIEW drag;
        drag.iItem = row;
        drag.ptAction = CPoint(m_table->viewport()->mapTo(m_table, m_pressPoint));
        drag.lParam = static_cast<LPARAM>(list->GetItemData(row));
        list->NotifyParent(drag.hdr, LVN_BEGINDRAG);
        return false;
    }

    QTableWidget* m_table;
    int m_pressRow = -1;
    QPoint m_pressPoint;
};

// Rows of an owner-drawn list are painted by its DrawItem, each row once into a bitmap
// that its cells show their part of.
class OwnerDrawnRows : public QStyledItemDelegate {
public:
    explicit OwnerDrawnRows(QTableWidget* table) : QStyledItemDelegate(table), m_table(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(m_table));
        CRect bounds;
        if (!list || !list->m_drawsItself || !(list->GetStyle() & LVS_OWNERDRAWFIXED) ||
            !list->GetItemRect(index.row(), &bounds, LVIR_BOUNDS)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, bounds.Width(), bounds.Height());
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, bounds.Width(), bounds.Height(), GetSysColor(COLOR_WINDOW));
            dc.SetViewportOrg(-bounds.left, -bounds.top);
            DRAWITEMSTRUCT draw;
            draw.CtlType = ODT_LISTVIEW;
            draw.CtlID = static_cast<UINT>(list->GetDlgCtrlID());
            draw.itemID = static_cast<UINT>(index.row());
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = (list->GetItemState(index.row(), LVIS_SELECTED) ? ODS_SELECTED : 0) |
                             (list->GetItemState(index.row(), LVIS_FOCUSED) ? ODS_FOCUS : 0);
            draw.hwndItem = m_table;
            draw.hDC = dc.GetSafeHdc();
            draw.rcItem = bounds;
            draw.itemData = list->GetItemData(index.row());
            list->DrawItem(&draw);
        }
        if (!list->m_drawsItself) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QPoint rowInViewport = bounds.TopLeft().toQPoint() - m_table->viewport()->mapTo(m_table, QPoint(0, 0));
        painter->drawImage(option.rect, bitmap.toQImage(), option.rect.translated(-rowInViewport));
    }

private:
    QTableWidget* m_table;
};

int CHeaderCtrl::GetItemCount() const
{
    return m_table ? m_table->columnCount() : 0;
}

QWidget* CListCtrl::CreateListWidget(DWORD style, QWidget* parent)
{
    auto* table = new ListTable(parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                    : QAbstractItemView::ExtendedSelection);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
    table->horizontalHeader()->setStretchLastSection(false);
    if (style & LVS_NOCOLUMNHEADER)
        table->horizontalHeader()->hide();
    ApplyRowHeight(table, QFontMetrics(table->font()).height() + 6);
    table->viewport()->installEventFilter(new ListViewport(table));
    table->setItemDelegate(new OwnerDrawnRows(table));
    QObject::connect(
        table->selectionModel(), &QItemSelectionModel::selectionChanged, table,
        [table](const QItemSelection& selected, const QItemSelection& deselected) {
            auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(table));
            if (!list || Quiet(table))
                return;
            // Rows that lost the selection are told first, then the rows that gained it.
            std::vector<int> lost, gained;
            for (const QModelIndex& index : deselected.indexes())
                if (index.column() == 0)
                    lost.push_back(index.row());
            for (const QModelIndex& index : selected.indexes())
                if (index.column() == 0)
                    gained.push_back(index.row());
            std::sort(lost.begin(), lost.end());
            std::sort(gained.begin(), gained.end());
            for (int row : lost)
                list->NotifyItemChanged(row, StateOf(table, row) | LVIS_SELECTED, StateOf(table, row) & ~LVIS_SELECTED);
            for (int row : gained)
                list->NotifyItemChanged(row, StateOf(table, row) & ~LVIS_SELECTED, StateOf(table, row) | LVIS_SELECTED);
        });
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, table, [table](int column) {
        if (auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(table)))
            list->ClickColumnHeader(column);
    });
    return table;
}

void CListCtrl::ApplyRowHeight(QWidget* list, int height)
{
    auto* table = qobject_cast<QTableWidget*>(list);
    if (!table || height <= 0)
        return;
    table->verticalHeader()->setMinimumSectionSize(std::min(height, table->verticalHeader()->minimumSectionSize()));
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(height);
}

QTableWidget* CListCtrl::Table() const
{
    return dynamic_cast<ListTable*>(static_cast<QWidget*>(m_hWnd));
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("SysListView32", CString(), style, rect, parent, id);
}

// ---- columns ----

int CListCtrl::InsertColumn(int column, const CString& heading, int format, int width, int)
{
    QTableWidget* table = Table();
    if (!table || column < 0)
        return -1;
    const int position = std::min(column, table->columnCount());
    table->insertColumn(position);
    auto* header = new QTableWidgetItem(heading.toQString());
    const Qt::Alignment align = format == LVCFMT_RIGHT    ? Qt::AlignRight
                                : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
    header->setTextAlignment(align | Qt::AlignVCenter);
    header->setData(Qt::UserRole, static_cast<int>(align));
    table->setHorizontalHeaderItem(position, header);
    table->setColumnWidth(position, width < 0 ? kDefaultColumnWidth : width);
    return position;
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info)
{
    const CString heading =
        (info->mask & LVCF_TEXT) && info->pszText ? CString(static_cast<const char16_t*>(info->pszText)) : CString();
    return InsertColumn(column, heading, (info->mask & LVCF_FMT) ? info->fmt : LVCFMT_LEFT,
                        (info->mask & LVCF_WIDTH) ? info->cx : -1);
}

BOOL CListCtrl::DeleteColumn(int column)
{
    QTableWidget* table = Table();
    if (!table || column < 0 || column >= table->columnCount())
        return FALSE;
    table->removeColumn(column);
    return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    QTableWidget* table = Table();
    if (!table || column < 0 || column >= table->columnCount())
        return FALSE;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
        table->resizeColumnToContents(column);
    else
        table->setColumnWidth(column, std::max(width, 0));
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    QTableWidget* table = Table();
    return table && column >= 0 && column < table->columnCount() ? table->columnWidth(column) : 0;
}

CString CListCtrl::GetColumnHeading(int column) const
{
    QTableWidget* table = Table();
    QTableWidgetItem* header =
        table && column >= 0 && column < table->columnCount() ? table->horizontalHeaderItem(column) : nullptr;
    return header ? CString(header->text()) : CString();
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const
{
    QTableWidget* table = Table();
    if (!table || column < 0 || column >= table->columnCount())
        return FALSE;
    if (info->mask & LVCF_WIDTH)
        info->cx = table->columnWidth(column);
    if ((info->mask & LVCF_TEXT) && info->pszText && info->cchTextMax > 0) {
        const QString text = GetColumnHeading(column).toQString().left(info->cchTextMax - 1);
        std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), info->pszText);
        info->pszText[text.size()] = 0;
    }
    if (info->mask & LVCF_SUBITEM)
        info->iSubItem = column;
    return TRUE;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl()
{
    m_header = CHeaderCtrl(Table());
    return &m_header;
}

// ---- rows and cells ----

namespace {

// A cell for a column, not yet in the table: filled before it is placed, the
// table reports one change instead of one per setting.
QTableWidgetItem* NewCell(QTableWidget* table, int column, const CString& text)
{
    auto* item = new QTableWidgetItem(text.toQString());
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (QTableWidgetItem* header = table->horizontalHeaderItem(column))
        item->setTextAlignment(Qt::Alignment(header->data(Qt::UserRole).toInt()) | Qt::AlignVCenter);
    return item;
}

QTableWidgetItem* Cell(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = NewCell(table, column, CString());
        table->setItem(row, column, item);
    }
    return item;
}

bool ValidRow(const QTableWidget* table, int row)
{
    return table && row >= 0 && row < table->rowCount();
}

}  // namespace

int CListCtrl::InsertItem(int row, const CString& text)
{
    QTableWidget* table = Table();
    if (!table || row < 0)
        return -1;
    const QuietScope quiet(table);
    const int position = std::min(row, table->rowCount());
    table->insertRow(position);
    if (table->columnCount() == 0)
        InsertColumn(0, CString());
    QTableWidgetItem* first = NewCell(table, 0, text);
    first->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
    if (HasCheckBoxes(table))
        first->setCheckState(Qt::Unchecked);
    table->setItem(position, 0, first);
    if (Mark(table) >= position)
        SetMark(table, Mark(table) + 1);
    return position;
}

int CListCtrl::InsertItem(int row, const CString& text, int)
{
    return InsertItem(row, text);
}

int CListCtrl::InsertItem(const LVITEM* item)
{
    const CString text =
        (item->mask & LVIF_TEXT) && item->pszText ? CString(static_cast<const char16_t*>(item->pszText)) : CString();
    const int row = InsertItem(item->iItem, text);
    if (row >= 0 && (item->mask & LVIF_PARAM))
        SetItemData(row, static_cast<DWORD_PTR>(item->lParam));
    if (row >= 0 && (item->mask & LVIF_STATE))
        SetItemState(row, item->state, item->stateMask);
    return row;
}

BOOL CListCtrl::DeleteItem(int row)
{
    QTableWidget* table = Table();
    if (!ValidRow(table, row))
        return FALSE;
    const QuietScope quiet(table);
    table->removeRow(row);
    const int mark = Mark(table);
    if (mark == row)
        SetMark(table, -1);
    else if (mark > row)
        SetMark(table, mark - 1);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTableWidget* table = Table();
    if (!table)
        return FALSE;
    const QuietScope quiet(table);
    table->setRowCount(0);
    SetMark(table, -1);
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    return Table() ? Table()->rowCount() : 0;
}

BOOL CListCtrl::SetItemText(int row, int column, const CString& text)
{
    QTableWidget* table = Table();
    if (!ValidRow(table, row) || column < 0 || column >= table->columnCount())
        return FALSE;
    if (QTableWidgetItem* item = table->item(row, column)) {
        item->setText(text.toQString());
        return TRUE;
    }
    // A new cell changes no row or column (the table never sorts itself): the
    // view is asked to paint again instead of hearing of each cell, which
    // costs more than the cell.
    {
        const QSignalBlocker quiet(table->model());
        table->setItem(row, column, NewCell(table, column, text));
    }
    table->viewport()->update();
    return TRUE;
}

CString CListCtrl::GetItemText(int row, int column) const
{
    QTableWidget* table = Table();
    if (!ValidRow(table, row) || column < 0 || column >= table->columnCount() || !table->item(row, column))
        return CString();
    return table->item(row, column)->text();
}

int CListCtrl::GetItemText(int row, int column, LPTSTR buffer, int length) const
{
    if (!buffer || length <= 0)
        return 0;
    const QString text = GetItemText(row, column).toQString().left(length - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), buffer);
    buffer[text.size()] = 0;
    return static_cast<int>(text.size());
}

BOOL CListCtrl::SetItemData(int row, DWORD_PTR data)
{
    QTableWidget* table = Table();
    if (!ValidRow(table, row))
        return FALSE;
    Cell(table, row, 0)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int row) const
{
    QTableWidget* table = Table();
    if (!ValidRow(table, row) || !table->item(row, 0))
        return 0;
    return static_cast<DWORD_PTR>(table->item(row, 0)->data(Qt::UserRole).toULongLong());
}

BOOL CListCtrl::SetItem(const LVITEM* item)
{
    if (!ValidRow(Table(), item->iItem))
        return FALSE;
    if ((item->mask & LVIF_TEXT) && item->pszText)
        SetItemText(item->iItem, item->iSubItem, CString(static_cast<const char16_t*>(item->pszText)));
    if (item->mask & LVIF_PARAM)
        SetItemData(item->iItem, static_cast<DWORD_PTR>(item->lParam));
    if (item->mask & LVIF_STATE)
        SetItemState(item->iItem, item->state, item->stateMask);
    return TRUE;
}

BOOL CListCtrl::SetItem(int row, int column, UINT mask, const CString& text, int, UINT state, UINT stateMask,
                        LPARAM data)
{
    if (!ValidRow(Table(), row))
        return FALSE;
    if (mask & LVIF_TEXT)
        SetItemText(row, column, text);
    if (mask & LVIF_PARAM)
        SetItemData(row, static_cast<DWORD_PTR>(data));
    if (mask & LVIF_STATE)
        SetItemState(row, state, stateMask);
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* item) const
{
    if (!ValidRow(Table(), item->iItem))
        return FALSE;
    if (item->mask & LVIF_TEXT)
        GetItemText(item->iItem, item->iSubItem, item->pszText, item->cchTextMax);
    if (item->mask & LVIF_PARAM)
        item->lParam = static_cast<LPARAM>(GetItemData(item->iItem));
    if (item->mask & LVIF_STATE)
        item->state = GetItemState(item->iItem, item->stateMask);
    return TRUE;
}

int CListCtrl::FindItem(const LVFINDINFO* find, int start) const
{
    for (int row = start + 1; row < GetItemCount(); ++row) {
        if ((find->flags & LVFI_PARAM) && GetItemData(row) == static_cast<DWORD_PTR>(find->lParam))
            return row;
        if ((find->flags & LVFI_STRING) && find->psz &&
            GetItemText(row, 0).toQString().compare(QString::fromUtf16(find->psz), Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData)
{
    QTableWidget* table = Table();
    if (!table || !compare)
        return FALSE;
    std::vector<int> order(static_cast<size_t>(table->rowCount()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(static_cast<LPARAM>(GetItemData(a)), static_cast<LPARAM>(GetItemData(b)),
                       static_cast<LPARAM>(sortData)) < 0;
    });
    ReorderRows(order);
    return TRUE;
}

// Rows are reordered whole: texts, data, check and selection go with the row.
void CListCtrl::ReorderRows(const std::vector<int>& order)
{
    QTableWidget* table = Table();
    if (!table)
        return;
    const QuietScope quiet(table);
    std::vector<std::vector<QTableWidgetItem*>> rows;
    std::vector<bool> selected;
    for (int row : order) {
        std::vector<QTableWidgetItem*> cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.push_back(table->item(row, column) ? table->item(row, column)->clone() : nullptr);
        rows.push_back(cells);
        selected.push_back(table->selectionModel()->isRowSelected(row, QModelIndex()));
    }
    const int mark = Mark(table);
    table->clearSelection();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < table->columnCount(); ++column)
            table->setItem(row, column, rows[static_cast<size_t>(row)][static_cast<size_t>(column)]);
        if (selected[static_cast<size_t>(row)])
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (order[static_cast<size_t>(row)] == mark)
            SetMark(table, row);
    }
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const
{
    info->flags = LVHT_NOWHERE;
    info->iItem = -1;
    info->iSubItem = 0;
    QTableWidget* table = Table();
    if (!table)
        return -1;
    const QPoint inViewport = table->viewport()->mapFrom(table, QPoint(info->pt.x, info->pt.y));
    const QModelIndex index = table->indexAt(inViewport);
    if (!index.isValid())
        return -1;
    info->iItem = index.row();
    info->iSubItem = index.column();
    const bool onBox = index.column() == 0 && HasCheckBoxes(table) &&
                       inViewport.x() - table->visualRect(index).left() < kCheckBoxWidth;
    info->flags = onBox ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
    return info->iItem;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const
{
    return SubItemHitTest(info);
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info;
    info.pt = point;
    const int row = SubItemHitTest(&info);
    if (flags)
        *flags = info.flags;
    return row;
}

void CListCtrl::PlaceCursor(int row, int column, bool onCheckBox) const
{
    UiSeam* seam = UiSeam::Current();
    QTableWidget* table = Table();
    if (!seam || !table)
        return;
    QPoint spot;
    if (ValidRow(table, row)) {
        const QRect cell = table->visualRect(table->model()->index(row, std::max(column, 0)));
        spot = onCheckBox ? QPoint(cell.left() + kCheckBoxWidth / 2, cell.center().y()) : cell.center();
    } else {
        // A click on no row: below the last one, or past the right edge when the rows fill the list.
        const int last = table->rowCount() - 1;
        const int below = last < 0 ? 2 : table->visualRect(table->model()->index(last, 0)).bottom() + 3;
        spot = below < table->viewport()->height() ? QPoint(2, below) : QPoint(table->viewport()->width() + 2, 2);
    }
    seam->cursor = CPoint(table->viewport()->mapToGlobal(spot));
}

BOOL CListCtrl::GetSubItemRect(int row, int column, int, CRect& rect) const
{
    QTableWidget* table = Table();
    if (!ValidRow(table, row) || column < 0 || column >= table->columnCount())
        return FALSE;
    QRect cell = table->visualRect(table->model()->index(row, column));
    cell.translate(table->viewport()->mapTo(table, QPoint(0, 0)));
    rect = CRect(cell);
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int row, LPRECT rect, UINT area) const
{
    QTableWidget* table = Table();
    CRect first;
    CRect last;
    if (!rect || !GetSubItemRect(row, 0, 0, first) || !GetSubItemRect(row, table->columnCount() - 1, 0, last))
        return FALSE;
    *rect = area == LVIR_BOUNDS ? CRect(first.left, first.top, last.right, first.bottom) : first;
    return TRUE;
}

CImageList* CListCtrl::CreateDragImage(int row, LPPOINT upLeft)
{
    CRect bounds;
    if (!GetItemRect(row, &bounds, LVIR_BOUNDS))
        return nullptr;
    QTableWidget* table = Table();
    const QRect inViewport = bounds.toQRect().translated(-table->viewport()->mapTo(table, QPoint(0, 0)));
    auto* images = new CImageList;
    images->Create(bounds.Width(), bounds.Height(), ILC_COLOR32 | ILC_MASK, 1, 1);
    images->Add(table->viewport()->grab(inViewport).toImage());
    if (upLeft)
        *upLeft = bounds.TopLeft();
    return images;
}

BOOL CListCtrl::EnsureVisible(int row, BOOL)
{
    QTableWidget* table = Table();
    if (!ValidRow(table, row))
        return FALSE;
    table->scrollToItem(Cell(table, row, 0));
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    return Table() ? std::max(0, Table()->rowAt(0)) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    QTableWidget* table = Table();
    if (!table)
        return 0;
    return table->viewport()->height() / std::max(1, table->verticalHeader()->defaultSectionSize());
}

// ---- check boxes and selection ----

BOOL CListCtrl::SetCheck(int row, BOOL check)
{
    QTableWidget* table = Table();
    if (!ValidRow(table, row) || !HasCheckBoxes(table))
        return FALSE;
    const UINT oldState = StateOf(table, row);
    const Qt::CheckState wanted = check ? Qt::Checked : Qt::Unchecked;
    if (Cell(table, row, 0)->checkState() == wanted)
        return TRUE;
    NMLISTVIEW changing;
    changing.iItem = row;
    changing.uChanged = LVIF_STATE;
    changing.uOldState = oldState;
    changing.uNewState = (oldState & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(check ? 2 : 1);
    changing.lParam = static_cast<LPARAM>(GetItemData(row));
    if (NotifyParent(changing.hdr, LVN_ITEMCHANGING) != 0)
        return FALSE;
    Cell(table, row, 0)->setCheckState(wanted);
    NotifyItemChanged(row, oldState, StateOf(table, row));
    return TRUE;
}

BOOL CListCtrl::GetCheck(int row) const
{
    QTableWidget* table = Table();
    return ValidRow(table, row) && table->item(row, 0) && table->item(row, 0)->checkState() == Qt::Checked ? TRUE
                                                                                                           : FALSE;
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask)
{
    QTableWidget* table = Table();
    if (!table)
        return FALSE;
    if (row == -1) {
        for (int each = 0; each < table->rowCount(); ++each)
            SetItemState(each, state, mask);
        return TRUE;
    }
    if (!ValidRow(table, row))
        return FALSE;
    if (mask & LVIS_STATEIMAGEMASK)
        SetCheck(row, ((state & LVIS_STATEIMAGEMASK) >> 12) == 2);
    const QModelIndex index = table->model()->index(row, 0);
    if (mask & LVIS_FOCUSED && state & LVIS_FOCUSED)
        table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else if (mask & LVIS_FOCUSED && table->currentRow() == row)
        table->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (mask & LVIS_SELECTED) {
        const auto command = (state & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        if ((state & LVIS_SELECTED) && table->selectionMode() == QAbstractItemView::SingleSelection)
            table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            table->selectionModel()->select(index, command | QItemSelectionModel::Rows);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const
{
    QTableWidget* table = Table();
    return ValidRow(table, row) ? StateOf(table, row) & mask : 0;
}

UINT CListCtrl::GetSelectedCount() const
{
    QTableWidget* table = Table();
    return table ? static_cast<UINT>(table->selectionModel()->selectedRows().size()) : 0;
}

int CListCtrl::GetSelectionMark() const
{
    return Table() ? Mark(Table()) : -1;
}

int CListCtrl::SetSelectionMark(int row)
{
    QTableWidget* table = Table();
    if (!table)
        return -1;
    const int old = Mark(table);
    SetMark(table, row);
    return old;
}

int CListCtrl::GetNextItem(int start, int flags) const
{
    QTableWidget* table = Table();
    if (!table)
        return -1;
    for (int row = std::max(start + 1, 0); row < table->rowCount(); ++row) {
        const UINT state = StateOf(table, row);
        if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED))
            continue;
        return row;
    }
    return -1;
}

// A position is the row plus one, so that the end is the null position.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int row = GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(row + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    const int row = static_cast<int>(reinterpret_cast<std::uintptr_t>(position)) - 1;
    const int next = GetNextItem(row, LVNI_SELECTED);
    position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next + 1));
    return row;
}

// ---- look ----

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    QTableWidget* table = Table();
    if (!table)
        return 0;
    const DWORD old = GetExtendedStyle();
    ListOf(table)->exStyle = exStyle;
    table->setShowGrid(exStyle & LVS_EX_GRIDLINES);
    if ((exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
        for (int row = 0; row < table->rowCount(); ++row)
            Cell(table, row, 0)->setCheckState(Qt::Unchecked);
    }
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    return Table() ? ListOf(Table())->exStyle : 0;
}

namespace {
void SetRole(QTableWidget* table, QPalette::ColorRole role, COLORREF color)
{
    QPalette palette = table->palette();
    palette.setColor(role, QColorFromCOLORREF(color));
    table->setPalette(palette);
}
}  // namespace

BOOL CListCtrl::SetBkColor(COLORREF color)
{
    if (!Table())
        return FALSE;
    SetRole(Table(), QPalette::Base, color);
    return TRUE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF color)
{
    if (!Table())
        return FALSE;
    SetRole(Table(), QPalette::Base, color);
    SetRole(Table(), QPalette::AlternateBase, color);
    return TRUE;
}

BOOL CListCtrl::SetTextColor(COLORREF color)
{
    if (!Table())
        return FALSE;
    SetRole(Table(), QPalette::Text, color);
    return TRUE;
}

CImageList* CListCtrl::SetImageList(CImageList* images, int)
{
    if (!m_hWnd)
        return nullptr;
    auto* old = static_cast<CImageList*>(m_hWnd->property("afxImages").value<void*>());
    m_hWnd->setProperty("afxImages", QVariant::fromValue<void*>(images));
    return old;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
    m_drawsItself = false;
}

// ---- notifications ----

void CListCtrl::NotifyItemChanged(int row, UINT oldState, UINT newState)
{
    NMLISTVIEW change;
    change.iItem = row;
    change.iSubItem = 0;
    change.uChanged = LVIF_STATE;
    change.uOldState = oldState;
    change.uNewState = newState;
    change.lParam = static_cast<LPARAM>(GetItemData(row));
    NotifyParent(change.hdr, LVN_ITEMCHANGED);
}

void CListCtrl::OperatorClick(int row, int column, bool onCheckBox, UINT code)
{
    QTableWidget* table = Table();
    if (!table)
        return;
    if (row >= 0 && code != NM_DBLCLK)
        SetMark(table, row);
    if (onCheckBox && ValidRow(table, row))
        SetCheck(row, !GetCheck(row));
    NMITEMACTIVATE click;
    click.iItem = row;
    click.iSubItem = std::max(column, 0);
    if (ValidRow(table, row)) {
        const QRect cell = table->visualRect(table->model()->index(row, click.iSubItem));
        click.ptAction = CPoint(cell.center());
    }
    NotifyParent(click.hdr, code);
    if (code == NM_CLICK && m_hWnd)
        OnClicked(row, click.iSubItem);
}

void CListCtrl::ClickItem(int row, int column)
{
    QTableWidget* table = Table();
    if (!table)
        return;
    PlaceCursor(row, column, false);
    if (ValidRow(table, row)) {
        SetMark(table, row);
        const QModelIndex index = table->model()->index(row, std::max(column, 0));
        table->selectionModel()->setCurrentIndex(index,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    OperatorClick(ValidRow(table, row) ? row : -1, column, false, NM_CLICK);
}

void CListCtrl::ClickCheckBox(int row)
{
    QTableWidget* table = Table();
    if (!ValidRow(table, row))
        return;
    PlaceCursor(row, 0, true);
    SetMark(table, row);
    table->selectionModel()->setCurrentIndex(table->model()->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    OperatorClick(row, 0, HasCheckBoxes(table), NM_CLICK);
}

void CListCtrl::DoubleClickItem(int row, int column)
{
    ClickItem(row, column);
    PlaceCursor(row, column, false);
    OperatorClick(ValidRow(Table(), row) ? row : -1, column, false, NM_DBLCLK);
}

void CListCtrl::RightClickItem(int row, int column)
{
    QTableWidget* table = Table();
    PlaceCursor(row, column, false);
    if (ValidRow(table, row))
        SetMark(table, row);
    if (ValidRow(table, row) && !table->selectionModel()->isRowSelected(row, QModelIndex()))
        table->selectionModel()->setCurrentIndex(table->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    OperatorClick(ValidRow(table, row) ? row : -1, column, false, NM_RCLICK);
}

void CListCtrl::ClickColumnHeader(int column)
{
    NMLISTVIEW click;
    click.iItem = -1;
    click.iSubItem = column;
    NotifyParent(click.hdr, LVN_COLUMNCLICK);
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_GETITEMCOUNT: return GetItemCount();
    case LVM_GETSELECTEDCOUNT: return GetSelectedCount();
    case LVM_GETSELECTIONMARK: return GetSelectionMark();
    case LVM_SETSELECTIONMARK: return SetSelectionMark(static_cast<int>(lParam));
    case LVM_GETNEXTITEM: return GetNextItem(static_cast<int>(wParam), static_cast<int>(LOWORD(lParam)));
    case LVM_DELETEITEM: return DeleteItem(static_cast<int>(wParam));
    case LVM_DELETEALLITEMS: return DeleteAllItems();
    default: return CControl::DefWindowProc(message, wParam, lParam);
    }
}
