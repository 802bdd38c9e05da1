#include "platform/rowgate/SqlTokenizer.h"

#include <gtest/gtest.h>

namespace {

// Statements as they reach the log: the values in their literals are left
// out, names and comments stay as written.
TEST(SqlTokenizerTest, LogTextLeavesOutEveryLiteralValue)
{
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

} // namespace
