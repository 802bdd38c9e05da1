/*
 * Sorts a report list by one column and keeps its column widths between runs. A heading click
 * reaches OnChildNotify, which picks the direction and calls SortByColumn; that orders row indices
 * with CompareCells under the column's stored kind and hands the order to ReorderRows. Columns
 * must exist before LoadColumnInfo, since the settings key and its loop use the header's column
 * count. The widths are saved when the window is destroyed.
 */
#include "platform/listkit/CSortListCtrl.h"

#include "platform/afx/win/Dialog.h"

#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <numeric>

namespace {

// Compares texts with their digit runs taken as numbers: "A2" before "A10".
int CompareNatural(const QString& a, const QString& b)
{
    // Each text is cut into runs of digits and of other characters. For "A2" against "A10" the
    // runs "A" are equal, then 2 < 10 gives -1.
    static const QRegularExpression runs("\\d+|\\D+");
    auto left = runs.globalMatch(a);
    auto right = runs.globalMatch(b);
    while (left.hasNext() && right.hasNext()) {
        const QString x = left.next().captured();
        const QString y = right.next().captured();
        const bool digits = x[0].isDigit() && y[0].isDigit();
        const int order = digits ? (x.toULongLong() < y.toULongLong()   ? -1
                                    : x.toULongLong() > y.toULongLong() ? 1
                                                                        : 0)
                                 : QString::localeAwareCompare(x, y);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    // The paired runs were all equal, so the text with runs left over comes later: "A" before
    // "A1".
    return left.hasNext() ? 1 : right.hasNext() ? -1 : 0;
}

// Numbers come after texts that are no numbers (blank cells first).
int CompareNumbers(const QString& a, const QString& b, bool whole)
{
    bool okA = false, okB = false;
    const double x = whole ? static_cast<double>(a.trimmed().toLongLong(&okA)) : a.trimmed().toDouble(&okA);
    const double y = whole ? static_cast<double>(b.trimmed().toLongLong(&okB)) : b.trimmed().toDouble(&okB);
    if (okA != okB)
        return okA ? 1 : -1;
    if (!okA)
        return QString::localeAwareCompare(a, b) < 0 ? -1 : QString::localeAwareCompare(a, b) > 0 ? 1 : 0;
    return x < y ? -1 : x > y ? 1 : 0;
}

int CompareParts(const QString& a, const QString& b, const QString& separator)
{
    // "3-12" against "3-2" is equal on "3", then 12 > 2 gives 1. When one list is the start of the
    // other, the shorter comes first.
    const QStringList left = a.split(separator);
    const QStringList right = b.split(separator);
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i) {
        if (const int order = CompareNatural(left[i], right[i]))
            return order;
    }
    return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

}  // namespace

int CSortListCtrl::CompareCells(const CString& a, const CString& b, int kind, const CString& separator)
{
    switch (kind) {
    case SORT_INTEGER: return CompareNumbers(a.toQString(), b.toQString(), true);
    case SORT_DECIMAL: return CompareNumbers(a.toQString(), b.toQString(), false);
    case SORT_PARTS:
        // An empty separator would make split cut between all characters, so "-" takes its place.
        return CompareParts(a.toQString(), b.toQString(), separator.IsEmpty() ? "-" : separator.toQString());
    default: {
        const int order = QString::localeAwareCompare(a.toQString(), b.toQString());
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    }
}

BOOL CSortListCtrl::SetHeadings(const CString& headings)
{
    int column = GetHeaderCtrl()->GetItemCount();
    for (const QString& pair : headings.toQString().split(';', Qt::SkipEmptyParts)) {
        // The last comma parts title from width, so a title may itself hold commas. A pair without
        // one ends the work with FALSE, and the columns inserted before it stay.
        const qsizetype comma = pair.lastIndexOf(',');
        if (comma < 0)
            return FALSE;
        bool ok = false;
        const int width = pair.mid(comma + 1).trimmed().toInt(&ok);
        if (InsertColumn(column++, pair.left(comma), LVCFMT_LEFT, ok ? width : -1) < 0)
            return FALSE;
    }
    return TRUE;
}

// Widths are kept per owner template, list id and column count, in the user's settings.
CString CSortListCtrl::SettingsKey() const
{
    auto* owner = dynamic_cast<CDialog*>(GetParent());
    return QString("columns/%1-%2-%3")
        .arg(owner ? owner->GetTemplateId() : 0)
        .arg(GetDlgCtrlID())
        .arg(const_cast<CSortListCtrl*>(this)->GetHeaderCtrl()->GetItemCount());
}

void CSortListCtrl::LoadColumnInfo()
{
    const QStringList widths = QSettings("EstateOffice", "ListKit").value(SettingsKey().toQString()).toStringList();
    for (int column = 0; column < static_cast<int>(widths.size()) && column < GetHeaderCtrl()->GetItemCount();
         ++column) {
        bool ok = false;
        const int width = widths[column].toInt(&ok);
        if (ok && width > 0)
            SetColumnWidth(column, width);
    }
}

void CSortListCtrl::SaveColumnInfo()
{
    QStringList widths;
    for (int column = 0; column < GetHeaderCtrl()->GetItemCount(); ++column)
        widths << QString::number(GetColumnWidth(column));
    QSettings("EstateOffice", "ListKit").setValue(SettingsKey().toQString(), widths);
}

int CSortListCtrl::AddItem(const CString& row)
{
    // Empty parts are kept, so "a,,c" puts "c" in column 2. The row goes after the present ones,
    // so rows meant to stay at the end must be added last.
    const QStringList cells = row.toQString().split(',');
    const int index = InsertItem(GetItemCount(), cells.value(0));
    for (int column = 1; index >= 0 && column < static_cast<int>(cells.size()); ++column)
        SetItemText(index, column, cells[column]);
    return index;
}

void CSortListCtrl::SetHeaderType(int column, int kind, const CString& separator)
{
    m_kinds[column] = ColumnKind{kind, separator};
}

void CSortListCtrl::SortByColumn(int column, bool ascending)
{
    m_sortColumn = column;
    m_ascending = ascending;
    // With 10 rows and 2 kept, indices 0 to 7 are sorted while 8 and 9 stay. The max covers a list
    // with fewer rows than are to be kept.
    const int sortable = std::max(0, GetItemCount() - m_noSortCount);
    std::vector<int> order(static_cast<size_t>(GetItemCount()));
    std::iota(order.begin(), order.end(), 0);
    const ColumnKind kind = m_kinds.count(column) ? m_kinds.at(column) : ColumnKind{};
    // The rows stay put while their texts are compared, so the indices hold until ReorderRows.
    // Equal cells answer false both ways round, as stable_sort needs, and keep their present
    // order.
    std::stable_sort(order.begin(), order.begin() + sortable, [&](int a, int b) {
        const int compared = CompareCells(GetItemText(a, column), GetItemText(b, column), kind.kind, kind.separator);
        return ascending ? compared < 0 : compared > 0;
    });
    ReorderRows(order);
}

BOOL CSortListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // lParam is taken as an NMHDR only for WM_NOTIFY, so the message is tested before header is
    // read.
    if (message == WM_NOTIFY && header->code == LVN_COLUMNCLICK) {
        const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
        SortByColumn(column, column == m_sortColumn ? !m_ascending : true);
        *result = 0;
        return TRUE;
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CSortListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The widths are read while the window and its header still exist, so before the base class
    // handles the message.
    if (message == WM_DESTROY)
        SaveColumnInfo();
    return CListCtrl::DefWindowProc(message, wParam, lParam);
}
