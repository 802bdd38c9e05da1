// The data porter run as a process in a temporary installation with two
// account sets named in its configuration file.

#include "platform/rowgate/SqlText.h"
#include "testsupport/AccountSetFixture.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace data_porter_test {

namespace fs = std::filesystem;

// The account set the porter works on, on the engine of the test run; the
// second is only listed, never opened.
std::string EstateText()
{
    return ConnectionText("estate");
}

// Its database's name, which the request files are named after.
std::string EstateDatabase()
{
    return TestServer().empty() ? "estate" : ServerDatabaseName("estate");
}
// The listing test expects this text back part by part, with only the password masked, so a change
// here has to be made there as well.
const std::string kSecond =
    "Provider=SQLOLEDB.1;Persist Security Info=true;User ID=sa;Password=secret;Initial Catalog=second;"
    "Data Source=(local)";

// A file that does not exist reads as an empty text, which the script tests use to see that no
// version was recorded. Binary mode keeps each CR LF as it was written.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before a porter is started.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The test prepares the tables and files itself, runs the porter as a separate process in m_folder
// and then looks at its output, its exit status and the files it left. The tests use relative
// paths, so they rely on the test's own working directory being that same folder.
class DataPorterTest : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        ASSERT_EQ(CreateAccountSet("estate"), "");
        // This is the connection of the test process, through which Run and InsertCharge work; the
        // porter finds its own through the configuration file written below.
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(EstateText())));
        fs::create_directories("config");
        // DatabaseConnection holds the name of another entry, not a connection text: it makes
        // estate the account set of every run that gives no -a.
        WriteFile("config/config.txt", "DataBases = estate,second\r\n\r\nDatabaseConnectionestate = " + EstateText() +
                                           "\r\n\r\nDatabaseConnectionsecond = " + kSecond +
                                           "\r\n\r\nDatabaseConnection = DatabaseConnectionestate\r\n"
                                           "Skin = LE4-DEFAULT\r\n\r\n");
    }

    void TearDown() override
    {
        // The connection goes first, while the installation it belongs to is still there: the
        // reverse of the order in SetUp.
        CAdoUtil::ReleaseConnection();
        TemporaryInstallation::TearDown();
    }

    struct PorterRun {
        std::string output;  // the standard output
        int status;          // the exit status, -1 when the program crashed
    };

    // Starts the program directly, without a shell, so quotes and blanks in an argument reach it
    // as the test wrote them. The settings are NAME=value texts laid over the test's own
    // environment; the default makes the output UTF-8, which the expected texts are written in.
    PorterRun RunPorter(const QStringList& arguments, const QStringList& settings = {"LC_ALL=C.UTF-8"})
    {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(m_folder.string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The name is what stands before the first "=", the value everything after it, so a value
        // may hold further equals signs.
        for (const QString& setting : settings)
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        process.setProcessEnvironment(environment);
        process.start(QString(ESTATE_HOME) + "/DataPorter", arguments);
        // A run that takes over a minute fails the test here, but the function still returns what
        // it has.
        EXPECT_TRUE(process.waitForFinished(60000));
        const QByteArray output = process.readAllStandardOutput();
        return {std::string(output.constData(), static_cast<size_t>(output.size())),
                process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
    }

    // The output of a run that did all it was asked.
    std::string Porter(const QStringList& arguments, const QStringList& settings = {"LC_ALL=C.UTF-8"})
    {
        // The output goes into the failure message, because the porter's own words tell best why
        // the status is wrong. The check does not stop the test.
        const PorterRun run = RunPorter(arguments, settings);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }

    // The output of a run whose files (or script) are not a whole and faithful copy.
    std::string FailedPorter(const QStringList& arguments, const QStringList& settings = {"LC_ALL=C.UTF-8"})
    {
        const PorterRun run = RunPorter(arguments, settings);
        // The status must be exactly 1: a crash, which RunPorter gives as -1, does not pass for a
        // reported failure.
        EXPECT_EQ(run.status, 1) << run.output;
        return run.output;
    }

    // The assertion leaves only this function, so after a failed statement the calling test still
    // goes on. It also needs a function that returns void.
    static void Run(const std::string& sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(CString(sql))) << sql; }
};

// The usage text ends with a CR LF of its own and PrintLine adds another, hence the empty line at
// the end. Asking for nothing counts as success, with status 0.
TEST_F(DataPorterTest, WithoutArgumentsPrintsTheUsageLines)
{
    EXPECT_EQ(Porter({}), "-oc [-a=\"accountName\"] [-c=\"configFileName\"] [-f=\"filePath\"] [-st=\"开始时间\"] "
                          "[-et=\"结束时间\"]导出收费记录\r\n"
                          "-os [-a=\"accountName\"] [-c=\"configFileName\"] [-f=\"filePath\"] [-st=\"开始时间\"] "
                          "[-et=\"结束时间\"]导出退费记录\r\n"
                          "-ox [-a=\"accountName\"] [-c=\"configFileName\"] {-t=\"tableName\" | -s=\"sql\"} "
                          "[-f=\"fileName\"][-m=iMaxCount] 根据表或SQL语句生成XML文件\r\n"
                          "-es [-a=\"accountName\"] [-c=\"configFileName\"] -f=\"fileName\"执行指定文件中的脚本\r\n"
                          "-oa [-sa={0|1}] [-sc={0|1}] [-c=\"configFileName\"] [-a=\"accountName\"]"
                          "输出账套信息（sa：是否显示所有账套，sc：是否显示账套外国链接串，a：指定的账套名, "
                          "c:指定的配置文件）\r\n\r\n");
}

TEST_F(DataPorterTest, ChineseReachesAConsoleWithoutChineseCharacterSetWhole)
{
    // The argument with a blank gets quotes around its value, and a quoted name of three letters
    // is malformed. That makes it a short way to a fixed Chinese message without touching any
    // account set.
    EXPECT_EQ(FailedPorter({"-oa", "-abc=x y"}, {"LC_ALL=C"}), "语法有误！\r\n");
}

TEST_F(DataPorterTest, MessagesAreWrittenInTheLocalesCharacterSet)
{
    QProcess localedef;
    // localedef takes a path as the name of its output, so the locale is built inside the
    // temporary folder and goes away with it. LOCPATH below makes the C library look there.
    const QString target = QString::fromStdString((m_folder / "zh_CN.GBK").string());
    localedef.start("localedef", {"-i", "zh_CN", "-f", "GBK", target});
    // The tool or the sources of the locale may not be installed. That says nothing about the
    // porter, so the test is skipped and does not fail.
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
        GTEST_SKIP() << "no Chinese locale can be made here";
    const QStringList gbk = {"LOCPATH=" + QString::fromStdString(m_folder.string()), "LC_ALL=zh_CN.GBK"};
    // The same message as in the test above, its five characters now as two bytes each; CR LF
    // stays single bytes.
    EXPECT_EQ(FailedPorter({"-oa", "-abc=x y"}, gbk), "\xD3\xEF\xB7\xA8\xD3\xD0\xCE\xF3\xA3\xA1\r\n");
}

// The program with its standard output on a terminal.
std::string PorterOnTerminal(const std::vector<std::string>& arguments)
{
    // Opens a pair of connected terminal ends: the child writes to console, the test reads from
    // terminal. A pipe, as QProcess uses, would not do, since the porter asks isatty before it
    // colours a line. Unlike RunPorter this leaves the environment and the working directory as
    // the test has them.
    int terminal = -1;
    int console = -1;
    if (openpty(&terminal, &console, nullptr, nullptr, nullptr) != 0)
        return "no terminal";
    const pid_t child = fork();
    if (child == 0) {
        // Only the standard output is moved to the terminal; the input and the error output stay
        // those of the test.
        dup2(console, STDOUT_FILENO);
        std::vector<char*> argv = {const_cast<char*>(ESTATE_HOME "/DataPorter")};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit ends the child at once, without running the exit
        // handlers and flushing the buffers it copied from the test process.
        _exit(127);
    }
    // The child has its own copy of this end. Were the test to keep one open, the terminal would
    // still have a writer after the child's end and the read below would wait for ever.
    close(console);
    std::string output;
    char buffer[256];
    // Once the child has gone, Linux reports an error here and not an end of file, so the loop
    // stops at any count that is not positive. Reading comes before waitpid, because a child that
    // fills the terminal's buffer cannot finish until somebody reads it.
    for (ssize_t count; (count = read(terminal, buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(count));
    close(terminal);
    waitpid(child, nullptr, 0);
    return output;
}

// The default colour comes back after the line end, so it is the last thing written and whatever
// the terminal shows next is not cyan.
TEST_F(DataPorterTest, ATerminalShowsTheMessagesInLightCyan)
{
    const std::string output = PorterOnTerminal({"-oa", "-abc=x y"});
    // The terminal turns each line end into CR LF, so CR CR LF arrives.
    EXPECT_EQ(output, "\x1b[96m语法有误！\r\r\n\x1b[39m");
}

TEST_F(DataPorterTest, MalformedCommandLinesAreRefused)
{
    // In the first case the two characters before "=" are "bc", and the parser then wants "-bc="
    // where "abc=" stands. The last case is well formed as a line, but its value is refused with
    // the same message.
    const QStringList cases[] = {
        {"-oa", "-abc=all sets"},      // quoted by the shell: a three-letter name
        {"-oa", "-a = \"estate\""},    // blanks around "="
        {"-oa", "-a=\"estate"},        // no closing quote
        {"-ox", "-t=config", "-m=0"},  // no rows per file
    };
    for (const QStringList& arguments : cases)
        EXPECT_EQ(FailedPorter(arguments), "语法有误！\r\n") << arguments.join(' ').toStdString();
}

TEST_F(DataPorterTest, ListsTheAccountSetsWithPasswordsHidden)
{
    // -sc=0 leaves out the connection text but keeps the tab before it, so each line still has two
    // fields.
    EXPECT_EQ(Porter({"-oa", "-sc=0"}), "estate\t\r\nsecond\t\r\n\r\n");
    EXPECT_EQ(Porter({"-oa"}), "estate\t" + EstateText() +
                                   "\r\nsecond\tProvider=SQLOLEDB.1;Persist Security Info=true;User ID=sa;"
                                   "Password=******;Initial Catalog=second;Data Source=(local)\r\n\r\n");
    // -sa=0 leaves only the account set in use, its name in brackets. The next run gives the
    // options in another order, with -oa in the middle, and must find the same command.
    EXPECT_EQ(Porter({"-oa", "-sa=0"}), "[estate]\t" + EstateText() + "\r\n\r\n");
    EXPECT_EQ(Porter({"-sa=0", "-oa", "-sc=0"}), "[estate]\t\r\n\r\n");
}

// An editor saved the configuration as UTF-8 with plain line ends.
TEST_F(DataPorterTest, AConfigurationSavedAsUtf8ListsItsAccountSetsWhole)
{
    // The name of the second set is also part of the key of its connection. The set is listed with
    // its text only if both places are decoded alike.
    WriteFile("config/config.txt", "DataBases = estate,第二帐套\nDatabaseConnectionestate = " + EstateText() +
                                       "\nDatabaseConnection第二帐套 = Initial Catalog=第二帐套\n"
                                       "DatabaseConnection = DatabaseConnectionestate\n");
    EXPECT_EQ(Porter({"-oa"}), "estate\t" + EstateText() + "\r\n第二帐套\tInitial Catalog=第二帐套\r\n\r\n");
}

TEST_F(DataPorterTest, AnAccountSetTheConfigurationDoesNotNameIsReported)
{
    // Only a part of the message is compared, as the test fixes no more than that the failed
    // connection is named.
    const std::string output = FailedPorter({"-oa", "-a=missing"});
    EXPECT_NE(output.find("cannot connect"), std::string::npos) << output;
}

// The rows of table s1, or "absent" when there is no such table.
std::vector<std::string> S1Rows()
{
    // object_id gives null for a name that does not exist, and that arrives here as an empty text.
    // Asking first avoids a select on a missing table.
    if (Value("select object_id('s1')").empty())
        return {"absent"};
    return Rows("select a from s1 order by a");
}

// An empty s1Rows means that the table exists without rows; a table that was not created is given
// as "absent".
struct ScriptCase {
    const char* name;
    std::string script;
    std::vector<std::string> s1Rows;  // after running the script twice
    std::string recorded;             // the text of version.txt then
    int status;                       // of each run
};

TEST_F(DataPorterTest, RunsAVersionedScriptOnceBatchByBatch)
{
    // A line ends a batch when it holds GO alone, in any case and with blanks or tabs around it.
    // "GO;" therefore stays inside its batch, which fails as a whole, so s1 is absent. In the
    // failing case the first batch has already taken effect: s1 exists but is empty, and the
    // second run fails again without a version recorded. A script without a version line is not
    // run at all, yet ends with status 0.
    const ScriptCase cases[] = {
        {"closing GO",
         "--version 1\r\ncreate table s1 (a int)\r\nGO\r\ninsert into s1 values (1)\r\nGO\r\n",
         {"1"},
         "version 1\r\n",
         0},
        {"no closing GO",
         "\t--version 2\r\ncreate table s1 (a int)\r\n  go  \r\ninsert into s1 values (1)\r\n"
         "insert into s1 values (2)\r\n",
         {"1", "2"},
         "version 2\r\n",
         0},
        {"GO in small letters and with a tab",
         "--version 3\ncreate table s1 (a int)\ngo\t\ncreate table s2 (b int)\nGo\ninsert into s1 values (3)\n",
         {"3"},
         "version 3\r\n",
         0},
        {"GO followed by a semicolon does not end a batch",
         "--version 4\r\ncreate table s1 (a int)\r\nGO;\r\ninsert into s1 values (4)\r\n",
         {"absent"},
         "",
         1},
        {"a failing batch",
         "--version 5\r\ncreate table s1 (a int)\r\nGO\r\ninsert into nowhere values (1)\r\nGO\r\n",
         {},
         "",
         1},
        {"no version line", "create table s1 (a int)\r\nGO\r\n", {"absent"}, "", 0},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one installation, so the tables and the recorded versions of the case
        // before must go; otherwise create table would fail.
        Run("if object_id('s1') is not null drop table s1");
        Run("if object_id('s2') is not null drop table s2");
        fs::remove("config/version.txt");
        WriteFile("update.sql", c.script);
        EXPECT_EQ(RunPorter({"-es", "-f=update.sql"}).status, c.status);
        // The second run finds the version recorded and skips the script. If it ran again, create
        // table would fail on the existing s1 and the status would be 1.
        EXPECT_EQ(RunPorter({"-es", "-f=update.sql"}).status, c.status);
        EXPECT_EQ(ReadFile("config/version.txt"), c.recorded);
        EXPECT_EQ(S1Rows(), c.s1Rows);
    }
}

TEST_F(DataPorterTest, AVersionIdKeepsTheBlankAfterTheWordAndIsRecordedInTheList)
{
    // Version 7 is on record before the first run, so update.sql must not create s1.
    WriteFile("config/version.txt", "version 7\r\n");
    WriteFile("update.sql", "--version 7\r\ncreate table s1 (a int)\r\n");
    // A tab before the comment and a blank after the number: the script still counts as versioned,
    // and the blank is not carried into the list.
    WriteFile("later.sql", "\t--version 8 \r\ncreate table s2 (a int)\r\n");
    Porter({"-es", "-f=update.sql"});
    Porter({"-f=later.sql", "-es"});
    // The first script was skipped and the second one ran, so s1 is absent, s2 exists, and version
    // 8 is added behind version 7.
    EXPECT_EQ(S1Rows(), std::vector<std::string>{"absent"});
    EXPECT_NE(Value("select object_id('s2')"), "");
    EXPECT_EQ(ReadFile("config/version.txt"), "version 7\r\nversion 8\r\n");
}

TEST_F(DataPorterTest, AFailingBatchIsReportedAndTheScriptRunsAgainLater)
{
    WriteFile("update.sql", "--version 9\r\ninsert into nowhere values (1)\r\n");
    const std::string output = FailedPorter({"-es", "-f=update.sql"});
    // The message must name the table that is missing; the rest of the wording is the engine's and
    // is not compared.
    EXPECT_NE(output.find("nowhere"), std::string::npos) << output;
    EXPECT_EQ(ReadFile("config/version.txt"), "");
    // Removes the cause of the failure. The unchanged script then runs to its end, which it could
    // not do had the failed run recorded version 9.
    Run("create table nowhere (a int)");
    Porter({"-es", "-f=update.sql"});
    EXPECT_EQ(Rows("select a from nowhere"), std::vector<std::string>{"1"});
    EXPECT_EQ(ReadFile("config/version.txt"), "version 9\r\n");
}

// Makes an SQL literal. A single quote in the text has to be doubled, as in 'O''Neil', or it would
// end the literal early.
std::string Quoted(const std::string& text)
{
    return "'" + DoubleQuotes(CString(text)).toStdString() + "'";
}

// Adds one charge row. Only the name and the remark pass through Quoted; bill, date and id are put
// in as they are and must hold no single quote. Rows that share a bill end up in one request file,
// and since all columns before the remark are constant but for the bill, the tests can spell out
// the head in full.
void InsertCharge(const std::string& id, const std::string& bill, const std::string& date, const std::string& name,
                  const std::string& remark = "rem")
{
    // 22 columns: 12 head columns (1 to 6 the bill's key), then 10 item columns.
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(CString("insert into zvpa_pm_charge values ('cust', '" + bill +
                                                     "', 'A1', 'apt', 'own', 'op', '2024-01-02', '1', "
                                                     "'0', '0', " +
                                                     Quoted(remark) + ", '" + date + "', '" + id + "', " +
                                                     Quoted(name) + ", '10', '1', '10', '10', 'g', 't', '1', 'u')")));
}

TEST_F(DataPorterTest, ExportsATableAsXmlFilesOfTheGivenRowCount)
{
    InsertCharge("i1", "b1", "20240101", "O'Neil & <Co>");
    for (const char* id : {"i2", "i3", "i4", "i5"})
        InsertCharge(id, "b1", "20240101", "plain");
    // Five rows at two per file make three files. The file's number goes before the extension, so
    // out.xml becomes out0.xml, out1.xml and out2.xml.
    EXPECT_EQ(Porter({"-ox", "-t=zvpa_pm_charge", "-m=2", "-f=out.xml"}), "");
    std::vector<int> items;
    for (int file = 0; file < 3; ++file) {
        const std::string text = ReadFile("out" + std::to_string(file) + ".xml");
        // Each file begins with the three bytes of the UTF-8 byte order mark, which is why the
        // header is looked for from position 3.
        ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
        const std::string header = "<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\r\n"
                                   "<table name = 'zvpa_pm_charge'>\r\n";
        EXPECT_EQ(text.substr(3, header.size()), header);
        EXPECT_EQ(text.substr(text.size() - 10), "</table>\r\n");
        int count = 0;
        // The search goes on one character after the last hit, so each element is counted once.
        for (size_t at = text.find("<item>"); at != std::string::npos; at = text.find("<item>", at + 1))
            ++count;
        items.push_back(count);
    }
    EXPECT_EQ(items, (std::vector<int>{2, 2, 1}));
    EXPECT_FALSE(fs::exists("out3.xml"));
    EXPECT_NE(ReadFile("out0.xml").find("<item>\r\n<customerId>cust</customerId>\r\n<chargeBillId>b1</chargeBillId>"),
              std::string::npos);
    // The apostrophe is escaped in element text as well, where XML would not ask for it; the
    // request files need it, because their attributes stand in single quotes.
    EXPECT_NE(ReadFile("out0.xml").find("<name>O&apos;Neil &amp; &lt;Co&gt;</name>\r\n"), std::string::npos);

    // A second run refuses every file and leaves them as they were.
    const std::string before = ReadFile("out1.xml");
    // An existing file is refused but does not end the run: each of the three gets its message.
    // The text brings its own CR LF, so an empty line follows each.
    EXPECT_EQ(FailedPorter({"-ox", "-t=zvpa_pm_charge", "-m=2", "-f=out.xml"}),
              "out0.xml文件已经存在！\r\n\r\nout1.xml文件已经存在！\r\n\r\nout2.xml文件已经存在！\r\n\r\n");
    EXPECT_EQ(ReadFile("out1.xml"), before);
}

TEST_F(DataPorterTest, ExportsAQueryAndAnEmptyResultAsOneFile)
{
    InsertCharge("i1", "b1", "20240101", "x");
    // No row matches, yet a file with an empty table is written. A query has no table name, so the
    // table element carries no name attribute, and a name given without an extension gets .xml.
    EXPECT_EQ(Porter({"-ox", "-s=select id, name from zvpa_pm_charge where id = 'none'", "-f=empty"}), "");
    EXPECT_EQ(ReadFile("empty0.xml"),
              "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\r\n<table>\r\n</table>\r\n");
    Porter({"-ox", "-s=select id, name from zvpa_pm_charge", "-f=one"});
    EXPECT_EQ(ReadFile("one0.xml"), "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\r\n"
                                    "<table>\r\n<item>\r\n<id>i1</id>\r\n<name>x</name>\r\n</item>\r\n</table>\r\n");
}

TEST_F(DataPorterTest, AnExportWithoutFileNameGetsANewNameEveryRun)
{
    // Both runs ask for the same thing. With one fixed default name the second would be refused,
    // since existing files are not overwritten.
    Porter({"-ox", "-t=config"});
    Porter({"-ox", "-t=config"});
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().rfind("select", 0) == 0)
            names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names)
        EXPECT_EQ(name.substr(name.size() - 5), "0.xml");
}

TEST_F(DataPorterTest, AnExportChangesNothing)
{
    InsertCharge("i1", "b1", "20240101", "x");
    // -ox without -t or -s is a well-formed line, so it gets a message of its own and not the one
    // about syntax.
    EXPECT_EQ(FailedPorter({"-ox"}), "请指定要导出的表或要执行的语句！\r\n");
    // Two ways to slip a change into an export: a statement in -s that is no query, and a second
    // statement behind the table name in -t. Both must be refused with some message and without a
    // file.
    const std::string deleting = FailedPorter({"-ox", "-s=delete from zvpa_pm_charge", "-f=d"});
    EXPECT_FALSE(deleting.empty());
    EXPECT_FALSE(fs::exists("d0.xml"));
    const std::string dropping = FailedPorter({"-ox", "-t=zvpa_pm_charge; drop table config", "-f=t"});
    EXPECT_FALSE(dropping.empty());
    // The row and the config table are still there, so neither statement had an effect although
    // the runs reported failure.
    EXPECT_EQ(Value("select count(*) from zvpa_pm_charge"), "1");
    EXPECT_NE(Value("select count(*) from config"), "");
}

TEST_F(DataPorterTest, WritesOneRequestFilePerBillWithTheSiteValues)
{
    // The three site values come from the table config, not from the configuration file. They
    // appear in the request's url, in propNameId and in propNameName.
    Run("update config set va = '10.0.0.5' where name = 'IP'");
    Run("update config set va = 'P01' where name = 'PROPID'");
    Run("update config set va = '花园' where name = 'PropName'");
    // Bill b1 has two rows and b2 has one inside the dates asked for, while b3 lies after them. So
    // two files are expected: number 0 with two items and number 1 with one.
    InsertCharge("i1", "b1", "20240101", "O'Neil");
    InsertCharge("i2", "b1", "20240101", "two");
    InsertCharge("i3", "b2", "20240105", "three");
    InsertCharge("i4", "b3", "20240301", "late");
    fs::create_directory("out");
    EXPECT_EQ(Porter({"-oc", "-f=out", "-st=20240101", "-et=20240131"}), "");
    // The head is written once per file, from the columns that the rows of a bill share. The blank
    // after P01 is part of the expected output.
    const std::string head = "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\r\n"
                             "<request url='http://10.0.0.5/services/'>\r\n"
                             "<commonInfo propNameId='P01 ' propNameName='花园' customerId='cust' "
                             "chargeBillId='%s' code='A1' apartmentId='apt' ownerId='own' cuserId='op' "
                             "chargeTime='2024-01-02' billType='1' isNb='0' isBlank='0' billRemark='rem' "
                             "chargedate='%s' />\r\n";
    // The first replacement removes the first "%s", so the second search finds the one for the
    // date. This works as long as no bill holds "%s" itself.
    auto headFor = [&](const std::string& bill, const std::string& date) {
        std::string text = head;
        text.replace(text.find("%s"), 2, bill);
        text.replace(text.find("%s"), 2, date);
        return text;
    };
    auto item = [](const std::string& id, const std::string& name) {
        return "<item id='" + id + "' name='" + name +
               "' unPrice='10' disCount='1' shouldCharge='10' factCharge='10' gshu='g' chargeType='t' count='1' "
               "unit='u' />\r\n";
    };
    // Charge files are named "c", the database's name and a number; refund files begin with "s"
    // instead.
    const std::string charges = "c" + EstateDatabase();
    EXPECT_EQ(ReadFile("out/" + charges + "0.req"),
              headFor("b1", "20240101") + item("i1", "O&apos;Neil") + item("i2", "two") + "</request>\r\n");
    EXPECT_EQ(ReadFile("out/" + charges + "1.req"), headFor("b2", "20240105") + item("i3", "three") + "</request>\r\n");
    EXPECT_FALSE(fs::exists("out/" + charges + "2.req"));
    EXPECT_FALSE(fs::exists("out/" + charges + "0.xml"));

    // The message joins the folder and the name with a backslash, although the file itself was
    // found under out/ above.
    EXPECT_EQ(FailedPorter({"-oc", "-f=out", "-st=20240101", "-et=20240131"}),
              "out\\" + charges + "0.req文件已经存在！\r\n\r\nout\\" + charges + "1.req文件已经存在！\r\n\r\n");
}

// Xerces is set up once, before its first parser is made.
bool XercesReady()
{
    // Initialize returns nothing, so the comma operator supplies the value. A static local is set
    // up on the first call only, however many readers the tests make.
    static const bool ready = (xercesc::XMLPlatformUtils::Initialize(), true);
    return ready;
}

// An exported file as a conforming XML reader gives it back.
class ReadBack {
public:
    explicit ReadBack(const fs::path& path)
    {
        m_parser.parse(path.c_str());
        // After an error the document stays null. WellFormed reports that, and Texts and
        // Attributes then return nothing, so a broken file fails a comparison instead of giving
        // half its content.
        if (m_parser.getErrorCount() == 0)
            m_document = m_parser.getDocument();
    }

    bool WellFormed() const { return m_document != nullptr; }

    // The texts of the elements of that name, in the file's order.
    std::vector<QString> Texts(const char16_t* element) const
    {
        std::vector<QString> texts;
        ForEach(element, [&](const xercesc::DOMElement& found) { texts.push_back(Text(found.getTextContent())); });
        return texts;
    }

    // The values of an attribute of the elements of that name.
    std::vector<QString> Attributes(const char16_t* element, const char16_t* attribute) const
    {
        std::vector<QString> values;
        ForEach(element, [&](const xercesc::DOMElement& found) {
            // XMLCh and char16_t are both 16-bit UTF-16 units here, so the pointers can be
            // reinterpreted without converting the text.
            values.push_back(Text(found.getAttribute(reinterpret_cast<const XMLCh*>(attribute))));
        });
        return values;
    }

private:
    static QString Text(const XMLCh* text) { return QString::fromUtf16(reinterpret_cast<const char16_t*>(text)); }

    template <typename Visit>
    void ForEach(const char16_t* element, Visit visit) const
    {
        // With no document there is nothing to visit. Callers that take at(0) from the result have
        // to check WellFormed first, as at throws on an empty vector.
        if (!WellFormed())
            return;
        const xercesc::DOMNodeList* found = m_document->getElementsByTagName(reinterpret_cast<const XMLCh*>(element));
        // The list holds elements only and in document order. The cast is therefore valid, and two
        // lists read from the same file can be matched by position, as ById does.
        for (XMLSize_t index = 0; index < found->getLength(); ++index)
            visit(*static_cast<const xercesc::DOMElement*>(found->item(index)));
    }

    // Must stay before m_parser: members are initialised in the order of their declaration, and a
    // Xerces parser must not be made before Initialize has run.
    bool m_ready = XercesReady();
    xercesc::XercesDOMParser m_parser;
    // Owned by m_parser, so it is valid only as long as this object and is not deleted here.
    const xercesc::DOMDocument* m_document = nullptr;
};

// The label goes into the failure message, as many of the values cannot be seen when printed.
struct Stored {
    const char* what;
    QString value;
};

// Values that a writer of XML easily changes, each of which XML 1.0 carries.
const std::vector<Stored> kCarried = {
    {"carriage return", "a\rb"},
    {"CR LF", "a\r\nb"},
    {"line feed", "a\nb"},
    {"tab", "a\tb"},
    {"a carriage return alone", "\r"},
    {"white space alone", " \t\n "},
    {"leading and trailing blanks", "  x  "},
    {"markup", "&<>'\""},
    {"the end of a CDATA section", "]]>"},
    {"a character reference as text", "&#13;"},
    {"delete", "a\x7F"},
    {"next line", "a\u0085b"},
    {"line separator", "a\u2028b"},
    {"beyond the first plane", "a\U0001F600b"},
    {"Chinese", "花园"},
    {"empty", ""},
};

// The values read back, by the id that stands beside each.
std::map<QString, QString> ById(const std::vector<QString>& ids, const std::vector<QString>& values)
{
    // Pairs the lists by position and stops at the shorter one. A value that got lost is then
    // missing from the map, and the caller's find reports it. Of two equal ids the later one wins.
    std::map<QString, QString> byId;
    for (size_t index = 0; index < ids.size() && index < values.size(); ++index)
        byId[ids[index]] = values[index];
    return byId;
}

// Sends each value through three exports and four places: an element in a table export and in a
// query export, and the attributes name and billRemark in a request file. An XML reader, not a
// text comparison, decides whether it came back, so the way it is escaped is left open.
TEST_F(DataPorterTest, EveryValueXmlCanCarryReadsBackAsItIsStored)
{
    Run("create table hostile (id nvarchar(10), v nvarchar(40))");
    std::map<QString, QString> stored;
    // The index makes the id, "i0" for the first value, and this id is what finds the value again
    // in every file.
    for (size_t index = 0; index < kCarried.size(); ++index) {
        const std::string id = "i" + std::to_string(index);
        const std::string value = kCarried[index].value.toStdString();
        Run("insert into hostile values ('" + id + "', " + Quoted(value) + ")");
        // A bill of its own: the value stands in the head and in the item.
        InsertCharge(id, "b" + std::to_string(index), "20240101", value, value);
        stored[QString::fromStdString(id)] = kCarried[index].value;
    }
    fs::create_directory("out");
    EXPECT_EQ(Porter({"-ox", "-t=hostile", "-f=table"}), "");
    EXPECT_EQ(Porter({"-ox", "-s=select id, v from hostile", "-f=query"}), "");
    EXPECT_EQ(Porter({"-oc", "-f=out"}), "");

    std::map<std::string, std::map<QString, QString>> readBack;
    for (const char* file : {"table0.xml", "query0.xml"}) {
        const ReadBack xml(file);
        ASSERT_TRUE(xml.WellFormed()) << file;
        readBack[file] = ById(xml.Texts(u"id"), xml.Texts(u"v"));
    }
    // One bill per value gives one file per value. The file's number need not be the value's
    // index, so the id is read from the item and not worked out from the number.
    for (size_t number = 0; number < kCarried.size(); ++number) {
        const ReadBack xml("out/c" + EstateDatabase() + std::to_string(number) + ".req");
        ASSERT_TRUE(xml.WellFormed()) << number;
        const QString id = xml.Attributes(u"item", u"id").at(0);
        readBack["item name"][id] = xml.Attributes(u"item", u"name").at(0);
        readBack["head billRemark"][id] = xml.Attributes(u"commonInfo", u"billRemark").at(0);
    }
    for (const auto& [place, values] : readBack) {
        // Goes through the stored values and not through those read back, so a value that is
        // missing from a file is noticed as well.
        for (size_t index = 0; index < kCarried.size(); ++index) {
            const QString id = QString("i%1").arg(index);
            const auto found = values.find(id);
            ASSERT_NE(found, values.end()) << place << " " << kCarried[index].what;
            EXPECT_EQ(found->second.toStdString(), stored[id].toStdString()) << place << ": " << kCarried[index].what;
        }
    }
}

TEST_F(DataPorterTest, ACharacterXmlCannotCarryIsReportedWhereItStands)
{
    // Three controls and the noncharacters U+FFFE and U+FFFF.
    const std::string odd = "a\x01"
                            "b\x0B"
                            "c\x1B"
                            "d\xEF\xBF\xBE"
                            "e\xEF\xBF\xBF"
                            "f";
    const QString replaced = QString::fromUtf16(u"a\uFFFDb\uFFFDc\uFFFDd\uFFFDe\uFFFDf");
    Run("create table odd (id int, v nvarchar(20))");
    Run("insert into odd values (1, 'fine')");
    Run("insert into odd values (2, " + Quoted(odd) + ")");
    InsertCharge("i1", "b1", "20240101", odd);
    InsertCharge("i2", "b2", "20240101", "fine");
    Run("update config set va = " + Quoted("P\x02") + " where name = 'PROPID'");
    const std::string replacedLine = "含有XML 1.0不能表示的字符，已写作U+FFFD\r\n";

    // Rows are counted from 1 in the order they are written, so with order by id the odd value is
    // in row 2. The export still writes the file and only then ends with status 1.
    EXPECT_EQ(FailedPorter({"-ox", "-s=select id, v from odd order by id", "-f=query"}), "第2行“v”列" + replacedLine);
    EXPECT_EQ(ReadBack("query0.xml").Texts(u"v"), (std::vector<QString>{"fine", replaced}));
    const std::string table = FailedPorter({"-ox", "-t=odd", "-f=table"});
    // The rows come in the engine's order.
    EXPECT_TRUE(table == "表“odd”第1行“v”列" + replacedLine || table == "表“odd”第2行“v”列" + replacedLine) << table;

    fs::create_directory("out");
    const std::string output = FailedPorter({"-oc", "-f=out"});
    // The site value once, the row where it stands.
    const std::string site = "表“config”中PROPID的值" + replacedLine;
    EXPECT_EQ(output.find(site), 0u) << output;
    EXPECT_EQ(output.find(site, 1), std::string::npos) << output;
    EXPECT_NE(output.find("表“zvpa_pm_charge”第"), std::string::npos) << output;
    EXPECT_NE(output.find("行“name”列" + replacedLine), std::string::npos) << output;
    std::vector<QString> names;
    for (const char* number : {"0", "1"}) {
        const ReadBack xml("out/c" + EstateDatabase() + number + ".req");
        EXPECT_EQ(xml.Attributes(u"commonInfo", u"propNameId"), std::vector<QString>{QString::fromUtf16(u"P\uFFFD ")});
        for (const QString& name : xml.Attributes(u"item", u"name"))
            names.push_back(name);
    }
    // Which bill gets file 0 is not fixed, so the names are sorted before they are compared. The
    // replaced one begins with "a" and comes before "fine".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{replaced, "fine"}));
}

// Bytes the engine keeps as they were given; a server's UTF-8 database
// refuses those that are not UTF-8.
void StoreBytes(const std::string& update, const std::string& bytes)
{
    // Binds the bytes as a parameter and writes straight to the database file, so that no text
    // conversion on the way can change them. It works only where the account set is such a file;
    // the caller leaves out these cases on a server.
    rowgate::OpenDatabaseFile("data/estate.db")->run(update, {bytes});
}

TEST_F(DataPorterTest, StoredBytesThatAreNotUtf8AreReportedWhereTheyStand)
{
    // One U+FFFD stands for each bad byte, not for each bad sequence: the cut-off character has
    // two bytes left and gives two. A U+FFFD that was stored as such is valid UTF-8, so it is
    // exported unchanged and must not be reported.
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
        QString exported;  // each byte that is not UTF-8 a U+FFFD
    } stored[] = {
        {"bytes that are no UTF-8", "bad\xFF\xFE\xC3(", false, QString::fromUtf16(u"bad\uFFFD\uFFFD\uFFFD(")},
        {"a character cut off at the end", "\xE8\x8A\xB1\xE5\x9B", false, QString::fromUtf16(u"花\uFFFD\uFFFD")},
        {"an encoded surrogate", "a\xED\xA0\x80", false, QString::fromUtf16(u"a\uFFFD\uFFFD\uFFFD")},
        {"a stored U+FFFD", "a\xEF\xBF\xBD", true, QString::fromUtf16(u"a\uFFFD")},
    };
    const std::string replaced = "列含有不是UTF-8编码的字节，已写作U+FFFD\r\n";
    int number = 0;
    for (const auto& c : stored) {
        SCOPED_TRACE(c.what);
        if (!c.utf8 && !TestServer().empty())
            continue;
        // Leaves a single row in each table, which is why the messages below can name row 1.
        Run("delete from ownerinfo; delete from zvpa_pm_charge");
        Run("insert into ownerinfo (id, pid, name) values ('X07', '0', 'x')");
        InsertCharge("i1", "b1", "20240101", "x");
        if (c.utf8) {
            Run("update ownerinfo set name = " + Quoted(c.bytes));
            Run("update zvpa_pm_charge set name = " + Quoted(c.bytes));
        } else {
            StoreBytes("UPDATE ownerinfo SET name = ?1", c.bytes);
            StoreBytes("UPDATE zvpa_pm_charge SET name = ?1", c.bytes);
        }
        // A number of its own for each case gives new file names; the files of the case before
        // would otherwise be refused as existing.
        const QString n = QString::number(++number);
        const PorterRun query =
            RunPorter({"-ox", "-s=select id, name from ownerinfo where id = 'X07'", "-f=query" + n});
        const PorterRun table = RunPorter({"-ox", "-t=ownerinfo", "-f=table" + n});
        fs::create_directory("out" + n.toStdString());
        const PorterRun requests = RunPorter({"-oc", "-f=out" + n});
        if (c.utf8) {
            EXPECT_EQ(query.output + table.output + requests.output, "");
            EXPECT_EQ(query.status + table.status + requests.status, 0);
        } else {
            EXPECT_EQ(query.output, "第1行“name”" + replaced);
            // The table export names the column NAME, while the query export uses the spelling of
            // the select.
            EXPECT_EQ(table.output, "表“ownerinfo”第1行“NAME”" + replaced);
            EXPECT_EQ(requests.output, "表“zvpa_pm_charge”第1行“name”" + replaced);
            EXPECT_EQ((std::vector<int>{query.status, table.status, requests.status}), (std::vector<int>{1, 1, 1}));
        }
        // Checked for both kinds of case: a report does not keep the file from being written, with
        // the replacements in it.
        EXPECT_EQ(ReadBack("query" + n.toStdString() + "0.xml").Texts(u"name"), std::vector<QString>{c.exported});
        const ReadBack request("out" + n.toStdString() + "/c" + EstateDatabase() + "0.req");
        EXPECT_EQ(request.Attributes(u"item", u"name"), std::vector<QString>{c.exported});
    }
}

TEST_F(DataPorterTest, AColumnWhoseNameIsNoXmlNameIsRefusedBeforeAnythingIsWritten)
{
    InsertCharge("i1", "b1", "20240101", "x");
    // A blank and "<" cannot stand in an XML name, and a digit or a hyphen cannot begin one. The
    // colon is refused too, as it separates a namespace prefix.
    const char* const refused[] = {"a b", "x<y", "a:b", "1st", "-x"};
    for (const char* alias : refused) {
        SCOPED_TRACE(alias);
        const QString query = QString("-s=select id as [%1], name from zvpa_pm_charge").arg(alias);
        // The message repeats the name and advises an alias. It is the whole output, and the check
        // below shows that no file was begun.
        EXPECT_EQ(FailedPorter({"-ox", query, "-f=refused"}),
                  "列名“" + std::string(alias) + "”不能用作XML元素名，请在语句中用as为该列另取名字\r\n");
        EXPECT_FALSE(fs::exists("refused0.xml"));
    }

    // Whatever name an engine gives a computed column, the file it writes reads back.
    for (const char* column : {"count(*)", "max(id)", "'x'", "1 + 1"}) {
        SCOPED_TRACE(column);
        // Takes away the file of the round before, which the porter would otherwise refuse to
        // overwrite; the run would then fail for the wrong reason.
        fs::remove("computed0.xml");
        const PorterRun run =
            RunPorter({"-ox", QString("-s=select %1 from zvpa_pm_charge").arg(column), "-f=computed"});
        // Engines name computed columns differently, so two outcomes are right: a file that can be
        // read back, or a refusal because of the name without a file.
        if (run.status == 0)
            EXPECT_TRUE(ReadBack("computed0.xml").WellFormed());
        else
            EXPECT_TRUE(run.output.find("不能用作XML元素名") != std::string::npos && !fs::exists("computed0.xml"))
                << run.output;
    }

    // Chinese letters, an underscore at the start, and a dot and a hyphen further on are all valid
    // in an XML name, so these aliases become element names unchanged.
    EXPECT_EQ(Porter({"-ox", "-s=select id as [名称], name as [_a.b-c] from zvpa_pm_charge", "-f=named"}), "");
    EXPECT_EQ(ReadBack("named0.xml").Texts(u"名称"), std::vector<QString>{"i1"});
    EXPECT_EQ(ReadBack("named0.xml").Texts(u"_a.b-c"), std::vector<QString>{"x"});

    // Here the column's name is at fault, not the table's. With -t there is no statement to put an
    // alias in, so the message sends the user to -s first.
    Run("create table [a<b&c] ([a b] int, d int)");
    Run("insert into [a<b&c] values (1, 2)");
    EXPECT_EQ(FailedPorter({"-ox", "-t=a<b&c", "-f=wide"}),
              "列名“a b”不能用作XML元素名，请改用-s导出，并在语句中用as为该列另取名字\r\n");
    EXPECT_FALSE(fs::exists("wide0.xml"));
    // A table name of the same kind with a plain column is accepted, since it is written as the
    // value of an attribute, where markup can be escaped.
    Run("create table [x<y&z] (d int)");
    Run("insert into [x<y&z] values (2)");
    EXPECT_EQ(Porter({"-ox", "-t=x<y&z", "-f=named_table"}), "");
    EXPECT_EQ(ReadBack("named_table0.xml").Attributes(u"table", u"name"), std::vector<QString>{"x<y&z"});
}

TEST_F(DataPorterTest, RefundRequestsGoToThePendingFolderByDefault)
{
    // This table has nine head columns up to the date, then nine item columns with a remark of
    // their own, so the remark is part of the item here and not of the head.
    Run("insert into zvpa_pm_sendbackcharge values ('cust', 'b9', 'A1', 'apt', 'own', 'op', '2024-01-02', '0', "
        "'20240101', 'r1', 'deposit', '5', '5', 'g', 't', 'rem', '1', 'u')");
    // Gives neither a folder nor an end date. The start is only a year: compared as text,
    // "20240101" comes after "2024", so the row is included.
    EXPECT_EQ(Porter({"-os", "-st=2024"}), "");
    const std::string text = ReadFile("request/pendingcharge/s" + EstateDatabase() + "0.req");
    EXPECT_NE(text.find("chargedate='20240101' />\r\n<item id='r1' name='deposit' unPrice='5' charge='5' gshu='g' "
                        "chargeType='t' remark='rem' count='1' unit='u' />\r\n</request>\r\n"),
              std::string::npos)
        << text;
}

}  // namespace data_porter_test
