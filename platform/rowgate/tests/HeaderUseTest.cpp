// Who may include which RowGate header: business code only what RowGate.h
// gathers; the platform layer, the test fixtures and the benchmarks also the
// driver interface; the internal headers only RowGate itself and the benchmarks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

enum class Reach { Everyone, PlatformLayer, RowGateOnly, Unmarked };

const fs::path kTree = ESTATE_SOURCE_DIR;
const fs::path kRowGate = kTree / "platform" / "rowgate";

std::string Text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> RowGateIncludes(const std::string& text)
{
    static const std::regex include(R"re(#\s*include\s*"platform/rowgate/([A-Za-z0-9_]+\.h)")re");
    std::set<std::string> headers;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it)
        headers.insert((*it)[1].str());
    return headers;
}

std::map<std::string, Reach> ReachOfHeaders()
{
    const std::set<std::string> gathered = RowGateIncludes(Text(kRowGate / "RowGate.h"));
    std::map<std::string, Reach> reach;
    for (const auto& entry : fs::directory_iterator(kRowGate)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".h")
            continue;
        const std::string text = Text(entry.path());
        if (name == "RowGate.h" || gathered.count(name))
            reach[name] = Reach::Everyone;
        else if (text.find("// RowGate's driver interface:") != std::string::npos)
            reach[name] = Reach::PlatformLayer;
        else if (text.find("// Internal to RowGate:") != std::string::npos)
            reach[name] = Reach::RowGateOnly;
        else
            reach[name] = Reach::Unmarked;
    }
    return reach;
}

bool MayInclude(const std::string& file, Reach reach)
{
    switch (reach) {
    case Reach::Everyone: return true;
    case Reach::PlatformLayer:
        return file.starts_with("platform/") || file.starts_with("testsupport/") || file.starts_with("bench/");
    case Reach::RowGateOnly: return file.starts_with("platform/rowgate/") || file.starts_with("bench/");
    case Reach::Unmarked: break;
    }
    return false;
}

TEST(HeaderUse, RowGateHeadersAreIncludedOnlyWhereTheirMarkAllows)
{
    const std::map<std::string, Reach> reach = ReachOfHeaders();
    for (const auto& [header, where] : reach)
        EXPECT_TRUE(where != Reach::Unmarked) << header << " is neither gathered in RowGate.h nor marked";

    int files = 0;
    for (auto it = fs::recursive_directory_iterator(kTree); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::path extension = it->path().extension();
        if (extension != ".h" && extension != ".cpp")
            continue;
        ++files;
        const std::string file = fs::relative(it->path(), kTree).generic_string();
        for (const std::string& header : RowGateIncludes(Text(it->path()))) {
            const auto found = reach.find(header);
            if (found != reach.end() && found->second != Reach::Unmarked) {
                EXPECT_TRUE(MayInclude(file, found->second)) << file << " includes " << header;
            }
        }
    }
    EXPECT_GT(files, 100) << "the tree was not found at " << kTree;
}

}  // namespace
