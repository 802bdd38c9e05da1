#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.

#include <cstdint>
#include <string_view>

struct sqlite3;

namespace rowgate {

// The collation every text column names.
inline constexpr const char* kCollationName = "Chinese_PRC_CI_AS";

// The collator's version as one number; the engine keeps it in the database
// and rebuilds the indexes when it changes.
uint32_t CollatorVersion();

// Compares two UTF-8 texts as the collation does: letter case, width and
// trailing blanks ignored, Chinese in pinyin order. Returns <0, 0 or >0.
int CollationCompare(std::string_view a, std::string_view b);

// Whether every byte of a UTF-8 text is ASCII: a character a byte, read
// eight bytes at a time.
bool IsAscii(std::string_view s);

// Registers the collation on one connection.
void RegisterCollation(sqlite3* db);

}  // namespace rowgate
