// The cost of lookups on collated text columns: the collection desk's query
// (rooms by number prefix, owners by name prefix, their fee rows not refunded,
// ordered by name) through CAdoUtil on an account set made by the installation's
// creation script, against the same query on the engine's own interface over
// a copy of the tables whose text columns compare with the engine's NOCASE.
// The floor is the copy: the engine's own LIKE serves a prefix from the room
// number's index there.
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/SqlFunctions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kBlocks = 6;      // room numbers begin with A- .. F-
constexpr int kBuildings = 20;  // per block
constexpr int kRoomsPerBuilding = 35;
constexpr int kMonths = 12;  // fee rows per room: 6 * 20 * 35 * 12 = 50,400

// Any 20 consecutive rooms pass through all the surnames, so the 35 rooms of a building hold each
// of them at least once and no call made by Lookups should come back empty.
const char* const kSurnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周",    "吴",
                                 "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "Smith", "lee"};
const char* const kGivenNames[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰"};

// The tables the query reads, copied into the floor's database.
const char* const kTables[] = {"room", "ownerinfo", "propertyfee"};

// One call of the desk: a room-number prefix and a name prefix.
struct Lookup {
    std::string room, name;
};

// Makes 6 * 9 = 54 calls of uneven width: A-1 also matches A-10 to A-19 and so covers 11
// buildings, A-2 takes in A-20, and A-3 to A-9 match one building each. The surname moves on with
// block and building: block 0, building 3 asks for index 3, 赵.
std::vector<Lookup> Lookups()
{
    std::vector<Lookup> lookups;
    for (int block = 0; block < kBlocks; ++block)
        for (int building = 1; building <= 9; ++building)
            lookups.push_back({std::string(1, char('A' + block)) + "-" + std::to_string(building),
                               kSurnames[(block * 9 + building) % std::size(kSurnames)]});
    return lookups;
}

// The text is in the engine's dialect as well.
std::string Query(const Lookup& lookup)
{
    // Fees join on the room's number, not on its id. The prefixes go into the literals as they
    // are, which works because Lookups builds them without quotes or LIKE wildcards.
    return "select r.num, o.name, f.name, f.chargeyear, f.chargemonth, f.charge from room r, ownerinfo o, "
           "propertyfee f where r.ownerid = o.id and f.roomid = r.num and r.num like '" +
           lookup.room + "%' and o.name like '" + lookup.name + "%' and f.isrefundment = '未退' order by o.name";
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty text, which main takes as a failure.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Fill()
{
    std::string batch;
    // Runs on across blocks and buildings, from 0 to 4,199, because the ids of rooms, owners and
    // fees are made from it and must not repeat.
    int room = 0;
    for (int block = 0; block < kBlocks; ++block)
        for (int building = 1; building <= kBuildings; ++building) {
            for (int k = 1; k <= kRoomsPerBuilding; ++k, ++room) {
                const std::string id = std::to_string(room);
                const std::string num =
                    std::string(1, char('A' + block)) + "-" + std::to_string(building) + "-" + std::to_string(100 + k);
                // Room 83, number A-3-114, gets 赵丽艳: surname 83 % 20 = 3, then given names 83 % 13
                // = 5 and 83 / 7 % 13 = 11. The literal 13 has to stay the length of kGivenNames.
                const std::string name = std::string(kSurnames[room % std::size(kSurnames)]) +
                                         kGivenNames[room % std::size(kGivenNames)] + kGivenNames[(room / 7) % 13];
                batch += "insert into room (id, pid, num, name, ownerid) values ('R" + id + "', 'C" +
                         std::to_string(building) + "', '" + num + "', '" + num + "室', 'O" + id + "');";
                batch +=
                    "insert into ownerinfo (id, name, roomid) values ('O" + id + "', '" + name + "', '" + num + "');";
                // Only month 10 is marked refunded, so the query finds 11 of a room's 12 rows. For
                // A-3 and 赵 the rooms are 83 and 103, which makes 22 rows.
                for (int month = 1; month <= kMonths; ++month)
                    batch += "insert into propertyfee (id, name, roomid, chargeyear, chargemonth, charge, "
                             "isrefundment) values ('F" +
                             id + "-" + std::to_string(month) + "', '物业费', '" + num + "', '2024', '" +
                             std::to_string(month) + "', '120.5', '" + (month % 10 == 0 ? "已退" : "未退") + "');";
            }
            // One call carries a building's 35 * 14 = 490 inserts.
            if (!CAdoUtil::ExecuteNonQuerySql(CString(batch)))
                return false;
            // Without this the next call would send the earlier buildings' rows again.
            batch.clear();
        }
    return true;
}

bool Execute(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::cerr << sql << ": " << (error ? error : "") << "\n";
    // The engine allocates the message, so it is released with the engine's own function; a null
    // pointer does no harm here.
    sqlite3_free(error);
    return false;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. An empty from would match at every position and never end.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The floor's database: the query's tables and their column indexes as the
// account set has them, with NOCASE for the collation, and the same rows.
bool CopyToFloor(const std::string& source, const std::string& floor)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(floor.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    rowgate::RegisterSqlFunctions(db);  // the source's indexes need them
    bool ok = Execute(db, "ATTACH '" + source + "' AS source");
    sqlite3_stmt* schema = nullptr;
    // Descending type puts tables before the indexes that need them. Entries with null sql are the
    // engine's automatic indexes, which come with their table. The names are compared
    // case-sensitively, so they must be spelled as the schema has them.
    sqlite3_prepare_v2(db,
                       "select sql from source.sqlite_master where tbl_name in ('ROOM', 'OWNERINFO', 'PROPERTYFEE') "
                       "and sql is not null and type in ('table', 'index') order by type desc",
                       -1, &schema, nullptr);
    while (ok && sqlite3_step(schema) == SQLITE_ROW) {
        const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
        if (sql.find("rg_fold(") != std::string::npos)
            continue;  // the engine's LIKE reads the column's own index
        // The stored statements name no database, so they create in main, the floor, and not in
        // the attached source.
        ok = Execute(db, Replaced(sql, "Chinese_PRC_CI_AS", "NOCASE"));
    }
    // Must come before the DETACH, which the engine refuses while a statement is still reading the
    // source.
    sqlite3_finalize(schema);
    // The select * relies on both tables having the same column order, which holds because each
    // was made from the same statement.
    for (const char* table : kTables)
        ok = ok && Execute(db, std::string("insert into main.") + table + " select * from source." + table);
    ok = ok && Execute(db, "DETACH source");
    sqlite3_close_v2(db);
    return ok;
}

int DialectRows(const Lookup& lookup)
{
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(CString(Query(lookup)), records);
    int rows = 0;
    // Each column is fetched as a string, so the time includes delivering the values and not just
    // finding the rows.
    for (; !records.IsEOF(); records.MoveNext(), ++rows)
        for (long column = 0; column < records.GetFieldCount(); ++column)
            benchmark::DoNotOptimize(records.GetCollectStr(column));
    records.CloseConnection();
    return rows;
}

int EngineRows(sqlite3* db, const Lookup& lookup)
{
    sqlite3_stmt* prepared = nullptr;
    // Preparing on each call makes parsing and planning part of the floor's time.
    if (sqlite3_prepare_v2(db, Query(lookup).c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        std::exit(2);
    int rows = 0;
    for (; sqlite3_step(prepared) == SQLITE_ROW; ++rows)
        for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
            // A NULL column comes back as a null pointer, from which a std::string must not be
            // built.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, column));
            benchmark::DoNotOptimize(CString(std::string(text ? text : "")));
        }
    sqlite3_finalize(prepared);
    return rows;
}

sqlite3* OpenFloor()
{
    sqlite3* db = nullptr;
    // Without the create flag a missing copy is not replaced by an empty database. The path is
    // relative, so main must have entered the bench folder first.
    sqlite3_open_v2("data/floor.db", &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

void Collated(benchmark::State& state)
{
    const std::vector<Lookup> lookups = Lookups();
    size_t next = 0;
    for (auto _ : state)
        DialectRows(lookups[next++ % lookups.size()]);
}

void Nocase(benchmark::State& state)
{
    const std::vector<Lookup> lookups = Lookups();
    // Opened outside the timed loop, so the floor pays for queries and not for connecting.
    sqlite3* db = OpenFloor();
    size_t next = 0;
    for (auto _ : state)
        EngineRows(db, lookups[next++ % lookups.size()]);
    sqlite3_close_v2(db);
}

// Both sides find the same rows (their order of Chinese names differs).
bool SameRowCounts()
{
    sqlite3* db = OpenFloor();
    bool same = true;
    for (const Lookup& lookup : Lookups()) {
        const int dialect = DialectRows(lookup), engine = EngineRows(db, lookup);
        // Zero rows on both sides also fails, since timing a query that finds nothing would say
        // little. The loop goes on, so that each differing lookup is printed.
        if (dialect != engine || dialect == 0) {
            std::cerr << lookup.room << "% " << lookup.name << "%: " << dialect << " rows, floor " << engine << "\n";
            same = false;
        }
    }
    sqlite3_close_v2(db);
    return same;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With aggregates only, the median is picked from the reported figures; plain runs have an
        // empty aggregate name, and the last one is kept. The key is the name given at
        // registration, which main looks up.
        for (const Run& run : runs)
            if (run.aggregate_name == "median" || run.aggregate_name.empty())
                times[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::string script = ReadFile(std::string(ESTATE_HOME) + "/config/CreateDB.txt");
    fs::path folder = fs::temp_directory_path() / ("lookup-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "data");
    // The data paths below are relative to this folder.
    fs::current_path(folder);
    rowgate::CreateDatabaseFile("data/lookup.db");
    CString error;
    // The order matters: the script needs the connection, Fill needs the script's tables, and the
    // copy needs the filled rows. The first failure skips the rest.
    if (script.empty() ||
        !CAdoUtil::SetDefaultConnection("Provider=SQLOLEDB.1;Initial Catalog=lookup;Data Source=(local)") ||
        !RunScript(CString(script), nullptr, &error) || !Fill() || !CopyToFloor("data/lookup.db", "data/floor.db")) {
        std::cerr << "cannot prepare the databases: " << error.toStdString() << "\n";
        return 1;
    }
    if (!SameRowCounts())
        return 1;

    // These go in right after the program name and before the caller's arguments, so a flag given
    // on the command line is parsed later and wins. The strings must outlive the pointers taken
    // from them.
    std::vector<std::string> defaults = {"--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.5",
                                         "--benchmark_repetitions=9", "--benchmark_report_aggregates_only=true"};
    std::vector<char*> arguments(argv, argv + argc);
    for (size_t k = 0; k < defaults.size(); ++k)
        arguments.insert(arguments.begin() + 1 + long(k), defaults[k].data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RegisterBenchmark("Collated", Collated)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Nocase", Nocase)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    CAdoUtil::ReleaseConnection();
    // Leaves the folder before it is deleted.
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);

    // A benchmark filtered out on the command line reads as 0 here, and the ratio is then not
    // printed. Both are registered in microseconds, so the units cancel.
    const double collated = reporter.times["Collated"], nocase = reporter.times["Nocase"];
    if (collated > 0 && nocase > 0)
        std::printf("\nprocessor time of the collated lookup over the NOCASE floor (medians): %.2f\n",
                    collated / nocase);
    return 0;
}
