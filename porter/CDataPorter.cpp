/*
 * Carries one command from the option store to its end: Run parses the options, connects to the
 * chosen account set, reads the site values and hands over to a script run, an account listing or
 * CXmlExporter. The configuration file is read afresh for each lookup, while the connection,
 * options and site values stay in members that CXmlExporter uses too. Connecting must come before
 * the site values, and both before the command. Fail only prints and sets m_failed, so stopping is
 * left to its caller.
 */
#include "porter/CDataPorter.h"

#include "platform/afx/CFile.h"
#include "platform/afx/CStdioFile.h"
#include "platform/afx/InstallPaths.h"
#include "porter/CXmlExporter.h"
#include "porter/CommandLine.h"
#include "porter/ConsoleWriter.h"

#include <filesystem>
#include <fstream>

namespace {

const CString kCrLf = "\r\n";
// Holds the ids of applied scripts, one to a line: IsScriptApplied searches it and
// MarkScriptApplied appends to it.
const char kVersionFile[] = ".\\config\\version.txt";
// The order decides: with both "ox" and "es" in the store, "es" is the one that runs.
const char* const kCommands[] = {"es", "oa", "os", "oc", "ox"};

// The connection text with every Password value hidden.
CString MaskPasswords(const CString& connectionString)
{
    // "Server=a; password =x;" becomes "Server=a; password =******;": the name is trimmed and
    // compared without case, but written back as it stood.
    CString masked;
    int start = 0;
    while (start >= 0) {
        const int separator = connectionString.Find(';', start);
        CString part = separator < 0 ? connectionString.Mid(start) : connectionString.Mid(start, separator - start);
        const int equals = part.Find('=');
        if (equals >= 0 && CString(part.Left(equals)).Trim().CompareNoCase("Password") == 0)
            part = part.Left(equals + 1) + "******";
        masked += part;
        // Put back only where one was found, so a text without a Password part comes back
        // unchanged, closing semicolon included.
        if (separator >= 0)
            masked += ';';
        start = separator < 0 ? -1 : separator + 1;
    }
    return masked;
}

}  // namespace

bool CDataPorter::Run(const CString& commandLine)
{
    if (CString(commandLine).Trim().IsEmpty()) {
        PrintUsage();
        return true;
    }
    if (!ParseCommandLine(commandLine, m_store)) {
        Fail("语法有误！");
        return false;
    }
    m_file = m_store.ValueOf("f");
    m_configFile = m_store.ValueOf("c");
    if (m_configFile.IsEmpty())
        m_configFile = install::kConfigFile;
    // Stays empty when no known command was given; the account is still opened, and RunCommand
    // then does nothing.
    CString command;
    for (const char* candidate : kCommands) {
        if (m_store.FindName(candidate) >= 0) {
            command = candidate;
            break;
        }
    }
    // An export only reads: its query, given on the command line, may change nothing.
    if (OpenAccount(GetAccountName(), command == "ox") && ReadSiteConfig())
        RunCommand(command);
    // Reached after a failed connection or site read as well as after the command.
    m_connection.Close();
    return !m_failed;
}

void CDataPorter::Fail(const CString& text)
{
    PrintLine(text);
    m_failed = true;
}

void CDataPorter::PrintUsage()
{
    PrintLine(
        CString("-oc [-a=\"accountName\"] [-c=\"configFileName\"] [-f=\"filePath\"] [-st=\"开始时间\"] "
                "[-et=\"结束时间\"]导出收费记录\r\n") +
        "-os [-a=\"accountName\"] [-c=\"configFileName\"] [-f=\"filePath\"] [-st=\"开始时间\"] "
        "[-et=\"结束时间\"]导出退费记录\r\n" +
        "-ox [-a=\"accountName\"] [-c=\"configFileName\"] {-t=\"tableName\" | -s=\"sql\"} "
        "[-f=\"fileName\"][-m=iMaxCount] 根据表或SQL语句生成XML文件\r\n" +
        "-es [-a=\"accountName\"] [-c=\"configFileName\"] -f=\"fileName\"执行指定文件中的脚本\r\n" +
        "-oa [-sa={0|1}] [-sc={0|1}] [-c=\"configFileName\"] [-a=\"accountName\"]"
        "输出账套信息（sa：是否显示所有账套，sc：是否显示账套外国链接串，a：指定的账套名, c:指定的配置文件）\r\n");
}

// Gives nullopt for a file that cannot be opened and an empty list for an empty one; the callers
// here treat both as no lines.
std::optional<std::vector<CString>> CDataPorter::ConfigLines()
{
    CStdioFile file;
    if (!file.Open(m_configFile, CFile::modeRead | CFile::shareDenyNone))
        return std::nullopt;
    file.SetEncoding(CStdioFile::Encoding::GbkOrUtf8);
    std::vector<CString> lines;
    for (CString line; file.ReadString(line);)
        lines.push_back(line);
    return lines;
}

CString CDataPorter::ReadConfigValue(const CString& key)
{
    for (const CString& line : ConfigLines().value_or(std::vector<CString>{})) {
        // The key may stand anywhere in the line, and the first line holding it wins. Its closing
        // " = " keeps a search for account "A" from stopping at account "AB".
        const int found = line.Find(key);
        if (found >= 0)
            return line.Mid(found + key.GetLength());
    }
    return CString();
}

CString CDataPorter::GetAccountName()
{
    const CString name = m_store.ValueOf("a");
    if (!name.IsEmpty())
        return name;
    for (const CString& line : ConfigLines().value_or(std::vector<CString>{})) {
        // Mid(39) skips the 21 characters of the key and 18 more, so "DatabaseConnection =
        // DatabaseConnectionMain" gives "Main". The count runs from the start of the line.
        if (line.Find("DatabaseConnection = ") >= 0)
            return line.Mid(39);
    }
    return CString();
}

CString CDataPorter::GetConnectionString(const CString& name, const CString& showStrings)
{
    // Only "0" hides the string; when the option is left out, the masked string is shown.
    if (showStrings == "0")
        return CString();
    return MaskPasswords(ReadConfigValue("DatabaseConnection" + name + " = "));
}

bool CDataPorter::OpenAccount(const CString& name, bool readOnly)
{
    // Kept as configured, without the read mode added below, because CXmlExporter::DatabaseName
    // later takes the catalog name from it.
    m_connectionString = ReadConfigValue("DatabaseConnection" + name + " = ");
    CString connectionText = m_connectionString;
    if (readOnly)
        connectionText += ";Mode=Read";
    if (CAdoUtil::Connect(m_connection, connectionText))
        return true;
    Fail(CAdoUtil::GetLastError(&m_connection));
    return false;
}

bool CDataPorter::ReadSiteConfig()
{
    // By name: the rows come in no particular order.
    CAdoRows rows;
    if (!CAdoUtil::ReadRows("select name, va from config where name in('IP', 'PROPID', 'PropName')", rows,
                            &m_connection)) {
        Fail(CAdoUtil::GetLastError(&m_connection));
        return false;
    }
    // row[0] and row[1] follow the order of the select list. A name with no row is no failure: its
    // member just keeps its value.
    for (const auto& row : rows) {
        if (row[0].CompareNoCase("IP") == 0)
            m_ip = row[1];
        else if (row[0].CompareNoCase("PROPID") == 0)
            m_propId = row[1];
        else if (row[0].CompareNoCase("PropName") == 0)
            m_propName = row[1];
    }
    return true;
}

void CDataPorter::RunCommand(const CString& command)
{
    if (command == "es") {
        RunVersionedScript(m_file);
    } else if (command == "oa") {
        ListAccounts();
    } else if (command == "os" || command == "oc") {
        CXmlExporter(*this).ExportRequests(command == "oc");
    } else if (command == "ox") {
        // A query given with -s wins over a table given with -t.
        const CString query = m_store.ValueOf("s");
        const CString table = m_store.ValueOf("t");
        if (!query.IsEmpty())
            CXmlExporter(*this).ExportXml(query, false);
        else if (!table.IsEmpty())
            CXmlExporter(*this).ExportXml(table, true);
        else
            Fail("请指定要导出的表或要执行的语句！");
    }
}

bool CDataPorter::IsScriptApplied(const CString& id)
{
    CStdioFile file;
    if (!file.Open(kVersionFile, CFile::modeRead | CFile::shareDenyNone))
        return false;
    for (CString line; file.ReadString(line);) {
        // The whole trimmed line must match, so "version 1" is not found in "version 10".
        if (line.Trim() == id)
            return true;
    }
    return false;
}

bool CDataPorter::MarkScriptApplied(const CString& id)
{
    std::ofstream file(ToNativePath(kVersionFile), std::ios::binary | std::ios::app);
    const CStringA bytes = ToGbk(id + kCrLf);
    file.write(bytes.GetString(), bytes.GetLength());
    // Closing flushes the buffered bytes, so a write error may show only now; the stream is
    // therefore tested after it.
    file.close();
    return !file.fail();
}

bool CDataPorter::RunBatch(CString& batch)
{
    // Tests a trimmed copy, so the batch itself is sent with its spacing intact. A blank batch, as
    // between two GO lines, counts as run without reaching the database.
    const bool hasStatements = !CString(batch).Trim().IsEmpty();
    const bool ran = !hasStatements || CAdoUtil::ExecuteNonQuerySql(batch, &m_connection);
    if (!ran)
        Fail(CAdoUtil::GetLastError(&m_connection));
    // Emptied after a failure too, once the error has been reported.
    batch.Empty();
    return ran;
}

void CDataPorter::RunVersionedScript(const CString& scriptFile)
{
    // The version file is created before the script is opened, so a folder that cannot take it is
    // reported before any statement has run.
    const std::string versionPath = ToNativePath(kVersionFile);
    std::error_code error;
    if (!std::filesystem::exists(versionPath, error) && !std::ofstream(versionPath, std::ios::binary)) {
        Fail(CString("无法创建") + kVersionFile);
        return;
    }
    if (scriptFile.IsEmpty())
        return;
    CStdioFile script;
    CString line;
    if (!script.Open(scriptFile, CFile::modeRead | CFile::shareDenyNone)) {
        Fail("无法打开" + scriptFile);
        return;
    }
    if (!script.ReadString(line))
        return;
    line.Remove('\t');
    line.Trim();
    // A script whose first line lacks this mark is left alone, without a failure.
    if (line.Left(9) != "--version")
        return;
    // Drops the two dashes: "--version 1.2" is recorded and looked up as "version 1.2".
    const CString id = line.Mid(2);
    if (IsScriptApplied(id))
        return;
    CString batch;
    while (script.ReadString(line)) {
        // Only a line holding nothing but GO, in any case, ends a batch; "GO 5" would be added to
        // the batch as text.
        const CString word = CString(line).Trim().MakeUpper();
        if (word == "GO") {
            // After a failed batch the id stays unrecorded, so the next run starts the script
            // again from its first batch.
            if (!RunBatch(batch))
                return;
        } else {
            // ReadString drops the line end. Without a new one, a "--" comment would swallow the
            // statements after it.
            batch += line + kCrLf;
        }
    }
    // The last batch needs no closing "GO": it runs before the script counts as applied.
    if (RunBatch(batch) && !MarkScriptApplied(id))
        Fail(CString("无法写入") + kVersionFile);
}

void CDataPorter::ListAccounts()
{
    const CString showStrings = m_store.ValueOf("sc");
    CString text;
    // All accounts are listed unless the option is exactly "0", so leaving it out lists them all.
    if (m_store.ValueOf("sa") != "0") {
        const CString names = ReadConfigValue("DataBases = ");
        if (names.IsEmpty())
            return;
        int start = 0;
        while (start >= 0) {
            const int comma = names.Find(',', start);
            const CString name = comma < 0 ? names.Mid(start) : names.Mid(start, comma - start);
            text += name + "\t" + GetConnectionString(name, showStrings) + kCrLf;
            start = comma < 0 ? -1 : comma + 1;
        }
    } else {
        const CString name = GetAccountName();
        text = "[" + name + "]\t" + GetConnectionString(name, showStrings) + kCrLf;
    }
    PrintLine(text);
}
