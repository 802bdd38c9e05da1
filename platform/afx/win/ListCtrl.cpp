/*
 * Provides a Win32-style list-view control on top of a Qt table view. CListCtrl works on a
 * ListTable, whose ListRows model holds the texts, item data and check boxes, while Qt's selection
 * model holds selection and focus. Mouse clicks pass from the ListViewport filter to
 * OperatorClick, and selection changes pass from a Qt signal to NotifyItemChanged; both end in
 * notifications to the parent. A quiet counter on the table holds selection notifications back
 * while the list inserts, deletes or reorders rows. Cell texts are set without a model signal, so
 * SetItemText itself asks for the column fit and the repaint.
 */
#include "platform/afx/win/ListCtrl.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/WndPrivate.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <typeinfo>

namespace {

// Taken when a column is inserted with a negative width, which is also what the LVCOLUMN overload
// passes when its mask gives no width.
constexpr int kDefaultColumnWidth = 80;
// Lies outside the Qt::CheckState values 0 to 2, so one int can hold either a state or the absence
// of a box.
constexpr int kNoCheckBox = -1;

// A cell that was set, even to an empty text, shows a text; a cell never set shows nothing.
QString CellText(QString text)
{
    // A null QString is the mark of a cell never set, so a null text from a caller is turned into
    // an empty one that is not null.
    if (text.isNull())
        return QStringLiteral("");
    return text;
}

// The rows of a list: each row keeps its cell texts, item data and check box; the
// columns their headings and alignment. The list sets cells without telling the
// view and repaints instead; an owner that sets a cell's data through the model
// is heard as usual.
class ListRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Only the root has rows. A cell as parent has none, as Qt expects of a table model.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Rows(); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : Columns();
    }
    // The counts without a call through the model: every cell a list sets checks them.
    int Rows() const { return static_cast<int>(m_rows.size()); }
    int Columns() const { return static_cast<int>(m_columns.size()); }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Qt::ItemIsUserCheckable is left out so that Qt's delegate does not toggle the box on a
        // click. OperatorClick does that through SetCheck, which also asks and tells the parent.
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        // The index is used without a bounds check: it must come from this model and still match
        // its present rows and columns.
        const Row& row = m_rows[static_cast<size_t>(index.row())];
        const int column = index.column();
        const QString& text = Text(index.row(), column);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return text.isNull() ? QVariant() : QVariant(text);
        case Qt::TextAlignmentRole:
            // A cell never set gives no alignment either, so it stays wholly without data for the
            // view.
            return text.isNull() ? QVariant() : QVariant(int(Alignment(column) | Qt::AlignVCenter));
        case Qt::CheckStateRole:
            // The box belongs to the row and is shown in column 0. In the other columns a check
            // state is an ordinary extra role and is looked up below.
            if (column == 0)
                return row.check == kNoCheckBox ? QVariant() : QVariant(row.check);
            [[fallthrough]];
        default:
            for (const CellRole& extra : row.roles)
                if (extra.column == column && extra.role == role)
                    return extra.value;
            return QVariant();
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid())
            return false;
        Row& row = m_rows[static_cast<size_t>(index.row())];
        const int column = index.column();
        // An invalid value gives an empty text here, which still counts as set. For the check
        // state of column 0 an invalid value takes the box away.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            Cell(index.row(), column) = CellText(value.toString());
        else if (role == Qt::CheckStateRole && column == 0)
            row.check = value.isValid() ? value.toInt() : kNoCheckBox;
        else
            SetRole(row, column, role, value);
        // The signal makes the view repaint and, through the connection in ListTable, marks the
        // column to be fitted.
        emit dataChanged(index, index, {role});
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Row headings and sections out of range go to the base class, so m_columns is indexed
        // only with a valid section.
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return m_columns[static_cast<size_t>(section)].heading;
        if (role == Qt::TextAlignmentRole)
            return int(Alignment(section) | Qt::AlignVCenter);
        return QVariant();
    }

    // ---- what the list does with its rows ----

    void InsertColumn(int position, const QString& heading, Qt::Alignment align)
    {
        // The position must lie between 0 and the column count. The cells are stored row after
        // row, so a new column means rebuilding the whole array: rows a b and c d with a column
        // put in at 1 become a, null, b, c, null, d.
        beginInsertColumns(QModelIndex(), position, position);
        // The old column count is kept because m_cells still has rows of that length while it is
        // copied.
        const size_t before = m_columns.size();
        m_columns.insert(m_columns.begin() + position, Column{heading, align});
        std::vector<QString> cells;
        cells.reserve(m_rows.size() * m_columns.size());
        for (size_t row = 0; row < m_rows.size(); ++row) {
            const auto first = std::make_move_iterator(m_cells.begin() + static_cast<ptrdiff_t>(row * before));
            cells.insert(cells.end(), first, first + position);
            // The new cell is a null string, so it shows nothing until a text is set.
            cells.emplace_back();
            cells.insert(cells.end(), first + position, first + static_cast<ptrdiff_t>(before));
        }
        m_cells = std::move(cells);
        for (Row& row : m_rows) {
            // Extra roles are stored by column number, so those at or right of the new column move
            // one to the right with their cells.
            for (CellRole& extra : row.roles)
                extra.column += extra.column >= position ? 1 : 0;
        }
        endInsertColumns();
    }

    void RemoveColumn(int column)
    {
        beginRemoveColumns(QModelIndex(), column, column);
        const size_t before = m_columns.size();
        m_columns.erase(m_columns.begin() + column);
        std::vector<QString> cells;
        cells.reserve(m_rows.size() * m_columns.size());
        // The remainder of the cell number by the old column count is its column. With 3 columns,
        // removing column 1 drops cells 1, 4, 7 and so on.
        for (size_t cell = 0; cell < m_cells.size(); ++cell) {
            if (cell % before != static_cast<size_t>(column))
                cells.push_back(std::move(m_cells[cell]));
        }
        m_cells = std::move(cells);
        for (Row& row : m_rows) {
            // The removed column's roles go before the others are shifted. The other way round,
            // roles of the next column would take its number and be erased too.
            std::erase_if(row.roles, [column](const CellRole& extra) { return extra.column == column; });
            for (CellRole& extra : row.roles)
                extra.column -= extra.column > column ? 1 : 0;
        }
        endRemoveColumns();
    }

    const QString& Heading(int column) const { return m_columns[static_cast<size_t>(column)].heading; }
    Qt::Alignment Alignment(int column) const { return m_columns[static_cast<size_t>(column)].align; }

    // Rows whose first text is set, told to the view as one insertion.
    void InsertRows(int position, int count, const CString& text, bool checkBox)
    {
        // Needs a count of at least 1 and at least one column, as the first text goes into column
        // 0. Qt wants the last row inclusive: 3 rows at position 2 are announced as 2 to 4.
        beginInsertRows(QModelIndex(), position, position + count - 1);
        const size_t columns = m_columns.size();
        // Cells can be reached before m_rows has grown, because Cells() works from the column
        // count alone.
        m_cells.insert(Cells(position), static_cast<size_t>(count) * columns, QString());
        const QString firstText = CellText(text.toQString());
        for (int row = position; row < position + count; ++row)
            Cell(row, 0) = firstText;
        // All added rows are copies of this one: item data 0, no extra roles, and an unchecked box
        // only when the list has check boxes.
        Row added;
        added.check = checkBox ? Qt::Unchecked : kNoCheckBox;
        m_rows.insert(m_rows.begin() + position, static_cast<size_t>(count), added);
        endInsertRows();
    }

    void RemoveRow(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        // Cells(row + 1) is the end of the array when the last row goes.
        m_cells.erase(Cells(row), Cells(row + 1));
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }

    void RemoveAllRows()
    {
        // An empty list would announce the range 0 to -1, which is not a valid removal for Qt.
        if (m_rows.empty())
            return;
        beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
        m_rows.clear();
        m_cells.clear();
        endRemoveRows();
    }

    // Sets a cell without telling the view, which the list repaints instead.
    void SetText(int row, int column, CString&& text) { Cell(row, column) = CellText(std::move(text).toQString()); }
    const QString& Text(int row, int column) const
    {
        // Row 2, column 1 in a list of 3 columns is cell 2 * 3 + 1 = 7. Nothing is checked here;
        // the list's methods test the cell with ValidCell first.
        return m_cells[static_cast<size_t>(row) * m_columns.size() + static_cast<size_t>(column)];
    }

    DWORD_PTR ItemData(int row) const { return m_rows[static_cast<size_t>(row)].data; }
    void SetItemData(int row, DWORD_PTR data) { m_rows[static_cast<size_t>(row)].data = data; }

    // A row without a box reads as unchecked.
    Qt::CheckState Check(int row) const
    {
        return m_rows[static_cast<size_t>(row)].check == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    }
    bool HasCheck(int row) const { return m_rows[static_cast<size_t>(row)].check != kNoCheckBox; }
    void SetCheck(int first, int last, Qt::CheckState check)
    {
        // Both ends are included. Rows that had no box get one, which is how SetExtendedStyle adds
        // boxes to rows that are already there.
        for (int row = first; row <= last; ++row)
            m_rows[static_cast<size_t>(row)].check = check;
        emit dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
    }

    // Row i of the new order is the row that stood at order[i].
    void Reorder(const std::vector<int>& order)
    {
        // The order must name each row exactly once, since rows are moved out of the old arrays.
        // An order of 2, 0, 1 puts the old row 2 first.
        std::vector<Row> reordered;
        std::vector<QString> cells;
        reordered.reserve(order.size());
        cells.reserve(m_cells.size());
        for (int row : order) {
            reordered.push_back(std::move(m_rows[static_cast<size_t>(row)]));
            const auto first = std::make_move_iterator(Cells(row));
            cells.insert(cells.end(), first, first + static_cast<ptrdiff_t>(m_columns.size()));
        }
        m_rows = std::move(reordered);
        m_cells = std::move(cells);
        // Only changed data is announced, not moved rows, so the selection stays at its old row
        // numbers. CListCtrl::ReorderRows puts it back on the right rows.
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    struct Column {
        QString heading;
        Qt::Alignment align;
    };
    // A role an owner set on a cell beyond its text and check box.
    struct CellRole {
        int column;
        int role;
        QVariant value;
    };
    struct Row {
        DWORD_PTR data = 0;
        int check = kNoCheckBox;  // a Qt::CheckState, or no box
        std::vector<CellRole> roles;
    };

    static void SetRole(Row& row, int column, int role, const QVariant& value)
    {
        // Keeps at most one entry for a column and role, so data() can return the first match.
        for (CellRole& extra : row.roles) {
            if (extra.column == column && extra.role == role) {
                extra.value = value;
                return;
            }
        }
        row.roles.push_back(CellRole{column, role, value});
    }

    std::vector<QString>::iterator Cells(int row)
    {
        // The row may equal the row count, which gives the end; inserting at the end and erasing
        // the last row rely on this.
        return m_cells.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(row) * m_columns.size());
    }
    QString& Cell(int row, int column) { return Cells(row)[column]; }

    // Between calls m_cells holds exactly the row count times the column count of strings. A
    // change to m_rows or m_columns must change m_cells with it, or texts show up in the wrong
    // cells.
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    // The rows' texts one row after another, one a column; null for a cell never set.
    std::vector<QString> m_cells;
};

// The list's widget, with its rows and the state the list keeps beside them.
// Widens a shown column (width above 0) that would cut its title or one of its
// texts, as the list's style draws them; it never gets narrower.
void WidenColumn(QTableView& table, int column)
{
    const int width = table.columnWidth(column);
    // Width 0 is how a list hides a column, so it is left alone instead of being opened up again.
    if (width == 0 || table.isColumnHidden(column))
        return;
    // Called through the base class because QTableView declares its sizeHintForColumn protected.
    const QAbstractItemView& view = table;
    int needed = view.sizeHintForColumn(column);
    if (!table.horizontalHeader()->isHidden())
        needed = std::max(needed, table.horizontalHeader()->sectionSizeHint(column));
    if (needed > width)
        table.setColumnWidth(column, needed);
}

// Gathers the columns that need fitting in fitDue and measures them only when it paints. Filling a
// thousand cells of one column therefore costs one measurement of that column, not a thousand.
class ListTable : public QTableView {
public:
    explicit ListTable(QWidget* parent) : QTableView(parent), rows(new ListRows(this))
    {
        setModel(rows);
        connect(rows, &QAbstractItemModel::columnsInserted, this,
                [this](const QModelIndex&, int first, int last) { FitColumns(first, last); });
        // Inserted rows bring a text in column 0 only, so that is the only column to fit.
        connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { FitColumns(0, 0); });
        connect(rows, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) { FitColumns(from.column(), to.column()); });
    }

    // Those columns are fitted to their title and texts before the list paints next.
    void FitColumns(int first, int last)
    {
        // The flags grow to the highest column asked for: fitting column 4 of an empty vector
        // makes five flags.
        if (static_cast<int>(fitDue.size()) <= last)
            fitDue.resize(static_cast<size_t>(last) + 1, false);
        for (int column = first; column <= last; ++column)
            fitDue[static_cast<size_t>(column)] = true;
    }

    ListRows* rows;
    int quiet = 0;      // depth of changes the list makes for itself
    int mark = -1;      // the row with the selection mark
    DWORD exStyle = 0;  // the extended list-view styles

protected:
    // The operator sees no title or text cut: columns whose texts or widths changed
    // are widened where they need it, once, before the list paints.
    void paintEvent(QPaintEvent* event) override
    {
        std::vector<bool> due;
        // The flags are taken out before the widening, so a request made meanwhile stays for the
        // next paint.
        due.swap(fitDue);
        // A column marked earlier may have been removed since, hence the second bound.
        for (int column = 0; column < static_cast<int>(due.size()) && column < rows->columnCount(); ++column) {
            if (due[static_cast<size_t>(column)])
                WidenColumn(*this, column);
        }
        QTableView::paintEvent(event);
    }

private:
    std::vector<bool> fitDue;  // by column
};

// Every table a list reaches is a ListTable: Table() gives no other.
ListTable* ListOf(QTableView* table)
{
    return static_cast<ListTable*>(table);
}
const ListTable* ListOf(const QTableView* table)
{
    return static_cast<const ListTable*>(table);
}
ListRows* RowsOf(const QTableView* table)
{
    return ListOf(table)->rows;
}

bool Quiet(const QTableView* table)
{
    return ListOf(table)->quiet > 0;
}

// Holds back the selection notifications of changes the list makes for itself.
class QuietScope {
public:
    // A counter, not a flag, lets scopes nest: when an inner scope ends the count is still 1 and
    // the list stays quiet. Only the selectionChanged handler asks Quiet(); notifications of check
    // boxes are not held back. The table must outlive the scope.
    explicit QuietScope(QTableView* table) : m_table(ListOf(table)) { ++m_table->quiet; }
    ~QuietScope() { --m_table->quiet; }

private:
    ListTable* m_table;
};

// The mark is a plain row number, -1 for none. Nothing moves it by itself, so inserting, deleting
// and reordering rows must each correct it.
int Mark(const QTableView* table)
{
    return ListOf(table)->mark;
}
void SetMark(QTableView* table, int row)
{
    ListOf(table)->mark = row;
}

bool TableHasCheckBoxes(const QTableView* table)
{
    return ListOf(table)->exStyle & LVS_EX_CHECKBOXES;
}

int CurrentRow(const QTableView* table)
{
    // Without a current cell the index is invalid and its row is -1, which matches no row.
    return table->currentIndex().row();
}

// Builds the Win32 state word from the selection model, the current index and the check box. The
// box is a state image number kept from bit 12 upwards, 1 for unchecked and 2 for checked, so a
// checked and selected row reads 0x2002.
UINT StateOf(const QTableView* table, int row)
{
    UINT state = 0;
    if (table->selectionModel()->isRowSelected(row, QModelIndex()))
        state |= LVIS_SELECTED;
    if (CurrentRow(table) == row)
        state |= LVIS_FOCUSED;
    if (TableHasCheckBoxes(table))
        state |= INDEXTOSTATEIMAGEMASK(RowsOf(table)->Check(row) == Qt::Checked ? 2 : 1);
    return state;
}

}  // namespace

// Mouse clicks on the rows become the operator's notifications.
class ListViewport : public QObject {
public:
    explicit ListViewport(QTableView* table) : QObject(table), m_table(table) {}

    // Every path returns false, so the table still handles the event itself afterwards. On a press
    // this means the mark is set before Qt changes the selection.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::MouseMove)
            return MouseMove(static_cast<QMouseEvent*>(event));
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        // A release or double click ends a possible drag. A press keeps the value for now and sets
        // its own row further down.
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
            // Only a left press on a row can begin a drag; -1 makes MouseMove ignore the moves
            // that follow.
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
        // The box takes up the first kCheckBoxWidth pixels of the cell in column 0. SubItemHitTest
        // and PlaceCursor use the same measure and must stay in step with it.
        const bool onCheckBox = row >= 0 && column == 0 && TableHasCheckBoxes(m_table) &&
                                pos.x() - m_table->visualRect(index).left() < afxwin::kCheckBoxWidth;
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
        // Cleared before the parent is told, so that further moves, even during its handler, do
        // not begin the drag again.
        m_pressRow = -1;
        if (!list)
            return false;
        NMLISTVIEW drag;
        drag.iItem = row;
        // The parent gets the point of the press, not of this move, in the coordinates of the
        // whole table with its header.
        drag.ptAction = CPoint(m_table->viewport()->mapTo(m_table, m_pressPoint));
        drag.lParam = static_cast<LPARAM>(list->GetItemData(row));
        list->NotifyParent(drag.hdr, LVN_BEGINDRAG);
        return false;
    }

    QTableView* m_table;
    int m_pressRow = -1;
    QPoint m_pressPoint;
};

// Rows of an owner-drawn list are painted by its DrawItem, each row once into a bitmap
// that its cells show their part of.
class OwnerDrawnRows : public QStyledItemDelegate {
public:
    explicit OwnerDrawnRows(QTableView* table) : QStyledItemDelegate(table), m_table(table) {}

    // Qt calls this for each cell. Each call has DrawItem draw the whole row into a new bitmap and
    // then copies only this cell's part, so DrawItem runs once per visible cell and must draw the
    // same row each time.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(m_table));
        CRect bounds;
        // Without a list, the owner-draw style or a valid row, or once DrawItem is known not to be
        // overridden, the cell is drawn in Qt's normal way.
        if (!list || !list->m_drawsItself || !(list->GetStyle() & LVS_OWNERDRAWFIXED) ||
            !list->GetItemRect(index.row(), &bounds, LVIR_BOUNDS)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, bounds.Width(), bounds.Height());
        {
            // The inner block ends the drawing context before the bitmap is read below.
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, bounds.Width(), bounds.Height(), GetSysColor(COLOR_WINDOW));
            // DrawItem gets the row's place in the table, so the origin is moved back to land it
            // in the bitmap's corner: a row at 10, 40 is drawn at 0, 0.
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
        // The base DrawItem has just cleared the flag: no derived class draws this list. The
        // bitmap is dropped and this cell is painted normally, as later ones are by the test
        // above.
        if (!list->m_drawsItself) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The row's bounds are in table coordinates but Qt paints in those of the viewport, so the
        // viewport's offset is taken off. A cell at 80, 40 in a row at 0, 40 then takes its pixels
        // from 80, 0 of the bitmap.
        const QPoint rowInViewport = bounds.TopLeft().toQPoint() - m_table->viewport()->mapTo(m_table, QPoint(0, 0));
        painter->drawImage(option.rect, bitmap.toQImage(), option.rect.translated(-rowInViewport));
    }

private:
    QTableView* m_table;
};

int CHeaderCtrl::GetItemCount() const
{
    return m_table ? m_table->model()->columnCount() : 0;
}

// Sets up the table and joins its signals to the list. The handlers look the CListCtrl up from the
// table at each signal instead of keeping a pointer, and do nothing when there is none.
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
    // The filter goes on the viewport because Qt sends a table's mouse events there, not to the
    // table itself.
    table->viewport()->installEventFilter(new ListViewport(table));
    table->setItemDelegate(new OwnerDrawnRows(table));
    // This is the selection model that setModel made in the ListTable constructor. Giving the
    // table another model would leave this connection behind on the old one.
    QObject::connect(
        table->selectionModel(), &QItemSelectionModel::selectionChanged, table,
        [table](const QItemSelection& selected, const QItemSelection& deselected) {
            auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(table));
            if (!list || Quiet(table))
                return;
            // Rows that lost the selection are told first, then the rows that gained it.
            std::vector<int> lost, gained;
            // A selected row appears here once per column, so only its cell in column 0 is
            // counted.
            for (const QModelIndex& index : deselected.indexes())
                if (index.column() == 0)
                    lost.push_back(index.row());
            for (const QModelIndex& index : selected.indexes())
                if (index.column() == 0)
                    gained.push_back(index.row());
            // Qt gives the ranges in no promised order; sorting makes the parent hear of the rows
            // from top to bottom.
            std::sort(lost.begin(), lost.end());
            std::sort(gained.begin(), gained.end());
            // The selection has already changed, so the old state is rebuilt: the present state
            // with the selected bit put back for rows that lost it, and taken out for rows that
            // gained it.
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
    auto* table = qobject_cast<QTableView*>(list);
    if (!table || height <= 0)
        return;
    // The minimum is only lowered, never raised, so it does not stand above the new height: with a
    // minimum of 20, height 16 lowers it to 16 and height 30 leaves it at 20.
    table->verticalHeader()->setMinimumSectionSize(std::min(height, table->verticalHeader()->minimumSectionSize()));
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(height);
}

// Every cell a list sets asks for its table: an exact type check costs less
// than a cast that searches the class tree. Nothing derives from ListTable.
QTableView* CListCtrl::Table() const
{
    QWidget* widget = static_cast<QWidget*>(m_hWnd);
    // Null before the window exists or when its widget is of another kind, so callers test the
    // result before they use it.
    return widget && typeid(*widget) == typeid(ListTable) ? static_cast<ListTable*>(widget) : nullptr;
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateControl("SysListView32", CString(), style, rect, parent, id);
}

// ---- columns ----

int CListCtrl::InsertColumn(int column, const CString& heading, int format, int width, int)
{
    QTableView* table = Table();
    if (!table || column < 0)
        return -1;
    // A position past the end appends: column 9 in a list of two columns becomes column 2, and
    // that number is returned.
    const int position = std::min(column, table->model()->columnCount());
    const Qt::Alignment align = format == LVCFMT_RIGHT    ? Qt::AlignRight
                                : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
    RowsOf(table)->InsertColumn(position, heading.toQString(), align);
    // Width 0 is kept and hides the column; only a negative width means the default.
    table->setColumnWidth(position, width < 0 ? kDefaultColumnWidth : width);
    return position;
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info)
{
    // A field of the structure is read only when its mask bit is set; the others may hold anything
    // and get defaults.
    const CString heading =
        (info->mask & LVCF_TEXT) && info->pszText ? CString(static_cast<const char16_t*>(info->pszText)) : CString();
    return InsertColumn(column, heading, (info->mask & LVCF_FMT) ? info->fmt : LVCFMT_LEFT,
                        (info->mask & LVCF_WIDTH) ? info->cx : -1);
}

BOOL CListCtrl::DeleteColumn(int column)
{
    QTableView* table = Table();
    if (!table || column < 0 || column >= table->model()->columnCount())
        return FALSE;
    RowsOf(table)->RemoveColumn(column);
    return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    QTableView* table = Table();
    if (!table || column < 0 || column >= table->model()->columnCount())
        return FALSE;
    // Both automatic widths are negative numbers, so they are tested before the lower limit below
    // would turn them into 0.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
        table->resizeColumnToContents(column);
    else
        table->setColumnWidth(column, std::max(width, 0));
    // A width too small for the heading or texts is widened at the next paint, while 0 stays 0.
    ListOf(table)->FitColumns(column, column);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    QTableView* table = Table();
    return table && column >= 0 && column < table->model()->columnCount() ? table->columnWidth(column) : 0;
}

CString CListCtrl::GetColumnHeading(int column) const
{
    QTableView* table = Table();
    return table && column >= 0 && column < table->model()->columnCount() ? CString(RowsOf(table)->Heading(column))
                                                                          : CString();
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const
{
    QTableView* table = Table();
    if (!table || column < 0 || column >= table->model()->columnCount())
        return FALSE;
    if (info->mask & LVCF_WIDTH)
        info->cx = table->columnWidth(column);
    // cchTextMax counts the closing zero: a buffer of 10 takes at most 9 characters, and longer
    // headings are cut.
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
    // Refreshed on each call so that it refers to the present table. The pointer is to a member of
    // the list: callers must not delete it or use it after the list is gone.
    m_header = CHeaderCtrl(Table());
    return &m_header;
}

// ---- rows and cells ----

namespace {

// False for a null table too, so one test covers a missing window and a row out of range.
bool ValidRow(const QTableView* table, int row)
{
    return table && row >= 0 && row < RowsOf(table)->Rows();
}

bool ValidCell(const QTableView* table, int row, int column)
{
    return ValidRow(table, row) && column >= 0 && column < RowsOf(table)->Columns();
}

}  // namespace

int CListCtrl::InsertItem(int row, const CString& text)
{
    return InsertRows(row, 1, text);
}

int CListCtrl::InsertItems(int row, int count)
{
    return InsertRows(row, count, CString());
}

// The single-row and bulk insertions both end here. A row past the end is appended, and the result
// is the place of the first new row, or -1 when nothing was inserted.
int CListCtrl::InsertRows(int row, int count, const CString& text)
{
    QTableView* table = Table();
    if (!table || row < 0 || count <= 0)
        return -1;
    const QuietScope quiet(table);
    const int position = std::min(row, table->model()->rowCount());
    // Each row stores a first text, so a list without columns gets one with an empty heading
    // first.
    if (table->model()->columnCount() == 0)
        InsertColumn(0, CString());
    RowsOf(table)->InsertRows(position, count, text, TableHasCheckBoxes(table));
    // The mark stays with its row: with the mark on 3, two rows inserted at 1 move it to 5. No
    // mark is -1 and is never moved.
    if (Mark(table) >= position)
        SetMark(table, Mark(table) + count);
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
    // Data and state go to the returned row, not to iItem, because a position past the end was
    // moved to the end.
    if (row >= 0 && (item->mask & LVIF_PARAM))
        SetItemData(row, static_cast<DWORD_PTR>(item->lParam));
    if (row >= 0 && (item->mask & LVIF_STATE))
        SetItemState(row, item->state, item->stateMask);
    return row;
}

BOOL CListCtrl::DeleteItem(int row)
{
    QTableView* table = Table();
    if (!ValidRow(table, row))
        return FALSE;
    // Removing selected rows changes the selection in Qt; the parent is not to hear of that as the
    // operator's doing.
    const QuietScope quiet(table);
    RowsOf(table)->RemoveRow(row);
    // Deleting the marked row clears the mark, and deleting one above it moves the mark up: mark 5
    // becomes 4 when row 2 goes.
    const int mark = Mark(table);
    if (mark == row)
        SetMark(table, -1);
    else if (mark > row)
        SetMark(table, mark - 1);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTableView* table = Table();
    if (!table)
        return FALSE;
    const QuietScope quiet(table);
    RowsOf(table)->RemoveAllRows();
    SetMark(table, -1);
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    return Table() ? Table()->model()->rowCount() : 0;
}

BOOL CListCtrl::SetItemText(int row, int column, const CString& text)
{
    // The copy goes to the overload below, which can move its text into the row.
    return SetItemText(row, column, CString(text));
}

BOOL CListCtrl::SetItemText(int row, int column, CString&& text)
{
    QTableView* table = Table();
    if (!ValidCell(table, row, column))
        return FALSE;
    // Telling the view of each cell costs more than the cell: it paints again
    // instead, when it shows; a hidden or frozen one paints all when it is
    // shown or its redrawing is turned on again.
    RowsOf(table)->SetText(row, column, std::move(text));
    // Takes the place of the dataChanged signal, which would otherwise mark the column to be
    // fitted.
    ListOf(table)->FitColumns(column, column);
    if (QWidget* viewport = table->viewport(); viewport->isVisible() && viewport->updatesEnabled())
        viewport->update();
    return TRUE;
}

CString CListCtrl::GetItemText(int row, int column) const
{
    QTableView* table = Table();
    return ValidCell(table, row, column) ? CString(RowsOf(table)->Text(row, column)) : CString();
}

int CListCtrl::GetItemText(int row, int column, LPTSTR buffer, int length) const
{
    if (!buffer || length <= 0)
        return 0;
    // The length counts the closing zero: with length 4 the text abcdef is stored as abc and 3 is
    // returned. A cell that does not exist gives an empty text and 0.
    const QString text = GetItemText(row, column).toQString().left(length - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), buffer);
    buffer[text.size()] = 0;
    return static_cast<int>(text.size());
}

BOOL CListCtrl::SetItemData(int row, DWORD_PTR data)
{
    QTableView* table = Table();
    if (!ValidRow(table, row))
        return FALSE;
    RowsOf(table)->SetItemData(row, data);
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int row) const
{
    QTableView* table = Table();
    // An invalid row reads as 0, the same as a row whose data was never set.
    return ValidRow(table, row) ? RowsOf(table)->ItemData(row) : 0;
}

BOOL CListCtrl::SetItem(const LVITEM* item)
{
    // The result tells only whether the row exists. A column out of range changes no text, yet
    // TRUE is returned.
    if (!ValidRow(Table(), item->iItem))
        return FALSE;
    // A null text pointer leaves the cell as it is.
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
    // The search starts after the given row, so -1 covers the whole list and passing the last hit
    // finds the next one.
    for (int row = start + 1; row < GetItemCount(); ++row) {
        if ((find->flags & LVFI_PARAM) && GetItemData(row) == static_cast<DWORD_PTR>(find->lParam))
            return row;
        // The text must match the whole first column, upper and lower case being equal. With both
        // flags set, a match of either data or text is enough.
        if ((find->flags & LVFI_STRING) && find->psz &&
            GetItemText(row, 0).toQString().compare(QString::fromUtf16(find->psz), Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData)
{
    QTableView* table = Table();
    if (!table || !compare)
        return FALSE;
    // Row numbers are sorted, not rows, so the comparisons keep reading the item data from the
    // unchanged list. Item data 30, 10, 20 in ascending order gives 1, 2, 0.
    std::vector<int> order(static_cast<size_t>(table->model()->rowCount()));
    std::iota(order.begin(), order.end(), 0);
    // The caller's function sees item data, not row numbers, and must order the items
    // consistently. Items it calls equal keep their present order.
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
    QTableView* table = Table();
    if (!table)
        return;
    const QuietScope quiet(table);
    // Read before the reorder, while row numbers still mean the old rows; entry i belongs to the
    // row that will stand at i.
    std::vector<bool> selected;
    for (int row : order)
        selected.push_back(table->selectionModel()->isRowSelected(row, QModelIndex()));
    const int mark = Mark(table);
    RowsOf(table)->Reorder(order);
    // Clearing and selecting again would send many notifications for rows the operator never
    // touched; the quiet scope above holds them back.
    table->clearSelection();
    for (int row = 0; row < static_cast<int>(order.size()); ++row) {
        if (selected[static_cast<size_t>(row)])
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Compared with the mark saved above, so moving the mark inside the loop does not disturb
        // the test. With order 2, 0, 1 a mark on row 2 becomes 0.
        if (order[static_cast<size_t>(row)] == mark)
            SetMark(table, row);
    }
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const
{
    // The answer for a miss is filled in first, so each early return leaves the structure
    // complete.
    info->flags = LVHT_NOWHERE;
    info->iItem = -1;
    info->iSubItem = 0;
    QTableView* table = Table();
    if (!table)
        return -1;
    // The point is relative to the whole table with its header, while indexAt counts from the top
    // of the rows.
    const QPoint inViewport = table->viewport()->mapFrom(table, QPoint(info->pt.x, info->pt.y));
    const QModelIndex index = table->indexAt(inViewport);
    if (!index.isValid())
        return -1;
    info->iItem = index.row();
    info->iSubItem = index.column();
    const bool onBox = index.column() == 0 && TableHasCheckBoxes(table) &&
                       inViewport.x() - table->visualRect(index).left() < afxwin::kCheckBoxWidth;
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

// Records in the current UiSeam the screen point where a simulated click falls; without one it
// does nothing. The click methods call it before they notify, so handlers that read the point find
// it on the clicked cell.
void CListCtrl::PlaceCursor(int row, int column, bool onCheckBox) const
{
    UiSeam* seam = UiSeam::Current();
    QTableView* table = Table();
    if (!seam || !table)
        return;
    QPoint spot;
    if (ValidRow(table, row)) {
        const QRect cell = table->visualRect(table->model()->index(row, std::max(column, 0)));
        spot = onCheckBox ? QPoint(cell.left() + afxwin::kCheckBoxWidth / 2, cell.center().y()) : cell.center();
    } else {
        // A click on no row: below the last one, or past the right edge when the rows fill the list.
        const int last = table->model()->rowCount() - 1;
        // Three pixels below the last row, or near the top when the list is empty: a last row
        // ending at 99 gives 102.
        const int below = last < 0 ? 2 : table->visualRect(table->model()->index(last, 0)).bottom() + 3;
        spot = below < table->viewport()->height() ? QPoint(2, below) : QPoint(table->viewport()->width() + 2, 2);
    }
    seam->cursor = CPoint(table->viewport()->mapToGlobal(spot));
}

BOOL CListCtrl::GetSubItemRect(int row, int column, int, CRect& rect) const
{
    QTableView* table = Table();
    if (!ValidRow(table, row) || column < 0 || column >= table->model()->columnCount())
        return FALSE;
    QRect cell = table->visualRect(table->model()->index(row, column));
    // visualRect counts from the viewport; moved into table coordinates, the result includes the
    // header's height, as SubItemHitTest expects of its points.
    cell.translate(table->viewport()->mapTo(table, QPoint(0, 0)));
    rect = CRect(cell);
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int row, LPRECT rect, UINT area) const
{
    QTableView* table = Table();
    CRect first;
    CRect last;
    // The first call fails for a null table or a bad row, so the table is used for the last column
    // only after that. LVIR_BOUNDS spans the first to the last column; any other area gives column
    // 0.
    if (!rect || !GetSubItemRect(row, 0, 0, first) || !GetSubItemRect(row, table->model()->columnCount() - 1, 0, last))
        return FALSE;
    *rect = area == LVIR_BOUNDS ? CRect(first.left, first.top, last.right, first.bottom) : first;
    return TRUE;
}

CImageList* CListCtrl::CreateDragImage(int row, LPPOINT upLeft)
{
    CRect bounds;
    if (!GetItemRect(row, &bounds, LVIR_BOUNDS))
        return nullptr;
    QTableView* table = Table();
    // Back to viewport coordinates, since the picture is grabbed from the viewport.
    const QRect inViewport = bounds.toQRect().translated(-table->viewport()->mapTo(table, QPoint(0, 0)));
    auto* images = new CImageList;
    images->Create(bounds.Width(), bounds.Height(), ILC_COLOR32 | ILC_MASK, 1, 1);
    images->Add(table->viewport()->grab(inViewport).toImage());
    if (upLeft)
        *upLeft = bounds.TopLeft();
    // The image list was made with new and passes to the caller, who deletes it.
    return images;
}

BOOL CListCtrl::EnsureVisible(int row, BOOL)
{
    QTableView* table = Table();
    if (!ValidRow(table, row))
        return FALSE;
    table->scrollTo(table->model()->index(row, 0));
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    // rowAt gives -1 when no row is at the top, as in an empty list; this reads as 0.
    return Table() ? std::max(0, Table()->rowAt(0)) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    QTableView* table = Table();
    if (!table)
        return 0;
    // Counts whole rows only: 205 pixels with rows of 20 give 10. The lower limit of 1 avoids
    // dividing by zero.
    return table->viewport()->height() / std::max(1, table->verticalHeader()->defaultSectionSize());
}

// ---- check boxes and selection ----

BOOL CListCtrl::SetCheck(int row, BOOL check)
{
    // Asks the parent first, then changes the box and tells the parent again. TRUE with no
    // notification means the box already stood as wanted; FALSE means there is no such row or box,
    // or the parent refused.
    QTableView* table = Table();
    if (!ValidRow(table, row) || !TableHasCheckBoxes(table))
        return FALSE;
    // Taken before the change, as both notifications report it.
    const UINT oldState = StateOf(table, row);
    const Qt::CheckState wanted = check ? Qt::Checked : Qt::Unchecked;
    if (RowsOf(table)->Check(row) == wanted)
        return TRUE;
    NMLISTVIEW changing;
    changing.iItem = row;
    changing.uChanged = LVIF_STATE;
    changing.uOldState = oldState;
    // Only the state image bits are replaced: checking a selected row turns 0x1002 into 0x2002.
    changing.uNewState = (oldState & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(check ? 2 : 1);
    changing.lParam = static_cast<LPARAM>(GetItemData(row));
    // Any answer but 0 is the parent's refusal, and the box stays as it was.
    if (NotifyParent(changing.hdr, LVN_ITEMCHANGING) != 0)
        return FALSE;
    RowsOf(table)->SetCheck(row, row, wanted);
    NotifyItemChanged(row, oldState, StateOf(table, row));
    return TRUE;
}

BOOL CListCtrl::GetCheck(int row) const
{
    QTableView* table = Table();
    return ValidRow(table, row) && RowsOf(table)->Check(row) == Qt::Checked ? TRUE : FALSE;
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask)
{
    QTableView* table = Table();
    if (!table)
        return FALSE;
    // Row -1 stands for all rows, each of which goes through this method again.
    if (row == -1) {
        for (int each = 0; each < table->model()->rowCount(); ++each)
            SetItemState(each, state, mask);
        return TRUE;
    }
    if (!ValidRow(table, row))
        return FALSE;
    // The state image number sits from bit 12 upwards: 0x2000 gives 2 and checks the box, other
    // numbers uncheck it. In a list without boxes SetCheck changes nothing.
    if (mask & LVIS_STATEIMAGEMASK)
        SetCheck(row, ((state & LVIS_STATEIMAGEMASK) >> 12) == 2);
    const QModelIndex index = table->model()->index(row, 0);
    // NoUpdate moves the focus without touching the selection, which has its own bit below. Focus
    // is taken away only when this row holds it.
    if (mask & LVIS_FOCUSED && state & LVIS_FOCUSED)
        table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else if (mask & LVIS_FOCUSED && CurrentRow(table) == row)
        table->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (mask & LVIS_SELECTED) {
        const auto command = (state & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        // The selection model does not know the view's selection mode, so in a single-selection
        // list the previous row must be cleared here.
        if ((state & LVIS_SELECTED) && table->selectionMode() == QAbstractItemView::SingleSelection)
            table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            table->selectionModel()->select(index, command | QItemSelectionModel::Rows);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const
{
    QTableView* table = Table();
    return ValidRow(table, row) ? StateOf(table, row) & mask : 0;
}

UINT CListCtrl::GetSelectedCount() const
{
    QTableView* table = Table();
    return table ? static_cast<UINT>(table->selectionModel()->selectedRows().size()) : 0;
}

int CListCtrl::GetSelectionMark() const
{
    return Table() ? Mark(Table()) : -1;
}

// The row is stored unchecked, and -1 clears the mark. The previous mark is returned.
int CListCtrl::SetSelectionMark(int row)
{
    QTableView* table = Table();
    if (!table)
        return -1;
    const int old = Mark(table);
    SetMark(table, row);
    return old;
}

int CListCtrl::GetNextItem(int start, int flags) const
{
    QTableView* table = Table();
    if (!table)
        return -1;
    // The start row is not looked at itself; -1 begins with row 0. When both flags are given a row
    // must meet both, and with neither the next row is returned.
    for (int row = std::max(start + 1, 0); row < table->model()->rowCount(); ++row) {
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
    // With rows 0 and 4 selected, the positions are 1, then 5, then null. Without the added one,
    // row 0 would look like the end.
    const int row = GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(row + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    // Returns the row the position stands for and moves the position on to the next selected row.
    // The position must not be null: that would decode to row -1.
    const int row = static_cast<int>(reinterpret_cast<std::uintptr_t>(position)) - 1;
    const int next = GetNextItem(row, LVNI_SELECTED);
    position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next + 1));
    return row;
}

// ---- look ----

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    QTableView* table = Table();
    if (!table)
        return 0;
    const DWORD old = GetExtendedStyle();
    // The given styles replace the whole set, so callers that want to add one must pass the old
    // ones along.
    ListOf(table)->exStyle = exStyle;
    table->setShowGrid(exStyle & LVS_EX_GRIDLINES);
    const int rows = table->model()->rowCount();
    // Rows that were there before the style was turned on get an unchecked box; later rows get
    // theirs in InsertRows. This goes straight to the model, so the parent is not notified.
    if ((exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES) && rows > 0)
        RowsOf(table)->SetCheck(0, rows - 1, Qt::Unchecked);
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    return Table() ? ListOf(Table())->exStyle : 0;
}

namespace {
void SetRole(QTableView* table, QPalette::ColorRole role, COLORREF color)
{
    // The palette is copied, changed in one role and set back, which keeps the colours set earlier
    // for other roles.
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
    // This is the same role that SetBkColor sets, so the later of the two calls decides the
    // background.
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
    // Only the pointer is kept, as a property of the widget: the images stay the caller's to keep
    // alive and delete. The previous pointer is returned, null the first time.
    m_hWnd->setProperty("afxImages", QVariant::fromValue<void*>(images));
    return old;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
    // Reached when a derived class does not draw the rows itself. The cleared flag makes
    // OwnerDrawnRows go back to Qt's normal painting.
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
    // The row's item data goes along, so the parent can tell the item without asking the list.
    change.lParam = static_cast<LPARAM>(GetItemData(row));
    NotifyParent(change.hdr, LVN_ITEMCHANGED);
}

// Both real mouse events and the simulated clicks end here. The order matters to the parent: the
// mark and the check box are already up to date when it hears of the click, and OnClicked comes
// last.
void CListCtrl::OperatorClick(int row, int column, bool onCheckBox, UINT code)
{
    QTableView* table = Table();
    if (!table)
        return;
    // A click on no row keeps the old mark, and a double click leaves the mark that its first
    // press has set.
    if (row >= 0 && code != NM_DBLCLK)
        SetMark(table, row);
    if (onCheckBox && ValidRow(table, row))
        SetCheck(row, !GetCheck(row));
    NMITEMACTIVATE click;
    click.iItem = row;
    // A click on no row comes with column -1, which is reported as column 0 with item -1.
    click.iSubItem = std::max(column, 0);
    if (ValidRow(table, row)) {
        const QRect cell = table->visualRect(table->model()->index(row, click.iSubItem));
        // The reported point is the middle of the cell, not the place of the mouse, so real and
        // simulated clicks report alike.
        click.ptAction = CPoint(cell.center());
    }
    NotifyParent(click.hdr, code);
    // Tested again because the parent's handler may have destroyed the window.
    if (code == NM_CLICK && m_hWnd)
        OnClicked(row, click.iSubItem);
}

// Simulates the operator's left click. The mark is set before the selection changes, as on a real
// press, so the selection notifications already see the new mark. A row that does not exist is a
// click on empty space: the selection stays and the parent gets row -1.
void CListCtrl::ClickItem(int row, int column)
{
    QTableView* table = Table();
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
    QTableView* table = Table();
    if (!ValidRow(table, row))
        return;
    PlaceCursor(row, 0, true);
    SetMark(table, row);
    table->selectionModel()->setCurrentIndex(table->model()->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // In a list without check boxes this is a plain click on the first column.
    OperatorClick(row, 0, TableHasCheckBoxes(table), NM_CLICK);
}

void CListCtrl::DoubleClickItem(int row, int column)
{
    ClickItem(row, column);
    // The handlers of the first click can change the rows, so the cursor is placed again and the
    // row is checked again before the double click is sent.
    PlaceCursor(row, column, false);
    OperatorClick(ValidRow(Table(), row) ? row : -1, column, false, NM_DBLCLK);
}

void CListCtrl::RightClickItem(int row, int column)
{
    QTableView* table = Table();
    PlaceCursor(row, column, false);
    if (ValidRow(table, row))
        SetMark(table, row);
    // A row that is already selected keeps the whole selection, so a context menu can act on
    // several rows; any other row becomes the only one selected.
    if (ValidRow(table, row) && !table->selectionModel()->isRowSelected(row, QModelIndex()))
        table->selectionModel()->setCurrentIndex(table->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    OperatorClick(ValidRow(table, row) ? row : -1, column, false, NM_RCLICK);
}

void CListCtrl::ClickColumnHeader(int column)
{
    // The list only tells the parent which heading was clicked; the order of the rows changes when
    // SortItems is called. Item -1 shows that no row is meant.
    NMLISTVIEW click;
    click.iItem = -1;
    click.iSubItem = column;
    NotifyParent(click.hdr, LVN_COLUMNCLICK);
}

// Answers list-view messages with the methods of the same purpose, so code that sends messages and
// code that calls methods see the same state. The new mark comes in lParam, while the start row of
// a search comes in wParam, where -1 survives the cast to int.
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
