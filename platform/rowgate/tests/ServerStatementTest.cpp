/*
 * Compares the SQL that ServerStatement writes for the database server with the expected text,
 * letter for letter. Only text goes in and comes out, so no server or connection is needed. The
 * first test also checks the list of parameters to trim that is returned beside the text; the
 * second covers column types, casts, conversions and function names.
 */
#include "platform/rowgate/ServerStatement.h"

#include <gtest/gtest.h>

namespace server_statement_test {

// A compared parameter is trimmed by the driver only where no other use of
// it would see its value trimmed too; a literal is trimmed by the server.
TEST(ServerStatementTest, TrimsComparedParametersInTheDriverWhereEveryUseIsCompared)
{
    // In the second case ?1 is both selected and compared. Trimming 'a ' before sending would
    // change the selected value too, so the SQL trims it with rtrim($1) at the comparison alone,
    // and only ?2 is listed. In the third case the = after SET assigns, so $1 stands there without
    // collation or trimming.
    struct Case {
        const char* engineSql;
        const char* serverSql;
        // Parameter numbers count from 1, as in ?1 and $1.
        std::vector<size_t> trimmed;
    } cases[] = {
        {"SELECT num FROM room WHERE num = ?1 COLLATE Chinese_PRC_CI_AS AND ?2 COLLATE Chinese_PRC_CI_AS <> ownerid",
         "SELECT num FROM room WHERE num = ($1::text COLLATE Chinese_PRC_CI_AS) AND ($2::text COLLATE "
         "Chinese_PRC_CI_AS) <> ownerid",
         {1, 2}},
        {"SELECT ?1 COLLATE Chinese_PRC_CI_AS, num FROM room WHERE num = ?1 COLLATE Chinese_PRC_CI_AS AND id = ?2 "
         "COLLATE Chinese_PRC_CI_AS",
         "SELECT ($1 COLLATE Chinese_PRC_CI_AS), num FROM room WHERE num = (rtrim($1) COLLATE Chinese_PRC_CI_AS) AND "
         "id = ($2::text COLLATE Chinese_PRC_CI_AS)",
         {2}},
        {"UPDATE room SET num = ?1 COLLATE Chinese_PRC_CI_AS WHERE num = ?2 COLLATE Chinese_PRC_CI_AS",
         "UPDATE room SET num = $1 WHERE num = ($2::text COLLATE Chinese_PRC_CI_AS)",
         {2}},
        {"SELECT num FROM room WHERE num = 'a ' COLLATE Chinese_PRC_CI_AS",
         "SELECT num FROM room WHERE num = (rtrim('a ') COLLATE Chinese_PRC_CI_AS)",
         {}},
    };
    for (const Case& c : cases) {
        const rowgate::ServerSql sql = rowgate::ServerStatement(c.engineSql);
        EXPECT_EQ(sql.text, c.serverSql) << c.engineSql;
        // The text and the list belong together: a listed parameter stands in the SQL without
        // rtrim, so if it were missing from the list, its trailing blanks would go into the
        // comparison.
        EXPECT_EQ(sql.trimmed, c.trimmed) << c.engineSql;
    }
}

// The dialect's types, the conversions to them and the engine's functions in
// the server's form, each as the facts tables give it.
TEST(ServerStatementTest, WritesTypesConversionsAndFunctionsAsTheServersOwn)
{
    // In a column, character and date types become text and lose their size, so nvarchar(50) and
    // datetime end up alike, while decimal(10,2) keeps its digits. The place matters as well:
    // integer stays as it is in CREATE TABLE but becomes bigint in a CAST. For functions, len(a)
    // becomes rg_len(a), but t.len(a) has a qualifier and is left alone.
    struct Case {
        const char* engineSql;
        const char* serverSql;
    } cases[] = {
        {"CREATE TABLE t (a nvarchar(50), b money, c smallmoney, d real, e float, f tinyint, g bit, h datetime, "
         "i smalldatetime, j datetime2, k date, l ntext, m int, n decimal(10,2), o text, p varchar(9), q nchar(2), "
         "r char(3), s smallint, u numeric(5,1), v bigint, w integer)",
         "CREATE TABLE t (a text, b numeric(19,4), c numeric(10,4), d float8, e float8, f smallint, g smallint, h "
         "text, i text, j text, k text, l text, m int, n decimal(10,2), o text, p text, q text, r text, s smallint, u "
         "numeric(5,1), v bigint, w integer)"},
        {"SELECT CAST(a AS REAL), CAST(a AS TEXT), CAST(a AS INTEGER), CAST(a AS nvarchar(20)), CAST(a AS money) "
         "FROM t",
         "SELECT CAST(a AS float8), CAST(a AS TEXT), CAST(a AS bigint), CAST(a AS text), CAST(a AS numeric(19,4)) "
         "FROM t"},
        // A whole type holding nine digits and float or real convert on a direct path, without a size or style.
        {"SELECT CAST(rg_convert('int', a) AS INTEGER), CAST(rg_convert('bigint', a) AS INTEGER), "
         "CAST(rg_convert('smallint', a) AS INTEGER), CAST(rg_convert('bit', a) AS INTEGER), "
         "CAST(rg_convert('real', a) AS REAL), CAST(rg_convert('float(53)', a) AS REAL), "
         "CAST(rg_convert('decimal(19,4)', a) AS REAL), CAST(rg_convert('money', a) AS REAL), "
         "CAST(rg_convert('nvarchar(50)', a) AS TEXT), CAST(rg_convert('datetime', a, 120) AS TEXT), "
         "CAST(rg_convert('int', a, 1) AS INTEGER) FROM t",
         "SELECT CAST(CAST(rg_convert_whole('int'::text, a) AS bigint) AS bigint), "
         "CAST(CAST(rg_convert_whole('bigint'::text, a) AS bigint) AS bigint), "
         "CAST(CAST(rg_convert('smallint'::text, a) AS bigint) AS bigint), "
         "CAST(CAST(rg_convert('bit'::text, a) AS bigint) AS bigint), "
         "CAST(CAST(rg_convert_real('real'::text, a) AS float8) AS float8), "
         "CAST(CAST(rg_convert('float(53)'::text, a) AS float8) AS float8), "
         "CAST(CAST(rg_convert('decimal(19,4)'::text, a) AS float8) AS float8), "
         "CAST(CAST(rg_convert('money'::text, a) AS float8) AS float8), CAST(rg_convert('nvarchar(50)'::text, a) AS "
         "TEXT), CAST(rg_convert('datetime'::text, a, 120) AS TEXT), CAST(CAST(rg_convert('int'::text, a, 1) AS "
         "bigint) AS bigint) FROM t"},
        {"SELECT ifnull(a, ''), LEN(a), substring(a, 1, 2), instr(a, 'x'), group_concat(a), total(b), char(65), "
         "nchar(66), abs(b), t.len(a) FROM t",
         "SELECT coalesce(a, ''), rg_len(a), rg_substring(a, 1, 2), rg_instr(a, 'x'::text), rg_group_concat(a), "
         "rg_total(b), chr(65), chr(66), abs(b), t.len(a) FROM t"},
    };
    // In the conversions, 'int' takes rg_convert_whole, yet with the style 1 it takes the general
    // rg_convert, as do 'smallint' and 'float(53)'. Numeric results get an inner cast to bigint or
    // float8; those meant as text get none. The comparison is exact, so spacing and letter case
    // count: a TEXT from the input stays in capitals, while a rewritten nvarchar(20) gives text.
    for (const Case& c : cases)
        EXPECT_EQ(rowgate::ServerStatement(c.engineSql).text, c.serverSql) << c.engineSql;
}

}  // namespace server_statement_test
