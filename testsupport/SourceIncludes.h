#pragma once
// The tree's own sources and the paths they include, for the tests that check
// who may include what.

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

inline std::string SourceText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The paths the text includes in quotes ("platform/afx/CString.h").
inline std::set<std::string> IncludedPaths(const std::string& text)
{
    static const std::regex include(R"re(#\s*include\s*"([^"]+)")re");
    std::set<std::string> paths;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it)
        paths.insert((*it)[1].str());
    return paths;
}

// Gives every .h and .cpp under the folder of the tree, hidden folders and
// build trees apart, with its path from the top of the tree and its text;
// answers how many it gave.
inline int ForEachSource(const std::filesystem::path& tree, const std::filesystem::path& folder,
                         const std::function<void(const std::string& file, const std::string& text)>& onSource)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (auto it = fs::recursive_directory_iterator(tree / folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with(".") || name.starts_with("build"))) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::path extension = it->path().extension();
        if (extension != ".h" && extension != ".cpp")
            continue;
        ++files;
        onSource(fs::relative(it->path(), tree).generic_string(), SourceText(it->path()));
    }
    return files;
}
