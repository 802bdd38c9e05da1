/*
 * Measures steps by wall clock or processor time and sets up the database they run on.
 * OpenAccountSet makes a folder, moves the process into it and runs the two scripts against a new
 * database there; CloseAccountSet undoes this. The current directory and the default connection
 * are process-wide, so one account set is open at a time.
 */
#include "bench/BenchSupport.h"

#include "platform/rowgate/RowGate.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/SqlDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <time.h>
#include <unistd.h>

namespace bench {

namespace {

std::string ReadScript(const std::string& name)
{
    std::ifstream in(std::string(ESTATE_HOME) + "/config/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value. Five values give the third smallest; an even count gives the upper
    // of the two middle ones.
    return values[values.size() / 2];
}

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Time(const std::function<void()>& step)
{
    const auto start = Clock::now();
    step();
    return MillisecondsSince(start);
}

double ProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Two seconds and 500,000,000 nanoseconds make 2500 ms.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double ProcessorTime(const std::function<void()>& step)
{
    const double start = ProcessorMilliseconds();
    step();
    return ProcessorMilliseconds() - start;
}

void Run(const CString& sql)
{
    if (!CAdoUtil::ExecuteNonQuerySql(sql)) {
        std::fprintf(stderr, "failed: %s\n", sql.toStdString().c_str());
        std::exit(1);
    }
}

std::filesystem::path OpenAccountSet(const std::string& name, bool withResources)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "data");
    if (withResources)
        std::filesystem::copy(std::string(ESTATE_HOME) + "/resources", folder / "resources",
                              std::filesystem::copy_options::recursive);
    // Must precede CreateDatabaseFile, whose path is relative to the current folder.
    std::filesystem::current_path(folder);
    rowgate::CreateDatabaseFile("data/bench.db");
    CAdoUtil::SetDefaultConnection("Provider=SQLOLEDB.1;Initial Catalog=bench;Data Source=(local)");
    // The scripts run in this order on the same connection, and the first failure ends the
    // program.
    for (const char* script : {"CreateDB.txt", "insertdata.txt"}) {
        CString error;
        if (!RunScript(CString(ReadScript(script)), nullptr, &error)) {
            std::fprintf(stderr, "%s: %s\n", script, error.toStdString().c_str());
            std::exit(1);
        }
    }
    return folder;
}

void CloseAccountSet(const std::filesystem::path& folder)
{
    CAdoUtil::ReleaseConnection();
    // Steps out of the folder before it is deleted, so the process keeps a valid current
    // directory.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
}

}  // namespace bench
