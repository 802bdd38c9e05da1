/*
 * Reads, searches and extends the account-set configuration as lines of text. The lines from
 * ReadConfigLines can go to ConfigWithAccountSet, which composes the complete new text without
 * touching the disk, and WriteConfigText replaces the file with such a text.
 */
#include "launcher/ConfigFile.h"

#include "platform/afx/CFile.h"
#include "platform/afx/CStdioFile.h"
#include "platform/afx/InstallPaths.h"
#include "platform/confstore/AtomicFile.h"

namespace {

const CString kCrLf = "\r\n";

// Works on copies, because MakeUpper changes its string in place.
bool ContainsIgnoringCase(const CString& line, const char* key)
{
    return CString(line).MakeUpper().Find(CString(key).MakeUpper()) >= 0;
}

// The "s" and the blanks count: "DataBase = " does not match, and neither does "DataBases=A".
bool IsDataBasesLine(const CString& line)
{
    return ContainsIgnoringCase(line, "DataBases = ");
}

}  // namespace

std::optional<std::vector<CString>> ReadConfigLines()
{
    CStdioFile file;
    if (!file.Open(install::kConfigFile, CFile::modeRead | CFile::shareDenyNone))
        return std::nullopt;
    file.SetEncoding(CStdioFile::Encoding::GbkOrUtf8);
    std::vector<CString> lines;
    for (CString line; file.ReadString(line);)
        lines.push_back(line);
    return lines;
}

bool ConfigurationHasContent()
{
    const auto lines = ReadConfigLines();
    if (!lines)
        return false;
    CString joined;
    for (const CString& line : *lines)
        joined += line;
    return !joined.IsEmpty();
}

bool IsExistsAccount(const CString& name)
{
    const auto lines = ReadConfigLines();
    if (!lines)
        return false;
    CString candidate;
    for (const CString& line : *lines) {
        if (IsDataBasesLine(line))
            candidate = line;
        if (ContainsIgnoringCase(line, "DataBase = "))
            break;
    }
    // A matching line has at least the 12 characters of "DataBases = ", so a shorter candidate
    // means that no list was found. Mid(11) starts at the blank after "=": "DataBases = A,B"
    // leaves " A,B".
    if (candidate.GetLength() <= 10)
        return false;
    return CString(candidate.Mid(11)).MakeUpper().Find(CString(name).MakeUpper()) >= 0;
}

CString ConfigWithAccountSet(const std::optional<std::vector<CString>>& oldLines, const CString& name,
                             const CString& connectionString)
{
    CString listLine;
    CString otherLines;
    bool hasOtherLines = false;
    for (const CString& line : oldLines.value_or(std::vector<CString>{})) {
        if (IsDataBasesLine(line)) {
            listLine = line + "," + name;
        } else {
            otherLines += line + kCrLf;
            hasOtherLines = true;
        }
    }
    // An unreadable file and an empty one both end here. The DatabaseConnection line names the key
    // that the return statement defines.
    if (!hasOtherLines) {
        listLine = "DataBases = " + name;
        otherLines = "DatabaseConnection = DatabaseConnection" + name + kCrLf + "Skin = LE4-DEFAULT" + kCrLf +
                     "ApplicationName = Estavo" + kCrLf + "XmlName = MyView" + kCrLf;
    } else if (listLine.IsEmpty()) {
        // Other lines but no list to extend: the new account set starts the list.
        listLine = "DataBases = " + name;
    }
    // With "DataBases = A" and the name B the text starts "DataBases = A,B", then comes
    // DatabaseConnectionB, then the other lines in their old order.
    return listLine + kCrLf + kCrLf + "DatabaseConnection" + name + " = " + connectionString + kCrLf + kCrLf +
           otherLines + kCrLf;
}

bool WriteConfigText(const CString& text)
{
    return WriteFileAtomically(QString::fromStdString(ToNativePath(install::kConfigFile)), ToGbk(text).toByteArray());
}
