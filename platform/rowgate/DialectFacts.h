#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// What the business dialect's words, signs and types mean to RowGate's
// passes, as data: one keyword table, one table of signs, one table of types.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rowgate {

// The roles of a keyword or sign; a token carries those of its text.
enum SqlRole : uint64_t {
    kReserved = 1ull << 0,         // never a name or a value of an expression
    kStartsStatement = 1ull << 1,  // begins a statement even without ";" before it
    kStartsData = 1ull << 2,       // SELECT, INSERT, UPDATE, DELETE: literals may be lifted from it
    kStartsSelectList = 1ull << 3,
    kEndsSelectList = 1ull << 4,
    kIntroducesValue = 1ull << 5,   // a literal after it stands where a value is expected
    kPrecedesSubquery = 1ull << 6,  // a parenthesised select after it is a value
    kStartsValueList = 1ull << 7,   // a select after a comma of its list is a value
    kNamesTables = 1ull << 8,       // a select after a comma of its list is a table
    kCompound = 1ull << 9,          // UNION, EXCEPT, INTERSECT
    kEndsOrderTerms = 1ull << 10,
    kTableHint = 1ull << 11,  // with(nolock) and the like, which the engine does without
    kAggregate = 1ull << 12,
    kIntegerFunction = 1ull << 13,     // gives a whole number
    kNumberFunction = 1ull << 14,      // gives a number
    kValueWord = 1ull << 15,           // NULL and the like: a value, not a column
    kReturnsRows = 1ull << 16,         // a statement it begins gives rows
    kKeepsNextKeyword = 1ull << 17,    // ON, OR, FOR, OF: the keyword after it continues the statement
    kConstraint = 1ull << 18,          // begins a table constraint rather than a column
    kBodyStatement = 1ull << 19,       // begins a statement of a procedure body (ends an IF condition)
    kComparison = 1ull << 20,          // =, <>, <, ...
    kArithmetic = 1ull << 21,          // + - * / % & | ^ between two values
    kMultiplicative = 1ull << 22,      // * / %
    kOpens = 1ull << 23,               // (
    kCloses = 1ull << 24,              // )
    kEndsStatement = 1ull << 25,       // ;
    kRemoteSource = 1ull << 26,        // OPENDATASOURCE: names a table of another database
    kStartsOperand = 1ull << 27,       // an operand of LIKE may begin after it
    kEndsOperand = 1ull << 28,         // an operand of LIKE ends before it
    kStartsCondition = 1ull << 29,     // a condition begins after it: nothing before binds to its first name
    kEndsCondition = 1ull << 30,       // a condition ends before it: nothing after binds to its last value
    kEndsTableTerm = 1ull << 31,       // ends a table of FROM or JOIN and its name
    kJoin = 1ull << 32,                // JOIN and the words before it
    kStartsRowStatement = 1ull << 33,  // SELECT, INSERT, ...: a statement it begins reads or writes rows
    kEndsUpdateSources = 1ull << 34,   // ends the FROM list of an UPDATE
    kDefinesOrBranches = 1ull << 35,   // CREATE, DROP, IF: a batch it begins may be no statement to translate
    kNamesProcedure = 1ull << 36,      // PROC, PROCEDURE after CREATE or DROP
};

// The roles of a word (letter case ignored), 0 for a word that is no keyword.
uint64_t KeywordRoles(std::string_view word);

// Every role of the keywords that begin with the byte c (letter case
// ignored): a quick look need not call KeywordRoles for a word whose first
// byte has none of the roles it looks for.
uint64_t KeywordRolesByInitial(char c);

// The roles of a sign as the lexer reads it ("<>" is one sign).
uint64_t SymbolRoles(std::string_view sign);

// The signs of two characters the lexer reads as one.
inline constexpr std::string_view kTwoCharacterSigns[] = {"<>", "!=", "<=", ">=", "!<", "!>", "||", "==", "::"};

// The engine's function that computes an arithmetic sign as the dialect
// does, none for the bitwise signs, which the engine computes.
const char* ArithmeticFunction(std::string_view sign);

// What a type of the dialect becomes on a database server: its name there
// (empty when the server takes the dialect's), the server's type the text of
// a conversion to it is read back as (empty when the text is the value), and
// the server's function converting one value to it named without a size.
struct ServerType {
    std::string_view name;
    std::string_view valueType;
    std::string_view conversion;
};

// A type the dialect names in CONVERT, CAST, columns and parameters.
struct SystemType {
    enum Kind { Integer, Float, Decimal, Text, Date, DateTime } kind;
    std::string_view affinity;         // the engine's type its values carry: INTEGER, REAL or TEXT
    int64_t minimum = 0, maximum = 0;  // an integer type's range
    ServerType server;
};

// The type a base name (no size, letter case ignored) names; none when unknown.
std::optional<SystemType> SystemTypeNamed(std::string_view base);

// The function of the engine that a dialect function becomes, none when it keeps its name.
const char* EngineFunction(std::string_view name);

// The function of a database server that a function of the engine's form
// becomes (ServerSupport.cpp makes the rg_* ones), none when it keeps its name.
const char* ServerFunction(std::string_view name);

}  // namespace rowgate
