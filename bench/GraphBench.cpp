// Opening and repainting the graph view's two largest pictures: an estate
// with 40 buildings, and a building whose cell has 30 floors of 8 rooms
// (240 room tiles, each with its holder, its tip and arrears marks). Each
// picture's time is reported against the time of the statements it runs,
// run by themselves through CAdoUtil in the same process, on the same
// account set made by the installation's scripts.
#include "bench/BenchSupport.h"
#include "estatecore/estate/CCellWnd.h"
#include "estatecore/estate/CGropuCell.h"
#include "platform/afx/win/WinStyles.h"
#include "platform/afx/win/Wnd.h"
#include "platform/rowgate/RowGate.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace bench;

namespace {

constexpr int kBuildings = 40;
constexpr int kFloors = 30;
constexpr int kRoomsPerFloor = 8;
constexpr int kRuns = 15;

void Seed()
{
    CTransactionGuard guard;
    Run("insert into estate (id, pid, number, name, place, bamount, type) values ('E', '0', 'A', '东苑', '东区', '40', '小区')");
    for (int building = 1; building <= kBuildings; ++building) {
        CString sql;
        sql.Format(
            "insert into building (id, pid, num, number, name, type, flooramount) values ('B%d', 'E', 'A-%d', '%d', "
            "'%d号楼', '高层', '%d')",
            building, building, building, building, kFloors);
        Run(sql);
    }
    CString sql;
    sql.Format("insert into cell (id, pid, num, name, type) values ('C', 'B1', 'A-1-1', '1单元', '%d户型')",
               kRoomsPerFloor);
    Run(sql);
    for (int floor = 1; floor <= kFloors; ++floor) {
        for (int room = 1; room <= kRoomsPerFloor; ++room) {
            const int index = (floor - 1) * kRoomsPerFloor + room;
            sql.Format("insert into room (id, pid, num, name, color, usetype, isbelong, ownerid, buildarea, usearea) "
                       "values ('R%d', 'C', 'A-1-1-%03d', '%d%02d', '0,255,0', '自用', '是', 'O%d', '90.5', '80.2')",
                       index, index, floor, room, index);
            Run(sql);
            sql.Format("insert into ownerinfo (id, name, isroomname) values ('O%d', '业主%d', '否')", index, index);
            Run(sql);
            sql.Format(
                "insert into warninfo (id, roomid, type, name) values ('W%d', 'A-1-1-%03d', '物业费', '物业管理费')",
                index, index);
            Run(sql);
            sql.Format("insert into warninfo (id, roomid, type, name) values ('V%d', 'A-1-1-%03d', '水费', '水费')",
                       index, index);
            Run(sql);
        }
    }
    if (!guard.Commit()) {
        std::fprintf(stderr, "seeding failed\n");
        std::exit(1);
    }
}

int RowsOf(const CString& sql)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    return static_cast<int>(rows.size());
}

// The statements the estate's picture runs: its buildings, and each
// building's stored place.
void EstateStatements()
{
    RowsOf("SELECT * from estateandbuild where BPID='E'");
    for (int building = 1; building <= kBuildings; ++building) {
        CString sql;
        sql.Format("SELECT L, T, W, H, celltype FROM GRAPHCELL WHERE ENTITYID = 'B%d'", building);
        RowsOf(sql);
    }
}

// The statements the building's picture runs: its cells, the cell's place,
// its rooms, and each room's holder and arrears.
void CellStatements()
{
    RowsOf("SELECT * from buildandcell where cpID='B1'");
    RowsOf("SELECT L, T, W, H, celltype FROM GRAPHCELL WHERE ENTITYID = 'C'");
    CAdoRows rooms;
    CAdoUtil::ReadRows(
        "SELECT R.NAME,R.OWNERID,R.ISBELONG,R.WITHASUNNY,R.BUILDAREA,R.USEAREA,R.ID,R.NUM,\t\t\tr.usetype, "
        "r.color FROM CELL AS C,ROOM AS R\t\t\tWHERE C.ID=R.PID AND C.ID='C' ORDER BY len(R.num), r.num",
        rooms);
    for (const auto& room : rooms) {
        CString sql;
        sql.Format("SELECT NAME FROM OWNERINFO WHERE ID = '%s' AND ISROOMNAME = '否'", DoubleQuotes(room[1]));
        CAdoUtil::ExecuteString(sql);
        sql.Format("select distinct type, name from warninfo where roomid = '%s'", DoubleQuotes(room[7]));
        RowsOf(sql);
    }
}

// One run of a step in milliseconds; what it leaves is cleared afterwards,
// outside the time, with the events it posted.
double Once(const std::function<void()>& step, const std::function<void()>& clear)
{
    const double time = Time(step);
    clear();
    QCoreApplication::processEvents();
    return time;
}

// The statements and the picture take turns, so that a busy machine slows
// both alike; each ratio is the median of the runs' own ratios.
void Report(const char* picture, CWnd& host, const CString& pid, UINT type, const std::function<void()>& statements)
{
    std::unique_ptr<CGropuCell> shown;
    std::vector<double> sql, open, paint, openRatio, paintRatio;
    for (int run = 0; run < kRuns; ++run) {
        sql.push_back(Once(statements, [] {}));
        open.push_back(
            Once([&] { shown = std::make_unique<CGropuCell>(pid, type, &host, nullptr, CPoint(0, 0)); }, [] {}));
        shown->ShowWindow(SW_SHOW);
        // What the view shows of the picture.
        paint.push_back(Once([&] { shown->widget()->grab(QRect(0, 0, 1200, 1000)); }, [&] { shown.reset(); }));
        openRatio.push_back(open.back() / sql.back());
        paintRatio.push_back(paint.back() / sql.back());
    }
    shown = std::make_unique<CGropuCell>(pid, type, &host, nullptr, CPoint(0, 0));
    int tiles = shown->GetCellCount();
    for (int index = 0; index < shown->GetCellCount(); ++index) {
        if (auto* cell = dynamic_cast<CCellWnd*>(shown->GetCellAt(index)))
            tiles += cell->GetRoomCount();
    }
    std::printf("%-30s %3d tiles   statements %7.2f ms   open %7.2f ms (%.2f x)   repaint %7.2f ms (%.2f x)\n", picture,
                tiles, Median(sql), Median(open), Median(openRatio), Median(paint), Median(paintRatio));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)argc;
    (void)argv;
    AfxEnsureApplication();

    const std::filesystem::path folder = OpenAccountSet("graph-bench", false);
    Seed();

    CWnd host;
    host.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 1000), nullptr, 0);
    std::printf("medians of %d runs; a ratio is a time over that of the picture's own statements\n", kRuns);
    Report("estate picture, 40 buildings", host, "E", 1, EstateStatements);
    Report("cell picture, 30 x 8 rooms", host, "B1", 2, CellStatements);

    CloseAccountSet(folder);
    return 0;
}
