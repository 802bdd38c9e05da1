// The cost of the dialect: a mix of the programs' statements run through
// CAdoUtil, against the same statements written for the engine and run on
// its own interface, on one database. Two mixes: "repeated", where each
// statement comes back with one of a few literal values, and "varied", where
// the literal values run through every row, so that almost every text is one
// the process has not seen lately (as when the programs compose statements
// with their values in quotes). The engine's side comes in two forms: the
// text prepared anew on every call, and statements prepared once with the
// values bound, as a careful programmer writes for the engine.
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/SqlFunctions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRooms = 10000;
constexpr int kCells = 500;            // rooms are spread over this many cells
constexpr int kRepeatedVariants = 50;  // distinct literal values in the repeated mix

const char* const kSchema = R"(
create table config (id nvarchar(50) COLLATE Chinese_PRC_CI_AS primary key, pid nvarchar(50) COLLATE Chinese_PRC_CI_AS,
  name nvarchar(50) COLLATE Chinese_PRC_CI_AS, va nvarchar(4000) COLLATE Chinese_PRC_CI_AS)
GO
create index ix_config_name on config (name)
GO
create table room (id nvarchar(50) COLLATE Chinese_PRC_CI_AS primary key, pid nvarchar(50) COLLATE Chinese_PRC_CI_AS,
  num nvarchar(50) COLLATE Chinese_PRC_CI_AS, name nvarchar(50) COLLATE Chinese_PRC_CI_AS, buildarea float,
  ownerid nvarchar(50) COLLATE Chinese_PRC_CI_AS)
GO
create index ix_room_pid on room (pid)
GO
create index ix_room_num on room (num)
GO
create table ownerinfo (id nvarchar(50) COLLATE Chinese_PRC_CI_AS primary key, name nvarchar(50) COLLATE Chinese_PRC_CI_AS,
  isroomname nvarchar(10) COLLATE Chinese_PRC_CI_AS)
GO
create table propertyfee (id nvarchar(50) COLLATE Chinese_PRC_CI_AS primary key, roomid nvarchar(50) COLLATE Chinese_PRC_CI_AS,
  name nvarchar(50) COLLATE Chinese_PRC_CI_AS, chargemonth nvarchar(10) COLLATE Chinese_PRC_CI_AS, charge float)
GO
create index ix_fee_room on propertyfee (roomid)
GO
insert into config (id, pid, name, va) values ('1', '0', 'DIGIT', '2')
)";

struct Statement {
    const char* dialect;  // as the programs write it; %d is the variant number
    const char* native;   // as written for the engine, the same way
    const char* bound;    // as written for the engine with its value as a parameter
    const char* value;    // the bound value; %d is the variant number; none when null
    enum Kind { Query, String, Int, NonQuery } kind;
    int values = kRooms;  // the variant number runs through [0, values)
};

// One statement of each common kind.
const Statement kMix[] = {
    {"select va from config with(nolock) where name = 'DIGIT'", "select va from config where name = 'DIGIT'",
     "select va from config where name = 'DIGIT'", nullptr, Statement::Int},
    {"SELECT NAME FROM OWNERINFO WHERE ID = 'O%d' AND ISROOMNAME = '否'",
     "SELECT NAME FROM OWNERINFO WHERE ID = 'O%d' AND ISROOMNAME = '否'",
     "SELECT NAME FROM OWNERINFO WHERE ID = ? AND ISROOMNAME = '否'", "O%d", Statement::String},
    {"select num, name, buildarea from room where pid = 'C%d'",
     "select num, name, buildarea from room where pid = 'C%d'", "select num, name, buildarea from room where pid = ?",
     "C%d", Statement::Query, kCells},
    {"select roomid + '-' + name, charge from propertyfee where roomid = 'R%d'",
     "select roomid || '-' || name, charge from propertyfee where roomid = 'R%d'",
     "select roomid || '-' || name, charge from propertyfee where roomid = ?", "R%d", Statement::Query},
    {"select count(*) from propertyfee where roomid = 'R%d' and convert(int, chargemonth) = '6'",
     "select count(*) from propertyfee where roomid = 'R%d' and cast(chargemonth as integer) = 6",
     "select count(*) from propertyfee where roomid = ? and cast(chargemonth as integer) = 6", "R%d", Statement::Int},
    {"select top 5 id, charge from propertyfee where roomid = 'R%d' order by charge desc",
     "select id, charge from propertyfee where roomid = 'R%d' order by charge desc limit 5",
     "select id, charge from propertyfee where roomid = ? order by charge desc limit 5", "R%d", Statement::Query},
    {"select isnull(ownerid, '') from room where num = 'N%d'", "select ifnull(ownerid, '') from room where num = 'N%d'",
     "select ifnull(ownerid, '') from room where num = ?", "N%d", Statement::String},
    {"update config set va = '%d' where name = 'DIGIT'", "update config set va = '%d' where name = 'DIGIT'",
     "update config set va = ? where name = 'DIGIT'", "%d", Statement::NonQuery},
};

// Which literal values a mix runs through.
enum class Mix { Repeated, Varied };

int variantCount(Mix mix)
{
    return mix == Mix::Repeated ? kRepeatedVariants : kRooms;
}

std::string withVariant(const char* format, const Statement& statement, int variant)
{
    char text[512];
    std::snprintf(text, sizeof text, format, variant % statement.values);
    return text;
}

void fill()
{
    std::string batch;
    for (int i = 0; i < kRooms; ++i) {
        batch += "insert into room values ('" + std::to_string(i) + "', 'C" + std::to_string(i % kCells) + "', 'N" +
                 std::to_string(i) + "', '房间" + std::to_string(i) + "', 88.5, 'O" + std::to_string(i) + "');";
        batch += "insert into ownerinfo values ('O" + std::to_string(i) + "', '业主" + std::to_string(i) + "', '否');";
        for (int month = 1; month <= 12; ++month)
            batch += "insert into propertyfee values ('F" + std::to_string(i) + "-" + std::to_string(month) + "', 'R" +
                     std::to_string(i) + "', '物业费', '" + (month < 10 ? "0" : "") + std::to_string(month) + "', " +
                     std::to_string(100 + month) + ");";
        if (i % 100 == 99) {
            if (!CAdoUtil::ExecuteNonQuerySql(batch.c_str()))
                std::exit(1);
            batch.clear();
        }
    }
}

void runDialect(const Statement& statement, int variant)
{
    CString sql(withVariant(statement.dialect, statement, variant));
    switch (statement.kind) {
    case Statement::Query: {
        CAdoRecordSet records;
        CAdoUtil::ExecuteQuery(sql, records);
        for (; !records.IsEOF(); records.MoveNext())
            for (long column = 0; column < records.GetFieldCount(); ++column)
                benchmark::DoNotOptimize(records.GetCollectStr(column));
        records.CloseConnection();
        break;
    }
    case Statement::String: benchmark::DoNotOptimize(CAdoUtil::ExecuteString(sql)); break;
    case Statement::Int: benchmark::DoNotOptimize(CAdoUtil::ExecuteInt(sql)); break;
    case Statement::NonQuery: CAdoUtil::ExecuteNonQuerySql(sql); break;
    }
}

void readAllAsText(sqlite3_stmt* prepared)
{
    while (sqlite3_step(prepared) == SQLITE_ROW)
        for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, column));
            benchmark::DoNotOptimize(CString(std::string(text ? text : "")));
        }
}

// The engine's side written the plain way: prepare the text, read every
// column of every row as text, finish.
void runNativePrepared(sqlite3* db, const Statement& statement, int variant)
{
    std::string sql = withVariant(statement.native, statement, variant);
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        std::exit(2);
    readAllAsText(prepared);
    sqlite3_finalize(prepared);
}

// The engine's side written with care: each statement prepared once, its
// value bound on every run.
void runNativeBound(sqlite3_stmt* prepared, const Statement& statement, int variant)
{
    if (statement.value) {
        std::string value = withVariant(statement.value, statement, variant);
        sqlite3_bind_text(prepared, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    readAllAsText(prepared);
    sqlite3_reset(prepared);
}

sqlite3* openNative()
{
    sqlite3* db = nullptr;
    // Opened as the dialect opens its own: no per-call mutex, the same cache and memory map.
    sqlite3_open_v2("data/bench.db", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_busy_timeout(db, 30000);
    sqlite3_exec(db,
                 "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -65536; "
                 "PRAGMA mmap_size = 1073741824;",
                 nullptr, nullptr, nullptr);
    rowgate::RegisterSqlFunctions(db);
    return db;
}

// Each iteration runs the whole mix once with the next variant number.
void Dialect(benchmark::State& state, Mix mix)
{
    int variant = 0;
    for (auto _ : state) {
        for (const Statement& statement : kMix)
            runDialect(statement, variant);
        variant = (variant + 1) % variantCount(mix);
    }
}

void NativePrepared(benchmark::State& state, Mix mix)
{
    sqlite3* db = openNative();
    int variant = 0;
    for (auto _ : state) {
        for (const Statement& statement : kMix)
            runNativePrepared(db, statement, variant);
        variant = (variant + 1) % variantCount(mix);
    }
    sqlite3_close_v2(db);
}

void NativeBound(benchmark::State& state, Mix mix)
{
    sqlite3* db = openNative();
    std::vector<sqlite3_stmt*> kept;
    for (const Statement& statement : kMix) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v3(db, statement.bound, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK)
            std::exit(2);
        kept.push_back(prepared);
    }
    int variant = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < kept.size(); ++k)
            runNativeBound(kept[k], kMix[k], variant);
        variant = (variant + 1) % variantCount(mix);
    }
    for (sqlite3_stmt* prepared : kept)
        sqlite3_finalize(prepared);
    sqlite3_close_v2(db);
}

const char* const kMixNames[] = {"repeated", "varied"};
const char* const kSides[] = {"Dialect", "NativePrepared", "NativeBound"};

void registerBenchmarks()
{
    void (*const sides[])(benchmark::State&, Mix) = {Dialect, NativePrepared, NativeBound};
    for (Mix mix : {Mix::Repeated, Mix::Varied})
        for (size_t side = 0; side < std::size(sides); ++side)
            benchmark::RegisterBenchmark((std::string(kSides[side]) + "/" + kMixNames[int(mix)]).c_str(), sides[side],
                                         mix)
                ->Unit(benchmark::kMicrosecond);
}

// Keeps the processor time per iteration of each benchmark for the closing
// ratios; the wait for the disk at each commit is the same on both sides.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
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
    fs::path folder = fs::temp_directory_path() / ("rowgate-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder / "data");
    fs::current_path(folder);
    rowgate::CreateDatabaseFile("data/bench.db");
    CString error;
    if (!CAdoUtil::SetDefaultConnection("Provider=SQLOLEDB.1;Initial Catalog=bench;Data Source=(local)") ||
        !RunScript(kSchema, nullptr, &error)) {
        std::cerr << "cannot prepare the database: " << error.toStdString() << "\n";
        return 1;
    }
    fill();

    // Repeated and interleaved, compared by their medians: other work on the
    // machine moves single runs a lot. Options given on the command line win.
    std::vector<std::string> defaults = {"--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.5",
                                         "--benchmark_repetitions=9", "--benchmark_report_aggregates_only=true"};
    std::vector<char*> arguments(argv, argv + argc);
    for (size_t k = 0; k < defaults.size(); ++k)
        arguments.insert(arguments.begin() + 1 + long(k), defaults[k].data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    registerBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    CAdoUtil::ReleaseConnection();
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);

    std::printf("\nprocessor time of the dialect over the engine's own interface (medians):\n");
    for (const char* mix : kMixNames) {
        double dialect = reporter.times[std::string("Dialect/") + mix];
        for (const char* native : {"NativePrepared", "NativeBound"}) {
            double time = reporter.times[std::string(native) + "/" + mix];
            if (dialect > 0 && time > 0)
                std::printf("  %-8s mix: dialect / %-14s = %.3f (%+.1f%%)\n", mix, native, dialect / time,
                            (dialect / time - 1) * 100);
        }
    }
    return 0;
}
