#include "AccountSetFixture.h"

#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"
#include "testsupport/AccountSetFixture.h"

#include <algorithm>

namespace sql_text_test {

TEST(SqlTextTest, QuotingLikePatternsAndLeadingNumbers)
{
    const std::pair<const char*, const char*> quoted[] = {
        {"", ""}, {"O'Brien", "O''Brien"}, {"''", "''''"}, {"a%_b\\", "a%_b\\"}, {"王'五", "王''五"},
    };
    for (const auto& [text, expected] : quoted)
        EXPECT_EQ(DoubleQuotes(text), CString(expected)) << text;

    const std::pair<const char*, const char*> patterns[] = {
        {"A-1", "A-1"},
        {"A_1%'\\", "A\\_1\\%''\\\\"},
        {"100%", "100\\%"},
        {"\\_", "\\\\\\_"},
        // "[" would open a character class.
        {"[A]1", "\\[A]1"},
    };
    for (const auto& [text, expected] : patterns)
        EXPECT_EQ(LikeLiteral(text), CString(expected)) << text;

    // Wildcards stay wildcards; the bracket and the escape character do not.
    const std::pair<const char*, const char*> wildcards[] = {
        {"A_1%'", "A_1%''"},
        {"[A]1\\%", "\\[A]1\\\\%"},
    };
    for (const auto& [text, expected] : wildcards)
        EXPECT_EQ(LikeWildcards(text), CString(expected)) << text;

    const std::pair<const char*, int> numbers[] = {
        {"600abc", 600},
        {"abc", 0},
        {"", 0},
        {"  -12", -12},
        {"+7px", 7},
        {"200px", 200},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : numbers)
        EXPECT_EQ(LeadingNumber(text), expected) << text;
}

class SqlTextDatabaseTest : public AccountSetFixture {};

// Texts placed through the helpers come back as they were, and a LIKE
// prefix matches the typed text literally.
TEST_F(SqlTextDatabaseTest, QuotedTextsRoundTripAndPrefixesMatchLiterally)
{
    run("create table room (num nvarchar(50))");
    const char* nums[] = {"A_1", "AB1", "A%1", "A\\1", "A'1", "A1"};
    for (const char* num : nums) {
        CString sql;
        sql.Format("insert into room (num) values ('%s')", DoubleQuotes(num));
        run(sql.toStdString().c_str());
    }
    for (const char* num : nums) {
        SCOPED_TRACE(num);
        CString sql;
        sql.Format("select count(*) from room where num = '%s'", DoubleQuotes(num));
        EXPECT_EQ(CAdoUtil::ExecuteInt(sql), 1);
        sql.Format("select num from room where num like '%s%%' escape '\\'", LikeLiteral(CString(num).Left(2)));
        EXPECT_EQ(CAdoUtil::ExecuteString(sql), CString(num));
        EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from (" + sql + ") t"), 1);
    }
}

// Typed texts in an account set on the engine of the test run.
class TypedTextTest : public NewAccountSet {};

// A "[" would open a character class: a search for a name holding one would
// find other names, or none.
TEST_F(TypedTextTest, ABracketInALikePartMatchesOnlyItself)
{
    const char* const names[] = {"A1", "[A]1", "A[1]", "[^A]B", "AB"};
    for (const char* name : names) {
        CString sql;
        sql.Format("insert into room (id, num) values ('%s', '%s')", DoubleQuotes(name), DoubleQuotes(name));
        Run(sql.toStdString());
    }
    for (const char* name : names) {
        CString sql;
        sql.Format("select num from room where num like '%%%s%%' escape '\\'", LikeLiteral(name));
        EXPECT_EQ(Rows(sql.toStdString()), std::vector<std::string>{name}) << name;
    }
    // A pattern whose wildcards count still reads its brackets literally.
    const std::pair<const char*, std::vector<std::string>> patterns[] = {
        {"[A]_", {"[A]1"}},
        {"A[%", {"A[1]"}},
        {"%B", {"AB", "[^A]B"}},
        {"[^A]%", {"[^A]B"}},
    };
    for (const auto& [pattern, expected] : patterns) {
        CString sql;
        sql.Format("select num from room where num like '%s' escape '\\'", LikeWildcards(pattern));
        std::vector<std::string> found = Rows(sql.toStdString());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << pattern;
    }
}

// The server's texts cannot hold a NUL and would lose what follows it.
TEST_F(TypedTextTest, ATextHoldingANulIsRefusedWhole)
{
    CString sql;
    sql.Format("insert into room (id, num) values ('R1', '%s')", CString(QString("101") + QChar(0) + "-B"));
    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql(sql));
    EXPECT_NE(CAdoUtil::GetLastError().Find("NUL"), -1) << CAdoUtil::GetLastError();
    {
        CTransactionGuard guard;
        CAdoUtil::ExecuteNonQuerySql("insert into room (id, num) values ('R2', '102')");
        CAdoUtil::ExecuteNonQuerySql(sql);
        EXPECT_FALSE(guard.Commit());
    }
    EXPECT_EQ(Value("select count(*) from room"), "0");
}

}  // namespace sql_text_test
