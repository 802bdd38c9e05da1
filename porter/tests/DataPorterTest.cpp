// The data porter run as a process in a temporary installation with two
// account sets named in its configuration file.

#include "platform/rowgate/SqlText.h"
#include "testsupport/AccountSetFixture.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
const std::string kSecond =
    "Provider=SQLOLEDB.1;Persist Security Info=true;User ID=sa;Password=secret;Initial Catalog=second;"
    "Data Source=(local)";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class DataPorterTest : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        ASSERT_EQ(CreateAccountSet("estate"), "");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(EstateText())));
        fs::create_directories("config");
        WriteFile("config/config.txt", "DataBases = estate,second\r\n\r\nDatabaseConnectionestate = " + EstateText() +
                                           "\r\n\r\nDatabaseConnectionsecond = " + kSecond +
                                           "\r\n\r\nDatabaseConnection = DatabaseConnectionestate\r\n"
                                           "Skin = LE4-DEFAULT\r\n\r\n");
    }

    void TearDown() override
    {
        CAdoUtil::ReleaseConnection();
        TemporaryInstallation::TearDown();
    }

    // The program's standard output for these arguments.
    std::string Porter(const QStringList& arguments, const QStringList& settings = {"LC_ALL=C.UTF-8"})
    {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(m_folder.string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& setting : settings)
            environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        process.setProcessEnvironment(environment);
        process.start(QString(ESTATE_HOME) + "/DataPorter", arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
        const QByteArray output = process.readAllStandardOutput();
        return std::string(output.constData(), static_cast<size_t>(output.size()));
    }

    static void Run(const std::string& sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(CString(sql))) << sql; }
};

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
    EXPECT_EQ(Porter({"-oa", "-abc=x y"}, {"LC_ALL=C"}), "语法有误！\r\n");
}

TEST_F(DataPorterTest, MessagesAreWrittenInTheLocalesCharacterSet)
{
    QProcess localedef;
    const QString target = QString::fromStdString((m_folder / "zh_CN.GBK").string());
    localedef.start("localedef", {"-i", "zh_CN", "-f", "GBK", target});
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
        GTEST_SKIP() << "no Chinese locale can be made here";
    const QStringList gbk = {"LOCPATH=" + QString::fromStdString(m_folder.string()), "LC_ALL=zh_CN.GBK"};
    EXPECT_EQ(Porter({"-oa", "-abc=x y"}, gbk), "\xD3\xEF\xB7\xA8\xD3\xD0\xCE\xF3\xA3\xA1\r\n");
}

// The program with its standard output on a terminal.
std::string PorterOnTerminal(const std::vector<std::string>& arguments)
{
    int terminal = -1;
    int console = -1;
    if (openpty(&terminal, &console, nullptr, nullptr, nullptr) != 0)
        return "no terminal";
    const pid_t child = fork();
    if (child == 0) {
        dup2(console, STDOUT_FILENO);
        std::vector<char*> argv = {const_cast<char*>(ESTATE_HOME "/DataPorter")};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(console);
    std::string output;
    char buffer[256];
    for (ssize_t count; (count = read(terminal, buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(count));
    close(terminal);
    waitpid(child, nullptr, 0);
    return output;
}

TEST_F(DataPorterTest, ATerminalShowsTheMessagesInLightCyan)
{
    const std::string output = PorterOnTerminal({"-oa", "-abc=x y"});
    // The terminal turns each line end into CR LF, so CR CR LF arrives.
    EXPECT_EQ(output, "\x1b[96m语法有误！\r\r\n\x1b[39m");
}

TEST_F(DataPorterTest, MalformedCommandLinesAreRefused)
{
    const QStringList cases[] = {
        {"-oa", "-abc=all sets"},      // quoted by the shell: a three-letter name
        {"-oa", "-a = \"estate\""},    // blanks around "="
        {"-oa", "-a=\"estate"},        // no closing quote
        {"-ox", "-t=config", "-m=0"},  // no rows per file
    };
    for (const QStringList& arguments : cases)
        EXPECT_EQ(Porter(arguments), "语法有误！\r\n") << arguments.join(' ').toStdString();
}

TEST_F(DataPorterTest, ListsTheAccountSetsWithPasswordsHidden)
{
    EXPECT_EQ(Porter({"-oa", "-sc=0"}), "estate\t\r\nsecond\t\r\n\r\n");
    EXPECT_EQ(Porter({"-oa"}), "estate\t" + EstateText() +
                                   "\r\nsecond\tProvider=SQLOLEDB.1;Persist Security Info=true;User ID=sa;"
                                   "Password=******;Initial Catalog=second;Data Source=(local)\r\n\r\n");
    EXPECT_EQ(Porter({"-oa", "-sa=0"}), "[estate]\t" + EstateText() + "\r\n\r\n");
    EXPECT_EQ(Porter({"-sa=0", "-oa", "-sc=0"}), "[estate]\t\r\n\r\n");
}

// An editor saved the configuration as UTF-8 with plain line ends.
TEST_F(DataPorterTest, AConfigurationSavedAsUtf8ListsItsAccountSetsWhole)
{
    WriteFile("config/config.txt", "DataBases = estate,第二帐套\nDatabaseConnectionestate = " + EstateText() +
                                       "\nDatabaseConnection第二帐套 = Initial Catalog=第二帐套\n"
                                       "DatabaseConnection = DatabaseConnectionestate\n");
    EXPECT_EQ(Porter({"-oa"}), "estate\t" + EstateText() + "\r\n第二帐套\tInitial Catalog=第二帐套\r\n\r\n");
}

TEST_F(DataPorterTest, AnAccountSetTheConfigurationDoesNotNameIsReported)
{
    const std::string output = Porter({"-oa", "-a=missing"});
    EXPECT_NE(output.find("cannot connect"), std::string::npos) << output;
}

// The rows of table s1, or "absent" when there is no such table.
std::vector<std::string> S1Rows()
{
    if (Value("select object_id('s1')").empty())
        return {"absent"};
    return Rows("select a from s1 order by a");
}

struct ScriptCase {
    const char* name;
    std::string script;
    std::vector<std::string> s1Rows;  // after running the script twice
    std::string recorded;             // the text of version.txt then
};

TEST_F(DataPorterTest, RunsAVersionedScriptOnceBatchByBatch)
{
    const ScriptCase cases[] = {
        {"closing GO",
         "--version 1\r\ncreate table s1 (a int)\r\nGO\r\ninsert into s1 values (1)\r\nGO\r\n",
         {"1"},
         "version 1\r\n"},
        {"no closing GO",
         "\t--version 2\r\ncreate table s1 (a int)\r\n  go  \r\ninsert into s1 values (1)\r\n"
         "insert into s1 values (2)\r\n",
         {"1", "2"},
         "version 2\r\n"},
        {"GO in small letters and with a tab",
         "--version 3\ncreate table s1 (a int)\ngo\t\ncreate table s2 (b int)\nGo\ninsert into s1 values (3)\n",
         {"3"},
         "version 3\r\n"},
        {"GO followed by a semicolon does not end a batch",
         "--version 4\r\ncreate table s1 (a int)\r\nGO;\r\ninsert into s1 values (4)\r\n",
         {"absent"},
         ""},
        {"a failing batch",
         "--version 5\r\ncreate table s1 (a int)\r\nGO\r\ninsert into nowhere values (1)\r\nGO\r\n",
         {},
         ""},
        {"no version line", "create table s1 (a int)\r\nGO\r\n", {"absent"}, ""},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        Run("if object_id('s1') is not null drop table s1");
        Run("if object_id('s2') is not null drop table s2");
        fs::remove("config/version.txt");
        WriteFile("update.sql", c.script);
        Porter({"-es", "-f=update.sql"});
        Porter({"-es", "-f=update.sql"});
        EXPECT_EQ(ReadFile("config/version.txt"), c.recorded);
        EXPECT_EQ(S1Rows(), c.s1Rows);
    }
}

TEST_F(DataPorterTest, AVersionIdKeepsTheBlankAfterTheWordAndIsRecordedInTheList)
{
    WriteFile("config/version.txt", "version 7\r\n");
    WriteFile("update.sql", "--version 7\r\ncreate table s1 (a int)\r\n");
    WriteFile("later.sql", "\t--version 8 \r\ncreate table s2 (a int)\r\n");
    Porter({"-es", "-f=update.sql"});
    Porter({"-f=later.sql", "-es"});
    EXPECT_EQ(S1Rows(), std::vector<std::string>{"absent"});
    EXPECT_NE(Value("select object_id('s2')"), "");
    EXPECT_EQ(ReadFile("config/version.txt"), "version 7\r\nversion 8\r\n");
}

TEST_F(DataPorterTest, AFailingBatchIsReportedAndTheScriptRunsAgainLater)
{
    WriteFile("update.sql", "--version 9\r\ninsert into nowhere values (1)\r\n");
    const std::string output = Porter({"-es", "-f=update.sql"});
    EXPECT_NE(output.find("nowhere"), std::string::npos) << output;
    EXPECT_EQ(ReadFile("config/version.txt"), "");
    Run("create table nowhere (a int)");
    Porter({"-es", "-f=update.sql"});
    EXPECT_EQ(Rows("select a from nowhere"), std::vector<std::string>{"1"});
    EXPECT_EQ(ReadFile("config/version.txt"), "version 9\r\n");
}

void InsertCharge(const std::string& id, const std::string& bill, const std::string& date, const std::string& name)
{
    // 22 columns: 12 head columns (1 to 6 the bill's key), then 10 item columns.
    ASSERT_TRUE(
        CAdoUtil::ExecuteNonQuerySql(CString("insert into zvpa_pm_charge values ('cust', '" + bill +
                                             "', 'A1', 'apt', 'own', 'op', '2024-01-02', '1', "
                                             "'0', '0', 'rem', '" +
                                             date + "', '" + id + "', '" + DoubleQuotes(CString(name)).toStdString() +
                                             "', '10', '1', '10', '10', 'g', 't', '1', 'u')")));
}

TEST_F(DataPorterTest, ExportsATableAsXmlFilesOfTheGivenRowCount)
{
    InsertCharge("i1", "b1", "20240101", "O'Neil & <Co>");
    for (const char* id : {"i2", "i3", "i4", "i5"})
        InsertCharge(id, "b1", "20240101", "plain");
    EXPECT_EQ(Porter({"-ox", "-t=zvpa_pm_charge", "-m=2", "-f=out.xml"}), "");
    std::vector<int> items;
    for (int file = 0; file < 3; ++file) {
        const std::string text = ReadFile("out" + std::to_string(file) + ".xml");
        ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
        const std::string header = "<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\r\n"
                                   "<table name = 'zvpa_pm_charge'>\r\n";
        EXPECT_EQ(text.substr(3, header.size()), header);
        EXPECT_EQ(text.substr(text.size() - 10), "</table>\r\n");
        int count = 0;
        for (size_t at = text.find("<item>"); at != std::string::npos; at = text.find("<item>", at + 1))
            ++count;
        items.push_back(count);
    }
    EXPECT_EQ(items, (std::vector<int>{2, 2, 1}));
    EXPECT_FALSE(fs::exists("out3.xml"));
    EXPECT_NE(ReadFile("out0.xml").find("<item>\r\n<customerId>cust</customerId>\r\n<chargeBillId>b1</chargeBillId>"),
              std::string::npos);
    EXPECT_NE(ReadFile("out0.xml").find("<name>O&apos;Neil &amp; &lt;Co&gt;</name>\r\n"), std::string::npos);

    // A second run refuses every file and leaves them as they were.
    const std::string before = ReadFile("out1.xml");
    EXPECT_EQ(Porter({"-ox", "-t=zvpa_pm_charge", "-m=2", "-f=out.xml"}),
              "out0.xml文件已经存在！\r\n\r\nout1.xml文件已经存在！\r\n\r\nout2.xml文件已经存在！\r\n\r\n");
    EXPECT_EQ(ReadFile("out1.xml"), before);
}

TEST_F(DataPorterTest, ExportsAQueryAndAnEmptyResultAsOneFile)
{
    InsertCharge("i1", "b1", "20240101", "x");
    EXPECT_EQ(Porter({"-ox", "-s=select id, name from zvpa_pm_charge where id = 'none'", "-f=empty"}), "");
    EXPECT_EQ(ReadFile("empty0.xml"),
              "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\r\n<table>\r\n</table>\r\n");
    Porter({"-ox", "-s=select id, name from zvpa_pm_charge", "-f=one"});
    EXPECT_EQ(ReadFile("one0.xml"), "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\r\n"
                                    "<table>\r\n<item>\r\n<id>i1</id>\r\n<name>x</name>\r\n</item>\r\n</table>\r\n");
}

TEST_F(DataPorterTest, AnExportWithoutFileNameGetsANewNameEveryRun)
{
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
    EXPECT_EQ(Porter({"-ox"}), "请指定要导出的表或要执行的语句！\r\n");
    const std::string deleting = Porter({"-ox", "-s=delete from zvpa_pm_charge", "-f=d"});
    EXPECT_FALSE(deleting.empty());
    EXPECT_FALSE(fs::exists("d0.xml"));
    const std::string dropping = Porter({"-ox", "-t=zvpa_pm_charge; drop table config", "-f=t"});
    EXPECT_FALSE(dropping.empty());
    EXPECT_EQ(Value("select count(*) from zvpa_pm_charge"), "1");
    EXPECT_NE(Value("select count(*) from config"), "");
}

TEST_F(DataPorterTest, WritesOneRequestFilePerBillWithTheSiteValues)
{
    Run("update config set va = '10.0.0.5' where name = 'IP'");
    Run("update config set va = 'P01' where name = 'PROPID'");
    Run("update config set va = '花园' where name = 'PropName'");
    InsertCharge("i1", "b1", "20240101", "O'Neil");
    InsertCharge("i2", "b1", "20240101", "two");
    InsertCharge("i3", "b2", "20240105", "three");
    InsertCharge("i4", "b3", "20240301", "late");
    fs::create_directory("out");
    EXPECT_EQ(Porter({"-oc", "-f=out", "-st=20240101", "-et=20240131"}), "");
    const std::string head = "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\r\n"
                             "<request url='http://10.0.0.5/services/'>\r\n"
                             "<commonInfo propNameId='P01 ' propNameName='花园' customerId='cust' "
                             "chargeBillId='%s' code='A1' apartmentId='apt' ownerId='own' cuserId='op' "
                             "chargeTime='2024-01-02' billType='1' isNb='0' isBlank='0' billRemark='rem' "
                             "chargedate='%s' />\r\n";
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
    const std::string charges = "c" + EstateDatabase();
    EXPECT_EQ(ReadFile("out/" + charges + "0.req"),
              headFor("b1", "20240101") + item("i1", "O&apos;Neil") + item("i2", "two") + "</request>\r\n");
    EXPECT_EQ(ReadFile("out/" + charges + "1.req"), headFor("b2", "20240105") + item("i3", "three") + "</request>\r\n");
    EXPECT_FALSE(fs::exists("out/" + charges + "2.req"));
    EXPECT_FALSE(fs::exists("out/" + charges + "0.xml"));

    EXPECT_EQ(Porter({"-oc", "-f=out", "-st=20240101", "-et=20240131"}),
              "out\\" + charges + "0.req文件已经存在！\r\n\r\nout\\" + charges + "1.req文件已经存在！\r\n\r\n");
}

// The names in an exported file, from <name> elements and the name
// attributes of <item> elements; "not well formed" when the file is not.
std::vector<QString> NamesIn(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return {"missing"};
    QXmlStreamReader xml(&file);
    std::vector<QString> names;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == u"name")
            names.push_back(xml.readElementText());
        else if (xml.isStartElement() && xml.name() == u"item" && xml.attributes().hasAttribute("name"))
            names.push_back(xml.attributes().value("name").toString());
    }
    return xml.hasError() ? std::vector<QString>{"not well formed"} : names;
}

TEST_F(DataPorterTest, CharactersXmlCannotCarryAreWrittenAsReplacementCharacters)
{
    // Two controls and the noncharacters U+FFFE and U+FFFF.
    InsertCharge("i1", "b1", "20240101",
                 "a\x01"
                 "b\x1B"
                 "c\xEF\xBF\xBE"
                 "d\xEF\xBF\xBF"
                 "e");
    const std::vector<QString> expected = {QString::fromUtf16(u"a\uFFFDb\uFFFDc\uFFFDd\uFFFDe")};
    fs::create_directory("out");
    EXPECT_EQ(Porter({"-ox", "-t=zvpa_pm_charge", "-f=table"}), "");
    EXPECT_EQ(Porter({"-oc", "-f=out"}), "");
    EXPECT_EQ(NamesIn("table0.xml"), expected);
    EXPECT_EQ(NamesIn("out/c" + EstateDatabase() + "0.req"), expected);
}

TEST_F(DataPorterTest, RefundRequestsGoToThePendingFolderByDefault)
{
    Run("insert into zvpa_pm_sendbackcharge values ('cust', 'b9', 'A1', 'apt', 'own', 'op', '2024-01-02', '0', "
        "'20240101', 'r1', 'deposit', '5', '5', 'g', 't', 'rem', '1', 'u')");
    EXPECT_EQ(Porter({"-os", "-st=2024"}), "");
    const std::string text = ReadFile("request/pendingcharge/s" + EstateDatabase() + "0.req");
    EXPECT_NE(text.find("chargedate='20240101' />\r\n<item id='r1' name='deposit' unPrice='5' charge='5' gshu='g' "
                        "chargeType='t' remark='rem' count='1' unit='u' />\r\n</request>\r\n"),
              std::string::npos)
        << text;
}

}  // namespace
