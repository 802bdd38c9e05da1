#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// What the business dialect's words, signs and types mean to RowGate's
// passes, as data: one keyword table, one table of signs, one table of types.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rowgate {

// The roles of a keyword or sign; a token carries those of its text.
enum SqlRole : uint32_t {
    kReserved = 1u << 0,         // never a name or a value of an expression
    kStartsStatement = 1u << 1,  // begins a statement even without ";" before it
    kStartsData = 1u << 2,       // SELECT, INSERT, UPDATE, DELETE: literals may be lifted from it
    kStartsSelectList = 1u << 3,
    kEndsSelectList = 1u << 4,
    kIntroducesValue = 1u << 5,   // a literal after it stands where a value is expected
    kPrecedesSubquery = 1u << 6,  // a parenthesised select after it is a value
    kStartsValueList = 1u << 7,   // a select after a comma of its list is a value
    kNamesTables = 1u << 8,       // a select after a comma of its list is a table
    kCompound = 1u << 9,          // UNION, EXCEPT, INTERSECT
    kEndsOrderTerms = 1u << 10,
    kTableHint = 1u << 11,  // with(nolock) and the like, which the engine does without
    kAggregate = 1u << 12,
    kIntegerFunction = 1u << 13,   // gives a whole number
    kNumberFunction = 1u << 14,    // gives a number
    kValueWord = 1u << 15,         // NULL and the like: a value, not a column
    kReturnsRows = 1u << 16,       // a statement it begins gives rows
    kKeepsNextKeyword = 1u << 17,  // ON, OR, FOR, OF: the keyword after it continues the statement
    kConstraint = 1u << 18,        // begins a table constraint rather than a column
    kBodyStatement = 1u << 19,     // begins a statement of a procedure body (ends an IF condition)
    kComparison = 1u << 20,        // =, <>, <, ...
    kArithmetic = 1u << 21,        // + - * / % & | ^ between two values
    kMultiplicative = 1u << 22,    // * / %
    kOpens = 1u << 23,             // (
    kCloses = 1u << 24,            // )
    kEndsStatement = 1u << 25,     // ;
    kRemoteSource = 1u << 26,      // OPENDATASOURCE: names a table of another database
};

// The roles of a word (letter case ignored), 0 for a word that is no keyword.
uint32_t KeywordRoles(std::string_view word);

// The roles of a sign as the lexer reads it ("<>" is one sign).
uint32_t SymbolRoles(std::string_view sign);

// The signs of two characters the lexer reads as one.
inline constexpr std::string_view kTwoCharacterSigns[] = {"<>", "!=", "<=", ">=", "!<", "!>", "||", "==", "::"};

// The engine's function that computes an arithmetic sign as the dialect
// does, none for the bitwise signs, which the engine computes.
const char* ArithmeticFunction(std::string_view sign);

// A type the dialect names in CONVERT, CAST, columns and parameters.
struct SystemType {
    enum Kind { Integer, Float, Decimal, Text, Date, DateTime } kind;
    std::string_view affinity;         // the engine's type its values carry: INTEGER, REAL or TEXT
    int64_t minimum = 0, maximum = 0;  // an integer type's range
};

// The type a base name (no size, letter case ignored) names; none when unknown.
std::optional<SystemType> SystemTypeNamed(std::string_view base);

// The function of the engine that a dialect function becomes, none when it keeps its name.
const char* EngineFunction(std::string_view name);

}  // namespace rowgate
