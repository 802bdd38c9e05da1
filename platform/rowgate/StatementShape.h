#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.

#include "platform/rowgate/SqlDialect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
};

// The batch's shape; none when no literal can be lifted.
std::optional<StatementShape> ShapeOf(std::string_view batch);

// Turns the markers in a shape's translated statements into parameters ?1,
// ?2, ... of each statement; sources[k][j] is the lifted value that
// statement k's parameter j + 1 takes. False when a marker ended where a
// parameter cannot stand (a procedure argument, a name, a statement other
// than SELECT, INSERT, UPDATE or DELETE): the shape is then not used.
bool MarkersToParameters(std::vector<SqlStatement>& statements, std::vector<std::vector<uint32_t>>& sources);

}  // namespace rowgate
