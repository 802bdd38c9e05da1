// Who may include which RowGate header: business code only what RowGate.h
// gathers; the platform layer, the test fixtures and the benchmarks also the
// driver interface; the internal headers only RowGate itself and the benchmarks.
#include "testsupport/SourceIncludes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace header_use_test {

namespace fs = std::filesystem;

// Unmarked grants nothing: it stands for a header that the test reports until it is gathered or
// marked.
enum class Reach { Everyone, PlatformLayer, RowGateOnly, Unmarked };

// The build must define ESTATE_SOURCE_DIR. kRowGate is built from kTree, so kTree has to stay
// above it.
const fs::path kTree = ESTATE_SOURCE_DIR;
const fs::path kRowGate = kTree / "platform" / "rowgate";

// The RowGate headers (not its tests' or benchmarks') the text includes, by name.
std::set<std::string> RowGateIncludes(const std::string& text)
{
    const std::string folder = "platform/rowgate/";
    std::set<std::string> headers;
    for (const std::string& path : IncludedPaths(text)) {
        if (!path.starts_with(folder))
            continue;
        const std::string name = path.substr(folder.size());
        // "platform/rowgate/tests/DialectCases.h" leaves "tests/DialectCases.h", whose slash rules
        // it out.
        if (name.ends_with(".h") && name.find('/') == std::string::npos)
            headers.insert(name);
    }
    return headers;
}

// Looks only at headers directly in the RowGate folder, since the iterator does not descend, and
// sorts them by what RowGate.h includes and by the mark in their text.
std::map<std::string, Reach> ReachOfHeaders()
{
    const std::set<std::string> gathered = RowGateIncludes(SourceText(kRowGate / "RowGate.h"));
    std::map<std::string, Reach> reach;
    for (const auto& entry : fs::directory_iterator(kRowGate)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".h")
            continue;
        const std::string text = SourceText(entry.path());
        // Being gathered is tested first and so wins over a mark. Only the includes written in
        // RowGate.h itself count, not those its headers bring in.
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

// The file is a path relative to the tree with forward slashes:
// "platform/rowgate/tests/PreFilterTest.cpp" may include an internal header, while a file under
// "testsupport/" may not.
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

    const int files = ForEachSource(kTree, ".", [&](const std::string& file, const std::string& text) {
        for (const std::string& header : RowGateIncludes(text)) {
            const auto found = reach.find(header);
            // Unmarked headers were reported above, so their includers are not reported again.
            if (found != reach.end() && found->second != Reach::Unmarked) {
                EXPECT_TRUE(MayInclude(file, found->second)) << file << " includes " << header;
            }
        }
    });
    // Without this a wrong tree path would pass, as no source would be visited and no include
    // checked.
    EXPECT_GT(files, 100) << "the tree was not found at " << kTree;
}

}  // namespace header_use_test
