// The grid control with 100,000 rows of 20 columns: filling it, sorting one column and
// repainting a screen of it, each against the same work on a plain QTableView over a
// simple model in the same run (the floor). The targets: within 2 times of the floor for
// filling and sorting, and a repaint under 16 ms.
#include "viewkit/grid/CGridCtrl.h"

#include "platform/afx/win/WinStyles.h"
#include "platform/afx/win/Wnd.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 20;
constexpr int kSortColumn = 3;
constexpr int kRepaints = 20;

using Clock = std::chrono::steady_clock;

double Milliseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The text of a cell: the sorted column holds scrambled numbers.
QString CellText(int row, int col)
{
    if (col == kSortColumn)
        return QString::number((static_cast<long long>(row) * 7919) % kRows);
    return QString("r%1c%2").arg(row).arg(col);
}

// The floor's model: rows of texts, sorted by one column on request.
class TextModel : public QAbstractTableModel {
public:
    void Fill()
    {
        beginResetModel();
        m_rows.assign(kRows, std::vector<QString>(kColumns));
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col)
                m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)] = CellText(row, col);
        endResetModel();
    }
    int rowCount(const QModelIndex& = QModelIndex()) const override { return static_cast<int>(m_rows.size()); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return kColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_rows[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    }
    void sort(int column, Qt::SortOrder) override
    {
        emit layoutAboutToBeChanged();
        std::sort(m_rows.begin(), m_rows.end(), [column](const auto& a, const auto& b) {
            return a[static_cast<size_t>(column)] < b[static_cast<size_t>(column)];
        });
        emit layoutChanged();
    }

private:
    std::vector<std::vector<QString>> m_rows;
};

void Report(const char* work, double grid, double floor)
{
    std::printf("%-8s grid %9.2f ms   table view %9.2f ms   %.2f x\n", work, grid, floor, grid / floor);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    CWnd host;
    host.Create(CString("grid"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1024, 768}, nullptr, 0);
    auto grid = std::make_unique<CGridCtrl>();
    grid->Create(CRect(0, 0, 1024, 768), &host, 100);

    TextModel model;
    QTableView view;
    view.resize(1024, 768);
    view.show();

    const double gridFill = Milliseconds([&] {
        grid->SetRowCount(kRows + 1);
        grid->SetColumnCount(kColumns);
        grid->SetFixedRowCount(1);
        for (int row = 1; row <= kRows; ++row)
            for (int col = 0; col < kColumns; ++col)
                grid->SetItemText(row, col, CString(CellText(row - 1, col)));
    });
    const double viewFill = Milliseconds([&] {
        model.Fill();
        view.setModel(&model);
    });
    Report("fill", gridFill, viewFill);

    const double gridSort = Milliseconds([&] { grid->SortTextItems(kSortColumn, TRUE); });
    const double viewSort = Milliseconds([&] { model.sort(kSortColumn, Qt::AscendingOrder); });
    Report("sort", gridSort, viewSort);

    std::vector<double> gridPaints, viewPaints;
    for (int i = 0; i < kRepaints; ++i) {
        grid->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        gridPaints.push_back(Milliseconds([&] { grid->ClientWidget()->grab(); }));
        view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        viewPaints.push_back(Milliseconds([&] { view.viewport()->grab(); }));
    }
    std::sort(gridPaints.begin(), gridPaints.end());
    std::sort(viewPaints.begin(), viewPaints.end());
    Report("repaint", gridPaints[kRepaints / 2], viewPaints[kRepaints / 2]);
    std::printf("repaint target: under 16 ms (median of %d screens)\n", kRepaints);
    return 0;
}
