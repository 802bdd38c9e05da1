// Statements as the business code writes them, run through the dialect on a
// real in-memory database; the expected answers are the business dialect's.
#include "platform/rowgate/SqlDialect.h"
#include "platform/rowgate/TranslationCache.h"
#include "platform/rowgate/tests/DialectCases.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace dialect_cases_test {

using namespace dialect_cases;

// Runs a batch of the engine's own dialect (the fixture's set-up).
void RunNative(sqlite3* db, const char* sql)
{
    // ASSERT_EQ leaves only this function. SetUp calls it last, so no set-up step follows a
    // failure, and gtest then skips the test body.
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// Runs translated statements, each with its parameters bound as texts, and
// returns the rows of the last select ("|" between cells, "\n" between rows)
// or "error" when a statement failed.
std::string RunStatements(sqlite3* db, const std::vector<rowgate::SqlStatement>& statements,
                          const std::vector<std::vector<std::string>>& parameters = {})
{
    std::string rows;
    for (size_t k = 0; k < statements.size(); ++k) {
        sqlite3_stmt* stmt = nullptr;
        // Statements are prepared one at a time, after the ones before them have run, so a later
        // one can use a table an earlier one creates. A failed prepare leaves stmt null, so there
        // is nothing to finalize.
        if (sqlite3_prepare_v2(db, statements[k].sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return "error";
        // The list may be shorter than the statements: with the default empty list nothing is
        // bound. SQLite numbers parameters from 1, hence p + 1.
        if (k < parameters.size())
            for (size_t p = 0; p < parameters[k].size(); ++p)
                sqlite3_bind_text(stmt, int(p) + 1, parameters[k][p].c_str(), -1, SQLITE_TRANSIENT);
        std::string result;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!result.empty())
                result += "\n";
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                result += (c ? "|" : "") + std::string(text ? text : "NULL");
            }
        }
        // Finalized before rc is looked at, so that a failing statement is released too.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            return "error";
        // Only a statement marked as returning rows replaces the answer: a select followed by an
        // update still gives the select's rows.
        if (statements[k].returnsRows)
            rows = result;
    }
    return rows;
}

std::string RunDialect(sqlite3* db, const std::string& batch)
{
    // A batch the dialect refuses and one the engine fails on both give "error", so an expected
    // "error" does not tell which of them happened.
    try {
        return RunStatements(db, rowgate::TranslateBatch(batch));
    } catch (const rowgate::SqlDialectError&) {
        return "error";
    }
}

// The same through the translation cache: literals lifted out of the batch
// come back as bound parameters.
std::string RunCached(sqlite3* db, const std::string& batch)
{
    try {
        // The parameters are a list per statement: entry k is bound to statement k, its first
        // value to ?1.
        const auto translation = rowgate::TranslateCached(batch);
        return RunStatements(db, *translation->statements, translation->parameters);
    } catch (const rowgate::SqlDialectError&) {
        return "error";
    }
}

// The column names of a batch's last select, "|" between them.
std::string ColumnNames(sqlite3* db, const std::string& batch)
{
    std::string names;
    // A refusal by the dialect is not caught here, unlike in RunDialect: the exception fails the
    // test.
    for (const rowgate::SqlStatement& statement : rowgate::TranslateBatch(batch)) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, statement.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return "error";
        if (statement.returnsRows) {
            names.clear();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                names += (c ? "|" : "") + std::string(sqlite3_column_name(stmt, c));
        }
        // Each statement is run to its end although its rows are not wanted, because the next
        // prepare may need the tables it creates.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
    }
    return names;
}

// Gives each test of each case its own in-memory database, so what one batch writes is not seen by
// another case. Case is the parameter type, which the tests read through GetParam().
template <class Case>
class DialectDatabaseTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        rowgate::RegisterSqlFunctions(db_);
        RunNative(db_, kSchema);
    }
    // TearDown also runs when SetUp failed. sqlite3_close refuses while a statement is still open,
    // which is why the helpers finalize theirs.
    void TearDown() override { sqlite3_close(db_); }

    sqlite3* db_ = nullptr;
};

using DialectCasesTest = DialectDatabaseTest<DialectCase>;

TEST_P(DialectCasesTest, GivesTheBusinessDialectsAnswer)
{
    EXPECT_EQ(RunDialect(db_, GetParam().batch), GetParam().expected) << GetParam().batch;
}

// Compares with the same expected text as the test above, so a literal that changes its meaning
// once it is a bound text shows up as a difference between the two.
TEST_P(DialectCasesTest, GivesTheSameAnswerWithItsLiteralsBound)
{
    EXPECT_EQ(RunCached(db_, GetParam().batch), GetParam().expected) << GetParam().batch;
}

// Each of these lines runs its table through both tests of DialectCasesTest. A new table needs its
// own line here, and another in Texts() of PreFilterTest.cpp to reach the quick looks.
INSTANTIATE_TEST_SUITE_P(Plus, DialectCasesTest, ::testing::ValuesIn(kPlus));

INSTANTIATE_TEST_SUITE_P(Conversions, DialectCasesTest, ::testing::ValuesIn(kConversions));

INSTANTIATE_TEST_SUITE_P(Functions, DialectCasesTest, ::testing::ValuesIn(kFunctions));

INSTANTIATE_TEST_SUITE_P(Collation, DialectCasesTest, ::testing::ValuesIn(kCollation));

INSTANTIATE_TEST_SUITE_P(Statements, DialectCasesTest, ::testing::ValuesIn(kStatements));

INSTANTIATE_TEST_SUITE_P(CompoundMembers, DialectCasesTest, ::testing::ValuesIn(kCompoundMembers));

INSTANTIATE_TEST_SUITE_P(NumbersAgainstTexts, DialectCasesTest, ::testing::ValuesIn(kNumbersAgainstTexts));

INSTANTIATE_TEST_SUITE_P(ScalarSubqueries, DialectCasesTest, ::testing::ValuesIn(kScalarSubqueries));

INSTANTIATE_TEST_SUITE_P(CollationKept, DialectCasesTest, ::testing::ValuesIn(kCollationKept));

INSTANTIATE_TEST_SUITE_P(Order, DialectCasesTest, ::testing::ValuesIn(kOrder));

INSTANTIATE_TEST_SUITE_P(Arithmetic, DialectCasesTest, ::testing::ValuesIn(kArithmetic));

INSTANTIATE_TEST_SUITE_P(NothingLeft, DialectCasesTest, ::testing::ValuesIn(kNothingLeft));

using ColumnNamesTest = DialectDatabaseTest<DialectCase>;

// Here the expected member holds column names, not rows.
TEST_P(ColumnNamesTest, AreTheBusinessDialects)
{
    EXPECT_EQ(ColumnNames(db_, GetParam().batch), GetParam().expected) << GetParam().batch;
}

INSTANTIATE_TEST_SUITE_P(Names, ColumnNamesTest, ::testing::ValuesIn(kColumnNames));

using ValueChangeTest = DialectDatabaseTest<ValueChange>;

// Both batches go through the cache in this order, on one database, so a translation kept from the
// first must not bring its values into the second.
TEST_P(ValueChangeTest, GivesEachBatchItsOwnAnswer)
{
    EXPECT_EQ(RunCached(db_, GetParam().first), GetParam().firstRows) << GetParam().first;
    EXPECT_EQ(RunCached(db_, GetParam().second), GetParam().secondRows) << GetParam().second;
}

INSTANTIATE_TEST_SUITE_P(Literals, ValueChangeTest, ::testing::ValuesIn(kValueChanges));

}  // namespace dialect_cases_test
