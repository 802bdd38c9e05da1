#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.

#include <string>
#include <string_view>
#include <vector>

namespace rowgate {

// The engine cannot search an index for "column LIKE 'A-1%'" with RowGate's
// own LIKE and collation. This pass gives each such test of a statement in
// the engine's dialect a range an index on rg_fold(column) can serve:
//
//   a.num LIKE ?1 COLLATE c   ->
//   (a.num LIKE ?1 COLLATE c AND rg_fold(a.num) BETWEEN rg_like_low(?1) AND rg_like_high(?1))
//
// Every text the LIKE accepts lies in the range (see SqlFunctions.cpp), so the
// result is the same for every value and in every context. Only a LIKE whose
// left side is a bare column name and whose pattern, a text literal or a
// parameter ?N taking parameters[N - 1], begins with a character changes: a
// pattern that begins with a wildcard would make the range the whole index.
std::string WithPrefixLikeRanges(std::string_view sql, const std::vector<std::string>& parameters);

// Whether the text may hold the word LIKE; when it does not,
// WithPrefixLikeRanges gives it back unchanged.
bool MayHoldLike(std::string_view sql);

}  // namespace rowgate
