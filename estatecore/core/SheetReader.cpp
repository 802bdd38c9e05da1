#include "estatecore/core/SheetReader.h"

#include "estatecore/core/ZipArchive.h"

#include <freexl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <string>

namespace {

const char* const kSheetName = "Sheet1";

// The largest sheet the format allows, and its longest cell.
constexpr qint64 kMaxSheetRows = 1 << 20;
constexpr qint64 kMaxSheetColumns = 1 << 14;
constexpr qsizetype kMaxCellText = 32767;

// What an element of a workbook part may inflate to, with its attributes and
// the text that follows it up to the next element: 32 bytes for each
// character of the longest cell, three times the longest character reference.
// What comes before a part's first element gets as much.
constexpr qint64 kMaxElementBytes = 1 << 20;

template <typename... Args>
CString SheetRefusal(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

const char* const kUnreadableBinary = "文件不是可以读取的 .xls 工作簿";

CString NoSheet()
{
    return SheetRefusal("工作簿中没有工作表“%s”", kSheetName);
}

SheetCell TextCell(const CString& text)
{
    return {SheetCell::Kind::Text, text, 0};
}

SheetCell NumberCell(double value)
{
    return {SheetCell::Kind::Number, CString(), value};
}

SheetCell DateCell(const CString& date)
{
    return {SheetCell::Kind::Date, date.Left(10), 0};
}

CString FromUtf8(std::string_view text)
{
    return CString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool IsBlank(const std::vector<SheetCell>& row)
{
    for (const SheetCell& cell : row) {
        if (cell.kind != SheetCell::Kind::Empty && !(cell.kind == SheetCell::Kind::Text && cell.text.IsEmpty()))
            return false;
    }
    return true;
}

// The texts of a first row up to its last cell with a value.
std::vector<CString> TitlesOf(const std::vector<SheetCell>& row)
{
    size_t width = row.size();
    while (width > 0 && row[width - 1].kind == SheetCell::Kind::Empty)
        --width;
    std::vector<CString> titles(width);
    for (size_t column = 0; column < width; ++column) {
        if (row[column].kind == SheetCell::Kind::Text)
            titles[column] = row[column].text;
    }
    return titles;
}

// Hands the rows a reader finds, in the sheet's order, on to SheetRows: the
// first row's texts as the titles, then each further row that is not blank,
// cut to the titles' width. Each call answers "" or why the reading is to
// stop.
class RowFeed {
public:
    explicit RowFeed(SheetRows& rows) : m_rows(rows) {}

    // Begins the row at index (from 0); rows come in rising order.
    CString BeginRow(qint64 index)
    {
        m_cells.clear();
        m_titleRow = !m_titled && index == 0;
        return m_titled || m_titleRow ? CString() : GiveTitles({});
    }
    // A cell with a value in the row begun.
    void Put(qint64 column, SheetCell&& cell)
    {
        const size_t at = static_cast<size_t>(column);
        if (!m_titleRow && at >= m_width)
            return;
        if (m_cells.size() <= at)
            m_cells.resize(at + 1);
        m_cells[at] = std::move(cell);
    }
    CString EndRow()
    {
        if (m_titleRow)
            return GiveTitles(TitlesOf(m_cells));
        m_cells.resize(m_width);
        return IsBlank(m_cells) ? CString() : m_rows.Record(m_cells);
    }
    // After the last row.
    CString End() { return m_titled ? CString() : GiveTitles({}); }

private:
    CString GiveTitles(const std::vector<CString>& titles)
    {
        m_titled = true;
        m_width = titles.size();
        return m_rows.Titles(titles);
    }

    SheetRows& m_rows;
    std::vector<SheetCell> m_cells;
    bool m_titled = false;
    bool m_titleRow = false;
    size_t m_width = 0;
};

SheetCell BinaryCell(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT: return NumberCell(value.value.int_value);
    case FREEXL_CELL_DOUBLE: return NumberCell(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME: return TextCell(FromUtf8(value.value.text_value));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: return DateCell(FromUtf8(value.value.text_value));
    default: break;
    }
    return {};
}

// The rows of the active sheet; the library holds the whole workbook.
CString ReadBinaryRows(const void* handle, RowFeed& feed)
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return NoSheet();
    for (unsigned int row = 0; row < rows; ++row) {
        CString stop = feed.BeginRow(row);
        for (unsigned short column = 0; column < columns && stop.IsEmpty(); ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                return SheetRefusal("工作表第 %d 行无法读取", row + 1);
            SheetCell cell = BinaryCell(value);
            if (cell.kind != SheetCell::Kind::Empty)
                feed.Put(column, std::move(cell));
        }
        if (stop.IsEmpty())
            stop = feed.EndRow();
        if (!stop.IsEmpty())
            return stop;
    }
    return feed.End();
}

// The ".xls" reader: the library tells dates from numbers by their formats.
CString ReadBinaryWorkbook(const CString& path, RowFeed& feed)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path.toQString()).constData(), &handle) != FREEXL_OK) {
        freexl_close(handle);
        return kUnreadableBinary;
    }
    std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return kUnreadableBinary;
    for (unsigned short index = 0; index < sheets; ++index) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, index, &name) == FREEXL_OK && name && std::string(name) == kSheetName)
            return freexl_select_active_worksheet(handle, index) == FREEXL_OK ? ReadBinaryRows(handle, feed)
                                                                              : NoSheet();
    }
    return NoSheet();
}

constexpr char kRelationshipsNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The workbook's shared strings in blocks of kBlock, each string as its
// length (one unit: none is longer than kMaxCellText) and its UTF-16 units,
// so that a string takes two bytes beside its text.
class SharedStrings {
public:
    void Add(const QString& text)
    {
        if (m_count % kBlock == 0) {
            if (!m_blocks.empty())
                m_blocks.back().shrink_to_fit();
            m_blocks.emplace_back();
        }
        std::u16string& block = m_blocks.back();
        block.push_back(static_cast<char16_t>(text.size()));
        block.append(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
        ++m_count;
    }
    size_t Size() const { return m_count; }
    CString At(size_t index) const
    {
        const std::u16string& block = m_blocks[index / kBlock];
        size_t at = 0;
        for (size_t skip = index % kBlock; skip > 0; --skip)
            at += 1 + block[at];
        return CString(QString(reinterpret_cast<const QChar*>(block.data() + at + 1), block[at]));
    }

private:
    static constexpr size_t kBlock = 64;
    std::vector<std::u16string> m_blocks;
    size_t m_count = 0;
};

// One XML part of the workbook, read as it inflates. Each element, with the
// text that follows it up to the next element, may inflate to
// kMaxElementBytes, and elements nest at most kMaxDepth deep: so what the
// reader holds of a part at once stays small whatever the part holds. A part
// that declares a document type is refused: the entities declared there
// could stand for other files, and no workbook part has one.
class WorkbookPart {
public:
    WorkbookPart(const QString& name, std::unique_ptr<ZipEntry> entry)
        : m_name(name), m_entry(std::move(entry)), m_xml(m_entry.get())
    {
    }

    const QString& Name() const { return m_name; }
    bool Is(QStringView name) const { return m_xml.name() == name; }
    QXmlStreamAttributes Attributes() const { return m_xml.attributes(); }
    const QXmlStreamReader& Xml() const { return m_xml; }
    bool PassedAllowance() const { return m_entry->PassedAllowance(); }

    // Reads to the root element; false when it is not the one named.
    bool Root(QStringView name) { return Next() && Is(name); }

    // The next element inside the current one; false at the current one's
    // end or at a fault.
    bool Next()
    {
        for (;;) {
            switch (Step()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid: return false;
            default: break;
            }
        }
    }

    // Reads through the end of the current element.
    void Skip()
    {
        for (const int depth = m_depth; m_depth >= depth && !m_xml.atEnd();)
            Step();
    }

    // The text of the current element, read through its end.
    QString Text()
    {
        QString text;
        for (;;) {
            switch (Step()) {
            case QXmlStreamReader::Characters: text += m_xml.text(); break;
            case QXmlStreamReader::StartElement:
                m_xml.raiseError(SheetRefusal("工作簿的部件“%s”不符合格式", m_name).toQString());
                return text;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid: return text;
            default: break;
            }
        }
    }

private:
    static constexpr int kMaxDepth = 64;

    QXmlStreamReader::TokenType Step()
    {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            m_entry->Allow(kMaxElementBytes);
            if (++m_depth > kMaxDepth)
                m_xml.raiseError(SheetRefusal("工作簿的部件“%s”中的元素嵌套超过 %d 层", m_name, kMaxDepth).toQString());
            break;
        case QXmlStreamReader::EndElement: --m_depth; break;
        case QXmlStreamReader::DTD:
            m_xml.raiseError(
                SheetRefusal("工作簿的部件“%s”声明了文档类型，其中的实体可能引用其他文件", m_name).toQString());
            break;
        default: break;
        }
        return m_xml.tokenType();
    }

    QString m_name;
    std::unique_ptr<ZipEntry> m_entry;
    QXmlStreamReader m_xml;
    int m_depth = 0;
};

// What the reader looks for among a part's relationships: the targets, as
// paths from the top of the archive, of the relationship with the id and of
// the first one of the type (the last segment of its type); "" for none.
struct RelationshipTargets {
    QString id;
    QString type;
    QString idTarget;
    QString typeTarget;
};

// A column from 0 as the format names it ("A", "AB").
QString ColumnName(qint64 column)
{
    QString name;
    for (++column; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(static_cast<char16_t>(u'A' + (column - 1) % 26)));
    return name;
}

// A cell address ("B3") as row and column from 0, each kept from growing
// far beyond the format's largest; false when it is none.
bool ReadAddress(QStringView address, qint64& row, qint64& column)
{
    qsizetype at = 0;
    column = 0;
    for (; at < address.size() && address[at] >= u'A' && address[at] <= u'Z'; ++at)
        column = std::min(column * 26 + (address[at].unicode() - u'A' + 1), kMaxSheetColumns + 1);
    const qsizetype letters = at;
    row = 0;
    for (; at < address.size() && address[at] >= u'0' && address[at] <= u'9'; ++at)
        row = std::min(row * 10 + (address[at].unicode() - u'0'), kMaxSheetRows + 1);
    --row;
    --column;
    return letters > 0 && at > letters && at == address.size() && row >= 0;
}

// A number as the format writes it; false when the text is none.
bool ReadNumber(const QString& text, double& number)
{
    const std::string digits = text.toStdString();
    const char* const end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, number);
    return result.ec == std::errc() && result.ptr == end;
}

// The ".xlsx" reader. The parts it needs are inflated and read as a stream,
// each to its end, and the sheet's rows handed on as they are read, so that
// of the workbook only its shared strings are kept. Without the styles every
// number arrives as a number: the import reads the numbers of its date
// columns as serial dates.
class OpenXmlReader {
public:
    explicit OpenXmlReader(RowFeed& feed) : m_feed(feed) {}

    CString Read(const QString& path);

private:
    bool ReadPart(const QString& name, const std::function<bool(WorkbookPart&)>& read);
    bool ReadRelationships(const QString& path, RelationshipTargets& targets);
    bool ReadSheetId(WorkbookPart& part, QString& id);
    bool ReadSharedStrings(WorkbookPart& part);
    bool ReadCells(WorkbookPart& part);
    bool ReadSheetData(WorkbookPart& part);
    bool ReadRow(WorkbookPart& part, qint64 row);
    bool ReadCell(WorkbookPart& part, qint64 row, qint64 column);
    bool CellOf(const QString& type, const QString& value, const QString& address, SheetCell& cell);

    // False, keeping the first reason given.
    bool Refuse(const CString& reason)
    {
        if (m_refusal.IsEmpty())
            m_refusal = reason;
        return false;
    }

    ZipArchive m_workbook;
    RowFeed& m_feed;
    SharedStrings m_strings;
    CString m_refusal;
};

// The text of a string item, or of one of its runs, read through its end:
// its own text and that of its runs; phonetic readings are left out. It
// stops once the text is longer than a cell's.
void ReadItemText(WorkbookPart& part, QString& text, bool run = false)
{
    while (text.size() <= kMaxCellText && part.Next()) {
        if (part.Is(u"t"))
            text += part.Text();
        else if (part.Is(u"r") && !run)
            ReadItemText(part, text, true);
        else
            part.Skip();
    }
}

CString OpenXmlReader::Read(const QString& path)
{
    if (!m_workbook.Open(path))
        return "文件不是可以读取的 .xlsx 工作簿";
    RelationshipTargets package{QString(), "officeDocument", QString(), QString()};
    QString sheetId;
    const auto readSheetId = [&](WorkbookPart& part) { return ReadSheetId(part, sheetId); };
    if (!ReadRelationships("", package) || !ReadPart(package.typeTarget, readSheetId))
        return m_refusal;
    RelationshipTargets parts{sheetId, "sharedStrings", QString(), QString()};
    const auto readStrings = [&](WorkbookPart& part) { return ReadSharedStrings(part); };
    const auto readCells = [&](WorkbookPart& part) { return ReadCells(part); };
    if (!ReadRelationships(package.typeTarget, parts) ||
        (!parts.typeTarget.isEmpty() && !ReadPart(parts.typeTarget, readStrings)) ||
        !ReadPart(parts.idTarget, readCells))
        return m_refusal;
    return m_feed.End();
}

// Reads the part with read; false, with the reason kept, when the part is
// missing, or when read stops at a fault of the part.
bool OpenXmlReader::ReadPart(const QString& name, const std::function<bool(WorkbookPart&)>& read)
{
    std::unique_ptr<ZipEntry> entry = name.isEmpty() ? nullptr : m_workbook.Entry(name.toStdString(), kMaxElementBytes);
    if (!entry)
        return Refuse(name.isEmpty() ? SheetRefusal("文件不是可以读取的 .xlsx 工作簿")
                                     : SheetRefusal("工作簿缺少部件“%s”，或它的压缩方式无法读取", name));
    WorkbookPart part(name, std::move(entry));
    if (read(part))
        return true;
    if (part.PassedAllowance())
        return Refuse(SheetRefusal("工作簿的部件“%s”中有一处数据解压后超过 %d MiB，超出了格式所允许的大小", name,
                                   kMaxElementBytes >> 20));
    switch (part.Xml().error()) {
    case QXmlStreamReader::CustomError: return Refuse(CString(part.Xml().errorString()));
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return Refuse(SheetRefusal("工作簿的部件“%s”不完整或已损坏", name));
    default: break;
    }
    return Refuse(SheetRefusal("工作簿的部件“%s”不符合格式", name));
}

// The relationships part of the part at path ("" for the package).
bool OpenXmlReader::ReadRelationships(const QString& path, RelationshipTargets& targets)
{
    const QString folder = path.left(path.lastIndexOf('/') + 1);
    const QString name = folder + "_rels/" + path.mid(folder.size()) + ".rels";
    return ReadPart(name, [&](WorkbookPart& part) {
        if (!part.Root(u"Relationships"))
            return false;
        while (part.Next()) {
            const QXmlStreamAttributes attributes = part.Attributes();
            const QString target = attributes.value("Target").toString();
            const QString found = QDir::cleanPath(target.startsWith('/') ? target.mid(1) : folder + target);
            if (targets.idTarget.isEmpty() && attributes.value("Id") == targets.id)
                targets.idTarget = found;
            if (targets.typeTarget.isEmpty() && attributes.value("Type").toString().section('/', -1) == targets.type)
                targets.typeTarget = found;
            part.Skip();
        }
        return !part.Xml().hasError();
    });
}

// The relationship id of the sheet named kSheetName.
bool OpenXmlReader::ReadSheetId(WorkbookPart& part, QString& id)
{
    if (!part.Root(u"workbook"))
        return false;
    while (part.Next()) {
        if (!part.Is(u"sheets")) {
            part.Skip();
            continue;
        }
        while (part.Next()) {
            if (id.isEmpty() && part.Attributes().value("name") == QLatin1String(kSheetName))
                id = part.Attributes().value(kRelationshipsNamespace, "id").toString();
            part.Skip();
        }
    }
    if (part.Xml().hasError())
        return false;
    return !id.isEmpty() || Refuse(NoSheet());
}

bool OpenXmlReader::ReadSharedStrings(WorkbookPart& part)
{
    if (!part.Root(u"sst"))
        return false;
    while (part.Next()) {
        if (!part.Is(u"si")) {
            part.Skip();
            continue;
        }
        QString text;
        ReadItemText(part, text);
        if (part.Xml().hasError())
            return false;
        if (text.size() > kMaxCellText)
            return Refuse(SheetRefusal("工作簿的第 %d 个共享字符串超过 %d 个字符", m_strings.Size() + 1, kMaxCellText));
        m_strings.Add(text);
    }
    return !part.Xml().hasError();
}

bool OpenXmlReader::ReadCells(WorkbookPart& part)
{
    if (!part.Root(u"worksheet"))
        return false;
    while (part.Next()) {
        if (!part.Is(u"sheetData"))
            part.Skip();
        else if (!ReadSheetData(part))
            return false;
    }
    return !part.Xml().hasError();
}

// The row elements, read through the end of sheetData; a row without a
// number follows the one before it.
bool OpenXmlReader::ReadSheetData(WorkbookPart& part)
{
    for (qint64 row = -1; part.Next();) {
        if (!part.Is(u"row")) {
            part.Skip();
            continue;
        }
        const QStringView number = part.Attributes().value("r");
        bool read = true;
        const qint64 next = number.isEmpty() ? row + 1 : number.toLongLong(&read) - 1;
        if (!read || next < 0)
            return Refuse(SheetRefusal("工作表第 %d 行之后有一行的行号无法识别", row + 1));
        if (next >= kMaxSheetRows)
            return Refuse(SheetRefusal("工作表的行超出了最大行数 %d", kMaxSheetRows));
        if (next <= row)
            return Refuse(SheetRefusal("工作表的行没有按行号排列：第 %d 行在第 %d 行之后", next + 1, row + 1));
        row = next;
        const CString begun = m_feed.BeginRow(row);
        if (!begun.IsEmpty())
            return Refuse(begun);
        if (!ReadRow(part, row))
            return false;
        const CString ended = m_feed.EndRow();
        if (!ended.IsEmpty())
            return Refuse(ended);
    }
    return !part.Xml().hasError();
}

// The cells of one row element, read through its end; a cell without an
// address follows the one before it.
bool OpenXmlReader::ReadRow(WorkbookPart& part, qint64 row)
{
    for (qint64 column = -1; part.Next();) {
        if (!part.Is(u"c")) {
            part.Skip();
            continue;
        }
        const QStringView address = part.Attributes().value("r");
        qint64 cellRow = row;
        qint64 next = column + 1;
        if (!address.isEmpty() && (!ReadAddress(address, cellRow, next) || cellRow != row))
            return Refuse(SheetRefusal("工作表第 %d 行有单元格的地址无法识别或不在这一行", row + 1));
        if (next >= kMaxSheetColumns)
            return Refuse(SheetRefusal("工作表第 %d 行的单元格超出了最大列数 %d", row + 1, kMaxSheetColumns));
        if (next <= column)
            return Refuse(SheetRefusal("工作表第 %d 行的单元格没有按列排列：%s 列在 %s 列之后", row + 1,
                                       ColumnName(next), ColumnName(column)));
        column = next;
        if (!ReadCell(part, row, column))
            return false;
    }
    return !part.Xml().hasError();
}

// The cell the element c describes, read through its end; a cell with a
// value goes to the row.
bool OpenXmlReader::ReadCell(WorkbookPart& part, qint64 row, qint64 column)
{
    const QString type = part.Attributes().value("t").toString();
    QString value;
    while (value.size() <= kMaxCellText && part.Next()) {
        if (part.Is(u"v"))
            value = part.Text();
        else if (part.Is(u"is"))
            ReadItemText(part, value);
        else
            part.Skip();
    }
    if (part.Xml().hasError())
        return false;
    const QString address = ColumnName(column) + QString::number(row + 1);
    if (value.size() > kMaxCellText)
        return Refuse(SheetRefusal("工作表的单元格 %s 超过 %d 个字符", address, kMaxCellText));
    if (value.isEmpty())
        return true;
    SheetCell cell;
    if (!CellOf(type, value, address, cell))
        return false;
    m_feed.Put(column, std::move(cell));
    return true;
}

// The cell of the type with the value; false, refused, when the value does
// not fit the type.
bool OpenXmlReader::CellOf(const QString& type, const QString& value, const QString& address, SheetCell& cell)
{
    if (type == "s") {
        bool number = false;
        const qlonglong index = value.toLongLong(&number);
        if (!number || index < 0 || static_cast<unsigned long long>(index) >= m_strings.Size())
            return Refuse(
                SheetRefusal("工作表的单元格 %s 引用的共享字符串不存在（工作簿有 %d 个）", address, m_strings.Size()));
        cell = TextCell(m_strings.At(static_cast<size_t>(index)));
    } else if (type == "inlineStr" || type == "str" || type == "e") {
        cell = TextCell(CString(value));
    } else if (type == "b") {
        cell = TextCell(value == "1" ? "1" : "0");
    } else if (type == "d") {
        // An ISO date, perhaps with its time of day.
        cell = DateCell(CString(value.left(10)));
    } else {
        double number = 0;
        if (!ReadNumber(value, number))
            return Refuse(SheetRefusal("工作表的单元格 %s 的数值无法识别", address));
        cell = NumberCell(number);
    }
    return true;
}

}  // namespace

CString ReadSheet(const CString& path, SheetRows& rows)
{
    const QString file = path.toQString();
    if (!QFileInfo(file).isFile())
        return "文件不存在";
    RowFeed feed(rows);
    if (file.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return ReadBinaryWorkbook(path, feed);
    if (file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return OpenXmlReader(feed).Read(file);
    return "只能导入 .xls 或 .xlsx 工作簿";
}
