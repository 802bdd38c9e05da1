#include "porter/CXmlExporter.h"

#include "platform/afx/CFile.h"
#include "platform/afx/XmlText.h"
#include "porter/CDataPorter.h"
#include "porter/ConsoleWriter.h"

#include <QDateTime>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

const CString kXmlLineEnd = "\r\n";
const CString kDeclaration = "<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\r\n";

// Columns of the request files by position: the head columns start at 0, the
// item columns follow them, and positions 1 to 6 are the bill's key.
struct RequestColumns {
    int head;
    int items;
};
constexpr RequestColumns kChargeColumns{12, 10};
constexpr RequestColumns kRefundColumns{9, 9};
constexpr int kFirstKey = 1;
constexpr int kLastKey = 6;

CString Escaped(const CString& value)
{
    CString text = ValidXmlText(value);
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    text.Replace("'", "&apos;");
    text.Replace("\"", "&quot;");
    return text;
}

// A table name as one quoted identifier, whatever it holds.
CString QuotedName(const CString& name)
{
    CString inner = name;
    inner.Replace("]", "]]");
    return "[" + inner + "]";
}

CString Attribute(const CString& name, const CString& value)
{
    return name + "='" + Escaped(value) + "' ";
}

CString Attributes(const CAdoRecordSet& records, const std::vector<CString>& names, int first, int count)
{
    CString text;
    for (int column = first; column < first + count; ++column)
        text += Attribute(names[static_cast<size_t>(column)], records.GetCollectStr(column));
    return text;
}

std::vector<CString> ColumnNames(const CAdoRecordSet& records, long count)
{
    std::vector<CString> names;
    for (long column = 0; column < count; ++column)
        names.push_back(records.GetFieldName(column));
    return names;
}

bool FileExists(const CString& path)
{
    std::error_code error;
    return std::filesystem::exists(ToNativePath(path), error);
}

}  // namespace

CString CXmlExporter::ExportBaseName() const
{
    CString base = m_porter.m_file;
    if (base.Right(4) == ".xml")
        base = base.Left(base.GetLength() - 4);
    if (base.IsEmpty())
        base = "select" + CString(QDateTime::currentDateTime().toString("yyyyMMddHHmmsszzz"));
    return base;
}

void CXmlExporter::ExportXml(const CString& tableOrQuery, bool tableMode)
{
    const CString base = ExportBaseName();
    const CString maxCount = m_porter.m_store.ValueOf("m");
    const int rowsPerFile = maxCount.IsEmpty() ? 100 : LeadingNumber(maxCount);
    if (rowsPerFile <= 0) {
        PrintLine("语法有误！");
        return;
    }
    const CString query = tableMode ? "select * from " + QuotedName(tableOrQuery) : tableOrQuery;
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(query, records, &m_porter.m_connection)) {
        PrintLine(CAdoUtil::GetLastError(&m_porter.m_connection));
        return;
    }
    const CString header =
        kDeclaration + (tableMode ? "<table name = '" + tableOrQuery + "'>" : "<table>") + kXmlLineEnd;
    const std::vector<CString> names = ColumnNames(records, records.GetFieldCount());
    CString text = header;
    int fileNumber = 0;
    for (int row = 1; !records.IsEOF(); records.MoveNext(), ++row) {
        text += "<item>" + kXmlLineEnd;
        for (size_t column = 0; column < names.size(); ++column) {
            text += "<" + names[column] + ">" + Escaped(records.GetCollectStr(static_cast<long>(column))) + "</" +
                    names[column] + ">" + kXmlLineEnd;
        }
        text += "</item>" + kXmlLineEnd;
        if (row % rowsPerFile == 0) {
            if (!SaveRequestFile(base + CString(std::to_string(fileNumber)), text + "</table>" + kXmlLineEnd, true))
                return;
            ++fileNumber;
            text = header;
        }
    }
    SaveRequestFile(base + CString(std::to_string(fileNumber)), text + "</table>" + kXmlLineEnd, true);
}

CString CXmlExporter::RequestFolder() const
{
    if (!m_porter.m_file.IsEmpty())
        return m_porter.m_file + "\\";
    std::error_code error;
    std::filesystem::create_directory(ToNativePath(".\\request"), error);
    if (!error)
        std::filesystem::create_directory(ToNativePath(".\\request\\pendingcharge"), error);
    if (error) {
        PrintLine(CString(error.message()));
        return CString();
    }
    return ".\\request\\pendingcharge\\";
}

CString CXmlExporter::DatabaseName() const
{
    const CString& text = m_porter.m_connectionString;
    int start = 0;
    while (start >= 0) {
        const int separator = text.Find(';', start);
        const CString part = separator < 0 ? text.Mid(start) : text.Mid(start, separator - start);
        const int equals = part.Find('=');
        if (equals >= 0 && CString(part.Left(equals)).Trim().CompareNoCase("Initial Catalog") == 0)
            return CString(part.Mid(equals + 1)).Trim();
        start = separator < 0 ? -1 : separator + 1;
    }
    return CString();
}

CString CXmlExporter::WriteRequestHeader() const
{
    return kDeclaration + "<request url='http://" + Escaped(m_porter.m_ip) + "/services/'>" + kXmlLineEnd +
           "<commonInfo propNameId='" + Escaped(m_porter.m_propId) + " ' propNameName='" +
           Escaped(m_porter.m_propName) + "' ";
}

bool CXmlExporter::SaveGroupFile(int fileNumber, const CString& text, bool charges)
{
    const CString base = m_folder + (charges ? "c" : "s") + DatabaseName() + CString(std::to_string(fileNumber));
    return SaveRequestFile(base, text + "</request>" + kXmlLineEnd, false);
}

void CXmlExporter::ExportRequests(bool charges)
{
    m_folder = RequestFolder();
    if (m_folder.IsEmpty())
        return;
    const CString first = m_porter.m_store.ValueOf("st");
    CString last = m_porter.m_store.ValueOf("et");
    if (last.IsEmpty())
        last = "99999999";
    CString query;
    query.Format(charges ? "select  * from zvpa_pm_charge where chargedate between '%s' and '%s'"
                         : "select * from zvpa_pm_sendbackcharge where chargedate between '%s' and '%s'",
                 DoubleQuotes(first), DoubleQuotes(last));
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(query, records, &m_porter.m_connection)) {
        PrintLine(CAdoUtil::GetLastError(&m_porter.m_connection));
        return;
    }
    const RequestColumns columns = charges ? kChargeColumns : kRefundColumns;
    const std::vector<CString> names = ColumnNames(records, columns.head + columns.items);
    CString text = WriteRequestHeader();
    std::vector<CString> previousKey(kLastKey - kFirstKey + 1);
    bool newGroup = true;
    int fileNumber = 0;
    int rowCount = 0;
    for (; !records.IsEOF(); records.MoveNext(), ++rowCount) {
        std::vector<CString> key;
        for (int column = kFirstKey; column <= kLastKey; ++column)
            key.push_back(records.GetCollectStr(column));
        if (key != previousKey) {
            if (rowCount > 0) {
                if (!SaveGroupFile(fileNumber, text, charges))
                    return;
                ++fileNumber;
                text = WriteRequestHeader();
                newGroup = true;
            }
            previousKey = key;
        }
        if (newGroup)
            text += Attributes(records, names, 0, columns.head) + "/>" + kXmlLineEnd;
        text += "<item " + Attributes(records, names, columns.head, columns.items) + "/>" + kXmlLineEnd;
        newGroup = false;
        // The sender takes the files of every hundredth group slowly.
        if (fileNumber % 100 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    if (rowCount > 0)
        SaveGroupFile(fileNumber, text, charges);
}

bool CXmlExporter::SaveRequestFile(const CString& baseName, const CString& text, bool keep)
{
    if (FileExists(baseName + ".xml")) {
        PrintLine(baseName + ".xml文件已经存在！" + kXmlLineEnd);
        return true;
    }
    if (FileExists(baseName + ".req")) {
        PrintLine(baseName + ".req文件已经存在！" + kXmlLineEnd);
        return true;
    }
    const std::string xmlPath = ToNativePath(baseName + ".xml");
    std::ofstream file(xmlPath, std::ios::binary | std::ios::trunc);
    const QByteArray bytes = "\xEF\xBB\xBF" + text.toUtf8();
    file.write(bytes.constData(), bytes.size());
    file.close();
    if (file.fail()) {
        PrintLine("无法写入" + baseName + ".xml");
        return false;
    }
    if (keep)
        return true;
    std::error_code error;
    std::filesystem::rename(xmlPath, ToNativePath(baseName + ".req"), error);
    if (error) {
        PrintLine(CString(error.message()));
        return false;
    }
    return true;
}
