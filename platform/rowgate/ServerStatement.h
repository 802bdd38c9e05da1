#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// The translator writes one engine form, the embedded engine's; a database
// server takes it after this rewrite: parameters $1, $2, ...; quoted names in
// lower case (the server's names are case-sensitive, the dialect's are not);
// the dialect's types as the server's; calls of the dialect's functions as
// the server's rg_* functions (ServerSupport.h); LIKE as rg_like, which
// matches on folded texts; temp. as pg_temp.; a trigger as a trigger
// function and the trigger that runs it.

#include <string>
#include <string_view>
#include <vector>

namespace rowgate {

// A statement in the server's form. A parameter compared as a text is
// compared without its trailing blanks: where every use of it is compared,
// the driver trims its value before binding it (trimmed), which spares the
// server trimming it again for every row the comparison reads.
struct ServerSql {
    std::string text;
    std::vector<size_t> trimmed;  // the numbers n of those parameters $n
};

// Throws SqlDialectError on a text the lexer refuses.
ServerSql ServerStatement(std::string_view engineSql);

// The names a select of the engine's form gives its result's first columns,
// in their letter case, which the server folds: an alias as written, "" for
// a column the statement does not name.
std::vector<std::string> ServerResultNames(std::string_view engineSql);

}  // namespace rowgate
