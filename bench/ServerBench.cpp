// The cost of the dialect on a database server: the collection desk's
// statements (a room's header and fees, a collection's inserts and queue
// update, the next bill number) run through CAdoUtil on an account set made by
// the installation's scripts, against the same statements written for the
// server and run on its client library as prepared statements with their
// values bound, on the same database in the same run. Both sides make the
// same round trips and take the same writer lock in each collection; the ratios are of the wall time and of the
// processor time of the program and of its connection's server process (on a busy machine the wall time is mostly
// waiting for a processor). The bench starts a private server of its own (scripts/server-cluster) and stops it at the
// end.
#include "bench/BenchSupport.h"
#include "platform/rowgate/RowGate.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/ServerDriver.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace bench;

namespace {

constexpr int kRuns = 9;
constexpr int kRounds = 300;  // desk rounds in one timed run
constexpr int kBlock = 10;    // rounds of one side before the other's turn
constexpr int kRooms = 1000;
constexpr int kYears = 2;  // of monthly property fees per room, from 2023

std::string Room(int room)
{
    return "A-1-1-" + std::to_string(1000 + room);
}

std::string Owner(int room)
{
    return "O" + std::to_string(room);
}

// ---- the private server ------------------------------------------------------

std::filesystem::path g_cluster;  // the folder of the private server

std::string ClusterScript(const std::string& action)
{
    return std::string(ESTATE_SOURCE) + "/scripts/server-cluster " + action + " " + g_cluster.string();
}

// Stops the private server and removes its folder, however the program ends.
void StopCluster()
{
    if (std::system((ClusterScript("stop") + " >/dev/null 2>&1").c_str()) != 0)
        std::fprintf(stderr, "the server in %s did not stop\n", g_cluster.c_str());
    std::error_code error;
    std::filesystem::remove_all(g_cluster, error);
}

// Starts the private server in a new folder; answers its name.
std::string StartCluster()
{
    g_cluster = std::filesystem::temp_directory_path() / ("server-bench-" + std::to_string(getpid()));
    FILE* output = popen(ClusterScript("start").c_str(), "r");
    std::string text;
    char buffer[256];
    while (output && std::fgets(buffer, sizeof buffer, output))
        text += buffer;
    std::atexit(StopCluster);
    if (!output || pclose(output) != 0) {
        std::fprintf(stderr, "scripts/server-cluster start failed\n");
        std::exit(1);
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::string ReadScript(const std::string& name)
{
    std::ifstream in(std::string(ESTATE_HOME) + "/config/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Connect(const std::string& server)
{
    if (!CAdoUtil::SetDefaultConnection(
            CString("Provider=SQLOLEDB.1;Initial Catalog=bench;Integrated Security=SSPI;Data Source=" + server))) {
        std::fprintf(stderr, "cannot connect to %s\n", server.c_str());
        std::exit(1);
    }
}

// The account set "bench" on the server, made by the installation's scripts,
// as the default connection.
void OpenServerAccountSet(const std::string& server)
{
    rowgate::CreateServerDatabase({rowgate::ParseServerAddress(server), "", "", true}, "bench");
    Connect(server);
    for (const char* script : {"CreateDB.txt", "insertdata.txt"}) {
        CString error;
        if (!RunScript(CString(ReadScript(script)), nullptr, &error)) {
            std::fprintf(stderr, "%s: %s\n", script, error.toStdString().c_str());
            std::exit(1);
        }
    }
}

void Seed()
{
    CTransactionGuard guard;
    Run("insert into estate (id, pid, number, name) values ('E', '0', 'A', '东苑')");
    Run("insert into building (id, pid, num, number, name) values ('B', 'E', 'A-1', '1', '1号楼')");
    Run("insert into cell (id, pid, num, name) values ('C', 'B', 'A-1-1', '1单元')");
    Run("insert into chargeitem (id, name, chargetype, unitprice, countstyle, latefee, cdays, bday, eday, wdays, dis, "
        "stop, chargecyc, countunit) values ('I1', '物业管理费', '物业费', '1.5', '建筑面积', '1', '', '1', '10', "
        "'5', 100, '0', '1', '')");
    Run("update config set va = '1' where name = 'PRINTNUM'");
    for (int room = 0; room < kRooms; ++room) {
        const std::string num = Room(room), owner = Owner(room);
        std::string sql = "insert into room (id, pid, num, name, ownerid, buildarea, usearea) values ('R" +
                          std::to_string(room) + "', 'C', '" + num + "', '" + std::to_string(room) + "', '" + owner +
                          "', '98.5', '80.2');"
                          "insert into ownerinfo (id, name, roomid, belongdate) values ('" +
                          owner + "', '业主" + std::to_string(room) + "', '" + num + "', '2000-01-01');" +
                          "insert into usercharge (id, roomid, chargetype, style, bdate) values ('U" +
                          std::to_string(room) + "', '" + num + "', '物业管理费', '物业费', '2023-01-01');" +
                          "insert into account (id, ownerid, money) values ('A" + std::to_string(room) + "', '" +
                          owner + "', '12.5');" +
                          "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, "
                          "chargetime, opid, ownerid, style, amount) values ";
        for (int month = 0; month < 12 * kYears; ++month) {
            char row[256];
            std::snprintf(row, sizeof row,
                          "%s('F%d-%d', '0', '物业管理费', '%s', '%d', '%02d', '147.75', '2024-01-01 08:00:00', '1', "
                          "'%s', '物业费', '98.5')",
                          month ? ", " : "", room, month, num.c_str(), 2023 + month / 12, month % 12 + 1,
                          owner.c_str());
            sql += row;
        }
        Run(CString(sql));
    }
    if (!guard.Commit()) {
        std::fprintf(stderr, "seeding failed\n");
        std::exit(1);
    }
    Run("analyze");
}

// ---- one desk round ----------------------------------------------------------

// What a desk reads and writes for one collection, and what it reads back.
struct Round {
    std::string room, owner, year, id, statistics, time;
};

Round RoundOf(int round)
{
    const int room = round % kRooms;
    return {Room(room),
            Owner(room),
            std::to_string(2023 + round % kYears),
            "bench-" + std::to_string(round) + "-" + std::to_string(std::rand()),
            "stat-" + std::to_string(round) + "-" + std::to_string(std::rand()),
            "2025-06-01 10:00:00"};
}

void ReadAll(const CString& sql)
{
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records)) {
        std::fprintf(stderr, "failed: %s\n", sql.toStdString().c_str());
        std::exit(1);
    }
    for (; !records.IsEOF(); records.MoveNext())
        for (long column = 0; column < records.GetFieldCount(); ++column)
            records.GetCollectStr(column);
}

void DialectRound(const Round& r)
{
    CString sql;
    sql.Format("select r.ownerID, r.buildarea, r.usearea, r.num, r.name, e.name,b.name,c.name from\t\troom as r, "
               "estate as e, building as b, cell as c where r.num= '%s' and r.pid=c.id\t\tand c.pid=b.id and b.pid = "
               "e.id",
               r.room.c_str());
    ReadAll(sql);
    sql.Format("SELECT c.UNITPRICE, c.name, c.countstyle, c.latefee, c.cdays, c.bday, c.eday, c.wdays\t\t, c.dis FROM "
               "CHARGEITEM as c, usercharge as u WHERE c.CHARGETYPE = '物业费'\t\tand c.stop = 0 and c.name = "
               "u.chargetype and u.roomid = '%s'",
               r.room.c_str());
    ReadAll(sql);
    sql.Format("SELECT distinct CONVERT(int, CHARGEMONTH) FROM PROPERTYFEE WHERE \t\tROOMID = '%s' AND CHARGEYEAR = "
               "'%s' and style = '物业费' and isrefundment = '未退'\t\tand ownerid = '%s' and isblank = 0 ORDER BY "
               "CONVERT(int, CHARGEMONTH)",
               r.room.c_str(), r.year.c_str(), r.owner.c_str());
    ReadAll(sql);
    sql.Format("select sum(convert(float, money)) from account where ownerid = '%s'", r.owner.c_str());
    CAdoUtil::ExecuteString(sql);

    CTransactionGuard guard;
    sql.Format("insert into propertyfee(id, pid, name,roomid, chargeyear, \t\t\tchargemonth, discount, charge, "
               "chargetime, opid, ownerid, style, amount) values \t\t\t('%s','0', '物业管理费', '%s',\t'2030', "
               "'01', '100', '147.75', '%s', '1', '%s', '物业费', '98.5')",
               r.id.c_str(), r.room.c_str(), r.time.c_str(), r.owner.c_str());
    Run(sql);
    sql.Format("update config set va = case when va = '%%' then '%%,%s,' when len(isnull(va, '')) <= 2000 "
               "then isnull(va, '') + '%s,' else '%%' end where name = 'chargeroomid'",
               r.room.c_str(), r.room.c_str());
    Run(sql);
    sql.Format("insert into [statistics] (ID, pid, smoney, fmoney, chargetime, roomid) values\t\t('%s', '0', "
               "'147.75', '147.75', '%s', '%s')",
               r.statistics.c_str(), r.time.c_str(), r.room.c_str());
    Run(sql);
    const int number = LeadingNumber(CAdoUtil::ExecuteString("select va from config where name = 'PRINTNUM'"));
    sql.Format("update config set va = '%d' where name = 'PRINTNUM'", number + 1);
    Run(sql);
    if (!guard.Commit()) {
        std::fprintf(stderr, "a collection failed: %s\n", guard.GetLastError().toStdString().c_str());
        std::exit(1);
    }
}

// ---- the same round on the client library ------------------------------------

struct Native {
    const char* name;
    const char* sql;
};

const Native kNative[] = {
    {"room", "SELECT r.ownerid, r.buildarea, r.usearea, r.num, r.name, e.name, b.name, c.name FROM room r, estate e, "
             "building b, cell c WHERE r.num = $1 AND r.pid = c.id AND c.pid = b.id AND b.pid = e.id"},
    {"item",
     "SELECT c.unitprice, c.name, c.countstyle, c.latefee, c.cdays, c.bday, c.eday, c.wdays, c.dis FROM chargeitem c, "
     "usercharge u WHERE c.chargetype = '物业费' AND c.stop = 0 AND c.name = u.chargetype AND u.roomid = $1"},
    {"months",
     "SELECT DISTINCT chargemonth::int FROM propertyfee WHERE roomid = $1 AND chargeyear = $2 AND style = '物业费' "
     "AND isrefundment = '未退' AND ownerid = $3 AND isblank = '0' ORDER BY 1"},
    {"account", "SELECT sum(money::float8) FROM account WHERE ownerid = $1"},
    {"fee",
     "INSERT INTO propertyfee (id, pid, name, roomid, chargeyear, chargemonth, discount, charge, chargetime, opid, "
     "ownerid, style, amount) VALUES ($1, '0', '物业管理费', $2, '2030', '01', '100', '147.75', $3, '1', $4, '物业费', "
     "'98.5')"},
    {"queue",
     "UPDATE config SET va = CASE WHEN va = '%' THEN '%,' || $1 || ',' WHEN length(coalesce(va, '')) <= 2000 THEN "
     "coalesce(va, '') || $1 || ',' ELSE '%' END WHERE name = 'chargeroomid'"},
    {"statistics",
     "INSERT INTO statistics (id, pid, smoney, fmoney, chargetime, roomid) VALUES ($1, '0', '147.75', '147.75', $2, "
     "$3)"},
    {"number", "SELECT va FROM config WHERE name = 'PRINTNUM' FOR UPDATE"},
    {"renumber", "UPDATE config SET va = $1 WHERE name = 'PRINTNUM'"},
};

PGconn* ConnectNative(const std::string& server)
{
    const rowgate::ServerAddress address = rowgate::ParseServerAddress(server);
    const char* keys[] = {"host", "port", "dbname", nullptr};
    const char* values[] = {address.host.c_str(), address.port.empty() ? nullptr : address.port.c_str(), "bench",
                            nullptr};
    PGconn* connection = PQconnectdbParams(keys, values, 0);
    if (PQstatus(connection) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(connection));
        std::exit(1);
    }
    for (const Native& statement : kNative) {
        PGresult* result = PQprepare(connection, statement.name, statement.sql, 0, nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s: %s", statement.name, PQerrorMessage(connection));
            std::exit(1);
        }
        PQclear(result);
    }
    return connection;
}

// Runs a prepared statement and reads every value as text, as the programs
// read them; answers the first value.
CString Execute(PGconn* connection, const char* name, std::vector<const char*> values)
{
    PGresult* result = PQexecPrepared(connection, name, int(values.size()), values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s", name, PQerrorMessage(connection));
        std::exit(1);
    }
    CString first;
    for (int row = 0; row < PQntuples(result); ++row)
        for (int column = 0; column < PQnfields(result); ++column) {
            CString value(std::string(PQgetvalue(result, row, column), size_t(PQgetlength(result, row, column))));
            if (row == 0 && column == 0)
                first = value;
        }
    PQclear(result);
    return first;
}

void Command(PGconn* connection, const char* sql)
{
    PGresult* result = PQexec(connection, sql);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s: %s", sql, PQerrorMessage(connection));
        std::exit(1);
    }
    PQclear(result);
}

void NativeRound(PGconn* connection, const Round& r)
{
    Execute(connection, "room", {r.room.c_str()});
    Execute(connection, "item", {r.room.c_str()});
    Execute(connection, "months", {r.room.c_str(), r.year.c_str(), r.owner.c_str()});
    Execute(connection, "account", {r.owner.c_str()});
    // RowGate's write transactions take this lock (ServerDatabase.cpp), so the floor takes it too.
    Command(connection, "BEGIN; SELECT pg_advisory_xact_lock(7460001)");
    Execute(connection, "fee", {r.id.c_str(), r.room.c_str(), r.time.c_str(), r.owner.c_str()});
    Execute(connection, "queue", {r.room.c_str()});
    Execute(connection, "statistics", {r.statistics.c_str(), r.time.c_str(), r.room.c_str()});
    const std::string number = std::to_string(LeadingNumber(Execute(connection, "number", {})) + 1);
    Execute(connection, "renumber", {number.c_str()});
    Command(connection, "COMMIT");
}

// Milliseconds a process has run on a processor, from the scheduler's
// account of it; "self" for this one.
double ProcessorTime(const std::string& process)
{
    std::ifstream in("/proc/" + process + "/sched");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("se.sum_exec_runtime", 0) == 0)
            return std::atof(line.substr(line.find(':') + 1).c_str());
    std::fprintf(stderr, "no processor time for %s\n", process.c_str());
    std::exit(1);
}

// The wall time of a run, and the processor time it took in this process
// and in the server's process for its connection.
struct Cost {
    double wall = 0, processor = 0;
};

Cost Measure(const std::string& backend, const std::function<void()>& run)
{
    const double before = ProcessorTime("self") + ProcessorTime(backend);
    const double wall = Time(run);
    return {wall, ProcessorTime("self") + ProcessorTime(backend) - before};
}

}  // namespace

int main()
{
    const std::string server = StartCluster();
    OpenServerAccountSet(server);
    Seed();
    // A desk opens its connection on an account set made before. The server
    // process of the session that made it keeps what that work grew, such as
    // its table of locks, which every commit walks.
    CAdoUtil::ReleaseConnection();
    Connect(server);
    PGconn* native = ConnectNative(server);

    const std::string dialectBackend = CAdoUtil::ExecuteString("select pg_backend_pid()").toStdString();
    const std::string nativeBackend = std::to_string(PQbackendPID(native));
    std::vector<double> dialectWall, nativeWall, wallRatio, dialectProcessor, nativeProcessor, processorRatio;
    int round = 0;
    for (int run = 0; run < kRuns; ++run) {
        // The sides take turns a few rounds at a time, over the same rooms,
        // so that both meet the same load of the machine.
        Cost dialect, floor;
        for (int block = 0; block < kRounds / kBlock; ++block, round += kBlock) {
            const int first = round;
            const Cost d = Measure(dialectBackend, [&] {
                for (int k = 0; k < kBlock; ++k)
                    DialectRound(RoundOf(first + k));
            });
            const Cost n = Measure(nativeBackend, [&] {
                for (int k = 0; k < kBlock; ++k)
                    NativeRound(native, RoundOf(first + k));
            });
            dialect = {dialect.wall + d.wall, dialect.processor + d.processor};
            floor = {floor.wall + n.wall, floor.processor + n.processor};
        }
        dialectWall.push_back(dialect.wall);
        nativeWall.push_back(floor.wall);
        wallRatio.push_back(dialect.wall / floor.wall);
        dialectProcessor.push_back(dialect.processor);
        nativeProcessor.push_back(floor.processor);
        processorRatio.push_back(dialect.processor / floor.processor);
    }
    const CString numbered = CAdoUtil::ExecuteString("select va from config where name = 'PRINTNUM'");
    PQfinish(native);
    CAdoUtil::ReleaseConnection();

    if (LeadingNumber(numbered) != 1 + 2 * kRuns * kRounds) {
        std::fprintf(stderr, "the bill numbers did not advance once a round\n");
        return 1;
    }
    std::printf("medians of %d runs of %d desk rounds (4 reads, a collection of 5 statements in one transaction);\n"
                "processor time is the program's and its server process's\n",
                kRuns, kRounds);
    std::printf("                            wall          processor\n");
    std::printf("dialect through RowGate     %7.1f us     %7.1f us a round\n", Median(dialectWall) * 1000 / kRounds,
                Median(dialectProcessor) * 1000 / kRounds);
    std::printf("prepared on the client lib  %7.1f us     %7.1f us a round\n", Median(nativeWall) * 1000 / kRounds,
                Median(nativeProcessor) * 1000 / kRounds);
    std::printf("dialect / native            %7.3f        %7.3f\n", Median(wallRatio), Median(processorRatio));
    return 0;
}
