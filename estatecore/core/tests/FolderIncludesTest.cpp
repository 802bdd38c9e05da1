// The library's folders include each other one way: core/ includes no header
// of another folder (they give core their dialogs through its declarations),
// and no folder reaches itself again through the headers it includes.
#include "testsupport/SourceIncludes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace folder_includes_test {

const std::string kLibrary = "estatecore/";

// The library folder of a path from the top of the tree ("owners" for
// "estatecore/owners/CInfoDlg.h", "bills" for "estatecore/bills/office/..."),
// "" outside the library.
std::string FolderOf(const std::string& path)
{
    if (!path.starts_with(kLibrary))
        return "";
    const size_t end = path.find('/', kLibrary.size());
    return end == std::string::npos ? "" : path.substr(kLibrary.size(), end - kLibrary.size());
}

// folder -> folder it includes -> one include that makes the arrow.
using Arrows = std::map<std::string, std::map<std::string, std::string>>;

// The arrows between the folders of the library's own sources; a test may
// drive the dialogs of several folders and is left out.
Arrows LibraryArrows()
{
    Arrows arrows;
    ForEachSource(ESTATE_SOURCE_DIR, kLibrary, [&](const std::string& file, const std::string& text) {
        if (file.find("/tests/") != std::string::npos)
            return;
        const std::string from = FolderOf(file);
        for (const std::string& path : IncludedPaths(text)) {
            const std::string to = FolderOf(path);
            if (!to.empty() && to != from)
                arrows[from].emplace(to, file + " includes " + path);
        }
    });
    return arrows;
}

// Walks the arrows depth first; an arrow back into the path walked closes a
// loop, which is added to loops with the include behind each of its arrows.
void FindLoops(const Arrows& arrows, const std::string& folder, std::vector<std::string>& path,
               std::map<std::string, bool>& done, std::vector<std::string>& loops)
{
    path.push_back(folder);
    const auto out = arrows.find(folder);
    if (out != arrows.end()) {
        for (const auto& [to, include] : out->second) {
            const auto back = std::find(path.begin(), path.end(), to);
            if (back != path.end()) {
                std::string loop;
                for (auto step = back; step != path.end(); ++step) {
                    const std::string& next = step + 1 == path.end() ? to : *(step + 1);
                    loop += *step + " -> " + next + " (" + arrows.at(*step).at(next) + ")\n";
                }
                loops.push_back(loop);
            } else if (!done[to]) {
                FindLoops(arrows, to, path, done, loops);
            }
        }
    }
    done[folder] = true;
    path.pop_back();
}

TEST(FolderIncludesTest, CoreIncludesNoHeaderOfAnotherFolder)
{
    const int files =
        ForEachSource(ESTATE_SOURCE_DIR, kLibrary + "core", [](const std::string& file, const std::string& text) {
            for (const std::string& path : IncludedPaths(text)) {
                const std::string folder = FolderOf(path);
                EXPECT_TRUE(folder.empty() || folder == "core") << file << " includes " << path;
            }
        });
    EXPECT_GT(files, 50) << "core/ was not found under " << ESTATE_SOURCE_DIR;
}

TEST(FolderIncludesTest, NoFolderIncludesItselfRoundALoop)
{
    const Arrows arrows = LibraryArrows();
    EXPECT_TRUE(arrows.count("collection")) << "the library was not found under " << ESTATE_SOURCE_DIR;
    std::map<std::string, bool> done;
    std::vector<std::string> loops;
    for (const auto& arrow : arrows) {
        std::vector<std::string> path;
        if (!done[arrow.first])
            FindLoops(arrows, arrow.first, path, done, loops);
    }
    for (const std::string& loop : loops)
        ADD_FAILURE() << "the folders include each other:\n" << loop;
}

}  // namespace folder_includes_test
