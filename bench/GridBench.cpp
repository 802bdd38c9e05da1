// The grid control with 100,000 rows of 20 columns (or as many rows as the first argument
// says): filling it, sorting one column and repainting screens of it, each against the
// same work on a plain QTableView over a simple model (the floor). Both show the same
// cells at the same sizes, and a repaint of either paints its heading row and its body.
// Times are processor time of the process; each run makes a fresh grid and a fresh view
// and times the floor and the grid one after the other, the first of them alternating
// from run to run; the figures are medians of five runs. The target is within 2 times of
// the floor for all three.
#include "viewkit/grid/CGridCtrl.h"

#include "platform/afx/win/WinStyles.h"
#include "platform/afx/win/Wnd.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

int g_rows = 100000;  // the first argument changes it
constexpr int kColumns = 20;
constexpr int kSortColumn = 3;
constexpr int kScreens = 20;
constexpr int kRuns = 5;

double ProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double Time(const std::function<void()>& work)
{
    const double start = ProcessorMilliseconds();
    work();
    return ProcessorMilliseconds() - start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The text of a body cell: the sorted column holds scrambled numbers.
QString CellText(int row, int col)
{
    if (col == kSortColumn)
        return QString::number((static_cast<long long>(row) * 7919) % g_rows);
    return QString("r%1c%2").arg(row).arg(col);
}

// The floor's model: rows of texts, sorted by one column on request.
class TextModel : public QAbstractTableModel {
public:
    void Fill()
    {
        beginResetModel();
        m_rows.assign(static_cast<size_t>(g_rows), std::vector<QString>(kColumns));
        for (int row = 0; row < g_rows; ++row)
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

// One grid in its window.
struct GridSide {
    GridSide()
    {
        host.Create(CString("grid"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1024, 768}, nullptr, 0);
        grid.Create(CRect(0, 0, 1024, 768), &host, 100);
    }
    void Fill()
    {
        grid.SetRowCount(g_rows + 1);
        grid.SetColumnCount(kColumns);
        grid.SetFixedRowCount(1);
        for (int row = 1; row <= g_rows; ++row)
            for (int col = 0; col < kColumns; ++col)
                grid.SetItemText(row, col, CString(CellText(row - 1, col)));
    }
    void Sort() { grid.SortTextItems(kSortColumn, TRUE); }
    void PageDown() { grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0); }
    void Paint() { grid.ClientWidget()->grab(); }

    CWnd host;
    CGridCtrl grid;
};

// One plain view over the model, with the grid's cell size and no row headings.
struct ViewSide {
    explicit ViewSide(CSize cell)
    {
        view.resize(1024, 768);
        view.verticalHeader()->hide();
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setDefaultSectionSize(cell.cy);
        view.horizontalHeader()->setMinimumSectionSize(1);
        view.horizontalHeader()->setDefaultSectionSize(cell.cx);
        view.horizontalHeader()->setFixedHeight(cell.cy);
        view.show();
    }
    void Fill()
    {
        model.Fill();
        view.setModel(&model);
    }
    void Sort() { model.sort(kSortColumn, Qt::AscendingOrder); }
    void PageDown() { view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }
    void Paint()
    {
        view.horizontalHeader()->grab();
        view.viewport()->grab();
    }

    TextModel model;
    QTableView view;
};

struct Ratios {
    std::vector<double> grid, floor, ratio;
    void Add(double gridTime, double floorTime)
    {
        grid.push_back(gridTime);
        floor.push_back(floorTime);
        ratio.push_back(gridTime / floorTime);
    }
    void Report(const char* work) const
    {
        std::printf("%-8s grid %9.2f ms   table view %9.2f ms   %.2f x\n", work, Median(grid), Median(floor),
                    Median(ratio));
    }
};

// Times the two steps, the floor's first when floorFirst is set.
void TimePair(Ratios& ratios, bool floorFirst, const std::function<void()>& gridStep,
              const std::function<void()>& floorStep)
{
    double gridTime = 0;
    double floorTime = 0;
    if (floorFirst)
        floorTime = Time(floorStep);
    gridTime = Time(gridStep);
    if (!floorFirst)
        floorTime = Time(floorStep);
    ratios.Add(gridTime, floorTime);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1)
        g_rows = std::max(kScreens * 100, std::atoi(argv[1]));
    QApplication application(argc, argv);

    CSize cell;
    {
        GridSide probe;
        probe.grid.SetRowCount(1);
        probe.grid.SetColumnCount(1);
        cell = CSize(probe.grid.GetColumnWidth(0), probe.grid.GetRowHeight(0));
    }
    Ratios fill, sort, repaint;
    for (int run = 0; run < kRuns; ++run) {
        const bool floorFirst = run % 2 == 1;
        auto grid = std::make_unique<GridSide>();
        auto view = std::make_unique<ViewSide>(cell);
        TimePair(
            fill, floorFirst, [&] { grid->Fill(); }, [&] { view->Fill(); });
        TimePair(
            sort, floorFirst, [&] { grid->Sort(); }, [&] { view->Sort(); });
        grid->Paint();
        view->Paint();
        double gridPaint = 0;
        double viewPaint = 0;
        for (int screen = 0; screen < kScreens; ++screen) {
            grid->PageDown();
            view->PageDown();
            if (floorFirst)
                viewPaint += Time([&] { view->Paint(); });
            gridPaint += Time([&] { grid->Paint(); });
            if (!floorFirst)
                viewPaint += Time([&] { view->Paint(); });
        }
        repaint.Add(gridPaint, viewPaint);
    }
    std::printf("%d rows of %d columns; processor time, medians of %d runs", g_rows, kColumns, kRuns);
    std::printf(" (repaint: %d screens a run)\n", kScreens);
    fill.Report("fill");
    sort.Report("sort");
    repaint.Report("repaint");
    std::printf("target: at most 2 x for each\n");
    return 0;
}
