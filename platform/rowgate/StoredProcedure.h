#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// Stored procedures, kept in the account-set database as the text that
// created them: "CREATE PROCEDURE name @a type, @b type = default AS body".

#include "platform/rowgate/SqlDriver.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rowgate {

struct ProcedureParameter {
    std::string name;                         // with its "@"
    std::string type;                         // "nvarchar(50)", "int", ...
    std::optional<std::string> defaultValue;  // as written, quotes included
};

struct StoredProcedure {
    std::string name;
    std::vector<ProcedureParameter> parameters;
    std::string body;
};

// True for a batch that is a CREATE PROC / CREATE PROCEDURE.
bool IsCreateProcedure(std::string_view batch);

// True for a statement DROP PROC / DROP PROCEDURE name.
bool IsDropProcedure(std::string_view statement);

// Throws SqlError when the text is not a procedure definition.
StoredProcedure ParseProcedure(std::string_view definition);

// Stores the definition; an existing procedure of that name is an error.
void SaveProcedure(SqlConnection& connection, std::string_view definition);

// Removes the procedure a DROP PROCEDURE statement names; throws SqlError
// when there is none.
void DropProcedure(SqlConnection& connection, std::string_view statement);

// Throws SqlError when there is no procedure of that name.
StoredProcedure LoadProcedure(SqlConnection& connection, const std::string& name);

// The body with each parameter replaced by its argument as a literal (a
// number for numeric parameters). Arguments pass by position, then by name
// (names[k] is argument k's "@name", "" for one passed by position). Throws
// SqlError when an argument without a default is missing, there are too
// many, a name is unknown or given twice, or a numeric parameter receives
// a text that is not a number.
std::string BindArguments(const StoredProcedure& procedure, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& names);

}  // namespace rowgate
