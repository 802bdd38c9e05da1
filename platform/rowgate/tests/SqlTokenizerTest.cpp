/*
 * Checks the SQL scanner and the helpers beside it by tables of input and expected output.
 * Describe turns a token list into one line, so that a case can state kinds, texts and roles
 * together. The other tests cover the role lookups for words and signs, the masking of literals
 * for the log and the reading of a literal's value.
 */
#include "platform/rowgate/SqlDialect.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <gtest/gtest.h>

namespace sql_tokenizer_test {

// Each token as kind:text, roles of keywords and signs as "*" after them.
std::string Describe(std::string_view sql)
{
    // Indexed by the number of the token's kind, so the letters must keep the order in which the
    // kinds are numbered.
    static const char* const kinds[] = {"w", "q", "s", "n", "v", "t", "y"};
    std::string out;
    for (const rowgate::SqlToken& token : rowgate::ScanTokens(sql)) {
        out += out.empty() ? "" : " ";
        out += std::string(kinds[int(token.kind)]) + ":" + std::string(token.text) + (token.roles ? "*" : "");
    }
    return out;
}

TEST(SqlTokenizerTest, ReadsEachKindOfTokenOnce)
{
    // Brackets and double quotes stay in a name's text, while the N before a string is dropped. In
    // -1.5e+3+.5 the first + belongs to the exponent and the second is a sign of its own.
    struct Case {
        const char* sql;
        const char* tokens;
    } cases[] = {
        {"select [a b].x, \"c\"\"d\" from #t where n<>N'it''s'",
         "w:select* q:[a b] y:. w:x y:,* q:\"c\"\"d\" w:from* t:#t w:where* w:n y:<>* s:'it''s'"},
        {"x=-1.5e+3+.5 @a @@rowcount", "w:x y:=* y:-* n:1.5e+3 y:+* n:.5 v:@a v:@@rowcount"},
        {"a /* one /* two */ still; */ b -- c\nd", "w:a w:b w:d"},
        {"Name nolock len(n)", "w:Name w:nolock* w:len* y:(* w:n y:)*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(c.sql), c.tokens) << c.sql;
    for (const char* unclosed : {"select 'a", "select [a", "select /* a /* b */", "select \"a"})
        EXPECT_THROW(rowgate::ScanTokens(unclosed), rowgate::SqlDialectError) << unclosed;
}

// The keyword table is searched by first letter: words at its ends, in any
// letter case, and words that only begin like a keyword.
TEST(SqlTokenizerTest, FindsKeywordsAndSignsInAnyLetterCase)
{
    const std::pair<const char*, uint64_t> words[] = {
        {"ABS", rowgate::kNumberFunction},
        {"abs", rowgate::kNumberFunction},
        {"YEAR", rowgate::kIntegerFunction},
        {"SeLeCt", rowgate::kStartsData},
        {"group_concat", rowgate::kAggregate},
        {"current_timestamp", rowgate::kValueWord},
        {"selects", 0},
        {"_select", 0},
        {"sel", 0},
        {"a", 0},
        {"select1", 0},
        {"s\xc3\xa9lect", 0},
        {"zzz", 0},
        {"current_timestamps", 0},
    };
    // A keyword may have more roles than the one listed, so just that bit is compared; for 0 the
    // mask is all ones, and a single role fails the case.
    for (const auto& [word, role] : words)
        EXPECT_EQ(rowgate::KeywordRoles(word) & (role ? role : ~uint64_t{0}), role) << word;
    EXPECT_TRUE(rowgate::SymbolRoles("(") & rowgate::kOpens);
    EXPECT_TRUE(rowgate::SymbolRoles("<>") & rowgate::kComparison);
    EXPECT_TRUE(rowgate::SymbolRoles("%") & rowgate::kMultiplicative);
    for (const char* none : {".", "::", "~", ""})
        EXPECT_EQ(rowgate::SymbolRoles(none), 0u) << none;
}

// Statements as they reach the log: the values in their literals are left
// out, names and comments stay as written.
TEST(SqlTokenizerTest, LogTextLeavesOutEveryLiteralValue)
{
    // A literal keeps its quotes and N prefix around the dots; one that is never closed becomes
    // bare dots up to the end of the text.
    struct Case {
        const char* sql;
        const char* logged;
    } cases[] = {
        {"select * from [it's] where a = 'secret'", "select * from [it's] where a = '...'"},
        {"select 1 /* don't */ where b = 'pw'", "select 1 /* don't */ where b = '...'"},
        {"select 1 /* a /* b's */ c */ where b = 'pw'", "select 1 /* a /* b's */ c */ where b = '...'"},
        {"update t set p = N'密码', q = 'it''s' -- o'clock\n", "update t set p = N'...', q = '...' -- o'clock\n"},
        {"select \"a'b\" from t where x = 'y'", "select \"a'b\" from t where x = '...'"},
        {"select a from t where x = 'unclosed", "select a from t where x = ..."},
        {"insert t values ('a', '')", "insert t values ('...', '...')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowgate::WithoutLiterals(c.sql), c.logged) << c.sql;
}

TEST(SqlTokenizerTest, StringValueUndoesDoubledQuotes)
{
    // Inside the outer quotes each pair stands for one quote: '''' holds one pair and gives a
    // single '.
    const std::pair<const char*, const char*> cases[] = {
        {"''", ""},      {"'a'", "a"},    {"'it''s'", "it's"},  {"''''", "'"},
        {"'''a'", "'a"}, {"'a'''", "a'"}, {"'a''''b'", "a''b"}, {"'中文 '", "中文 "},
    };
    for (const auto& [literal, value] : cases)
        EXPECT_EQ(rowgate::StringValue(literal), value) << literal;
}

}  // namespace sql_tokenizer_test
