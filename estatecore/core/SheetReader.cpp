#include "estatecore/core/SheetReader.h"

#include "estatecore/core/ZipArchive.h"

#include <freexl.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

const char* const kSheetName = "Sheet1";

// The cells of the sheet by row and column, as the readers find them.
using CellGrid = std::map<int, std::map<int, SheetCell>>;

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

// The ".xls" reader: the library tells dates from numbers by their formats.
bool ReadBinaryWorkbook(const CString& path, CellGrid& grid)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path.toQString()).constData(), &handle) != FREEXL_OK) {
        freexl_close(handle);
        return false;
    }
    std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return false;
    for (unsigned short index = 0; index < sheets; ++index) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK || !name || std::string(name) != kSheetName)
            continue;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            return false;
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                    return false;
                SheetCell& cell = grid[static_cast<int>(row)][column];
                switch (value.type) {
                case FREEXL_CELL_INT: cell = NumberCell(value.value.int_value); break;
                case FREEXL_CELL_DOUBLE: cell = NumberCell(value.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: cell = TextCell(FromUtf8(value.value.text_value)); break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME: cell = DateCell(FromUtf8(value.value.text_value)); break;
                case FREEXL_CELL_TIME: cell = TextCell(FromUtf8(value.value.text_value)); break;
                default: break;
                }
            }
        }
        return true;
    }
    return false;
}

// What the Open XML reader inflates from one workbook at most, room for tens
// of thousands of rows of the import's columns: a workbook beyond it is
// refused as soon as its parts reach it.
constexpr qint64 kMaxInflated = 32 << 20;

constexpr char kRelationshipsNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The largest sheet the format allows.
constexpr int kMaxRows = 1 << 20;
constexpr int kMaxColumns = 1 << 14;

// Reads one XML part of the workbook with read, then the part's rest: false
// when the part is missing, cut off, not well formed, or beyond the limit.
bool ReadPart(ZipArchive& workbook, const QString& name, const std::function<bool(QXmlStreamReader&)>& read)
{
    const std::unique_ptr<QIODevice> part = workbook.Entry(name.toStdString());
    if (!part)
        return false;
    QXmlStreamReader xml(part.get());
    if (!read(xml))
        return false;
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

// Opens the root element; false when it is not the one named.
bool Root(QXmlStreamReader& xml, QStringView name)
{
    return xml.readNextStartElement() && xml.name() == name;
}

// The relationships of a part: the target paths from the top of the
// archive by relationship id, and the first id of each type (the type's
// last path segment).
struct Relationships {
    std::map<QString, QString> targets;
    std::map<QString, QString> typeIds;

    // "" when there is none.
    QString Target(const QString& id) const
    {
        const auto found = targets.find(id);
        return found == targets.end() ? QString() : found->second;
    }
    QString OfType(const QString& type) const
    {
        const auto found = typeIds.find(type);
        return found == typeIds.end() ? QString() : Target(found->second);
    }
};

// The relationships part of the part at path ("" for the package).
bool ReadRelationships(ZipArchive& workbook, const QString& path, Relationships& relationships)
{
    const QString folder = path.left(path.lastIndexOf('/') + 1);
    const QString part = folder + "_rels/" + path.mid(folder.size()) + ".rels";
    return ReadPart(workbook, part, [&](QXmlStreamReader& xml) {
        if (!Root(xml, u"Relationships"))
            return false;
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString id = attributes.value("Id").toString();
            const QString target = attributes.value("Target").toString();
            relationships.targets[id] = QDir::cleanPath(target.startsWith('/') ? target.mid(1) : folder + target);
            relationships.typeIds.try_emplace(attributes.value("Type").toString().section('/', -1), id);
            xml.skipCurrentElement();
        }
        return true;
    });
}

// The text of a string item, or of one of its runs: its own text and that
// of its runs; phonetic readings are left out.
QString ItemText(QXmlStreamReader& xml, bool run = false)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.name() == u"r" && !run)
            text += ItemText(xml, true);
        else
            xml.skipCurrentElement();
    }
    return text;
}

bool ReadSharedStrings(QXmlStreamReader& xml, std::vector<CString>& strings)
{
    if (!Root(xml, u"sst"))
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"si")
            strings.emplace_back(ItemText(xml));
        else
            xml.skipCurrentElement();
    }
    return true;
}

// The relationship id of the sheet named kSheetName, "" when there is none.
QString SheetId(QXmlStreamReader& xml)
{
    QString id;
    if (!Root(xml, u"workbook"))
        return id;
    while (id.isEmpty() && xml.readNextStartElement()) {
        if (xml.name() != u"sheets") {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (id.isEmpty() && xml.attributes().value("name") == QLatin1String(kSheetName))
                id = xml.attributes().value(kRelationshipsNamespace, "id").toString();
            xml.skipCurrentElement();
        }
    }
    return id;
}

// A cell address ("B3") as zero-based row and column; false when it is none.
bool ReadAddress(QStringView address, int& row, int& column)
{
    qsizetype at = 0;
    column = 0;
    while (at < address.size() && address[at] >= u'A' && address[at] <= u'Z' && column <= kMaxColumns)
        column = column * 26 + (address[at++].unicode() - u'A' + 1);
    bool number = false;
    row = address.mid(at).toInt(&number);
    --row;
    --column;
    return number && at > 0 && row >= 0 && row < kMaxRows && column < kMaxColumns;
}

// A number as the format writes it; false when the text is none.
bool ReadNumber(const QString& text, double& number)
{
    const std::string digits = text.toStdString();
    const char* const end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, number);
    return result.ec == std::errc() && result.ptr == end;
}

// The cell the element c describes, read through its end; empty when it
// holds no value. False when its value does not fit its type.
bool ReadCell(QXmlStreamReader& xml, const std::vector<CString>& strings, SheetCell& cell)
{
    const QString type = xml.attributes().value("t").toString();
    QString value;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v")
            value = xml.readElementText();
        else if (xml.name() == u"is")
            value = ItemText(xml);
        else
            xml.skipCurrentElement();
    }
    if (value.isEmpty())
        return true;
    if (type == "s") {
        bool number = false;
        const qlonglong index = value.toLongLong(&number);
        if (!number || index < 0 || static_cast<unsigned long long>(index) >= strings.size())
            return false;
        cell = TextCell(strings[static_cast<size_t>(index)]);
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
            return false;
        cell = NumberCell(number);
    }
    return true;
}

// The cells of one row element, read through its end; a cell without an
// address follows the one before it.
bool ReadRow(QXmlStreamReader& xml, const std::vector<CString>& strings, int row, CellGrid& grid)
{
    int column = -1;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"c") {
            xml.skipCurrentElement();
            continue;
        }
        const QStringView address = xml.attributes().value("r");
        int cellRow = row;
        if (address.isEmpty())
            ++column;
        else if (!ReadAddress(address, cellRow, column) || cellRow != row)
            return false;
        SheetCell cell;
        if (column >= kMaxColumns || !ReadCell(xml, strings, cell))
            return false;
        if (cell.kind != SheetCell::Kind::Empty)
            grid[row][column] = cell;
    }
    return true;
}

bool ReadCells(QXmlStreamReader& xml, const std::vector<CString>& strings, CellGrid& grid)
{
    if (!Root(xml, u"worksheet"))
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"sheetData") {
            xml.skipCurrentElement();
            continue;
        }
        for (int row = -1; xml.readNextStartElement();) {
            if (xml.name() != u"row") {
                xml.skipCurrentElement();
                continue;
            }
            const QStringView number = xml.attributes().value("r");
            row = number.isEmpty() ? row + 1 : number.toInt() - 1;
            if (row < 0 || row >= kMaxRows || !ReadRow(xml, strings, row, grid))
                return false;
        }
    }
    return true;
}

// The ".xlsx" reader: the workbook's parts are streamed and checked whole,
// so a part cut off or beyond the limit refuses the workbook. Without its
// styles every number arrives as a number: the import reads the numbers of
// its date columns as serial dates.
bool ReadOpenXmlWorkbook(const CString& path, CellGrid& grid)
{
    ZipArchive workbook(kMaxInflated);
    Relationships package;
    Relationships parts;
    QString sheetId;
    std::vector<CString> strings;
    const auto readSheetId = [&](QXmlStreamReader& xml) {
        sheetId = SheetId(xml);
        return !sheetId.isEmpty();
    };
    const auto readStrings = [&](QXmlStreamReader& xml) { return ReadSharedStrings(xml, strings); };
    const auto readCells = [&](QXmlStreamReader& xml) { return ReadCells(xml, strings, grid); };
    if (!workbook.Open(path.toQString()) || !ReadRelationships(workbook, "", package))
        return false;
    const QString main = package.OfType("officeDocument");
    if (!ReadRelationships(workbook, main, parts) || !ReadPart(workbook, main, readSheetId))
        return false;
    const QString sharedStrings = parts.OfType("sharedStrings");
    return (sharedStrings.isEmpty() || ReadPart(workbook, sharedStrings, readStrings)) &&
           ReadPart(workbook, parts.Target(sheetId), readCells);
}

bool IsBlank(const std::vector<SheetCell>& row)
{
    for (const SheetCell& cell : row) {
        if (cell.kind != SheetCell::Kind::Empty && !(cell.kind == SheetCell::Kind::Text && cell.text.IsEmpty()))
            return false;
    }
    return true;
}

void FillTable(const CellGrid& grid, SheetTable& table)
{
    const auto header = grid.find(0);
    if (header == grid.end())
        return;
    int width = 0;
    for (const auto& [column, cell] : header->second) {
        if (cell.kind == SheetCell::Kind::Empty)
            continue;
        width = column + 1;
    }
    table.titles.assign(static_cast<size_t>(width), CString());
    for (const auto& [column, cell] : header->second) {
        if (column < width)
            table.titles[static_cast<size_t>(column)] = cell.kind == SheetCell::Kind::Text ? cell.text : CString();
    }
    for (const auto& [row, cells] : grid) {
        if (row == 0)
            continue;
        std::vector<SheetCell> record(static_cast<size_t>(width));
        for (const auto& [column, cell] : cells) {
            if (column < width)
                record[static_cast<size_t>(column)] = cell;
        }
        if (!IsBlank(record))
            table.rows.push_back(std::move(record));
    }
}

}  // namespace

int SheetTable::Column(const CString& title) const
{
    for (size_t index = 0; index < titles.size(); ++index) {
        if (titles[index] == title)
            return static_cast<int>(index);
    }
    return -1;
}

bool ReadSheet(const CString& path, SheetTable& table)
{
    table = SheetTable();
    CellGrid grid;
    const QString file = path.toQString();
    bool read = false;
    if (file.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        read = ReadBinaryWorkbook(path, grid);
    else if (file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        read = ReadOpenXmlWorkbook(path, grid);
    if (!read)
        return false;
    FillTable(grid, table);
    return true;
}
