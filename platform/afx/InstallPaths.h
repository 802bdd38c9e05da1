#pragma once
// Where an installation keeps its files. Every program runs with the
// installation folder as its current folder, so the paths are relative to it;
// "\" separators are accepted by the file classes.

namespace install {

inline constexpr char kConfigFile[] = ".\\config\\config.txt";
inline constexpr char kFirstOperatorFile[] = ".\\config\\firstoperator.txt";
inline constexpr char kCreateScript[] = ".\\config\\CreateDB.txt";
inline constexpr char kSeedScript[] = ".\\config\\insertdata.txt";
// Account set NAME is the file DATA/NAME.db.
inline constexpr char kDataFolder[] = "data";
inline constexpr char kSkinsFolder[] = ".\\skins\\";
// Beside the libraries, which lie in the installation folder.
inline constexpr char kResourceLibraryFolder[] = "resources/estatecoreres";

}  // namespace install
