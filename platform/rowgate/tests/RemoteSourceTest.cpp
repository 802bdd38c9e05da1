/*
 * Runs statements that name a table of another database through OPENDATASOURCE and checks where
 * their rows end up. The fixture makes a second database, office, beside the usual one and keeps
 * its own connection to it. Tests send statements through other connections and read the outcome
 * back with officeNames, so a row counts only once it has really arrived in office. A last test
 * checks MayNameRemoteTable alone, without a database.
 */
#include "AccountSetFixture.h"

#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/RemoteSource.h"

namespace remote_source_test {

constexpr const char* kOfficeText = "Provider=SQLOLEDB.1;Initial Catalog=office;Data Source=(local)";

// Office starts with an empty ZVPA_PM_AREA, and estate holds two rows to send. One name has a
// letter outside ASCII and one a quote, so a copy that mangles either shows up.
class RemoteSourceTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // The database has to exist before the connection text can name it as its catalog.
        rowgate::CreateDatabaseFile("data/office.db");
        ASSERT_TRUE(CAdoUtil::Connect(m_office, kOfficeText));
        ASSERT_TRUE(
            CAdoUtil::ExecuteNonQuerySql("create table ZVPA_PM_AREA (id nvarchar(50), name nvarchar(50))", &m_office));
        run("create table estate (id nvarchar(50), name nvarchar(50), isup int)");
        run("insert into estate values ('e1', '东苑', 0), ('e2', 'O''Neil', 0)");
    }

    void TearDown() override
    {
        // Closed here because the member would otherwise stay open until the fixture is destroyed,
        // which is after the base TearDown.
        m_office.Close();
        AccountSetFixture::TearDown();
    }

    // Gives the names in order of id, each followed by ";", and an empty string for an empty
    // table. A failed read gives "failed", which no test expects, so it cannot pass for an empty
    // table.
    std::string officeNames()
    {
        CAdoRows rows;
        if (!CAdoUtil::ReadRows("select name from ZVPA_PM_AREA order by id", rows, &m_office))
            return "failed";
        std::string names;
        for (const auto& row : rows)
            names += row[0].toStdString() + ";";
        return names;
    }

    CAdoConnection m_office;
};

constexpr const char* kRemote =
    "OPENDATASOURCE('SQLOLEDB', 'Data Source=(local);UID=sa').[office].[dbo].[ZVPA_PM_AREA]";

TEST_F(RemoteSourceTest, LocalAndRemoteStatementsShareOneConnection)
{
    CAdoConnection work;
    ASSERT_TRUE(CAdoUtil::Connect(work, kConnectionText));
    // Deleting the ids before inserting them makes the batch repeatable. It runs twice below, and
    // without the delete the second run would leave four names instead of two.
    const CString send = CString("delete from ") + kRemote + " where id in ('','e1','e2'); insert " + kRemote +
                         " (id, name) select id, name from [estate] where id in ('','e1','e2')";
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(send, &work)) << CAdoUtil::GetLastError(&work).toStdString();
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(send, &work));
    EXPECT_EQ(officeNames(), "东苑;O'Neil;");
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(
        CString("update ") + kRemote + " set name = 'x' where id in ('e1'); update estate set isup = 1 where id = 'e1'",
        &work));
    EXPECT_EQ(officeNames(), "x;O'Neil;");
    // The stored name is 'x', so finding it as 'X' shows that comparison ignores case on the
    // remote table too.
    EXPECT_EQ(CAdoUtil::ExecuteString(CString("select count(*) from ") + kRemote + " where name = 'X'", &work),
              CString("1"));
    // The word inside a literal is a value, not a reference.
    run("insert into estate values ('e3', 'OPENDATASOURCE(''a'', ''b'').[c]..[d]', 0)");
    EXPECT_EQ(CAdoUtil::ExecuteString("select count(*) from estate where name like 'OPENDATASOURCE%'"), CString("1"));
}

TEST_F(RemoteSourceTest, ReferencesThatCannotBeReachedFail)
{
    // In order: another server, a database that does not exist, a path in place of a database
    // name, no Data Source, no table after the source, and a name that breaks off after the
    // database.
    const char* refused[] = {
        "select * from OPENDATASOURCE('SQLOLEDB', 'Data Source=hq.example;UID=sa').[office].[dbo].[ZVPA_PM_AREA]",
        "select * from OPENDATASOURCE('SQLOLEDB', 'Data Source=(local)').[missing].[dbo].[ZVPA_PM_AREA]",
        "select * from OPENDATASOURCE('SQLOLEDB', 'Data Source=(local)').[../data/office].[dbo].[ZVPA_PM_AREA]",
        "select * from OPENDATASOURCE('SQLOLEDB', 'UID=sa').[office].[dbo].[ZVPA_PM_AREA]",
        "select * from OPENDATASOURCE('SQLOLEDB', 'Data Source=(local)')",
        "select * from OPENDATASOURCE('SQLOLEDB', 'Data Source=(local)').[office].",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        CAdoRecordSet records;
        EXPECT_FALSE(CAdoUtil::ExecuteQuery(sql, records));
        EXPECT_FALSE(CAdoUtil::GetLastError().IsEmpty());
    }
    // The owner may be left out, as the server's own dialect allows.
    EXPECT_EQ(CAdoUtil::ExecuteString(
                  "select count(*) from OPENDATASOURCE('SQLOLEDB', 'Data Source=(local)').[OFFICE]..ZVPA_PM_AREA"),
              CString("0"));
}

TEST_F(RemoteSourceTest, InsideATransactionOnlyAnAttachedDatabaseIsReached)
{
    {
        // Nothing in this test has named office on this connection before, so the insert fails
        // inside the transaction. Its own result is not looked at; the guard's Commit has to
        // report it.
        CTransactionGuard guard;
        CAdoUtil::ExecuteNonQuerySql(CString("insert ") + kRemote + " (id, name) values ('a', 'b')");
        EXPECT_FALSE(guard.Commit());
    }
    EXPECT_EQ(officeNames(), "");
    // This read runs outside any transaction and so attaches office. The same insert then works in
    // the second guard, which makes this line a needed step and not only a check.
    ASSERT_EQ(CAdoUtil::ExecuteString(CString("select count(*) from ") + kRemote), CString("0"));
    {
        CTransactionGuard guard;
        CAdoUtil::ExecuteNonQuerySql(CString("insert ") + kRemote + " (id, name) values ('a', 'b')");
        CAdoUtil::ExecuteNonQuerySql("update estate set isup = 1");
        EXPECT_TRUE(guard.Commit());
    }
    EXPECT_EQ(officeNames(), "b;");
}

// The quick test every batch passes: the word may stand anywhere, in any
// letter case, also right after a part of itself.
TEST(MayNameRemoteTableTest, FindsTheWordWhereverItStands)
{
    // The hard cases begin the word again inside a partial match. In "openopendatasource" the
    // second "o" breaks the first try but starts the real word, so a search must not skip past it.
    // The word may also be the tail of a longer one, as in "oopendatasource", so true means only
    // that a closer look is needed.
    const struct {
        const char* batch;
        bool found;
    } cases[] = {
        {"OPENDATASOURCE('p', 'd').[db].[dbo].[T]", true},
        {"select * from openDataSource('p', 'd').[db].[dbo].[T]", true},
        {"select 1 from t opendatasource", true},
        {"x oopendatasource", true},
        {"openopendatasource", true},
        {"opendatasourcopendatasource", true},
        {"select opendata, source from t", false},
        {"opendatasourc", false},
        {"pendatasource", false},
        {"", false},
        {"select * from room where name = 'datasource'", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowgate::MayNameRemoteTable(c.batch), c.found) << c.batch;
}

}  // namespace remote_source_test
