/*
 * Turns query results into XML files over the porter's open connection. ExportXml cuts a table or
 * query into files by row count, and ExportRequests starts a new file whenever the bill key
 * changes. Both build each file's text in memory and pass it to SaveRequestFile. Cell values go
 * through WrittenCell, Written and Escaped in turn, which report characters they had to replace
 * but do not stop the export. Errors go to the porter's Fail, so they count in its final answer.
 */
#include "porter/CXmlExporter.h"

#include "platform/afx/CFile.h"
#include "platform/afx/XmlText.h"
#include "porter/CDataPorter.h"

#include <QDateTime>

#include <xercesc/util/XMLChar.hpp>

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
    // Both fields are counts of columns, not positions.
    int head;
    int items;
};
// Charges have head columns 0 to 11 and item columns 12 to 21; refunds have 0 to 8 and 9 to 17.
constexpr RequestColumns kChargeColumns{12, 10};
constexpr RequestColumns kRefundColumns{9, 9};
constexpr int kFirstKey = 1;
constexpr int kLastKey = 6;

// A text XML 1.0 can carry, as it is written in that place: a reader turns a
// carriage return into a line feed everywhere, and a tab or a line end inside
// an attribute's value into a blank, unless they are character references.
CString Escaped(const CString& valid, XmlPlace place)
{
    CString text = valid;
    // The ampersand must go first: after the others, the "&lt;" made from "<" would turn into
    // "&amp;lt;".
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    text.Replace("'", "&apos;");
    text.Replace("\"", "&quot;");
    text.Replace("\r", "&#13;");
    if (place == XmlPlace::Attribute) {
        text.Replace("\t", "&#9;");
        text.Replace("\n", "&#10;");
    }
    return text;
}

// Whether the name can stand as an element's or an attribute's name; a colon
// would make it a prefixed name of a namespace never declared.
bool IsXmlName(const CString& name)
{
    const QString text = name.toQString();
    // Qt and Xerces both hold UTF-16, so the text is passed without conversion and its size counts
    // 16-bit units.
    return xercesc::XMLChar1_0::isValidNCName(reinterpret_cast<const XMLCh*>(text.utf16()),
                                              static_cast<XMLSize_t>(text.size()));
}

// "表“T”第N行“C”列", without the table when none is named.
CString CellPlace(const CString& table, int row, const CString& column)
{
    const CString inTable = table.IsEmpty() ? CString() : "表“" + table + "”";
    return inTable + "第" + CString(std::to_string(row)) + "行“" + column + "”列";
}

// A table name as one quoted identifier, whatever it holds.
CString QuotedName(const CString& name)
{
    // Doubling the closing bracket keeps it inside the identifier: "a]b" becomes "[a]]b]".
    CString inner = name;
    inner.Replace("]", "]]");
    return "[" + inner + "]";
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
    // With the error code given, a path that cannot be examined counts as absent instead of
    // throwing.
    std::error_code error;
    return std::filesystem::exists(ToNativePath(path), error);
}

}  // namespace

CString CXmlExporter::Written(const CString& value, XmlPlace place, const CString& where)
{
    const CString valid = ValidXmlText(value);
    // Any difference means a character was replaced. The value is still written, and the failure
    // marks the run as not faithful.
    if (valid != value)
        m_porter.Fail(where + "含有XML 1.0不能表示的字符，已写作U+FFFD");
    return Escaped(valid, place);
}

CString CXmlExporter::WrittenCell(const CAdoRecordSet& records, long column, XmlPlace place, const CString& where)
{
    // Must be asked of the record itself: U+FFFD is valid XML, so Written would see nothing wrong
    // in text where it already stands for bad bytes.
    if (!records.IsTextWhole(column))
        m_porter.Fail(where + "含有不是UTF-8编码的字节，已写作U+FFFD");
    return Written(records.GetCollectStr(column), place, where);
}

CString CXmlExporter::Attributes(const CAdoRecordSet& records, const std::vector<CString>& names, int first, int count,
                                 int row)
{
    // Each attribute ends with a blank, so another attribute or a closing "/>" can follow
    // directly. The names vector must reach at least first + count entries.
    CString text;
    for (int column = first; column < first + count; ++column) {
        const CString& name = names[static_cast<size_t>(column)];
        text += name + "='" + WrittenCell(records, column, XmlPlace::Attribute, CellPlace(m_table, row, name)) + "' ";
    }
    return text;
}

bool CXmlExporter::CheckElementNames(const std::vector<CString>& names, bool tableMode)
{
    // Looks at every name before answering, so one run reports all the columns that need renaming.
    bool fit = true;
    for (const CString& name : names) {
        if (IsXmlName(name))
            continue;
        m_porter.Fail("列名“" + name + "”不能用作XML元素名，" +
                      (tableMode ? "请改用-s导出，并在语句中用as为该列另取名字" : "请在语句中用as为该列另取名字"));
        fit = false;
    }
    return fit;
}

CString CXmlExporter::ExportBaseName() const
{
    CString base = m_porter.m_file;
    // Takes off the ending because a file number comes before it: "bill.xml" is saved as
    // "bill0.xml", "bill1.xml" and so on.
    if (base.Right(4) == ".xml")
        base = base.Left(base.GetLength() - 4);
    // Tested after the cut, so a bare ".xml" also gets a name made from the time.
    if (base.IsEmpty())
        base = "select" + CString(QDateTime::currentDateTime().toString("yyyyMMddHHmmsszzz"));
    return base;
}

void CXmlExporter::ExportXml(const CString& tableOrQuery, bool tableMode)
{
    const CString base = ExportBaseName();
    const CString maxCount = m_porter.m_store.ValueOf("m");
    const int rowsPerFile = maxCount.IsEmpty() ? 100 : LeadingNumber(maxCount);
    // Zero would make the remainder by rowsPerFile below a division by zero.
    if (rowsPerFile <= 0) {
        m_porter.Fail("语法有误！");
        return;
    }
    const CString query = tableMode ? "select * from " + QuotedName(tableOrQuery) : tableOrQuery;
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(query, records, &m_porter.m_connection)) {
        m_porter.Fail(CAdoUtil::GetLastError(&m_porter.m_connection));
        return;
    }
    // Names are checked before the first row is read, so an unfit column leaves no files behind.
    const std::vector<CString> names = ColumnNames(records, records.GetFieldCount());
    if (!CheckElementNames(names, tableMode))
        return;
    m_table = tableMode ? tableOrQuery : CString();
    // Built once and reused for each file, so a table name with a replaced character is reported
    // only once.
    const CString header =
        kDeclaration +
        (tableMode ? "<table name = '" + Written(tableOrQuery, XmlPlace::Attribute, "表名") + "'>" : "<table>") +
        kXmlLineEnd;
    CString text = header;
    int fileNumber = 0;
    // The row number runs on across files, so a report gives the row's place in the whole result,
    // not in its file.
    for (int row = 1; !records.IsEOF(); records.MoveNext(), ++row) {
        text += "<item>" + kXmlLineEnd;
        for (size_t column = 0; column < names.size(); ++column) {
            const CString value =
                WrittenCell(records, static_cast<long>(column), XmlPlace::Text, CellPlace(m_table, row, names[column]));
            text += "<" + names[column] + ">" + value + "</" + names[column] + ">" + kXmlLineEnd;
        }
        text += "</item>" + kXmlLineEnd;
        // With 250 rows and 100 per file, rows 100 and 200 close files 0 and 1, and the last 50 go
        // to file 2.
        if (row % rowsPerFile == 0) {
            if (!SaveRequestFile(base + CString(std::to_string(fileNumber)), text + "</table>" + kXmlLineEnd, true))
                return;
            ++fileNumber;
            text = header;
        }
    }
    // Saves what is left even when that is no rows, so an empty table still gives one file with an
    // empty table element.
    SaveRequestFile(base + CString(std::to_string(fileNumber)), text + "</table>" + kXmlLineEnd, true);
}

CString CXmlExporter::RequestFolder() const
{
    // A folder given with -f is used as it is and not created here.
    if (!m_porter.m_file.IsEmpty())
        return m_porter.m_file + "\\";
    std::error_code error;
    // create_directory makes one level only, so the parent comes first; a folder that already
    // exists is no error.
    std::filesystem::create_directory(ToNativePath(".\\request"), error);
    if (!error)
        std::filesystem::create_directory(ToNativePath(".\\request\\pendingcharge"), error);
    if (error) {
        // The empty answer tells ExportRequests to stop; the reason has already been reported.
        m_porter.Fail(CString(error.message()));
        return CString();
    }
    return ".\\request\\pendingcharge\\";
}

CString CXmlExporter::DatabaseName() const
{
    // "Server=a;Initial Catalog=Sales" gives "Sales". With no such part the name is empty, and
    // request files carry only their letter and number.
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

CString CXmlExporter::WriteRequestHeader()
{
    const auto site = [this](const CString& value, const char* name) {
        return Written(value, XmlPlace::Attribute, CString("表“config”中") + name + "的值");
    };
    // Ends inside the open commonInfo tag. ExportRequests must add the head attributes and "/>"
    // before any item, or the file is not well formed.
    return kDeclaration + "<request url='http://" + site(m_porter.m_ip, "IP") + "/services/'>" + kXmlLineEnd +
           "<commonInfo propNameId='" + site(m_porter.m_propId, "PROPID") + " ' propNameName='" +
           site(m_porter.m_propName, "PropName") + "' ";
}

bool CXmlExporter::SaveGroupFile(int fileNumber, const CString& text, bool charges)
{
    // Charges of catalog "Sales" in group 3 go to "cSales3", refunds to "sSales3".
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
    m_table = charges ? "zvpa_pm_charge" : "zvpa_pm_sendbackcharge";
    CString query;
    query.Format(charges ? "select  * from zvpa_pm_charge where chargedate between '%s' and '%s'"
                         : "select * from zvpa_pm_sendbackcharge where chargedate between '%s' and '%s'",
                 DoubleQuotes(first), DoubleQuotes(last));
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(query, records, &m_porter.m_connection)) {
        m_porter.Fail(CAdoUtil::GetLastError(&m_porter.m_connection));
        return;
    }
    const RequestColumns columns = charges ? kChargeColumns : kRefundColumns;
    // Columns are taken by position from a "select *", so the order of the table's columns is part
    // of the file format.
    const std::vector<CString> names = ColumnNames(records, columns.head + columns.items);
    // The site values are the same in every file: checked and reported once.
    const CString header = WriteRequestHeader();
    CString text = header;
    // Starts as six empty strings. A first row whose key is all empty equals it, and newGroup
    // starting as true still gives that row its head.
    std::vector<CString> previousKey(kLastKey - kFirstKey + 1);
    bool newGroup = true;
    int fileNumber = 0;
    int rowCount = 0;
    for (; !records.IsEOF(); records.MoveNext(), ++rowCount) {
        std::vector<CString> key;
        for (int column = kFirstKey; column <= kLastKey; ++column)
            key.push_back(records.GetCollectStr(column));
        // Only neighbouring rows are compared: a key that returns after another bill opens a new
        // file.
        if (key != previousKey) {
            if (rowCount > 0) {
                if (!SaveGroupFile(fileNumber, text, charges))
                    return;
                ++fileNumber;
                text = header;
                newGroup = true;
            }
            previousKey = key;
        }
        // The head is taken from the group's first row alone; later rows add only their items.
        if (newGroup)
            text += Attributes(records, names, 0, columns.head, rowCount + 1) + "/>" + kXmlLineEnd;
        text += "<item " + Attributes(records, names, columns.head, columns.items, rowCount + 1) + "/>" + kXmlLineEnd;
        newGroup = false;
        // The sender takes the files of every hundredth group slowly.
        if (fileNumber % 100 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    // No key change follows the last group, so it is saved here; a result without rows leaves no
    // file.
    if (rowCount > 0)
        SaveGroupFile(fileNumber, text, charges);
}

// True means the export may go on, not that the file was written: an existing file is reported and
// skipped, while a failed write or rename stops the caller.
bool CXmlExporter::SaveRequestFile(const CString& baseName, const CString& text, bool keep)
{
    // The export goes on without the file.
    if (FileExists(baseName + ".xml")) {
        m_porter.Fail(baseName + ".xml文件已经存在！" + kXmlLineEnd);
        return true;
    }
    // An earlier request export ends under this name, and the rename below would otherwise replace
    // it.
    if (FileExists(baseName + ".req")) {
        m_porter.Fail(baseName + ".req文件已经存在！" + kXmlLineEnd);
        return true;
    }
    // Written under the .xml name first, so a .req file appears only once its content is complete.
    const std::string xmlPath = ToNativePath(baseName + ".xml");
    std::ofstream file(xmlPath, std::ios::binary | std::ios::trunc);
    const QByteArray bytes = "\xEF\xBB\xBF" + text.toUtf8();
    file.write(bytes.constData(), bytes.size());
    file.close();
    // Tested after close, since buffered bytes may fail only when flushed.
    if (file.fail()) {
        m_porter.Fail("无法写入" + baseName + ".xml");
        return false;
    }
    // ExportXml's files keep the .xml name; only request files are renamed.
    if (keep)
        return true;
    std::error_code error;
    std::filesystem::rename(xmlPath, ToNativePath(baseName + ".req"), error);
    // The .xml file stays behind after a failed rename, and a later run using the same name will
    // report it as existing.
    if (error) {
        m_porter.Fail(CString(error.message()));
        return false;
    }
    return true;
}
