// The cost of the dialect: a mix of the programs' statements run through
// CAdoUtil, against the same statements written for the engine and run on
// its own interface, on one database. Prints the ratio of the two.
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

constexpr int kRooms = 2000;
constexpr int kVariants = 50;  // distinct literal values each statement is run with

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
    const char* dialect;  // as the programs write it
    const char* native;   // as written for the engine
    enum Kind { Query, String, Int, NonQuery } kind;
};

// One statement of each common kind; %d is the variant number.
const Statement kMix[] = {
    {"select va from config with(nolock) where name = 'DIGIT'", "select va from config where name = 'DIGIT'",
     Statement::Int},
    {"SELECT NAME FROM OWNERINFO WHERE ID = 'O%d' AND ISROOMNAME = '否'",
     "SELECT NAME FROM OWNERINFO WHERE ID = 'O%d' AND ISROOMNAME = '否'", Statement::String},
    {"select num, name, buildarea from room where pid = 'C%d'", "select num, name, buildarea from room where pid = 'C%d'",
     Statement::Query},
    {"select roomid + '-' + name, charge from propertyfee where roomid = 'R%d'",
     "select roomid || '-' || name, charge from propertyfee where roomid = 'R%d'", Statement::Query},
    {"select count(*) from propertyfee where roomid = 'R%d' and convert(int, chargemonth) = '6'",
     "select count(*) from propertyfee where roomid = 'R%d' and cast(chargemonth as integer) = 6", Statement::Int},
    {"select top 5 id, charge from propertyfee where roomid = 'R%d' order by charge desc",
     "select id, charge from propertyfee where roomid = 'R%d' order by charge desc limit 5", Statement::Query},
    {"select isnull(ownerid, '') from room where num = 'N%d'", "select ifnull(ownerid, '') from room where num = 'N%d'",
     Statement::String},
    {"update config set va = '%d' where name = 'DIGIT'", "update config set va = '%d' where name = 'DIGIT'",
     Statement::NonQuery},
};

std::string withVariant(const char* format, int variant)
{
    char text[512];
    std::snprintf(text, sizeof text, format, variant);
    return text;
}

void fill()
{
    std::string batch;
    for (int i = 0; i < kRooms; ++i) {
        batch += "insert into room values ('" + std::to_string(i) + "', 'C" + std::to_string(i % 100) + "', 'N" +
                 std::to_string(i) + "', '房间" + std::to_string(i) + "', 88.5, 'O" + std::to_string(i) + "');";
        batch += "insert into ownerinfo values ('O" + std::to_string(i) + "', '业主" + std::to_string(i) + "', '否');";
        for (int month = 1; month <= 12; ++month)
            batch += "insert into propertyfee values ('F" + std::to_string(i) + "-" + std::to_string(month) +
                     "', 'R" + std::to_string(i) + "', '物业费', '" + (month < 10 ? "0" : "") +
                     std::to_string(month) + "', " + std::to_string(100 + month) + ");";
        if (i % 100 == 99) {
            if (!CAdoUtil::ExecuteNonQuerySql(batch.c_str()))
                std::exit(1);
            batch.clear();
        }
    }
}

void runDialect(const Statement& statement, int variant)
{
    CString sql(withVariant(statement.dialect, variant));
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

// What a program written for the engine would do: prepare the text, read
// every column of every row as text, finish.
void runNative(sqlite3* db, const Statement& statement, int variant)
{
    std::string sql = withVariant(statement.native, variant);
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        std::exit(2);
    readAllAsText(prepared);
    sqlite3_finalize(prepared);
}

// The same, keeping each compiled statement for the next run of its text
// as RowGate does: what is left between the two is the dialect's cost.
void runNativeReused(sqlite3* db, std::map<std::string, sqlite3_stmt*>& kept, const Statement& statement,
                     int variant)
{
    std::string sql = withVariant(statement.native, variant);
    sqlite3_stmt*& prepared = kept[sql];
    if (!prepared && sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK)
        std::exit(2);
    readAllAsText(prepared);
    sqlite3_reset(prepared);
}

sqlite3* openNative()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2("data/bench.db", &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 30000);
    sqlite3_exec(db, "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;", nullptr, nullptr, nullptr);
    rowgate::RegisterSqlFunctions(db);
    return db;
}

void BM_Dialect(benchmark::State& state)
{
    int variant = 0;
    for (auto _ : state) {
        for (const Statement& statement : kMix)
            runDialect(statement, variant);
        variant = (variant + 1) % kVariants;
    }
}

void BM_Native(benchmark::State& state)
{
    sqlite3* db = openNative();
    int variant = 0;
    for (auto _ : state) {
        for (const Statement& statement : kMix)
            runNative(db, statement, variant);
        variant = (variant + 1) % kVariants;
    }
    sqlite3_close_v2(db);
}

void BM_NativeReused(benchmark::State& state)
{
    sqlite3* db = openNative();
    std::map<std::string, sqlite3_stmt*> kept;
    int variant = 0;
    for (auto _ : state) {
        for (const Statement& statement : kMix)
            runNativeReused(db, kept, statement, variant);
        variant = (variant + 1) % kVariants;
    }
    for (auto& [sql, prepared] : kept)
        sqlite3_finalize(prepared);
    sqlite3_close_v2(db);
}

// Repeated and interleaved, compared by their medians: other work on the
// machine moves single runs a lot.
BENCHMARK(BM_Dialect)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Native)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_NativeReused)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the processor time per iteration of each benchmark for the closing
// ratios; the wait for the disk at each commit is the same on both sides.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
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

    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    CAdoUtil::ReleaseConnection();
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);

    double dialect = reporter.times["BM_Dialect"];
    for (const char* native : {"BM_Native", "BM_NativeReused"}) {
        double time = reporter.times[native];
        if (dialect > 0 && time > 0)
            std::printf("dialect / %s = %.3f (%+.1f%%)\n", native + 3, dialect / time, (dialect / time - 1) * 100);
    }
    return 0;
}
