// The arrears service's full pass over 10,000 rooms (or as many as the
// first argument says) with five years of fees (or as many as the second
// says) and its recompute of one queued room, against the same arrears
// computed set-based: a few statements over the whole account set (month
// and cycle series, previous readings by window, payments by anti-join), run
// on the engine's own interface over the same database file; it writes its
// rows into a table shaped and indexed as oweinfo, committing 500 rooms at a
// time as the service's full pass does. Both must give the same oweinfo
// rows. Times are processor time of the process, floor and pass
// interleaved, medians of five runs; the peak resident memory is the
// process's (with the pages of the database file the engine maps), beside
// the passes' peak anonymous memory. Each room has an owner, monthly
// property fees (two months in three paid), two meters read monthly (the
// last two readings unpaid), a periodic item from its starting row, and some
// rooms one-off or apportioned charges.
#include "bench/DuesAccountSet.h"
#include "dueswatch/COweOperation.h"
#include "platform/rowgate/RowGate.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/SqlFunctions.h"

#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Exec;

int g_rooms = 10000;  // the first argument changes it
int g_years = 5;      // the second argument changes it
constexpr int kRuns = 5;
constexpr int kRoomsPerCommit = 500;

std::string ReadScript(const std::string& name)
{
    std::ifstream in(std::string(ESTATE_HOME) + "/config/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

long long Count(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    long long value = -1;
    if (statement && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

double ProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double Time(const std::function<void()>& step)
{
    const double start = ProcessorMilliseconds();
    step();
    return ProcessorMilliseconds() - start;
}

double PeakMebibytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The process's resident memory that no file backs (heap and stacks), in MiB:
// the pages of the database file that the engine maps count only in the total.
double AnonymousMebibytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0)
            return std::atof(line.c_str() + 8) / 1024.0;
    }
    return 0;
}

// The highest anonymous resident memory while the service's passes run,
// sampled every 10 ms; the floor's own memory is not counted.
class AnonymousPeak {
public:
    AnonymousPeak()
        : m_sampler([this] {
              while (!m_stop) {
                  Sample();
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~AnonymousPeak()
    {
        m_stop = true;
        m_sampler.join();
    }
    // Runs the step with its memory sampled; its processor time. The heap that
    // the seeding and the floors freed is given back first, outside the time,
    // so that it does not count as the step's.
    double Watch(const std::function<void()>& step)
    {
        malloc_trim(0);
        m_before = std::max(m_before, AnonymousMebibytes());
        m_watching = true;
        const double milliseconds = Time(step);
        Sample();
        m_watching = false;
        return milliseconds;
    }
    double Mebibytes() const { return m_peak; }
    // The most anonymous memory held as a step began.
    double MebibytesBefore() const { return m_before; }

private:
    void Sample()
    {
        if (m_watching)
            m_peak = std::max(m_peak.load(), AnonymousMebibytes());
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_watching{false};
    std::atomic<double> m_peak{0};
    double m_before = 0;
    std::thread m_sampler;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rows shaped and indexed as oweinfo's, 500 rooms a transaction.
void WriteFloorRows(sqlite3* db)
{
    for (int first = 1; first <= g_rooms; first += kRoomsPerCommit) {
        char range[64];
        std::snprintf(range, sizeof range, "between 'A-%05d' and 'A-%05d'", first, first + kRoomsPerCommit - 1);
        Exec(db, std::string("begin; delete from floor_owe where roomid ") + range +
                     "; insert into floor_owe (id, pid, name, roomid, charge, endtime, type, ownername, unitprice, "
                     "amount, unit, chargeid, remark) select hex(randomblob(16)), '0', f.name, f.roomid, f.charge, "
                     "'', f.type, o.name, '', '', '', '', f.remark from floor_rows f left join room r on r.num = "
                     "f.roomid left join ownerinfo o on o.id = r.ownerid where f.roomid " +
                     range + "; commit");
    }
}

// A table shaped and indexed as oweinfo.
void CreateFloorTable(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select sql from sqlite_master where tbl_name = 'oweinfo' and sql is not null", -1,
                       &statement, nullptr);
    std::vector<std::string> creates;
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        creates.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (std::string sql : creates) {
        if (sql.find("TRIGGER") != std::string::npos)
            continue;
        for (size_t at = sql.find("oweinfo"); at != std::string::npos; at = sql.find("oweinfo", at + 9))
            sql.replace(at, 7, "floor_owe");
        Exec(db, sql);
    }
    Exec(db, "create table floor_rows (roomid text, type text, name text, remark text, charge real)");
}

// The arrears of every room, set-based, into floor_rows, then written into floor_owe.
void Floor(sqlite3* db, int day)
{
    char date[16];
    std::snprintf(date, sizeof date, "'2026-01-%02d'", day);
    const std::string today = date;
    Exec(db, "begin; delete from floor_rows");
    // Property months from the start month to this one, unpaid and due, with the late fee from the due date.
    Exec(db,
         "with recursive f(roomid, ownerid, name, fee, wdays, rate, d) as ("
         "select u.roomid, r.ownerid, u.chargetype, cast(c.unitprice as real) * c.dis * 0.01 * "
         "cast(r.buildarea as real), cast(c.wdays as int), cast(c.latefee as real), date(u.bdate) "
         "from usercharge u, room r, chargeitem c where r.num = u.roomid and u.style = '物业费' and "
         "u.bdate <> '' and c.name = u.chargetype and c.chargetype = '物业费' and c.stop = 0 and "
         "exists (select 1 from ownerinfo o where o.id = r.ownerid) "
         "union all select roomid, ownerid, name, fee, wdays, rate, date(d, '+1 month') from f "
         "where date(d, '+1 month') <= " +
             today +
             ") "
             "insert into floor_rows select roomid, '物业费', name, substr(d, 1, 7), fee + case when late > 0 then "
             "rate * late * fee * 0.01 else 0 end from (select *, cast(julianday(" +
             today +
             ") - "
             "julianday(date(d, '+' || wdays || ' days')) as int) as late from f "
             "where date(d, '+' || wdays || ' days') <= " +
             today +
             " and not exists (select 1 from propertyfee p "
             "where p.roomid = f.roomid and p.chargeyear = strftime('%Y', f.d) and "
             "cast(p.chargemonth as int) = cast(strftime('%m', f.d) as int) and p.ownerid = f.ownerid and "
             "p.style = '物业费' and p.pid = '0' and p.name = f.name and p.isrefundment = '未退' and p.isblank = 0))");
    // Meter readings not paid and due, against the previous valid reading.
    Exec(db, "insert into floor_rows select w.roomid, case w.type when '电表' then '电费' else '水费' end, w.name, "
             "ifnull(w.previous, '') || '-' || w.reading, cast(i.mul as int) * cast(i.unitprice as real) * "
             "(cast(w.reading as real) - ifnull(cast(w.previous as real), 0)) from (select *, lag(reading) over "
             "(partition by roomid, name, ownerid, type order by readtime) as previous from watandele "
             "where isrefundment = '未退' and isblank = 0) w, waterchargeitem i where i.chargename = w.name and "
             "i.stop = 0 and i.isapportion <> '1' and w.state = '未收' and date(w.readtime, '+' || i.wdays || "
             "' days') <= " +
                 today +
                 " and exists (select 1 from usermeter u where u.roomid = w.roomid and "
                 "u.chargename = w.name)");
    // Cycles of periodic items since the latest paid-to date, due the charge
    // and wait days after it (the seeded items have no fixed days).
    Exec(db, "with recursive p(roomid, name, paidto, fee, cycle, firstdue) as (select a.roomid, a.name, a.endtime, "
             "cast(c.unitprice as real), cast(c.chargecyc as int), "
             "date(a.endtime, '+' || (cast(c.cdays as int) + cast(c.wdays as int)) || ' days') "
             "from othercharge a, chargeitem c where c.name = a.name and c.chargetype = '周期性费用' and c.stop = 0 "
             "and a.isrefundment = '未退' and a.isblank = 0 and a.endtime = (select max(b.endtime) from othercharge "
             "b where b.name = a.name and b.roomid = a.roomid and b.ownerid = a.ownerid and b.pid = a.pid and "
             "b.isrefundment = '未退' and b.isblank = 0)), "
             "s(roomid, name, paidto, fee, cycle, firstdue, total, k) as (select *, max(1, cast(max(0, julianday(" +
                 today +
                 ") - julianday(firstdue)) as int) / (cycle * 30)), 0 from p union all select roomid, "
                 "name, paidto, fee, cycle, firstdue, total, k + 1 from s where k + 1 < total) "
                 "insert into floor_rows select roomid, '周期性费用', name, paidto || '-' || date(firstdue, '+' || "
                 "(cycle * k) || ' months'), fee from s where date(firstdue, '+' || (cycle * k) || ' months') <= " +
                 today);
    // One-off charges of their own item and apportioned ones of shared meters.
    Exec(db,
         "insert into floor_rows select o.roomid, '其它费用', o.name, '', cast(o.charge as real) from oncecharge o, "
         "(select name, wdays from chargeitem where chargetype = '其它费用' and stop = 0 union all "
         "select chargename, wdays from waterchargeitem where isapportion = '1' and stop = 0) i "
         "where i.name = o.name and o.sign = '未收' and (o.pid = '0' or exists (select 1 from waterchargeitem w "
         "where w.chargename = o.name)) and date(o.readtime, '+' || i.wdays || ' days') <= " +
             today);
    Exec(db, "commit");
    WriteFloorRows(db);
}

// Rows of one side that the other lacks.
long long Differences(sqlite3* db)
{
    const char* service = "select roomid, type, name, ifnull(remark, ''), round(cast(charge as real), 2) from oweinfo";
    const char* floor = "select roomid, type, name, remark, round(charge, 2) from floor_owe";
    return Count(db, std::string("select count(*) from (") + service + " except " + floor + ")") +
           Count(db, std::string("select count(*) from (") + floor + " except " + service + ")");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_rooms = std::max(100, std::atoi(argv[1]));
    if (argc > 2)
        g_years = std::clamp(std::atoi(argv[2]), 1, 20);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dues-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "data");
    std::filesystem::current_path(folder);
    rowgate::CreateDatabaseFile("data/bench.db");
    CAdoUtil::SetDefaultConnection("Provider=SQLOLEDB.1;Initial Catalog=bench;Data Source=(local)");
    for (const char* script : {"CreateDB.txt", "insertdata.txt"}) {
        CString error;
        if (!RunScript(CString(ReadScript(script)), nullptr, &error)) {
            std::fprintf(stderr, "%s: %s\n", script, error.toStdString().c_str());
            return 1;
        }
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2("data/bench.db", &db, SQLITE_OPEN_READWRITE, nullptr);
    rowgate::RegisterSqlFunctions(db);
    sqlite3_busy_timeout(db, 30000);
    Exec(db, "PRAGMA synchronous = FULL");
    const double seeding = Time([&] {
        bench::SeedDuesAccountSet(db, {g_rooms, g_years, std::to_string(2026 - g_years) + "-01-01", true});
    });
    CreateFloorTable(db);
    std::printf("seeded %d rooms, %d years, in %.1f s: %lld fee months paid, %lld readings\n", g_rooms, g_years,
                seeding / 1000, Count(db, "select count(*) from propertyfee"),
                Count(db, "select count(*) from watandele"));

    // The first pass finds no stored rows; each daily pass after it runs a
    // day later than the one before, on the rows that one left.
    auto pass = [&](int day) {
        COweOperation operation([day] { return CTime(2026, 1, day, 10, 0, 0); });
        if (!operation.Compute("%%")) {
            std::fprintf(stderr, "the pass failed\n");
            std::exit(1);
        }
    };
    // Each run: the first pass (no stored rows) against its floor, then the
    // daily pass a day later against its floor, then three queued rooms.
    AnonymousPeak anonymous;
    std::vector<double> first, firstFloor, firstRatio, daily, dailyFloor, dailyRatio, room;
    long long differences = 0;
    for (int run = 0; run < kRuns; ++run) {
        Exec(db, "delete from oweinfo; delete from floor_owe");
        const int day = 15 + run;
        firstFloor.push_back(Time([&] { Floor(db, day); }));
        first.push_back(anonymous.Watch([&] { pass(day); }));
        firstRatio.push_back(first.back() / firstFloor.back());
        differences += Differences(db);
        dailyFloor.push_back(Time([&] { Floor(db, day + 1); }));
        daily.push_back(anonymous.Watch([&] { pass(day + 1); }));
        dailyRatio.push_back(daily.back() / dailyFloor.back());
        differences += Differences(db);
        for (const char* num : {"A-00042", "A-05000", "A-09990"}) {
            room.push_back(Time([&] {
                COweOperation operation([day] { return CTime(2026, 1, day + 1, 10, 0, 0); });
                operation.Compute(num);
            }));
        }
    }
    std::printf("first pass  %9.1f ms   set-based floor %9.1f ms   ratio %.2f x\n", Median(first), Median(firstFloor),
                Median(firstRatio));
    std::printf("daily pass  %9.1f ms   set-based floor %9.1f ms   ratio %.2f x\n", Median(daily), Median(dailyFloor),
                Median(dailyRatio));
    std::printf("(processor time, medians of %d runs; %lld oweinfo rows, %lld differing from the floor's)\n", kRuns,
                Count(db, "select count(*) from oweinfo"), differences);
    std::printf("one room    %9.2f ms\n", Median(room));
    std::printf("peak memory %9.1f MiB resident, of the passes %.1f MiB anonymous (sampled; %.1f MiB held as they "
                "began)\n",
                PeakMebibytes(), anonymous.Mebibytes(), anonymous.MebibytesBefore());

    sqlite3_close(db);
    CAdoUtil::ReleaseConnection();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return differences == 0 ? 0 : 1;
}
