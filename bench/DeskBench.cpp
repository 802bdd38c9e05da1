// Opening the collection desk for a room with five years of monthly property
// fees, two car spaces, two meters read monthly, two periodic items and 20
// one-off charges, and one collection of its 60 property-fee months, on the
// account set made by the installation's scripts with the arrears
// benchmarks' 10,000 rooms (or as many as the first argument says) and five
// years of fees added. The opening is reported against its statements run on
// the engine's own interface (translated beforehand, prepared once a shape,
// bound, stepped and their columns read as texts); the collection against its
// statements run through CAdoUtil. Times are processor time of the process,
// floor and path interleaved, medians of five runs.
#include "basekit/CStringHelper.h"
#include "bench/BenchSupport.h"
#include "bench/DuesAccountSet.h"
#include "estatecore/collection/CGetChargeDlg.h"
#include "estatecore/collection/CPropertyFeeDlg.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/rowgate/RowGate.h"
#include "platform/rowgate/SqlFunctions.h"
#include "platform/rowgate/TranslationCache.h"

#include <sqlite3.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace bench;

namespace {

// Each run adds one value to every series, and Median takes the third of the five.
constexpr int kRuns = 5;
// Sets the number of meter readings and the years queried. The 60 in CollectStatements, the 59 in
// StartDate and the check in main are written out separately and must change with it.
constexpr int kYears = 5;
// This is the room's num, not its id 'R'; the roomid columns of the charge tables hold the num.
const char* const kRoom = "A-1-1-101";

int ThisYear()
{
    // Relies on the date text beginning with the year.
    return LeadingNumber(CStringHelper::GetCurDate());
}

// The property fee starts 60 months before this month.
CString StartDate()
{
    // Left(8) keeps the text up to the second dash, so adding 01 gives the first of the month.
    // Going back 59 months makes the current month the sixtieth: 2024-06-15 gives 2019-07-01.
    return CStringHelper::GetDate(CStringHelper::GetCurDate().Left(8) + "01", 0, -59, 0);
}

// Builds the desk's room in one transaction: estate E, building B, cell C and room R are chained
// by pid, and owner O hangs on the room. The ids E, B and O come back as literals in
// OpenStatements, so they have to stay in step.
void Seed()
{
    CTransactionGuard guard;
    Run("insert into estate (id, pid, number, name) values ('E', '0', 'A', '东苑')");
    Run("insert into building (id, pid, num, number, name) values ('B', 'E', 'A-1', '1', '1号楼')");
    Run("insert into cell (id, pid, num, name) values ('C', 'B', 'A-1-1', '1单元')");
    Run("insert into room (id, pid, num, name, ownerid, buildarea, usearea) values ('R', 'C', 'A-1-1-101', '101', "
        "'O', '98.5', '80.2')");
    Run("insert into ownerinfo (id, name, roomid, belongdate) values ('O', '业主', 'A-1-1-101', '2000-01-01')");
    // I1 charges 1.5 for a building area of 98.5, which is the 147.75 that CollectStatements
    // writes for a month.
    Run("insert into chargeitem (id, name, chargetype, unitprice, countstyle, latefee, cdays, bday, eday, wdays, dis, "
        "stop, chargecyc, countunit) values ('I1', '物业管理费', '物业费', '1.5', '建筑面积', '1', '', '1', '10', "
        "'5', 100, '0', '1', ''), ('I2', '电视费', '周期性费用', '20', '', '1', '5', '', '', '5', 100, '0', '1', "
        "'月'), ('I3', '垃圾费', '周期性费用', '10', '', '1', '5', '', '', '5', 100, '0', '1', '月'), "
        "('I4', '维修费', '其它费用', '', '', '1', '5', '', '', '5', 100, '0', '', '')");
    CString sql;
    // The chargetype column holds the name of a charge item for U1 to U3 but the carid of a car
    // space for U4 and U5; the later queries join on exactly these values.
    sql.Format(
        "insert into usercharge (id, roomid, chargetype, style, bdate) values ('U1', '%s', '物业管理费', "
        "'物业费', '%s'), ('U2', '%s', '电视费', '周期性费用', '%s'), ('U3', '%s', '垃圾费', '周期性费用', '%s'), "
        "('U4', '%s', 'P-01', '车位费', '%s'), ('U5', '%s', 'P-02', '车位费', '%s')",
        kRoom, StartDate(), kRoom, StartDate(), kRoom, StartDate(), kRoom, StartDate(), kRoom, StartDate());
    Run(sql);
    Run("insert into carchargeitem (id, carid, name, unprice, unit, latefee, bday, eday) values "
        "('C1', 'P-01', '车位费', '150', '个', '1', '1', '5'), ('C2', 'P-02', '车位费', '100', '个', '1', '1', '5')");
    Run("insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) values "
        "('W1', '水费', '水表', 0, 'UP', '2.5', '1'), ('W2', '电费', '电表', 0, 'UP', '0.5', '1')");
    for (const char* meter : {"水费", "电费"}) {
        sql.Format("insert into usermeter (id, roomid, chargename) values ('M%s', '%s', '%s')", meter, kRoom, meter);
        Run(sql);
        // Sixty monthly readings a meter, rising by 10 from 0, so that each has a lower one before
        // it, except the first. The meter name in the id keeps the two series apart.
        for (int month = 0; month < 12 * kYears; ++month) {
            sql.Format("insert into watandele (id, roomid, type, name, readtime, reading, state) values "
                       "('S%s%d', '%s', '%s', '%s', '%s 08:00:00', '%d', '未收')",
                       meter, month, kRoom, CString(meter) == "水费" ? "水表" : "电表", meter,
                       CStringHelper::GetDate(StartDate(), 0, month, 0), month * 10);
            Run(sql);
        }
    }
    for (int charge = 0; charge < 20; ++charge) {
        // Pid '0' sends these charges to the CHARGEITEM half of the one-off query in
        // OpenStatements. Their amounts run from 10 to 29, one charge a month from the start date.
        sql.Format("insert into oncecharge (id, pid, roomid, name, charge, readtime, sign) values ('K%d', '0', '%s', "
                   "'维修费', '%d', '%s', '未收')",
                   charge, kRoom, 10 + charge, CStringHelper::GetDate(StartDate(), 0, charge, 0));
        Run(sql);
    }
    if (!guard.Commit()) {
        std::fprintf(stderr, "seeding failed\n");
        std::exit(1);
    }
}

// The arrears benchmarks' rooms beside the desk's own, with the desk's items.
void SeedRooms(int rooms)
{
    // A second connection beside the one CAdoUtil holds; the path is relative, so OpenAccountSet
    // must have set the current folder.
    sqlite3* db = nullptr;
    sqlite3_open_v2("data/bench.db", &db, SQLITE_OPEN_READWRITE, nullptr);
    // The translated SQL functions are known per connection, so a connection opened directly has
    // to register them itself.
    rowgate::RegisterSqlFunctions(db);
    // Waits up to 30 seconds for a lock held by the other connection instead of failing at once.
    sqlite3_busy_timeout(db, 30000);
    SeedDuesAccountSet(db, {rooms, kYears, StartDate().toStdString(), false});
    sqlite3_close(db);
}

using Reader = std::function<CAdoRows(const CString&)>;

// The CAdoUtil counterpart of NativeReader. Both fit Reader, so OpenStatements can send the same
// list of statements through either one.
CAdoRows Read(const CString& sql)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    return rows;
}

// Runs statements on a connection of the engine's own to the account set as
// a program written for the engine would: each statement translated once,
// those that differ only in values prepared once and bound again.
class NativeReader {
public:
    NativeReader()
    {
        sqlite3_open_v2("data/bench.db", &m_db, SQLITE_OPEN_READWRITE, nullptr);
        rowgate::RegisterSqlFunctions(m_db);
        // A negative cache size counts in KiB, so this is a 64 MiB page cache; the memory map may
        // cover up to 1 GiB of the file.
        Exec(m_db, "PRAGMA cache_size = -65536; PRAGMA mmap_size = 1073741824");
    }
    // Statements are finalized first, because sqlite3_close refuses to close a connection that
    // still has prepared ones.
    ~NativeReader()
    {
        for (const auto& [sql, statement] : m_prepared)
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }

    // Translates a text on first sight, then steps every statement of the batch and appends their
    // rows to one result. Values are part of the key here, whereas Prepared is keyed by the
    // translated SQL with the values taken out as parameters.
    CAdoRows operator()(const CString& sql)
    {
        auto found = m_translations.find(sql.toStdString());
        if (found == m_translations.end())
            found = m_translations.emplace(sql.toStdString(), rowgate::TranslateCached(sql.toStdString())).first;
        const rowgate::BatchTranslation& translation = *found->second;
        CAdoRows rows;
        for (size_t at = 0; at < translation.statements->size(); ++at)
            Step((*translation.statements)[at].sql, translation.ParametersOf(at), rows);
        return rows;
    }

private:
    sqlite3_stmt* Prepared(const std::string& sql)
    {
        // A reference into the map: a new text gets a null slot, which prepare then fills in
        // place. A later call with the same text finds it set and skips the preparation.
        sqlite3_stmt*& statement = m_prepared[sql];
        if (!statement && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "failed: %s\n%s\n", sqlite3_errmsg(m_db), sql.c_str());
            std::exit(1);
        }
        return statement;
    }

    void Step(const std::string& sql, const std::vector<std::string>& parameters, CAdoRows& rows)
    {
        sqlite3_stmt* statement = Prepared(sql);
        // Parameters are numbered from 1 in SQLite. SQLITE_STATIC means the bytes are not copied,
        // so the vector has to live until stepping is over; the next use binds them afresh.
        for (size_t at = 0; at < parameters.size(); ++at)
            sqlite3_bind_text(statement, int(at) + 1, parameters[at].c_str(), int(parameters[at].size()),
                              SQLITE_STATIC);
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (int column = 0; column < columns; ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                // NULL and empty text both become an empty string.
                row.emplace_back(text ? text : "");
            }
        }
        // A statement that has been stepped must be reset before it can be bound again. The reset
        // also ends its read, so it does not hold a lock against the writing connection.
        sqlite3_reset(statement);
    }

    sqlite3* m_db = nullptr;
    // Keyed by the full statement text, values included; the shared pointer keeps the translation
    // alive while its statements run.
    std::map<std::string, std::shared_ptr<const rowgate::BatchTranslation>> m_translations;
    // Owns the statements; the destructor finalizes them.
    std::map<std::string, sqlite3_stmt*> m_prepared;
};

// The periodic-charge page: the holder, then each item's last collected period.
void CycleStatements(const Reader& read)
{
    CString sql;
    // The holder may be a person or a company, so both tables are tried and the one whose id
    // matches the room's ownerid answers.
    sql.Format("select id from (select o.id from ownerinfo o, room r where r.num = '%s' and o.id = r.ownerid "
               "union all select c.id from companyinfo c, room r where r.num = '%s' and c.id = r.ownerid) as h",
               kRoom, kRoom);
    read(sql);
    // The inner max(ENDTIME) keeps the latest period of each item, and the exists clause drops
    // items no longer assigned to the room.
    sql.Format("select distinct o.NAME, o.ENDTIME, c.chargetype from OTHERCHARGE o, CHARGEITEM c "
               "where o.ROOMID = '%s' and o.ownerid = 'O' and o.isrefundment = '未退' and o.isblank = '0' "
               "and c.NAME = o.NAME and c.stop = 0 and o.ENDTIME = (select max(b.ENDTIME) from OTHERCHARGE b "
               "where b.NAME = o.NAME and b.ROOMID = o.ROOMID and b.ownerid = o.ownerid and b.isblank = o.isblank "
               "and b.isrefundment = '未退') and exists (select 1 from USERCHARGE u where u.ROOMID = o.ROOMID "
               "and u.CHARGETYPE = o.NAME and u.STYLE in ('周期性费用', '采暖费') and u.CHARGETYPE <> '物业费') "
               "order by o.NAME",
               kRoom);
    read(sql);
}

// The meter page: the unpaid readings, then the previous reading of each.
void WaterStatements(const Reader& read)
{
    CString sql;
    sql.Format("select distinct w.TYPE, w.NAME, w.READTIME, w.READING, c.UNITPRICE, c.latefee, c.cdays, c.bday, "
               "c.eday, c.wdays, w.id, c.rorder, c.mul from WATANDELE w, WATERCHARGEITEM c, USERMETER u "
               "where w.ROOMID = '%s' and w.STATE = '未收' and c.CHARGENAME = w.NAME and c.TYPE = w.TYPE "
               "and c.stop = 0 and u.ROOMID = w.ROOMID and u.CHARGENAME = w.NAME order by w.TYPE, w.NAME, w.READTIME",
               kRoom);
    read(sql);
    // Pairs each unpaid reading with the nearest earlier one that is not larger; a reading without
    // one drops out of the result. Among the seeded values 30 would pair with 20, and the first
    // has nothing to pair with. Readings are stored as text, so without CONVERT 90 would rank
    // above 100.
    sql.Format(
        "select w.id, p.READTIME, p.READING from WATANDELE w, WATANDELE p where w.ROOMID = '%s' "
        "and w.STATE = '未收' and p.id = (select top 1 q.id from WATANDELE q where q.READTIME <= w.READTIME "
        "and q.ROOMID = '%s' and q.TYPE = w.TYPE and q.NAME = w.NAME and q.id <> w.id "
        "and q.isrefundment = '未退' and q.isblank = '0' and CONVERT(float, q.READING) <= CONVERT(float, w.READING) "
        "order by q.READTIME desc, CONVERT(float, q.READING) desc)",
        kRoom, kRoom);
    read(sql);
}

// The statements the desk and its pages run to open the room.
void OpenStatements(const Reader& read)
{
    // Results are discarded; the list exists for its cost. It must follow what the desk runs, or
    // the ratios in main compare different work.
    CString room = kRoom;
    CString sql;
    read("select name, id from estate");
    // Climbs from the room through pid to cell, building and estate, and so finds the three names
    // in one row.
    sql.Format("select r.ownerID, r.buildarea, r.usearea, r.num, r.name, e.name,b.name,c.name from\t\troom as r, "
               "estate as e, building as b, cell as c where r.num= '%s' and r.pid=c.id\t\tand c.pid=b.id and b.pid = "
               "e.id",
               room);
    read(sql);
    read("SELECT NAME,ID FROM BUILDING WHERE PID = 'E' ORDER BY NAME");
    read("SELECT NAME,ID FROM CELL WHERE PID = 'B'");
    read("select o.name from ownerinfo o with(nolock) where o.id = 'O' union all\t\tselect c.name from companyinfo c "
         "with(nolock) where c.id = 'O'");
    sql.Format("SELECT DISTINCT u.CHARGETYPE FROM USERCHARGE as u with(nolock), chargeitem as c with(nolock)\t\tWHERE "
               "u.ROOMID = '%s' and u.chargetype = c.name union all select distinct chargename from usermeter  "
               "with(nolock)\t\twhere roomid='%s'",
               room, room);
    read(sql);
    read("select sum(convert(float, money)) from account where ownerid = 'O'");
    // The tab control fills the estate's building and cell lists again.
    read("SELECT NAME,ID FROM BUILDING WHERE PID = 'E' ORDER BY NAME");
    read("SELECT NAME,ID FROM CELL WHERE PID = 'B'");
    // Repeats are deliberate parts of the list: NativeReader reuses the translation and the
    // prepared statement but steps through the rows again.
    read("SELECT NAME,ID FROM CELL WHERE PID = 'B'");
    CycleStatements(read);
    WaterStatements(read);
    // Charges with pid '0' take their late-fee terms from CHARGEITEM, others from WATERCHARGEITEM.
    // The seeded twenty all come from the first half.
    sql.Format("select o.name, o.charge, o.readtime, o.remark, o.id, c.latefee, c.cdays, c.bday, c.eday, c.wdays, "
               "o.amount from ONCECHARGE o, CHARGEITEM c where o.roomid = '%s' and o.sign = '未收' and o.pid = '0' "
               "and c.NAME = o.name union all select o.name, o.charge, o.readtime, o.remark, o.id, w.latefee, "
               "w.cdays, w.bday, w.eday, w.wdays, o.amount from ONCECHARGE o, WATERCHARGEITEM w "
               "where o.roomid = '%s' and o.sign = '未收' and o.pid <> '0' and w.CHARGENAME = o.name and w.stop = 0",
               room, room);
    read(sql);
    // The property page.
    sql.Format("(SELECT O.BELONGDATE, O.ID FROM OWNERINFO O, ROOM R\t\t\tWHERE O.ID = R.OWNERID AND R.NUM='%s') UNION "
               "ALL\t\t\t(SELECT C.BPACTDATE, C.ID FROM COMPANYINFO C, ROOM R\t\t\tWHERE C.ID = R.OWNERID AND R.NUM = "
               "'%s')",
               room, room);
    read(sql);
    sql.Format("SELECT BDATE FROM USERCHARGE WHERE ROOMID = '%s' AND STYLE = '物业费'", room);
    read(sql);
    sql.Format("SELECT c.UNITPRICE, c.name, c.countstyle, c.latefee, c.cdays, c.bday, c.eday, c.wdays\t\t, c.dis FROM "
               "CHARGEITEM as c, usercharge as u WHERE c.CHARGETYPE = '物业费'\t\tand c.stop = 0 and c.name = "
               "u.chargetype and u.roomid = '%s'",
               room);
    read(sql);
    for (const char* pid : {"0", "P-01", "P-02"}) {
        // Six calendar years, since 60 months that begin in mid-year touch six: July 2019 to June
        // 2024 runs from 2019 through 2024. With three pids that makes 18 statements.
        for (int year = ThisYear() - kYears; year <= ThisYear(); ++year) {
            // Pid '0' stands for the property fee itself and a carid for that car space, so the
            // style has to switch along with the pid.
            sql.Format("SELECT distinct CONVERT(int, CHARGEMONTH) FROM PROPERTYFEE WHERE \t\tROOMID = '%s' AND "
                       "CHARGEYEAR = '%d' and style = '%s' and isrefundment = '未退'\t\tand ownerid = 'O' and isblank "
                       "= 0 and pid = '%s' ORDER BY CONVERT(int, CHARGEMONTH)",
                       room, year, CString(pid) == "0" ? "物业费" : "车位费", pid);
            read(sql);
        }
    }
    // The car-space page.
    sql.Format("select u.chargetype from usercharge u, carchargeitem c where u.roomid = '%s'\t\tand u.style = '车位费' "
               "and convert(float, c.unprice) > 0 and c.carid = u.chargetype",
               room);
    read(sql);
    sql.Format("select ownerid from room where num = '%s'", room);
    read(sql);
    read("select days from warnset where id = '0' and name = '车位费'");
    for (const char* car : {"P-01", "P-02"}) {
        sql.Format("SELECT  c.unprice, c.name, c.unit, c.latefee, c.cdays, c.bday, c.eday, u.bdate\t\tFROM "
                   "carchargeitem as c, usercharge as u WHERE c.carid = '%s' \t\tand c.carid = u.chargetype and "
                   "u.roomid = '%s'",
                   car, room);
        read(sql);
    }
}

// The statements of collecting the 60 property months, in one transaction.
void CollectStatements()
{
    CTransactionGuard guard;
    CString sql;
    for (int year = ThisYear() - kYears; year <= ThisYear(); ++year) {
        sql.Format(
            "SELECT distinct CONVERT(int, CHARGEMONTH) FROM PROPERTYFEE WHERE \t\tROOMID = '%s' AND CHARGEYEAR "
            "= '%d' and style = '物业费' and isrefundment = '未退'\t\tand ownerid = 'O' and isblank = 0 ORDER BY "
            "CONVERT(int, CHARGEMONTH)",
            kRoom, year);
        Read(sql);
    }
    // Taken once, so the 60 fee rows and the statistics row carry the same time.
    const CString time = CStringHelper::GetCurTime();
    for (int month = 0; month < 60; ++month) {
        const CString date = CStringHelper::GetDate(StartDate(), 0, month, 0);
        // The date 2019-07-01 is cut into year 2019 and month 07. Each row gets its own GUID,
        // whose creation is part of the measured time.
        sql.Format("insert into propertyfee(id, pid, name,roomid, chargeyear, \t\t\tchargemonth, discount, charge, "
                   "chargetime, opid, ownerid, style, amount) values \t\t\t('%s','0', '物业管理费', '%s',\t'%s', "
                   "'%s', '100', '147.75', '%s', '1', 'O', '物业费', '98.5')",
                   CMyHelper::CreateGUID(), kRoom, date.Left(4), date.Mid(5, 2), time);
        Run(sql);
    }
    CPopedomMng::GetPopedomMng()->UpdateRoom(kRoom);
    sql.Format("insert into [statistics] (ID, pid, smoney, fmoney, chargetime, roomid) values\t\t('%s', '0', '1', "
               "'1', '%s', '%s')",
               CMyHelper::CreateGUID(), time, kRoom);
    Run(sql);
    Run("delete account where ownerid = 'O'");
    // Inside the timed step, so the cost of committing counts.
    guard.Commit();
}

// Removes what a collection stored, outside the time.
void Clear()
{
    // Limited to the desk's room, so that the fee months of the other rooms stay and the table
    // keeps its size between runs.
    Run(CString("delete from propertyfee where roomid = '") + kRoom + "'");
    Run("delete from [statistics]");
    Run("delete from account");
    Run("update config set va = '' where name = 'chargeroomid'");
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is made, so it is set before
    // AfxEnsureApplication. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AfxEnsureApplication();
    // Text that is not a number reads as 0 and is raised to 1 room.
    const int rooms = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    // Comes before the seeding: Seed writes through the default connection and SeedRooms opens
    // data/bench.db in the current folder, and both are set here.
    const std::filesystem::path folder = OpenAccountSet("desk-bench", true);
    Seed();
    SeedRooms(rooms);
    std::printf("%d rooms besides the desk's: %s fee months paid, %s readings\n", rooms,
                CAdoUtil::ExecuteString("select count(*) from propertyfee").toStdString().c_str(),
                CAdoUtil::ExecuteString("select count(*) from watandele").toStdString().c_str());
    CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "", "", nullptr);
    CPopedomMng::GetPopedomMng()->SetDigit(2);

    // Lives across the runs, so translations and prepared statements are made in the first untimed
    // pass and reused in the timed ones.
    NativeReader native;
    UiSeam seam;
    std::vector<double> openNative, openSql, collectSql, open, empty, collect, loadRatio, collectRatio;
    int listed = 0;
    const CString desksFees = CString("select count(*) from propertyfee where roomid = '") + kRoom + "'";
    for (int run = 0; run < kRuns; ++run) {
        // The floor collects first, and Clear then gives the openings and the desk's own
        // collection a room with nothing paid.
        collectSql.push_back(ProcessorTime(CollectStatements));
        Clear();
        // The engine drops a connection's cached pages when another one
        // writes: the floor reads once untimed to start as warm as the
        // desk's connection, which made the writes.
        OpenStatements(std::ref(native));
        // std::function copies what it is given. A copied NativeReader would share the connection
        // and finalize the same statements twice, hence std::ref.
        openNative.push_back(ProcessorTime([&] { OpenStatements(std::ref(native)); }));
        openSql.push_back(ProcessorTime([] { OpenStatements(Read); }));
        // The windows alone: the desk opened without a room.
        CGetChargeDlg bare;
        // Taken after construction and read in the modal callback, so the figure covers opening
        // the window but neither building the object nor closing it.
        const double bareStart = ProcessorMilliseconds();
        seam.AnswerModal([&](CDialog&) {
            empty.push_back(ProcessorMilliseconds() - bareStart);
            return IDOK;
        });
        bare.DoModal();
        CGetChargeDlg desk;
        // The room must be set before DoModal, as loading it is what separates this opening from
        // the bare one.
        desk.SetRoomID(kRoom, 0);
        const double start = ProcessorMilliseconds();
        seam.AnswerModal([&](CDialog&) {
            // Recorded first in the callback, before the clicks below, so that none of their work
            // counts as opening.
            open.push_back(ProcessorMilliseconds() - start);
            auto& page = static_cast<CPropertyFeeDlg&>(*desk.m_tab.GetPage(2));
            listed = page.m_list.GetItemCount();
            static_cast<CButton*>(page.GetDlgItem(3140))->Click();
            // Both answers are queued before the click that needs them, because a message box
            // would otherwise block inside the timed step. They are given as OK first, Cancel
            // second.
            seam.AnswerMessageBox(IDOK);
            seam.AnswerMessageBox(IDCANCEL);
            // The collection itself; the row count after the dialog closes confirms that it wrote
            // the months.
            collect.push_back(ProcessorTime([&] { static_cast<CButton*>(desk.GetDlgItem(3148))->Click(); }));
            return IDOK;
        });
        desk.DoModal();
        // Stops the benchmark rather than report the time of a collection that stored too little
        // or too much.
        if (CAdoUtil::ExecuteString(desksFees) != "60") {
            std::fprintf(stderr, "the collection did not write 60 months\n");
            return 1;
        }
        Clear();
        // Handles events left by the closed dialogs here, so they are not charged to the next run.
        QCoreApplication::processEvents();
        // The bare opening is subtracted to leave the cost of loading the room: 30 ms open, 10 ms
        // empty and 5 ms native give 4.0. Taking the ratio within a run compares times measured
        // close together.
        loadRatio.push_back((open.back() - empty.back()) / openNative.back());
        collectRatio.push_back(collect.back() / collectSql.back());
    }
    std::printf("processor time, medians of %d runs; a ratio is a time over that of the step's own statements\n",
                kRuns);
    std::printf("open the desk without a room               %7.2f ms\n", Median(empty));
    // The loading time is a difference of medians while the ratio is a median of ratios per run,
    // so dividing the printed figures need not give the printed ratio.
    std::printf("open the desk (%d property months listed)  %7.2f ms; loading the room %7.2f ms (statements on the "
                "engine %7.2f ms, %.2f x; through CAdoUtil %7.2f ms)\n",
                listed, Median(open), Median(open) - Median(empty), Median(openNative), Median(loadRatio),
                Median(openSql));
    std::printf("collect 60 months                          %7.2f ms (statements %7.2f ms, %.2f x)\n", Median(collect),
                Median(collectSql), Median(collectRatio));

    // Reached on success; the early exits above leave the folder in the temp directory.
    CloseAccountSet(folder);
    return 0;
}
