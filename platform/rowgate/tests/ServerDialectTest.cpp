// The dialect's cases on a database server: the same answers as on the
// embedded engine. Runs when the test run names a server (ESTATE_TEST_SERVER).
#include "platform/rowgate/ServerDriver.h"
#include "platform/rowgate/Session.h"
#include "platform/rowgate/tests/DialectCases.h"
#include "testsupport/AccountSetFixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

namespace server_dialect_test {

using namespace dialect_cases;

// A value as the embedded engine's text of it: a whole real number keeps ".0".
std::string Cell(const rowgate::SqlValue& value)
{
    // The word keeps a null apart from an empty text, which gives an empty cell.
    if (value.type == rowgate::SqlValue::Type::Null)
        return "NULL";
    std::string text = value.toText();
    // A point or an exponent already marks the text as real, and the letters n and i keep nan and
    // inf as they are. So 15 becomes "15.0", while "2.5" and "1e+20" stay unchanged.
    if (value.type == rowgate::SqlValue::Type::Real && text.find_first_of(".eni") == std::string::npos)
        text += ".0";
    return text;
}

// Rows are parted by line breaks and columns by "|", the form in which the cases hold their
// expected text. A result without rows gives an empty string.
std::string Cells(const rowgate::ResultSet& result)
{
    std::string rows;
    for (const auto& row : result.rows) {
        if (!rows.empty())
            rows += "\n";
        for (size_t c = 0; c < row.size(); ++c)
            rows += (c ? "|" : "") + Cell(row[c]);
    }
    return rows;
}

// One database with the cases' schema for the whole program; each case runs
// in a transaction that is rolled back, so that it sees the schema's rows.
class ServerDatabase {
public:
    // The database is made at the first call and not at program start, so a run whose tests are
    // all skipped never reaches for a server. The session stays owned here; callers must not
    // delete it.
    static rowgate::Session* Get()
    {
        static ServerDatabase database;
        return database.session_.get();
    }

private:
    ServerDatabase()
    {
        // The schema is run outside a transaction, so the rollback after each case leaves it in
        // place. The database must be created before a session can open it.
        const std::string name = ServerDatabaseName("dialect");
        CreateTestServerDatabase(name);
        session_ = std::make_shared<rowgate::Session>(rowgate::OpenServerDatabase(TestServerLogin(), name));
        session_->runBatch(kSchema);
    }

    std::shared_ptr<rowgate::Session> session_;
};

// An exception becomes the text "error", so a case can expect a failure like any other answer. The
// server's message goes to cerr, since the returned text no longer holds it.
std::string RunOnServer(const std::string& batch)
{
    rowgate::Session* session = ServerDatabase::Get();
    session->openTransaction();
    std::string rows;
    try {
        rows = Cells(session->runBatch(batch));
    } catch (const std::exception& e) {
        std::cerr << "server: " << e.what() << "\n";
        rows = "error";
    }
    // Reached after success and after a caught failure alike. All cases share one session, so a
    // transaction left open here would carry one case's changes into the next.
    session->closeTransaction(false);
    return rows;
}

// The column names of a batch's last select on the server, "|" between them.
std::string ColumnNamesOnServer(const std::string& batch)
{
    // Takes the same path as RunOnServer, with the transaction closed on both outcomes, but reads
    // the columns of the result instead of its rows. A select without rows can therefore still be
    // checked.
    rowgate::Session* session = ServerDatabase::Get();
    session->openTransaction();
    std::string names;
    try {
        for (const std::string& column : session->runBatch(batch).columns)
            names += (names.empty() ? "" : "|") + column;
    } catch (const std::exception& e) {
        std::cerr << "server: " << e.what() << "\n";
        names = "error";
    }
    session->closeTransaction(false);
    return names;
}

// Takes the case type as a parameter, so that tests over DialectCase and over ValueChange share
// the check for a server.
template <class Case>
class ServerCaseTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so ServerDatabase::Get is not
        // called without a server.
        if (TestServer().empty())
            GTEST_SKIP() << "no database server named for the run";
    }
};

using ServerDialectTest = ServerCaseTest<DialectCase>;

TEST_P(ServerDialectTest, GivesTheBusinessDialectsAnswer)
{
    EXPECT_EQ(RunOnServer(GetParam().batch), GetParam().expected) << GetParam().batch;
}

INSTANTIATE_TEST_SUITE_P(Plus, ServerDialectTest, ::testing::ValuesIn(kPlus));
INSTANTIATE_TEST_SUITE_P(Conversions, ServerDialectTest, ::testing::ValuesIn(kConversions));
INSTANTIATE_TEST_SUITE_P(Functions, ServerDialectTest, ::testing::ValuesIn(kFunctions));
INSTANTIATE_TEST_SUITE_P(Collation, ServerDialectTest, ::testing::ValuesIn(kCollation));
INSTANTIATE_TEST_SUITE_P(Statements, ServerDialectTest, ::testing::ValuesIn(kStatements));
INSTANTIATE_TEST_SUITE_P(CompoundMembers, ServerDialectTest, ::testing::ValuesIn(kCompoundMembers));
INSTANTIATE_TEST_SUITE_P(NumbersAgainstTexts, ServerDialectTest, ::testing::ValuesIn(kNumbersAgainstTexts));
INSTANTIATE_TEST_SUITE_P(ScalarSubqueries, ServerDialectTest, ::testing::ValuesIn(kScalarSubqueries));
INSTANTIATE_TEST_SUITE_P(CollationKept, ServerDialectTest, ::testing::ValuesIn(kCollationKept));
INSTANTIATE_TEST_SUITE_P(Order, ServerDialectTest, ::testing::ValuesIn(kOrder));
INSTANTIATE_TEST_SUITE_P(Arithmetic, ServerDialectTest, ::testing::ValuesIn(kArithmetic));
INSTANTIATE_TEST_SUITE_P(NothingLeft, ServerDialectTest, ::testing::ValuesIn(kNothingLeft));

using ServerColumnNamesTest = ServerCaseTest<DialectCase>;

// For these cases the expected text holds column names, not rows, so the list must not be given to
// ServerDialectTest, although both use the same case type.
TEST_P(ServerColumnNamesTest, AreTheBusinessDialects)
{
    EXPECT_EQ(ColumnNamesOnServer(GetParam().batch), GetParam().expected) << GetParam().batch;
}

INSTANTIATE_TEST_SUITE_P(Names, ServerColumnNamesTest, ::testing::ValuesIn(kColumnNames));

using ServerValueChangeTest = ServerCaseTest<ValueChange>;

// Both batches run on the one session, one after the other, so the second must not be answered
// with anything kept from the first. Each is rolled back on its own, so the second does not see
// rows the first may have written.
TEST_P(ServerValueChangeTest, GivesEachBatchItsOwnAnswer)
{
    EXPECT_EQ(RunOnServer(GetParam().first), GetParam().firstRows) << GetParam().first;
    EXPECT_EQ(RunOnServer(GetParam().second), GetParam().secondRows) << GetParam().second;
}

INSTANTIATE_TEST_SUITE_P(Literals, ServerValueChangeTest, ::testing::ValuesIn(kValueChanges));

}  // namespace server_dialect_test
