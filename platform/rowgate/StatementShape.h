#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.

#include "platform/rowgate/SqlDialect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rowgate {

// A batch with the text literals that only carry values lifted out: the
// programs compose statements with their values in quotes, and batches that
// differ only in those values share one shape, translated and compiled once.
// A literal is lifted only where the translation cannot depend on its value
// and binding it cannot change the result: in a value position of a SELECT,
// INSERT, UPDATE or DELETE, outside every select list (whose texts name the
// result's columns).
struct StatementShape {
    std::string key;                  // the batch with each lifted literal replaced by a marker
    std::vector<std::string> values;  // the lifted literals' values, in order
    // Each text literal the lexer read: where its opening quote stands, and
    // whether it was lifted.
    std::vector<std::pair<size_t, bool>> literals;
};

// The batch with the content of each quoted text left out ('' in its place)
// and where each quoted text stands, quotes included. A quote (the lexer's
// kStringQuote) outside any other quote opens one, so two batches with the
// same skeleton differ only inside their quoted texts. None when a quote is
// left open. A quote in a comment or a quoted name opens one too: such a
// skeleton fails SkeletonMatches and is not used.
struct LiteralSkeleton {
    std::string key;
    std::vector<std::pair<size_t, size_t>> quoted;  // [begin, end) in the batch
};
std::optional<LiteralSkeleton> SkeletonOf(std::string_view batch);

// Whether the lexer read exactly the skeleton's quoted texts as text
// literals: a batch with the same skeleton then has the same tokens but for
// the literals' contents, and the same literals lifted.
bool SkeletonMatches(const LiteralSkeleton& skeleton, const StatementShape& shape);

// The batch's shape; none when no literal can be lifted.
std::optional<StatementShape> ShapeOf(std::string_view batch);

// Turns the markers in a shape's translated statements into parameters ?1,
// ?2, ... of each statement; sources[k][j] is the lifted value that
// statement k's parameter j + 1 takes. False when a marker ended where a
// parameter cannot stand (a procedure argument, a name, a statement other
// than SELECT, INSERT, UPDATE or DELETE): the shape is then not used.
bool MarkersToParameters(std::vector<SqlStatement>& statements, std::vector<std::vector<uint32_t>>& sources);

}  // namespace rowgate
