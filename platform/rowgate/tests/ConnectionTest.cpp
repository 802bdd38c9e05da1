/*
 * Opens account sets through CAdoUtil::Connect and SetDefaultConnection by connection text, and
 * checks what each open connection may see and change. Tests on the fixture fill the database with
 * run, which works on the default connection, and then open further CAdoConnection objects on the
 * same file, so a row written by one side can be looked for from the other. A catalog named estate
 * stands for data/estate.db under the current folder, which makes that folder shared state between
 * the steps of a test. The ConnectionText test needs no database and calls the parser and the
 * quoting function directly.
 */
#include "AccountSetFixture.h"

#include "platform/rowgate/Collation.h"
#include "platform/rowgate/ConnectionText.h"
#include "platform/rowgate/SqlDriver.h"
#include "testsupport/FileLocks.h"

#include <fstream>
#include <set>

namespace connection_test {

namespace fs = std::filesystem;

// The files under folder, leaving out the engine's companion files of an
// open database, which come and go with its connections.
std::set<fs::path> filesUnder(const fs::path& folder)
{
    // A set keeps its paths sorted, so two listings compare equal whatever order the directory
    // walk gives. Folders are entries too, so a newly made folder also shows as a difference.
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().string();
        // Only these two endings are passed over: a leftover estate.db-journal would still count
        // as a new file.
        if (!name.ends_with("-wal") && !name.ends_with("-shm"))
            files.insert(entry.path());
    }
    return files;
}

class ConnectionTest : public AccountSetFixture {};

TEST_F(ConnectionTest, TextsInTheProgramsFormsOpenTheAccountSet)
{
    run("create table config (name nvarchar(50), va nvarchar(50))");
    run("insert into config values ('MRID', 'abc')");
    // Upper or lower case in keys and catalog, blanks round "=" and ";", a closing ";" and an
    // instance name after (LOCAL) must all lead to the same account set.
    const char* texts[] = {
        "Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=(local)",
        "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=ESTATE;"
        "Data Source=(LOCAL)\\SQLEXPRESS",
        " provider = SQLOLEDB.1 ; user id = sa ; password = x ; initial catalog = Estate ; data source = (local) ;",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CAdoConnection connection;
        ASSERT_TRUE(CAdoUtil::Connect(connection, text, 4000));
        // Reading back the row written by run shows that the text reached the existing database
        // and not a fresh, empty one.
        EXPECT_EQ(CAdoUtil::ExecuteString("select va from config where name = 'MRID'", &connection), CString("abc"));
    }
}

TEST(ConnectionTextTest, QuotedValuesHoldSemicolonsAndQuotesAndWriteBackTheSame)
{
    // A plain value is written as it stands. One with a semicolon, a quote of either kind or
    // blanks at its edges goes into double quotes, with inner double quotes doubled.
    struct Case {
        const char* password;
        const char* written;
    } cases[] = {
        {"plain", "plain"},   {"a;b=c", "\"a;b=c\""},       {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"it's", "\"it's\""}, {" padded ", "\" padded \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(rowgate::ConnectionValue(c.password), c.written);
        // The password stands between two other parts, so a value read too short or too long also
        // spoils what follows: a;b=c without quotes would end at "a" and leave "b=c" as a part of
        // its own.
        const rowgate::ConnectionText parsed = rowgate::ParseConnectionText(
            std::string("Initial Catalog=a;Password=") + rowgate::ConnectionValue(c.password) + ";Data Source=db,5433");
        EXPECT_EQ(parsed.password, c.password);
        EXPECT_EQ(parsed.server, "db,5433");
    }
    // Single quotes are accepted when reading, although ConnectionValue writes double ones.
    EXPECT_EQ(rowgate::ParseConnectionText("Initial Catalog='x;y';Data Source=h").catalog, "x;y");
    // The first text never closes its quote and the second has a letter after the closing one;
    // both must throw rather than yield half a value.
    for (const char* bad : {"Initial Catalog=\"open;Data Source=h", "Initial Catalog=\"a\"b;Data Source=h"})
        EXPECT_THROW(rowgate::ParseConnectionText(bad), rowgate::SqlError) << bad;
}

// A value holding ";" without quotes spills its end into the next part: the
// error that follows names nothing of the text, lest a password's end be logged.
TEST_F(ConnectionTest, ErrorsAboutATextQuoteNoneOfItsValues)
{
    // Each secret sits where a message might quote it: in a part without "=", after a closing
    // quote, behind an unclosed quote, or as the catalog of a well-formed text.
    struct Case {
        const char* text;
        const char* secret;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=(local);User ID=sa;Password=pass;word-end",
         "word-end"},
        {"Password=first;sec=ond;third-part;Initial Catalog=estate;Data Source=(local)", "third-part"},
        {"Password=\"pass\"word-end;Initial Catalog=estate;Data Source=(local)", "word-end"},
        {"Password=\"never-closed;Initial Catalog=estate;Data Source=(local)", "never-closed"},
        {"Provider=SQLOLEDB.1;Initial Catalog=private-name;Data Source=(local)", "private-name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CAdoConnection connection;
        EXPECT_FALSE(CAdoUtil::Connect(connection, c.text, 4000));
        const CString error = CAdoUtil::GetLastError(&connection);
        // An empty message would pass the search below without proving anything, so there must be
        // one.
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(error.Find(c.secret), -1) << error.toStdString();
    }
}

TEST_F(ConnectionTest, ModeReadOpensForReadingOnly)
{
    run("create table config (name nvarchar(50), va nvarchar(50))");
    run("insert into config values ('MRID', 'abc')");
    CAdoConnection reader;
    ASSERT_TRUE(CAdoUtil::Connect(reader, "Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=(local);Mode=Read"));
    CAdoRecordSet records;
    // The brackets let a keyword serve as a column name, and the result must report it without
    // them.
    ASSERT_TRUE(CAdoUtil::ExecuteQuery("select name as [key], va from config", records, &reader));
    EXPECT_EQ(records.GetFieldName(0), CString("key"));
    EXPECT_EQ(records.GetFieldName(1), CString("va"));
    // An index past the last column gives an empty name instead of a failure.
    EXPECT_EQ(records.GetFieldName(2), CString());
    // Both row changes and schema changes have to be refused.
    for (const char* change : {"delete from config", "insert into config values ('x', 'y')", "drop table config",
                               "create table other (a int)"})
        EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql(change, &reader)) << change;
    // Counted through the default connection, so the one row is seen to be still in the file
    // itself.
    EXPECT_EQ(CAdoUtil::ExecuteString("select count(*) from config"), CString("1"));
}

TEST_F(ConnectionTest, BadInputFailsClearlyAndCreatesNoFile)
{
    // This data folder exists but holds no estate.db, which sets the first case apart from the
    // second, where data/data is absent altogether.
    fs::create_directories("other/data");
    std::ofstream("data/notes.db") << "these are notes, not a database, but long enough to pass for a header";
    // SQLite by itself takes a file of zero bytes for a new database, so the refusal has to come
    // from the layer above it.
    std::ofstream("data/empty.db").flush();
    struct Case {
        const char* folder;  // current folder for the attempt
        const char* text;
    } cases[] = {
        {"other", "Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=(local)"},      // missing database
        {"data", "Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=(local)"},       // no data folder
        {".", "Provider=SQLOLEDB.1;Initial Catalog=notes;Data Source=(local)"},           // not a database
        {".", "Provider=SQLOLEDB.1;Initial Catalog=empty;Data Source=(local)"},           // empty file
        {".", "Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=192.168.1.9"},      // another server
        {".", "Provider=SQLOLEDB.1;Initial Catalog=../data/estate;Data Source=(local)"},  // a path
        {".", "Provider=SQLOLEDB.1;Data Source=(local)"},                                 // no catalog
        {".", "garbage"},
        {".", ""},
    };
    // Taken after the files above are made, so they belong to the expected state.
    std::set<fs::path> before = filesUnder(m_folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::current_path(m_folder / c.folder);
        CAdoConnection connection;
        EXPECT_FALSE(CAdoUtil::Connect(connection, c.text, 4000));
        EXPECT_FALSE(connection.IsOpen());
        // A statement given a connection that failed to open must fail too, and not run on the
        // default connection instead.
        EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("create table x (a int)", &connection));
        // Back to the fixture's folder before the next case and the listing.
        fs::current_path(m_folder);
        EXPECT_EQ(filesUnder(m_folder), before);
    }
    // A failed change of default leaves no usable default, as the next statement shows, so run
    // cannot be used after this point.
    EXPECT_FALSE(CAdoUtil::SetDefaultConnection("Provider=SQLOLEDB.1;Initial Catalog=nothere;Data Source=(local)"));
    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("create table x (a int)"));
    EXPECT_EQ(filesUnder(m_folder), before);
}

TEST_F(ConnectionTest, ScratchTablesAndTempTablesBelongToOneConnection)
{
    run("create table temptable (info nvarchar(50))");
    run("create table sessiontables (name nvarchar(50) primary key)");
    // The list holds the name in capitals while the table was created in small letters; the match
    // ignores case.
    run("insert into sessiontables values ('TEMPTABLE')");
    CAdoConnection first;
    CAdoConnection second;
    ASSERT_TRUE(CAdoUtil::Connect(first, kConnectionText, 4000));
    ASSERT_TRUE(CAdoUtil::Connect(second, kConnectionText, 4000));
    EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into temptable values ('cell-1')", &first));
    EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into temptable values ('cell-2'); insert into temptable "
                                             "values ('cell-3')",
                                             &second));
    EXPECT_EQ(CAdoUtil::ExecuteString("select info from temptable", &first), CString("cell-1"));
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from temptable", &second), 2);
    // In SQLite the main prefix names the table in the file, past any temporary one of the same
    // name. It stays empty because the three inserts went to the connections' own copies.
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from main.temptable"), 0);
}

// Every new connection, and every look at whether a file is a database,
// leaves the process's hold on an open account set as it was.
TEST_F(ConnectionTest, OpeningAgainKeepsTheProcesssLockOnTheFile)
{
    run("create table config (name nvarchar(50))");
    // Without a lock to begin with, the later checks would prove nothing. On POSIX systems closing
    // any descriptor of a file drops all record locks the process holds on it, so one careless
    // open and close is enough to lose it.
    ASSERT_TRUE(HoldsSharedLock("data/estate.db"));
    CAdoConnection other;
    ASSERT_TRUE(CAdoUtil::Connect(other, kConnectionText, 4000));
    EXPECT_TRUE(HoldsSharedLock("data/estate.db"));
    // Connecting an object that is already open is a path of its own.
    ASSERT_TRUE(CAdoUtil::Connect(other, kConnectionText, 4000));
    EXPECT_TRUE(HoldsSharedLock("data/estate.db"));
    EXPECT_TRUE(rowgate::IsDatabaseFile("data/estate.db"));
    EXPECT_TRUE(HoldsSharedLock("data/estate.db"));
}

TEST_F(ConnectionTest, CatalogKnowsTablesViewsAndProcedures)
{
    run("create table ownerinfo (id nvarchar(50))");
    run("create view view4 as select id from ownerinfo");
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"select xtype from sysobjects where name = 'OWNERINFO'", "U"},
        {"select xtype from sysobjects where name = 'view4'", "V"},
        {"select count(*) from sysobjects where name = 'nosuch'", "0"},
        {"select objectproperty(object_id('ownerinfo'), 'IsUserTable')", "1"},
        {"select objectproperty(object_id('[dbo].[ownerinfo]'), 'IsView')", "0"},
        {"select objectproperty(object_id('dbo.view4'), 'IsView')", "1"},
        {"select object_id('nosuch') is null", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAdoUtil::ExecuteString(c.sql), CString(c.expected)) << c.sql;
}

TEST_F(ConnectionTest, OpeningRebuildsTextIndexesWhenTheCollatorChanged)
{
    // SQLite keeps user_version as a signed 32-bit number, so a version above 2147483647 reads
    // back negative; the cast makes both sides agree.
    const int current = static_cast<int32_t>(rowgate::CollatorVersion());
    EXPECT_EQ(CAdoUtil::ExecuteInt("PRAGMA user_version"), current);
    run("create table owner (name nvarchar(50) COLLATE Chinese_PRC_CI_AS)");
    run("create index ix_owner_name on owner (name)");
    run("insert into owner values ('张三'); insert into owner values ('abc'); insert into owner values ('ABD')");
    // Stamps the file with another version so that the next opening finds a mismatch. This holds
    // only while the current version is not 1.
    run("PRAGMA user_version = 1");

    // The default connection is let go first, so that the next call opens the file anew.
    CAdoUtil::ReleaseConnection();
    ASSERT_TRUE(CAdoUtil::SetDefaultConnection(kConnectionText));
    EXPECT_EQ(CAdoUtil::ExecuteInt("PRAGMA user_version"), current);
    // SQLite's check also reports index entries that are missing or out of order under the
    // collation.
    EXPECT_EQ(CAdoUtil::ExecuteString("PRAGMA integrity_check"), CString("ok"));
    EXPECT_EQ(CAdoUtil::ExecuteString("select name from owner where name = 'ABC'"), CString("abc"));
}

}  // namespace connection_test
