#include "estatecore/core/SheetReader.h"

#include <freexl.h>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <QFile>

#include <map>
#include <memory>
#include <string>

namespace {

namespace ss = orcus::spreadsheet;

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

class SharedStrings final : public ss::iface::import_shared_strings {
public:
    const CString& At(size_t index) const
    {
        static const CString none;
        return index < m_strings.size() ? m_strings[index] : none;
    }

    size_t append(std::string_view s) override
    {
        m_strings.push_back(FromUtf8(s));
        return m_strings.size() - 1;
    }
    size_t add(std::string_view s) override
    {
        const auto found = m_index.find(std::string(s));
        if (found != m_index.end())
            return found->second;
        return m_index[std::string(s)] = append(s);
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { m_segments.append(s); }
    size_t commit_segments() override
    {
        const size_t index = append(m_segments);
        m_segments.clear();
        return index;
    }

private:
    std::vector<CString> m_strings;
    std::map<std::string, size_t> m_index;
    std::string m_segments;
};

// Takes the cells of one sheet; the other sheets' cells go nowhere.
class SheetCells final : public ss::iface::import_sheet {
public:
    SheetCells(const SharedStrings& strings, CellGrid* grid) : m_strings(strings), m_grid(grid) {}

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { Put(row, col, TextCell(FromUtf8(s))); }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override
    {
        Put(row, col, TextCell(m_strings.At(index)));
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override { Put(row, col, NumberCell(value)); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { Put(row, col, TextCell(value ? "1" : "0")); }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int, double) override
    {
        CString date;
        date.Format("%04d-%02d-%02d", year, month, day);
        Put(row, col, DateCell(date));
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    void Put(ss::row_t row, ss::col_t col, const SheetCell& cell)
    {
        if (m_grid)
            (*m_grid)[row][col] = cell;
    }

    const SharedStrings& m_strings;
    CellGrid* m_grid;
};

// Cell addresses as the workbook writes them: "B3", "$B$3", "A1:M20".
class AddressResolver final : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view address) override
    {
        ss::src_address_t result{0, 0, 0};
        int column = 0;
        int row = 0;
        for (const char c : address) {
            if (c >= 'A' && c <= 'Z')
                column = column * 26 + (c - 'A' + 1);
            else if (c >= 'a' && c <= 'z')
                column = column * 26 + (c - 'a' + 1);
            else if (c >= '0' && c <= '9')
                row = row * 10 + (c - '0');
        }
        result.column = column > 0 ? column - 1 : 0;
        result.row = row > 0 ? row - 1 : 0;
        return result;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        const ss::src_address_t first = resolve_address(range.substr(0, colon));
        return {first, colon == std::string_view::npos ? first : resolve_address(range.substr(colon + 1))};
    }
};

// The ".xlsx" reader's receiver. Without styles every number arrives as a
// number: the import reads the numbers of its date columns as serial dates.
class SheetFactory final : public ss::iface::import_factory {
public:
    explicit SheetFactory(CellGrid& grid) : m_grid(grid) {}

    bool FoundSheet() const { return m_found; }

    ss::iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &m_resolver;
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override
    {
        const bool wanted = !m_found && name == kSheetName;
        m_found = m_found || wanted;
        m_sheets.push_back(std::make_unique<SheetCells>(m_strings, wanted ? &m_grid : nullptr));
        m_names.emplace_back(name);
        return m_sheets.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override
    {
        for (size_t index = 0; index < m_names.size(); ++index) {
            if (m_names[index] == name)
                return m_sheets[index].get();
        }
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && static_cast<size_t>(index) < m_sheets.size() ? m_sheets[index].get() : nullptr;
    }
    void finalize() override {}

private:
    CellGrid& m_grid;
    SharedStrings m_strings;
    AddressResolver m_resolver;
    std::vector<std::unique_ptr<SheetCells>> m_sheets;
    std::vector<std::string> m_names;
    bool m_found = false;
};

bool ReadOpenXmlWorkbook(const CString& path, CellGrid& grid)
{
    SheetFactory factory(grid);
    try {
        orcus::orcus_xlsx reader(&factory);
        reader.read_file(QFile::encodeName(path.toQString()).toStdString());
    } catch (const std::exception&) {
        return false;
    }
    return factory.FoundSheet();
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
