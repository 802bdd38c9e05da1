// Filling and saving the batch reading grid of a cell of 30 floors of 8 rooms
// with two meters each (480 lines, each meter with a year of monthly
// readings). Each step's time is reported against the time of the
// statements it runs, run by themselves through CAdoUtil in the same
// process, on the same account set made by the installation's scripts.
#include "basekit/CStringHelper.h"
#include "bench/BenchSupport.h"
#include "estatecore/charges/CReadingGridDlg.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/rowgate/RowGate.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace bench;

namespace {

// Times the meter-reading grid twice in each run: first as bare SQL, then as the dialog driven
// through its own controls. main seeds one cell, and FillStatements returns rows that
// SaveStatements writes back. Clear then removes them, so the dialog starts from the same stored
// readings. The dialog's timings are taken inside a handler that must be in place before DoModal,
// and each is divided by the SQL time of the same run.
constexpr int kFloors = 30;
constexpr int kRoomsPerFloor = 8;
constexpr int kMonths = 12;
constexpr int kRuns = 9;
// Each pair is the charge name, then the meter type. Seed relies on that order, and the type also
// goes into the ids it builds.
const char* const kMeters[][2] = {{"水费", "水表"}, {"电费", "电表"}};

// The three-digit padding keeps text order equal to number order: 1 gives A-1-1-001 and 240 gives
// A-1-1-240.
CString RoomNum(int index)
{
    CString num;
    num.Format("A-1-1-%03d", index);
    return num;
}

void Seed()
{
    // One transaction covers the whole seed. Each room takes 28 statements (room, owner, and 13
    // for each of two meters), so 240 rooms make 6720.
    CTransactionGuard guard;
    Run("insert into estate (id, pid, number, name) values ('E', '0', 'A', '东苑')");
    Run("insert into building (id, pid, num, number, name) values ('B', 'E', 'A-1', '1', '1号楼')");
    Run("insert into cell (id, pid, num, name) values ('C', 'B', 'A-1-1', '1单元')");
    Run("insert into cellpopedom (id, pid, opid, cellid, operat) "
        "values ('P', '0', (select id from operatorpopedom where name = 'admin'), 'C', 'E')");
    for (const auto& meter : kMeters) {
        CString sql;
        // stop is 0 because the fill reads only charge items with w.stop = 0.
        sql.Format("insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) "
                   "values ('W%s', '%s', '%s', 0, 'UP', '2.5', '1')",
                   meter[1], meter[0], meter[1]);
        Run(sql);
    }
    for (int index = 1; index <= kFloors * kRoomsPerFloor; ++index) {
        const CString num = RoomNum(index);
        CString sql;
        sql.Format(
            "insert into room (id, pid, num, name, ownerid, isbelong) values ('R%d', 'C', '%s', '%d', 'O%d', '是')",
            index, num.GetString(), index, index);
        Run(sql);
        // The owner's roomid holds the room's num, not its id, since the fill joins on r.num =
        // o.roomid and o.id = r.ownerid.
        sql.Format("insert into ownerinfo (id, name, roomid) values ('O%d', '业主%d', '%s')", index, index,
                   num.GetString());
        Run(sql);
        for (const auto& meter : kMeters) {
            sql.Format("insert into usermeter (id, roomid, chargename) values ('U%d%s', '%s', '%s')", index, meter[1],
                       num.GetString(), meter[0]);
            Run(sql);
            for (int month = 1; month <= kMonths; ++month) {
                // Ids begin with S so that Clear can tell seeded readings from saved ones.
                // Readings rise by 10 a month, from 10 in January to 120 in December, so the
                // latest is 120.
                sql.Format("insert into watandele (id, roomid, type, name, readtime, reading, state) values "
                           "('S%d%s%d', '%s', '%s', '%s', '2025-%02d-01 08:00:00', '%d', '已收')",
                           index, meter[1], month, num.GetString(), meter[1], meter[0], month, month * 10);
                Run(sql);
            }
        }
    }
    if (!guard.Commit()) {
        std::fprintf(stderr, "seeding failed\n");
        std::exit(1);
    }
}

// Removes what a save stored, outside the time.
void Clear()
{
    // Without this, the next fill would find the saved 130 as the last reading instead of the
    // seeded 120.
    Run("delete from watandele where id not like 'S%'");
    Run("update config set va = '' where name = 'chargeroomid'");
}

// The statements of the fill: the meters of the cell, and each meter's last reading.
CAdoRows FillStatements()
{
    CAdoRows rows;
    CAdoUtil::ReadRows(
        "select * from (select w.chargename, o.name, r.num as roomid, w.rorder, w.type from WATERCHARGEITEM w, "
        "ownerinfo o, USERMETER u, room r where w.stop = 0 and u.chargename = w.chargename and r.name like '%%' "
        "escape '\\' and w.type like '%' and o.roomid = u.roomid and r.pid = 'C' and r.num = o.roomid and o.id = "
        "r.ownerid union all select w.chargename, c.name, r.num as roomid, w.rorder, w.type from WATERCHARGEITEM w, "
        "companyinfo c, USERMETER u, room r where w.stop = 0 and u.chargename = w.chargename and r.name like '%%' "
        "escape '\\' and w.type like '%' and c.roomid = u.roomid and r.pid = 'C' and r.num = c.roomid and c.id = "
        "r.ownerid) as t order by len(roomid), roomid",
        rows);
    // One query per grid line, so 480 lines cost 480 queries. The readings are fetched only for
    // their cost and then dropped.
    for (const auto& row : rows) {
        CString sql;
        sql.Format("SELECT TOP 1 READING, READTIME FROM WATANDELE WHERE ROOMID ='%s' AND NAME ='%s' and "
                   "isrefundment = '未退' and isblank = 0 ORDER BY READTIME desc",
                   DoubleQuotes(row[2]), DoubleQuotes(row[0]));
        CAdoRows last;
        CAdoUtil::ReadRows(sql, last);
    }
    return rows;
}

// The statements of the save: one insert per line and one queue entry per room, in one transaction.
void SaveStatements(const CAdoRows& rows)
{
    const CString time = CStringHelper::GetCurTime();
    CTransactionGuard guard;
    CString previous;
    for (const auto& row : rows) {
        CString sql;
        // 120 is the last seeded reading and 130 the new one, the same value TypeReadings enters.
        sql.Format("INSERT INTO WATANDELE(ID, PID, ROOMID,TYPE,NAME,READTIME, READING,STATE, reopid, chargetime, "
                   "charge, OPID, ownerid, begindata) VALUES ('%s', '0', '%s', '%s','%s', '%s', '130', '未收', "
                   "'1', '', '', '', (select isnull(ownerid, '') from room where num = '%s'), '120')",
                   CMyHelper::CreateGUID(), DoubleQuotes(row[2]), DoubleQuotes(row[4]), DoubleQuotes(row[0]), time,
                   DoubleQuotes(row[2]));
        Run(sql);
        // Works because the rows come sorted by room: the two meters of a room are adjacent, so
        // 480 rows give 240 calls. Unsorted rows would queue a room more than once.
        if (row[2] != previous)
            CPopedomMng::GetPopedomMng()->UpdateRoom(row[2]);
        previous = row[2];
    }
    guard.Commit();
}

// Enters 130 through the cell editor on every line, as a user would. The caller keeps this outside
// both timings.
void TypeReadings(CBatchInPut& grid)
{
    for (int row = 0; row < grid.m_list.GetItemCount(); ++row) {
        grid.m_editor.Open(row, grid.ReadingColumn());
        grid.m_editor.TypeText("130");
        grid.m_editor.EndEdit(TRUE);
    }
}

}  // namespace

int main()
{
    // Must come before the application is created; a platform already set in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AfxEnsureApplication();

    const std::filesystem::path folder = OpenAccountSet("grid-bench", true);
    Seed();
    CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "", "", nullptr);

    UiSeam seam;
    std::vector<double> fillSql, saveSql, fill, save, fillRatio, saveRatio;
    int lines = 0;
    for (int run = 0; run < kRuns; ++run) {
        CAdoRows rows;
        fillSql.push_back(Time([&] { rows = FillStatements(); }));
        saveSql.push_back(Time([&] { SaveStatements(rows); }));
        // The dialog must meet the same stored readings as the bare statements did.
        Clear();
        CBatchInPut grid;
        // The handler runs while DoModal is open, so it is registered first. It can capture the
        // grid by reference because the grid outlives the call.
        seam.AnswerModal([&](CDialog&) {
            grid.CheckRadioButton(3162, 3164, 3164);
            fill.push_back(Time([&] { static_cast<CButton*>(grid.GetDlgItem(3148))->Click(); }));
            lines = grid.m_list.GetItemCount();
            TypeReadings(grid);
            save.push_back(Time([&] { static_cast<CButton*>(grid.GetDlgItem(3138))->Click(); }));
            return IDOK;
        });
        grid.DoModal();
        Clear();
        QCoreApplication::processEvents();
        // Safe to read back() here because the handler has added its timings by the time DoModal
        // returns. Ratios are paired within a run, so their median can differ from the ratio of
        // the medians: fills of 10, 20, 30 over statements of 10, 10, 30 give 1, not 2.
        fillRatio.push_back(fill.back() / fillSql.back());
        saveRatio.push_back(save.back() / saveSql.back());
    }
    std::printf("medians of %d runs; a ratio is a time over that of the step's own statements\n", kRuns);
    std::printf("grid of %d lines   fill %7.2f ms (statements %7.2f ms, %.2f x)   save %7.2f ms (statements %7.2f ms, "
                "%.2f x)\n",
                lines, Median(fill), Median(fillSql), Median(fillRatio), Median(save), Median(saveSql),
                Median(saveRatio));

    CloseAccountSet(folder);
    return 0;
}
