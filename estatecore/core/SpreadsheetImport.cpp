#include "estatecore/core/SpreadsheetImport.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/SheetReader.h"
#include "platform/rowgate/RowGate.h"

#include <charconv>
#include <cmath>
#include <set>

namespace {

// How a sheet column becomes a table value.
enum class Form { Text, Phone, Date, Room };

struct ImportColumn {
    const char* title;
    const char* column;
    Form form;
};

struct ImportTable {
    const char* table;
    std::vector<ImportColumn> columns;
    bool ownsRooms;  // an imported row becomes the owner of its room when it has none
};

const ImportTable kClients = {"clientinfo",
                              {{"名称", "name", Form::Text},
                               {"性质", "kind", Form::Text},
                               {"电话", "tel", Form::Phone},
                               {"联系人", "linkman", Form::Text},
                               {"地址", "address", Form::Text},
                               {"邮编", "postalcode", Form::Text},
                               {"编号", "num", Form::Text},
                               {"备注", "remark", Form::Text}},
                              false};

const ImportTable kOwners = {"ownerinfo",
                             {{"名称", "name", Form::Text},
                              {"房间号", "roomid", Form::Room},
                              {"性别", "sex", Form::Text},
                              {"籍贯", "nativeplace", Form::Text},
                              {"身份证号", "idcardnumber", Form::Text},
                              {"电话", "telephone", Form::Phone},
                              {"工作单位", "company", Form::Text},
                              {"出生日期", "birthday", Form::Date},
                              {"入住日期", "belongdate", Form::Date},
                              {"领房日期", "receivedate", Form::Date},
                              {"房产证号", "housenumber", Form::Text},
                              {"备注", "remark", Form::Text}},
                             true};

const ImportTable kCompanies = {"companyinfo",
                                {{"名称", "name", Form::Text},
                                 {"房间号", "roomid", Form::Room},
                                 {"法人代表", "corporation", Form::Text},
                                 {"性质", "kind", Form::Text},
                                 {"从事行业", "trade", Form::Text},
                                 {"员工人数", "employeecount", Form::Text},
                                 {"电话", "phone", Form::Phone},
                                 {"网址", "web", Form::Text},
                                 {"传真", "fax", Form::Text},
                                 {"注册金", "loginfund", Form::Text},
                                 {"合同开始日", "bpactdate", Form::Date},
                                 {"合同结束日", "epactdate", Form::Date},
                                 {"备注", "remark", Form::Text}},
                                true};

const ImportTable kRoomAreas = {
    "room",
    {{"房间号", "num", Form::Room}, {"建筑面积", "buildarea", Form::Text}, {"套内面积", "usearea", Form::Text}},
    false};

const char* const kFileFailed = "导入失败！请检查文件是否存在，文件格式是否正确！";
const char* const kFormatFailed = "导入失败！请检查文件格式是否正确！";

Notice Succeeded()
{
    return {"导入成功！", NoticeIcon::Information, "成功"};
}

Notice Failed(const CString& text)
{
    return {text, NoticeIcon::Information, "失败"};
}

const ImportTable& TableOf(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Owner: return kOwners;
    case ImportKind::Client: return kClients;
    case ImportKind::RoomArea: return kRoomAreas;
    case ImportKind::Company: break;
    }
    return kCompanies;
}

// A number as the cell holds it: whole numbers without decimals, others in
// the shortest form that reads back as the same number.
CString NumberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        CString text;
        text.Format("%lld", static_cast<long long>(value));
        return text;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return CString(std::string(buffer, result.ptr));
}

// A serial day number of the 1900 date system (day 1 is 1900-01-01, with the
// system's nonexistent 1900-02-29 counted) as "yyyy-mm-dd".
CString SerialDate(double serial)
{
    return CStringHelper::GetDate("1899-12-30", 0, 0, static_cast<int>(std::floor(serial)));
}

CString CellValue(const SheetCell& cell, Form form, const CString& prefix)
{
    switch (cell.kind) {
    case SheetCell::Kind::Empty: return form == Form::Room ? prefix : CString();
    case SheetCell::Kind::Date: return cell.text;
    case SheetCell::Kind::Number:
        if (form == Form::Date)
            return SerialDate(cell.number);
        if (form == Form::Phone)
            return NumberText(std::round(cell.number));
        return form == Form::Room ? prefix + NumberText(cell.number) : NumberText(cell.number);
    case SheetCell::Kind::Text: break;
    }
    return form == Form::Room ? prefix + cell.text : cell.text;
}

// The sheet's columns in the table's order; false when a title is missing.
bool FindColumns(const SheetTable& sheet, const ImportTable& table, std::vector<int>& columns)
{
    columns.clear();
    for (const ImportColumn& column : table.columns) {
        const int index = sheet.Column(column.title);
        if (index < 0)
            return false;
        columns.push_back(index);
    }
    return true;
}

void InsertRow(const ImportTable& table, const std::vector<CString>& values, const CString& id)
{
    CString names = "id, pid";
    CString literals;
    literals.Format("'%s', '0'", id);
    for (size_t index = 0; index < values.size(); ++index) {
        names += CString(", ") + table.columns[index].column;
        literals += ", '" + DoubleQuotes(values[index]) + "'";
    }
    CString sql;
    sql.Format("insert into %s (%s) values (%s)", table.table, names, literals);
    CAdoUtil::ExecuteNonQuerySql(sql);
}

void UpdateArea(const std::vector<CString>& values)
{
    CString sql;
    sql.Format("update room set buildarea = '%s', usearea = '%s' where num = '%s'", DoubleQuotes(values[1]),
               DoubleQuotes(values[2]), DoubleQuotes(values[0]));
    CAdoUtil::ExecuteNonQuerySql(sql);
}

void TakeRoom(const CString& room, const CString& id)
{
    CString sql;
    sql.Format("update room set ownerid = '%s' where num = '%s' and ownerid is null", id, DoubleQuotes(room));
    CAdoUtil::ExecuteNonQuerySql(sql);
}

// Writes every row; with several rows for one room, the first row wins.
bool WriteRows(const SheetTable& sheet, const ImportTable& table, const std::vector<int>& columns,
               const CString& prefix)
{
    CTransactionGuard guard;
    std::set<CString> rooms;
    for (const auto& row : sheet.rows) {
        std::vector<CString> values;
        CString room;
        for (size_t index = 0; index < columns.size(); ++index) {
            const Form form = table.columns[index].form;
            values.push_back(CellValue(row[static_cast<size_t>(columns[index])], form, prefix));
            if (form == Form::Room)
                room = values.back();
        }
        const bool firstForRoom = rooms.insert(room).second;
        if (&table == &kRoomAreas) {
            if (firstForRoom)
                UpdateArea(values);
            continue;
        }
        const CString id = CMyHelper::CreateGUID();
        InsertRow(table, values, id);
        if (table.ownsRooms && firstForRoom)
            TakeRoom(room, id);
    }
    return guard.Commit() != FALSE;
}

}  // namespace

ImportKind ImportKindOf(const CString& choice)
{
    if (choice == "业主信息")
        return ImportKind::Owner;
    if (choice == "客户信息")
        return ImportKind::Client;
    if (choice == "房间面积")
        return ImportKind::RoomArea;
    return ImportKind::Company;
}

Notice ImportSpreadsheet(ImportKind kind, const CString& path, const CString& prefix)
{
    const ImportTable& table = TableOf(kind);
    const CString roomPrefix = prefix.IsEmpty() || kind == ImportKind::Client ? prefix : prefix + "-";
    SheetTable sheet;
    std::vector<int> columns;
    if (!ReadSheet(path, sheet) || !FindColumns(sheet, table, columns))
        return Failed(kind == ImportKind::Client ? "导入失败！" : kFileFailed);
    if (WriteRows(sheet, table, columns, roomPrefix))
        return Succeeded();
    if (kind == ImportKind::Client)
        return Failed("导入失败！");
    return Failed(kind == ImportKind::Owner ? kFileFailed : kFormatFailed);
}
