#include "estatecore/core/SpreadsheetImport.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/SheetReader.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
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

// A sheet read whole that gave nothing to write.
Notice NothingImported(size_t rowsRead)
{
    CString text;
    text.Format("没有导入任何数据！工作表中共读到%d行数据。", static_cast<int>(rowsRead));
    return {text, NoticeIcon::Information, "提示"};
}

// The text with the reason on a second line.
Notice Failed(const CString& text, const CString& reason)
{
    return {reason.IsEmpty() ? text : text + "\n" + reason, NoticeIcon::Information, "失败"};
}

// What a failed import says first: the file could not be read, or the
// database refused a write.
CString FailureText(ImportKind kind, bool writeFailed)
{
    if (kind == ImportKind::Client)
        return "导入失败！";
    return writeFailed && kind != ImportKind::Owner ? kFormatFailed : kFileFailed;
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

// Rows written at once: one statement inserts them, one finds the rooms
// they take and one gives them their holders.
constexpr size_t kRowsPerWrite = 256;

// Rooms an import queues one by one for their arrears; an import that
// changes more queues every room, as the queue does once it is full.
constexpr size_t kRoomsQueuedAlone = 100;

// A room number as the room list compares it, letters in either case alike.
CString RoomKey(CString room)
{
    return room.MakeLower();
}

// The texts as quoted literals, separated by commas.
CString LiteralList(const std::vector<CString>& texts)
{
    CString list;
    for (const CString& text : texts)
        list += (list.IsEmpty() ? "'" : ", '") + DoubleQuotes(text) + "'";
    return list;
}

// A sheet row read and not yet written.
struct ImportRow {
    CString id;
    std::vector<CString> values;
    CString room;  // the room it takes or whose areas it gives; "" when an earlier row came first
};

// Writes the sheet's rows as they are read, a few hundred at a time, inside
// the import's transaction; with several rows for one room, the first row
// wins. The rooms whose holder or areas changed are queued for their arrears.
// The transaction begins with the first write: while the sheet is only read,
// however long that takes, other desks save.
class ImportRows final : public SheetRows {
public:
    ImportRows(const ImportTable& table, const CString& prefix) : m_table(table), m_prefix(prefix) {}

    // The sheet's columns in the table's order; refused when a title is missing.
    CString Titles(const std::vector<CString>& titles) override
    {
        for (const ImportColumn& column : m_table.columns) {
            const auto found = std::find(titles.begin(), titles.end(), CString(column.title));
            if (found == titles.end()) {
                CString reason;
                reason.Format("工作表缺少列“%s”", column.title);
                return reason;
            }
            m_columns.push_back(static_cast<size_t>(found - titles.begin()));
        }
        return CString();
    }

    CString Record(const std::vector<SheetCell>& record) override
    {
        ++m_rowsRead;
        ImportRow row{CMyHelper::CreateGUID(), {}, {}};
        CString room;
        for (size_t index = 0; index < m_columns.size(); ++index) {
            const Form form = m_table.columns[index].form;
            row.values.push_back(CellValue(record[m_columns[index]], form, m_prefix));
            if (form == Form::Room)
                room = row.values.back();
        }
        if (m_rooms.insert(RoomKey(room)).second)
            row.room = room;
        if (IsAreas() && row.room.IsEmpty())
            return CString();
        m_batch.push_back(std::move(row));
        return m_batch.size() < kRowsPerWrite ? CString() : Write();
    }

    // After the last row: writes the rows not yet written, queues the rooms
    // changed and commits; "" or the database's reason.
    CString Finish()
    {
        const CString written = Write();
        if (!written.IsEmpty())
            return written;
        if (!QueueRooms())
            return Failure();
        if (m_transaction && !m_transaction->Commit()) {
            m_writeFailed = true;
            return m_transaction->GetLastError();
        }
        return CString();
    }

    // Whether the import stopped at a write the database refused.
    bool WriteFailed() const { return m_writeFailed; }
    // The rows of the sheet that were not blank.
    size_t RowsRead() const { return m_rowsRead; }
    // The rows inserted, or the rooms whose areas were set.
    size_t RowsImported() const { return IsAreas() ? m_changed.size() : m_rowsInserted; }

private:
    bool IsAreas() const { return &m_table == &kRoomAreas; }

    CString Write()
    {
        if (m_batch.empty())
            return CString();
        if (!m_transaction)
            m_transaction.emplace();
        const bool written = IsAreas() ? UpdateAreas() : InsertRows() && TakeRooms();
        if (written && !IsAreas())
            m_rowsInserted += m_batch.size();
        m_batch.clear();
        return written ? CString() : Failure();
    }

    CString Failure()
    {
        m_writeFailed = true;
        const CString reason = CAdoUtil::GetLastError();
        return reason.IsEmpty() ? CString("数据库未能写入") : reason;
    }

    bool InsertRows() const
    {
        CString names = "id, pid";
        for (const ImportColumn& column : m_table.columns)
            names += CString(", ") + column.column;
        CString rows;
        for (const ImportRow& row : m_batch)
            rows += (rows.IsEmpty() ? "('" : ", ('") + row.id + "', '0', " + LiteralList(row.values) + ")";
        CString sql;
        sql.Format("insert into %s (%s) values %s", m_table.table, names, rows);
        return CAdoUtil::ExecuteNonQuerySql(sql);
    }

    // Gives each room without a holder the row read first for it.
    bool TakeRooms()
    {
        std::vector<CString> rooms;
        std::vector<CString> ids;
        for (const ImportRow& row : m_batch) {
            if (m_table.ownsRooms && !row.room.IsEmpty()) {
                rooms.push_back(row.room);
                ids.push_back(row.id);
            }
        }
        if (rooms.empty())
            return true;
        CString sql;
        sql.Format("select num from room where ownerid is null and num in (%s) order by num", LiteralList(rooms));
        CAdoRows taken;
        if (!CAdoUtil::ReadRows(sql, taken))
            return false;
        if (taken.empty())
            return true;
        for (const auto& room : taken)
            m_changed.push_back(room[0]);
        sql.Format("update room set ownerid = (select min(o.id) from %s o where o.roomid = room.num and o.id in (%s)) "
                   "where ownerid is null and num in (%s)",
                   m_table.table, LiteralList(ids), LiteralList(rooms));
        return CAdoUtil::ExecuteNonQuerySql(sql);
    }

    bool UpdateAreas()
    {
        for (const ImportRow& row : m_batch) {
            CString sql;
            sql.Format("update room set buildarea = '%s', usearea = '%s' where num = '%s'", DoubleQuotes(row.values[1]),
                       DoubleQuotes(row.values[2]), DoubleQuotes(row.values[0]));
            const long changed = CAdoUtil::ExecuteChanges(sql);
            if (changed < 0)
                return false;
            if (changed > 0)
                m_changed.push_back(row.room);
        }
        return true;
    }

    bool QueueRooms() const
    {
        CPopedomMng* const session = CPopedomMng::GetPopedomMng();
        if (m_changed.size() > kRoomsQueuedAlone)
            return session->UpdateRoom(CPopedomMng::kAllRoomsMark);
        for (const CString& room : m_changed) {
            if (!session->UpdateRoom(room))
                return false;
        }
        return true;
    }

    const ImportTable& m_table;
    CString m_prefix;
    std::vector<size_t> m_columns;
    std::set<CString> m_rooms;
    std::vector<ImportRow> m_batch;
    std::vector<CString> m_changed;
    bool m_writeFailed = false;
    size_t m_rowsRead = 0;
    size_t m_rowsInserted = 0;
    std::optional<CTransactionGuard> m_transaction;
};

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
    const CString roomPrefix = prefix.IsEmpty() || kind == ImportKind::Client ? prefix : prefix + "-";
    ImportRows rows(TableOf(kind), roomPrefix);
    CString reason = ReadSheet(path, rows);
    if (reason.IsEmpty())
        reason = rows.Finish();
    if (!reason.IsEmpty())
        return Failed(FailureText(kind, rows.WriteFailed()), reason);
    return rows.RowsImported() == 0 ? NothingImported(rows.RowsRead()) : Succeeded();
}
