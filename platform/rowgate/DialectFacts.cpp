/*
 * Answers what a word, sign, type name or function name of the dialect means, from constant tables
 * that are fixed when the program is built. A keyword lookup folds the word to upper case, picks
 * the range of its first letter and searches only that range; the letter ranges, the roles by
 * initial and the roles of one-character signs are all derived from the two hand-written tables,
 * so an entry is edited in one place. Types and functions sit in short lists read from the top. A
 * miss is an ordinary answer (0, null or no type), and no lookup changes any state.
 */
#include "platform/rowgate/DialectFacts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <limits>

namespace rowgate {

namespace {

// One entry holds every role of its word, whatever the context; the caller decides which use is
// meant. LEFT is listed here as a join word, while ServerFunction separately knows "left" as a
// function.
struct Keyword {
    std::string_view word;  // upper case
    uint64_t roles;
};

// SELECT does not use this set: it spells out its roles without kStartsStatement, because it also
// stands inside other statements, as after UNION or in parentheses.
constexpr uint64_t kData = kReserved | kStartsData | kStartsStatement;
// For words followed by a single value, such as LIKE or WHERE. IN carries kReserved alone, since a
// select in its parentheses is a set of rows and not one value.
constexpr uint64_t kValue = kReserved | kIntroducesValue | kPrecedesSubquery;
// The two halves differ for some words: BY starts an operand but not a condition, so the range
// pass, which looks for kStartsCondition, leaves a LIKE directly after BY as it is.
constexpr uint64_t kStartsTerm = kStartsOperand | kStartsCondition;
// ESCAPE has only the operand half: in "a LIKE b ESCAPE c" it ends the operand b, but the
// condition goes on to c.
constexpr uint64_t kEndsTerm = kEndsOperand | kEndsCondition;

// Sorted by word.
constexpr Keyword kKeywords[] = {
    {"ABS", kNumberFunction},
    {"ALL", kReserved},
    {"ALTER", kBodyStatement},
    {"AND", kValue | kStartsTerm | kEndsTerm},
    {"ANY", kReserved},
    {"AS", kReserved | kEndsTerm},
    {"ASC", kReserved},
    {"AVG", kAggregate | kNumberFunction},
    {"BEGIN", kBodyStatement},
    {"BETWEEN", kValue},
    {"BY", kReserved | kPrecedesSubquery | kStartsOperand},
    {"CASE", kPrecedesSubquery | kStartsOperand},
    {"CEILING", kNumberFunction},
    {"CHARINDEX", kIntegerFunction},
    {"CHECK", kConstraint},
    {"COLLATE", kReserved},
    {"CONSTRAINT", kConstraint},
    {"COUNT", kAggregate | kIntegerFunction},
    {"CREATE", kReserved | kStartsStatement | kBodyStatement | kDefinesOrBranches},
    {"CROSS", kReserved | kJoin},
    {"CURRENT_DATE", kValueWord},
    {"CURRENT_TIME", kValueWord},
    {"CURRENT_TIMESTAMP", kValueWord},
    {"DATEDIFF", kIntegerFunction},
    {"DAY", kIntegerFunction},
    {"DELETE", kData | kBodyStatement | kStartsRowStatement},
    {"DESC", kReserved},
    {"DISTINCT", kReserved | kPrecedesSubquery | kStartsOperand},
    {"DROP", kReserved | kStartsStatement | kBodyStatement | kDefinesOrBranches},
    {"ELSE", kValue | kStartsTerm | kEndsTerm},
    {"END", kReserved | kEndsTerm},
    {"ESCAPE", kReserved | kIntroducesValue | kEndsOperand},
    {"EXCEPT", kReserved | kEndsSelectList | kCompound | kEndsOrderTerms | kEndsTerm | kEndsTableTerm},
    {"EXEC", kReserved | kStartsStatement | kBodyStatement},
    {"EXECUTE", kReserved | kStartsStatement | kBodyStatement},
    {"EXISTS", kReserved},
    {"FLOOR", kNumberFunction},
    {"FOR", kKeepsNextKeyword},
    {"FOREIGN", kConstraint},
    {"FROM", kReserved | kEndsSelectList | kNamesTables | kEndsTerm},
    {"FULL", kReserved | kJoin},
    {"GROUP", kReserved | kEndsSelectList | kStartsValueList | kEndsTerm | kEndsTableTerm | kEndsUpdateSources},
    {"GROUP_CONCAT", kAggregate},
    {"HAVING",
     kValue | kEndsSelectList | kStartsValueList | kEndsOrderTerms | kStartsTerm | kEndsTerm | kEndsTableTerm},
    {"HOLDLOCK", kTableHint},
    {"IF", kBodyStatement | kStartsOperand | kDefinesOrBranches},
    {"IN", kReserved},
    {"INNER", kReserved | kJoin},
    {"INSERT", kData | kBodyStatement | kStartsRowStatement},
    {"INTERSECT", kReserved | kEndsSelectList | kCompound | kEndsOrderTerms | kEndsTerm | kEndsTableTerm},
    {"INTO", kReserved | kEndsSelectList | kNamesTables},
    {"IS", kReserved | kPrecedesSubquery},
    {"ISNUMERIC", kIntegerFunction},
    {"JOIN", kReserved | kNamesTables | kJoin},
    {"LEFT", kReserved | kJoin},
    {"LEN", kIntegerFunction},
    {"LIKE", kValue},
    {"LIMIT", kReserved | kEndsSelectList | kEndsOrderTerms | kEndsTerm | kEndsTableTerm},
    {"MAX", kAggregate},
    {"MIN", kAggregate},
    {"MONTH", kIntegerFunction},
    {"NOLOCK", kTableHint},
    {"NOT", kValue | kStartsTerm},
    {"NULL", kValueWord},
    {"OF", kKeepsNextKeyword},
    {"OFFSET", kReserved | kEndsOrderTerms},
    {"ON", kValue | kStartsValueList | kKeepsNextKeyword | kStartsTerm | kEndsTableTerm},
    {"OPENDATASOURCE", kReserved | kRemoteSource},
    {"OR", kValue | kKeepsNextKeyword | kStartsTerm | kEndsTerm},
    {"ORDER", kReserved | kEndsSelectList | kStartsValueList | kEndsOrderTerms | kEndsTerm | kEndsTableTerm |
                  kEndsUpdateSources},
    {"OUTER", kReserved | kJoin},
    {"PAGLOCK", kTableHint},
    {"PERCENT", kReserved},
    {"PRAGMA", kReturnsRows},
    {"PRIMARY", kConstraint},
    {"PROC", kNamesProcedure},
    {"PROCEDURE", kNamesProcedure},
    {"READPAST", kTableHint},
    {"READUNCOMMITTED", kTableHint},
    {"REPLACE", kStartsRowStatement},
    {"RETURN", kBodyStatement | kStartsOperand},
    {"RIGHT", kReserved | kJoin},
    {"ROUND", kNumberFunction},
    {"ROWLOCK", kTableHint},
    {"SELECT", kReserved | kStartsData | kStartsSelectList | kPrecedesSubquery | kStartsValueList | kReturnsRows |
                   kBodyStatement | kStartsTerm | kStartsRowStatement},
    {"SET", kReserved | kPrecedesSubquery | kStartsValueList | kStartsOperand},
    {"SOME", kReserved},
    {"SUM", kAggregate | kNumberFunction},
    {"TABLE", kReserved | kNamesTables},
    {"TABLOCK", kTableHint},
    {"TABLOCKX", kTableHint},
    {"THEN", kValue | kStartsTerm | kEndsTerm},
    {"TOP", kReserved},
    {"TOTAL", kAggregate},
    {"TRUNCATE", kStartsStatement | kBodyStatement},
    {"UNION", kReserved | kEndsSelectList | kCompound | kEndsOrderTerms | kEndsTerm | kEndsTableTerm},
    {"UNIQUE", kConstraint},
    {"UPDATE", kData | kBodyStatement | kNamesTables | kStartsRowStatement},
    {"UPDLOCK", kTableHint},
    {"VALUES", kReserved | kStartsValueList | kReturnsRows},
    {"WHEN", kValue | kStartsTerm | kEndsTerm},
    {"WHERE",
     kValue | kEndsSelectList | kStartsValueList | kStartsTerm | kEndsOperand | kEndsTableTerm | kEndsUpdateSources},
    {"WITH", kReserved | kReturnsRows | kStartsRowStatement},
    {"YEAR", kIntegerFunction},
};

// The binary search and the letter ranges both rely on this order. It is byte order, in which "_"
// comes after "Z" and a shorter word before a longer one it begins, as GROUP before GROUP_CONCAT.
// A word entered twice would still pass, but the lookup would return only the first entry's roles,
// so give a word one entry with its roles joined.
static_assert(std::is_sorted(std::begin(kKeywords), std::end(kKeywords),
                             [](const Keyword& a, const Keyword& b) { return a.word < b.word; }));

// The length of CURRENT_TIMESTAMP. It sizes the buffer in KeywordRoles and bounds the words looked
// up, so a longer keyword added to the table is never found until this grows with it.
constexpr size_t kLongestKeyword = 17;

// Keywords are letters and underscores; any other byte makes a name.
constexpr bool IsKeywordByte(char c)
{
    // Plain comparisons keep this usable at build time and independent of the locale. Digits are
    // left out, so a word such as "datetime2" is dismissed without a search.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The keywords of each first letter, a range of kKeywords: a lookup
// searches only its letter's few words.
struct Range {
    // Half open: end is one past the letter's last keyword. A letter without keywords, such as K,
    // keeps 0 and 0, an empty range.
    uint8_t begin = 0, end = 0;
};

// Works in one pass because sorting puts the words of a letter side by side: the eight words in A
// get 0 to 8, the three in B get 8 to 11. Every word must begin with an upper-case letter, or the
// index leaves the array and the build stops.
constexpr std::array<Range, 26> MakeLetterRanges()
{
    std::array<Range, 26> ranges{};
    for (size_t k = 0; k < std::size(kKeywords); ++k) {
        Range& range = ranges[size_t(kKeywords[k].word.front() - 'A')];
        // Equal bounds mean the letter has not been met yet; from its first word on, end is
        // greater than begin, so begin stays put.
        if (range.begin == range.end)
            range.begin = uint8_t(k);
        range.end = uint8_t(k + 1);
    }
    return ranges;
}

// The last range ends at the table's size, which has to fit the uint8_t of Range.
static_assert(std::size(kKeywords) < 256);
constexpr std::array<Range, 26> kByFirstLetter = MakeLetterRanges();

// Joins the roles of all keywords sharing an initial, under both letter cases, so the reader needs
// no folding. A role found here only means that some keyword with that initial has it; a role
// absent here rules it out for the word.
constexpr std::array<uint64_t, 256> MakeInitialRoles()
{
    std::array<uint64_t, 256> roles{};
    for (const Keyword& k : kKeywords) {
        const char upper = k.word.front();
        roles[static_cast<unsigned char>(upper)] |= k.roles;
        roles[static_cast<unsigned char>(upper - 'A' + 'a')] |= k.roles;
    }
    return roles;
}

constexpr std::array<uint64_t, 256> kInitialRoles = MakeInitialRoles();

struct Sign {
    std::string_view sign;
    uint64_t roles;
};

// "||" introduces a value but is not arithmetic, so it has no entry in kArithmeticFunctions
// either. "::" is read as one sign yet is not listed, which gives it no roles.
constexpr Sign kSigns[] = {
    {"(", kOpens | kIntroducesValue},
    {")", kCloses},
    {";", kEndsStatement},
    {",", kIntroducesValue},
    {"=", kComparison | kIntroducesValue},
    {"<", kComparison | kIntroducesValue},
    {">", kComparison | kIntroducesValue},
    {"<>", kComparison | kIntroducesValue},
    {"!=", kComparison | kIntroducesValue},
    {"<=", kComparison | kIntroducesValue},
    {">=", kComparison | kIntroducesValue},
    {"!<", kComparison | kIntroducesValue},
    {"!>", kComparison | kIntroducesValue},
    {"==", kComparison | kIntroducesValue},
    {"+", kArithmetic | kIntroducesValue},
    {"-", kArithmetic | kIntroducesValue},
    {"*", kArithmetic | kMultiplicative | kIntroducesValue},
    {"/", kArithmetic | kMultiplicative | kIntroducesValue},
    {"%", kArithmetic | kMultiplicative | kIntroducesValue},
    {"&", kArithmetic},
    {"|", kArithmetic},
    {"^", kArithmetic},
    {"||", kIntroducesValue},
};

// The roles of the signs of one character, by their byte.
constexpr std::array<uint64_t, 256> MakeSingleSigns()
{
    std::array<uint64_t, 256> roles{};
    for (const Sign& s : kSigns)
        if (s.sign.size() == 1)
            roles[static_cast<unsigned char>(s.sign.front())] = s.roles;
    return roles;
}

constexpr std::array<uint64_t, 256> kSingleSigns = MakeSingleSigns();

constexpr std::pair<std::string_view, const char*> kArithmeticFunctions[] = {
    {"+", "rg_plus"}, {"-", "rg_minus"}, {"*", "rg_times"}, {"/", "rg_divide"}, {"%", "rg_modulo"}};

// Held as int64_t to match the range fields of SystemType, which must also hold the limits of
// bigint.
constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// On a server a conversion to a whole type is read back as bigint, to any
// other number as float8; a whole type whose range holds any nine digits, and
// float or real, have a conversion with a direct path for short digit texts.
constexpr ServerType kServerWhole{"", "bigint", "rg_convert_whole"};
// For smallint, whose range does not hold every short digit text: "99999" has five digits but
// exceeds 32767.
constexpr ServerType kServerInteger{"", "bigint", "rg_convert"};
// Serves both float and real, so real also becomes float8 on a server.
constexpr ServerType kServerReal{"float8", "float8", "rg_convert_real"};
constexpr ServerType kServerText{"text", "", "rg_convert"};

// Names carry no size, so a caller strips "(20)" from "varchar(20)" first. The 0 and 0 of a type
// that is not Integer is no range; check kind before using the limits. The server has smallint
// stand in for tinyint and bit, so their limits of 255 and 1 are known only from here.
constexpr std::pair<std::string_view, SystemType> kTypes[] = {
    {"int", {SystemType::Integer, "INTEGER", kIntMin, kIntMax, kServerWhole}},
    {"integer", {SystemType::Integer, "INTEGER", kIntMin, kIntMax, kServerWhole}},
    {"bigint",
     {SystemType::Integer, "INTEGER", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
      kServerWhole}},
    {"smallint", {SystemType::Integer, "INTEGER", -32768, 32767, kServerInteger}},
    {"tinyint", {SystemType::Integer, "INTEGER", 0, 255, {"smallint", "bigint", "rg_convert"}}},
    {"bit", {SystemType::Integer, "INTEGER", 0, 1, {"smallint", "bigint", "rg_convert"}}},
    {"float", {SystemType::Float, "REAL", 0, 0, kServerReal}},
    {"real", {SystemType::Float, "REAL", 0, 0, kServerReal}},
    {"decimal", {SystemType::Decimal, "REAL", 0, 0, {"", "float8", "rg_convert"}}},
    {"numeric", {SystemType::Decimal, "REAL", 0, 0, {"", "float8", "rg_convert"}}},
    {"money", {SystemType::Decimal, "REAL", 0, 0, {"numeric(19,4)", "float8", "rg_convert"}}},
    {"smallmoney", {SystemType::Decimal, "REAL", 0, 0, {"numeric(10,4)", "float8", "rg_convert"}}},
    {"char", {SystemType::Text, "TEXT", 0, 0, kServerText}},
    {"varchar", {SystemType::Text, "TEXT", 0, 0, kServerText}},
    {"nchar", {SystemType::Text, "TEXT", 0, 0, kServerText}},
    {"nvarchar", {SystemType::Text, "TEXT", 0, 0, kServerText}},
    {"text", {SystemType::Text, "TEXT", 0, 0, {"", "", "rg_convert"}}},
    {"ntext", {SystemType::Text, "TEXT", 0, 0, kServerText}},
    {"date", {SystemType::Date, "TEXT", 0, 0, kServerText}},
    {"datetime", {SystemType::DateTime, "TEXT", 0, 0, kServerText}},
    {"smalldatetime", {SystemType::DateTime, "TEXT", 0, 0, kServerText}},
    {"datetime2", {SystemType::DateTime, "TEXT", 0, 0, kServerText}},
};

constexpr std::pair<std::string_view, const char*> kEngineFunctions[] = {{"ISNULL", "ifnull"}};

// Keyed by the engine's names, so the two function tables work in sequence: ISNULL becomes
// "ifnull" through EngineFunction, and that becomes "coalesce" here. ISNULL itself is not found in
// this table.
constexpr std::pair<std::string_view, const char*> kServerFunctions[] = {
    {"ifnull", "coalesce"},
    {"len", "rg_len"},
    {"substring", "rg_substring"},
    {"substr", "rg_substr"},
    {"left", "rg_left"},
    {"right", "rg_right"},
    {"charindex", "rg_charindex"},
    {"instr", "rg_instr"},
    {"replace", "rg_replace"},
    {"str", "rg_str"},
    {"isnumeric", "rg_isnumeric"},
    {"round", "rg_round"},
    {"getdate", "rg_getdate"},
    {"newid", "rg_newid"},
    {"hex", "rg_hex"},
    {"randomblob", "rg_randomblob"},
    {"upper", "rg_upper"},
    {"lower", "rg_lower"},
    {"group_concat", "rg_group_concat"},
    {"total", "rg_total"},
    {"char", "chr"},
    {"nchar", "chr"},
};

// The sizes are compared first because std::equal reads as many bytes of b as a has. The casts are
// needed since toupper is undefined for negative char values.
bool SameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

uint64_t KeywordRoles(std::string_view word)
{
    // The upper bound also protects the buffer below; the lower one holds because the shortest
    // keywords, such as AS and BY, have two letters.
    if (word.size() < 2 || word.size() > kLongestKeyword)
        return 0;
    char upper[kLongestKeyword];
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (!IsKeywordByte(c))
            return 0;
        upper[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    // An underscore passes IsKeywordByte but lies 30 places after "A", outside the 26 letter
    // ranges.
    if (upper[0] == '_')
        return 0;
    const std::string_view key(upper, word.size());
    const Range range = kByFirstLetter[key.front() - 'A'];
    const Keyword* first = std::begin(kKeywords) + range.begin;
    const Keyword* last = std::begin(kKeywords) + range.end;
    const Keyword* found =
        std::lower_bound(first, last, key, [](const Keyword& k, std::string_view w) { return k.word < w; });
    // The search gives the first word not less than the key, which may be the end of the range or
    // another word: "LIKES" stops at LIMIT. Both checks are needed, the end first.
    return found != last && found->word == key ? found->roles : 0;
}

uint64_t KeywordRolesByInitial(char c)
{
    return kInitialRoles[static_cast<unsigned char>(c)];
}

uint64_t SymbolRoles(std::string_view sign)
{
    if (sign.size() == 1)
        return kSingleSigns[static_cast<unsigned char>(sign.front())];
    // Reached by signs of two characters, and by an empty sign, which matches nothing and gives 0.
    for (const Sign& s : kSigns)
        if (s.sign == sign)
            return s.roles;
    return 0;
}

// Null for "&", "|" and "^" although they carry kArithmetic, so a caller that goes by the role
// still has to test the result.
const char* ArithmeticFunction(std::string_view sign)
{
    for (const auto& [s, function] : kArithmeticFunctions)
        if (s == sign)
            return function;
    return nullptr;
}

// Returns a copy whose string views point to literals, so it stays valid for as long as the
// program runs.
std::optional<SystemType> SystemTypeNamed(std::string_view base)
{
    for (const auto& [name, type] : kTypes)
        if (SameLetters(name, base))
            return type;
    return std::nullopt;
}

const char* EngineFunction(std::string_view name)
{
    for (const auto& [dialect, engine] : kEngineFunctions)
        if (SameLetters(dialect, name))
            return engine;
    return nullptr;
}

const char* ServerFunction(std::string_view name)
{
    for (const auto& [engine, server] : kServerFunctions)
        if (SameLetters(engine, name))
            return server;
    return nullptr;
}

}  // namespace rowgate
