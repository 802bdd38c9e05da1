// The resident memory of a desktop program around the largest list of the fee
// account set, the charge records of estate E1 for 2024 (148,500 rows): idle,
// while the list is shown, right after its dialog closed and 30 s later, twice
// over, under each allocator configuration: no options, each option alone,
// each huge-page option beside the background thread, all three, and the C
// library's heap. Each configuration runs in a program of its own, started
// fresh on the same account set, that sits in the event loop while it waits,
// as an operator's program does between two actions. Idle is measured after
// the same query has run once on a year without collections (its statements,
// translations and dialog made once) and 30 s have passed. The floor is the
// idle figure; a ratio is a figure over it.
//
//   ListMemoryBench              every configuration below
//   ListMemoryBench CONF...      these jemalloc option texts instead
//
// Each configuration's text replaces the programs' own options
// (platform/allocator), naming every option they may set. The C library's
// heap is measured by ListMemoryBenchHeap, this bench without DesktopAllocator.
#include "bench/BenchSupport.h"
#include "bench/ChargeRecordsQuery.h"
#include "bench/EngineStatements.h"
#include "bench/FeeAccountSet.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/queries/CChargeQueryDlg.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/rowgate/RowGate.h"

#include <QEventLoop>
#include <QTimer>
#include <dlfcn.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWaitMs = 30000;
constexpr int kRounds = 2;
constexpr int kFullYear = 2024;
constexpr int kEmptyYear = 2030;

struct Configuration {
    const char* name;
    const char* conf;  // MALLOC_CONF; nullptr for the C library's heap
};

const Configuration kConfigurations[] = {
    {"no options", "thp:default,metadata_thp:disabled,background_thread:false"},
    {"thp:always", "thp:always,metadata_thp:disabled,background_thread:false"},
    {"metadata_thp:always", "thp:default,metadata_thp:always,background_thread:false"},
    {"background_thread:true", "thp:default,metadata_thp:disabled,background_thread:true"},
    {"background_thread:true, thp:always", "thp:always,metadata_thp:disabled,background_thread:true"},
    {"background_thread:true, metadata_thp:always", "thp:default,metadata_thp:always,background_thread:true"},
    {"all three", "thp:always,metadata_thp:always,background_thread:true"},
    {"C library heap", nullptr},
};

// In MiB: the whole resident memory, the part of it that is the account set's file as the engine maps it (page
// cache the system takes back when it needs it), the anonymous part and the anonymous part on huge pages; the
// blocks the program holds (allocated, not freed) and jemalloc's records of its blocks (metadata).
struct Resident {
    double whole = 0, accountSet = 0, anonymous = 0, huge = 0, held = 0, metadata = 0;

    double Program() const { return whole - accountSet; }
};

std::string ReadText(const char* path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double KibibytesAfter(const std::string& text, size_t at)
{
    return std::strtod(text.c_str() + at, nullptr) / 1024;
}

double Field(const std::string& text, const std::string& name)
{
    const size_t at = ("\n" + text).find("\n" + name + ":");
    return at == std::string::npos ? 0 : KibibytesAfter(text, at + name.size() + 1);
}

// The resident part of the mappings of the account set's files (the database and its log index).
double AccountSetMapped()
{
    std::istringstream smaps(ReadText("/proc/self/smaps"));
    double mib = 0;
    bool inAccountSet = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.starts_with("Rss:")) {
            if (inAccountSet)
                mib += KibibytesAfter(line, 4);
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                   line.find(' ') < line.find(':')) {
            inAccountSet = line.find("/data/bench.db") != std::string::npos;
        }
    }
    return mib;
}

// jemalloc's control function when the program allocates through it.
using AllocatorControl = int (*)(const char*, void*, size_t*, void*, size_t);

AllocatorControl Jemalloc()
{
    static const auto control = reinterpret_cast<AllocatorControl>(dlsym(RTLD_DEFAULT, "mallctl"));
    return control;
}

double JemallocMiB(const char* statistic)
{
    size_t bytes = 0;
    size_t length = sizeof bytes;
    Jemalloc()(statistic, &bytes, &length, nullptr, 0);
    return double(bytes) / (1 << 20);
}

void MeasureHeld(Resident& figures)
{
    if (!Jemalloc()) {
        const struct mallinfo2 heap = mallinfo2();
        figures.held = double(heap.uordblks + heap.hblkhd) / (1 << 20);
        return;
    }
    uint64_t epoch = 1;
    size_t length = sizeof epoch;
    Jemalloc()("epoch", &epoch, &length, &epoch, length);
    figures.held = JemallocMiB("stats.allocated");
    figures.metadata = JemallocMiB("stats.metadata");
}

Resident Measure()
{
    const std::string status = ReadText("/proc/self/status");
    Resident figures;
    figures.whole = Field(status, "VmRSS");
    figures.anonymous = Field(status, "RssAnon");
    figures.huge = Field(ReadText("/proc/self/smaps_rollup"), "AnonHugePages");
    figures.accountSet = AccountSetMapped();
    MeasureHeld(figures);
    return figures;
}

std::string Line(const char* when, const Resident& figures, const Resident& idle)
{
    char text[200];
    std::snprintf(text, sizeof text, "  %-11s %7.1f %7.1f %7.1f (%5.2f x) %7.1f (%5.2f x) %7.1f %7.1f %7.1f\n", when,
                  figures.whole, figures.accountSet, figures.Program(), figures.Program() / idle.Program(),
                  figures.anonymous, figures.anonymous / idle.anonymous, figures.huge, figures.held, figures.metadata);
    return text;
}

void Idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// One configuration, in a program started for it on the account set in folder.
int MeasureOne(const std::string& folder, const std::string& name)
{
    std::filesystem::current_path(folder);
    AfxEnsureApplication();
    CAdoUtil::SetDefaultConnection("Provider=SQLOLEDB.1;Initial Catalog=bench;Data Source=(local)");
    CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "", "", nullptr);
    CPopedomMng::GetPopedomMng()->SetDigit(2);
    UiSeam seam;
    bench::ShowChargeRecords(seam, kEmptyYear, [](CChargeQueryDlg&, CButton& query) { query.Click(); });
    Idle(kWaitMs);
    const Resident idle = Measure();
    std::printf("%s%s\n%s", name.c_str(), Jemalloc() ? "" : " (no jemalloc)", Line("idle", idle, idle).c_str());
    for (int round = 1; round <= kRounds; ++round) {
        Resident shown;
        int rows = 0;
        double ms = 0;
        long faults = 0;
        bench::ShowChargeRecords(seam, kFullYear, [&](CChargeQueryDlg& dialog, CButton& query) {
            faults = MinorFaults();
            ms = bench::ProcessorTime([&] { query.Click(); });
            faults = MinorFaults() - faults;
            rows = dialog.m_list.GetItemCount() - 4;
            shown = Measure();
        });
        const Resident closed = Measure();
        Idle(kWaitMs);
        std::printf("  fill %d: %d rows in %.0f ms of processor time, %ld page faults\n%s%s%s", round, rows, ms, faults,
                    Line("shown", shown, idle).c_str(), Line("closed", closed, idle).c_str(),
                    Line("30 s after", Measure(), idle).c_str());
    }
    std::fflush(stdout);
    CAdoUtil::ReleaseConnection();
    return 0;
}

// Runs the program (this bench or its C-library twin) on the folder under the configuration.
bool Run(const std::string& program, const std::string& folder, const Configuration& configuration)
{
    const pid_t child = fork();
    if (child == 0) {
        if (configuration.conf)
            setenv("MALLOC_CONF", configuration.conf, 1);
        execl(program.c_str(), program.c_str(), "--measure", folder.c_str(), configuration.name, nullptr);
        std::perror(program.c_str());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string FirstLine(const char* path)
{
    const std::string text = ReadText(path);
    return text.empty() ? "(unreadable)" : text.substr(0, text.find('\n'));
}

// The options the programs compile in (platform/allocator).
std::string ProgramOptions()
{
    const auto* options = static_cast<const char* const*>(dlsym(RTLD_DEFAULT, "malloc_conf"));
    return options && *options ? *options : "(none)";
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::string(argv[1]) == "--measure")
        return MeasureOne(argv[2], argv[3]);

    std::vector<Configuration> configurations(std::begin(kConfigurations), std::end(kConfigurations));
    if (argc > 1) {
        configurations.clear();
        for (int k = 1; k < argc; ++k)
            configurations.push_back({argv[k], argv[k]});
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");

    AfxEnsureApplication();
    const std::filesystem::path folder = bench::OpenAccountSet("list-memory-bench", true);
    sqlite3* db = bench::OpenEngine();
    bench::SeedFeeAccountSet(db);
    bench::Exec(db, "pragma wal_checkpoint(truncate)");
    std::printf("seeded 10000 rooms and %lld fee rows\n", bench::FeeRows(db));
    sqlite3_close(db);
    CAdoUtil::ReleaseConnection();

    std::printf("transparent huge pages: enabled %s; defrag %s\n",
                FirstLine("/sys/kernel/mm/transparent_hugepage/enabled").c_str(),
                FirstLine("/sys/kernel/mm/transparent_hugepage/defrag").c_str());
    std::printf("the programs' options: %s\n", ProgramOptions().c_str());
    std::printf("MiB: whole resident; the account set's file map in it; the program's own (whole less the map); "
                "anonymous; anonymous on huge pages; held in blocks; jemalloc's metadata\n");
    std::printf("  %-11s %7s %7s %7s %9s %7s %9s %7s %7s %7s\n", "", "whole", "map", "program", "", "anon", "", "huge",
                "held", "meta");
    std::fflush(stdout);
    bool measured = true;
    for (const Configuration& configuration : configurations)
        measured = Run(configuration.conf ? self : self + "Heap", folder.string(), configuration) && measured;
    bench::CloseAccountSet(folder);
    return measured ? 0 : 1;
}
