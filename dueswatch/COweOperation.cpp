#include "dueswatch/COweOperation.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeRules.h"
#include "estatecore/charges/CycleRules.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr const char* kItemList =
    "select NAME, WDAYS, BDAY, EDAY, CHARGETYPE, UNITPRICE, LATEFEE, COUNTSTYLE, COUNTUNIT, CHARGECYC, CDAYS, dis "
    "from chargeitem where stop = 0 "
    "union all select CHARGENAME, WDAYS, BDAY, EDAY, TYPE, UNITPRICE, LATEFEE, ISAPPORTION, RORDER, MUL, CDAYS, '100' "
    "from waterchargeitem where stop = 0 "
    "union all select '车位费', '', '', '', '车位费', '', '', '个数', '', '', '', '100'";

// The columns of an oweinfo row, the id first; a row without a remark leaves it NULL.
constexpr const char* kOweColumns =
    "id, pid, name, roomid, charge, endtime, type, ownername, unitprice, amount, unit, chargeid, isnull(remark, '')";
constexpr size_t kColumnCount = 13;
constexpr size_t kRoomsPerCommit = 500;
constexpr size_t kRowsPerInsert = 64;
// The engine's page cache while a pass runs: a batch's rows land all over the
// id index, whose changed pages would otherwise stay in memory until the
// commit, the more the longer the history.
constexpr int kPassCacheKibibytes = 4 * 1024;
constexpr const char* kColumns[] = {"id",        "pid",       "name",   "roomid", "charge",   "endtime", "type",
                                    "ownername", "unitprice", "amount", "unit",   "chargeid", "remark"};

// The column's value of a computed row as an SQL literal; a row without a remark has NULL.
CString Literal(const std::vector<CString>& row, size_t column)
{
    return column == kColumnCount - 1 && row[kColumnCount] == "0" ? CString("null")
                                                                  : "'" + DoubleQuotes(row[column]) + "'";
}

int Int(const CString& text)
{
    return LeadingNumber(text);
}

CString Format2(int year, int month)
{
    CString text;
    text.Format("%04d-%02d", year, month);
    return text;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// A date of that month with the day, moved back to the month's last day
// when the month is shorter.
CString ClampedDate(int year, int month, int day)
{
    CString text;
    text.Format("%04d-%02d-%02d", year, month, std::clamp(day, 1, DaysInMonth(year, month)));
    return text;
}

struct YearMonthDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

YearMonthDay SplitDate(CString date)
{
    CString year;
    CString month;
    CStringHelper::DismemberCString(year, date, "-");
    CStringHelper::DismemberCString(month, date, "-");
    return {Int(year), Int(month), Int(date)};
}

// Caps the engine's page cache while alive.
class SmallCache {
public:
    SmallCache() { CAdoUtil::LimitCache(kPassCacheKibibytes); }
    ~SmallCache() { CAdoUtil::LimitCache(0); }
    SmallCache(const SmallCache&) = delete;
    SmallCache& operator=(const SmallCache&) = delete;
};

std::vector<CString> Slice(const std::vector<CString>& rooms, size_t first, size_t end)
{
    return {rooms.begin() + static_cast<std::ptrdiff_t>(first), rooms.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace

COweOperation::COweOperation(DuesClock clock, size_t roomsPerRead)
    : m_clock(std::move(clock)), m_roomsPerRead(std::max<size_t>(1, roomsPerRead))
{
    m_nDigit = CAdoUtil::ExecuteInt("select va from config with(nolock) where name = 'DIGIT'");
}

CString COweOperation::Today() const
{
    return CStringHelper::TimeToString(m_clock(), 0);
}

BOOL COweOperation::Compute(const CString& pattern)
{
    CAdoRows items;
    std::vector<CString> rooms;
    if (!CAdoUtil::ReadRows(kItemList, items) || !DuesRecords::ReadRooms(pattern, rooms) || !LoadMeterItems())
        return FALSE;
    // The rows are recomputed from the charge records on every pass, so a
    // pass over many rooms commits them in batches: a failure loses only
    // rows that the next pass writes again. A single room is one batch.
    // Inside a batch the records are read a few rooms at a time and the
    // meter readings, a room's longest history, a room at a time, so that
    // the memory held does not grow with the rooms or their history.
    const SmallCache cache;
    for (size_t first = 0; first < rooms.size(); first += kRoomsPerCommit) {
        const size_t end = std::min(rooms.size(), first + kRoomsPerCommit);
        CTransactionGuard guard;
        for (size_t slice = first; slice < end && !guard.Failed(); slice += m_roomsPerRead) {
            const std::vector<CString> read = Slice(rooms, slice, std::min(end, slice + m_roomsPerRead));
            if (!m_records.Load(read))
                return FALSE;
            for (size_t room = 0; room < read.size() && !guard.Failed(); ++room) {
                if (!ComputeRoom(read[room], items))
                    return FALSE;
            }
        }
        if (!guard.Commit())
            return FALSE;
        // The pages a batch wrote stay cached after its commit; a pass over
        // every room would keep them all, the more the longer the history.
        CAdoUtil::ReleaseMemory();
    }
    return TRUE;
}

BOOL COweOperation::LoadRecords(const std::vector<CString>& rooms)
{
    return LoadMeterItems() && m_records.Load(rooms) && m_records.LoadReadings(rooms);
}

BOOL COweOperation::LoadMeterItems()
{
    m_meterItems.clear();
    CAdoRows names;
    if (!CAdoUtil::ReadRows("select chargename from waterchargeitem", names))
        return FALSE;
    for (auto& name : names)
        m_meterItems.insert(name[0].MakeLower());
    return TRUE;
}

BOOL COweOperation::ComputeRoom(const CString& room, const CAdoRows& items)
{
    // Only the room's own readings are held while it is computed.
    if (!m_records.LoadReadings({room}))
        return FALSE;
    m_strRoomPattern = room;
    m_computed.clear();
    for (const auto& item : items)
        ComputeItem(item);
    return WriteRows(room);
}

void COweOperation::LoadItem(const std::vector<CString>& item)
{
    m_strWDays = item[1];
    m_strBDay = item[2];
    m_strEDay = item[3];
    m_strUnitPrice = item[5];
    m_strLateFee = item[6];
    m_strCountStyle = item[7];
    m_strCountUnit = item[8];
    m_strCycle = item[9].IsEmpty() ? CString("1") : item[9];
    m_strCDays = item[10];
    m_nDiscount = Int(item[11]);
}

void COweOperation::ComputeItem(const std::vector<CString>& item)
{
    LoadItem(item);
    const CString& name = item[0];
    const CString& category = item[4];
    if (category == "物业费") {
        for (const auto& fee : m_records.PropertyFees(m_strRoomPattern, name))
            ComputeMonthlyCharge(fee[1], fee[0], fee[2], "0", fee[3]);
    } else if (category == "车位费") {
        ComputeParkingCharge();
    } else if (category == "水表" || category == "电表") {
        if (m_strCountStyle == "1")
            ComputeOnceCharge(name);
        else
            ComputeMeterCharge(name);
    } else if (category == "周期性费用") {
        ComputeCyclicCharge(name, category);
    } else if (category == "其它费用") {
        ComputeOnceCharge(name);
    }
}

CString COweOperation::GetRoomOwnerInfo(const CString& room)
{
    const DuesRecords::Row* owner = m_records.Owner(room);
    if (!owner)
        return "";
    m_dBuildArea = static_cast<double>(CStringHelper::atold((*owner)[1]));
    m_dUseArea = static_cast<double>(CStringHelper::atold((*owner)[2]));
    return (*owner)[0];
}

void COweOperation::Insert(const std::vector<CString>& values)
{
    m_computed.push_back(values);
}

BOOL COweOperation::WriteRows(const CString& room)
{
    CString sql;
    sql.Format("select %s, case when remark is null then 0 else 1 end from oweinfo where roomid = '%s'", kOweColumns,
               DoubleQuotes(room));
    CAdoRows stored;
    if (!CAdoUtil::ReadRows(sql, stored))
        return FALSE;
    // A stored row equal to a computed one stays as it is.
    std::vector<std::vector<CString>> added;
    for (auto& row : m_computed) {
        const bool remark = row.size() == kColumnCount;
        row.resize(kColumnCount + 1);
        row[kColumnCount] = remark ? "1" : "0";
    }
    for (const auto& row : m_computed) {
        const auto same = std::find_if(stored.begin(), stored.end(), [&](const std::vector<CString>& old) {
            return std::equal(old.begin() + 1, old.end(), row.begin() + 1);
        });
        if (same != stored.end())
            stored.erase(same);
        else
            added.push_back(row);
    }
    // The others are rewritten in place, deleted or inserted.
    // Each statement rewrites or deletes the one row it names; one that
    // fails or finds its row gone fails the batch at once.
    size_t reused = 0;
    for (; reused < added.size() && reused < stored.size(); ++reused) {
        if (!WriteRow(added[reused], stored[reused][0]))
            return FALSE;
    }
    for (size_t left = reused; left < stored.size(); ++left) {
        sql.Format("delete from oweinfo where id = '%s'", DoubleQuotes(stored[left][0]));
        if (CAdoUtil::ExecuteChanges(sql) != 1)
            return FALSE;
    }
    added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(reused));
    return InsertRows(added);
}

// With a stored row's id rewrites that row, marked for upload again.
BOOL COweOperation::WriteRow(const std::vector<CString>& row, const CString& storedId)
{
    CString changes;
    for (size_t i = 1; i < kColumnCount; ++i)
        changes += CString(kColumns[i]) + " = " + Literal(row, i) + ", ";
    return CAdoUtil::ExecuteChanges("update oweinfo set " + changes + "isup = 0 where id = '" + DoubleQuotes(storedId) +
                                    "'") == 1
               ? TRUE
               : FALSE;
}

// Inserts the rows a statement for up to kRowsPerInsert of them, those
// without a remark apart, so that the statements take few shapes and each
// runs compiled with its values bound.
BOOL COweOperation::InsertRows(const std::vector<std::vector<CString>>& rows)
{
    for (const bool remark : {true, false}) {
        const size_t columns = remark ? kColumnCount : kColumnCount - 1;
        CString names;
        for (size_t i = 0; i < columns; ++i)
            names += CString(i ? ", " : "") + kColumns[i];
        CString values;
        size_t count = 0;
        for (const auto& row : rows) {
            if ((row[kColumnCount] == "1") != remark)
                continue;
            CString texts;
            for (size_t i = 0; i < columns; ++i)
                texts += CString(i ? ", " : "") + Literal(row, i);
            values += CString(count ? ", (" : "(") + texts + ")";
            if (++count == kRowsPerInsert) {
                if (!CAdoUtil::ExecuteNonQuerySql("insert into oweinfo(" + names + ") values" + values))
                    return FALSE;
                values.Empty();
                count = 0;
            }
        }
        if (count && !CAdoUtil::ExecuteNonQuerySql("insert into oweinfo(" + names + ") values" + values))
            return FALSE;
    }
    return TRUE;
}

void COweOperation::ComputeMonthlyCharge(const CString& feeName, const CString& room, const CString& startDate,
                                         const CString& feeKey, const CString& ownerId)
{
    const CString ownerName = GetRoomOwnerInfo(room);
    if (ownerName.IsEmpty())
        return;
    const bool parking = feeKey != "0";
    const CString feeType = parking ? "车位费" : "物业费";
    const CString today = Today();
    const YearMonthDay now = SplitDate(today);
    const YearMonthDay start = SplitDate(startDate);
    // The desk's rules: the same fee, due day and late fee as its pages list.
    const double fee =
        parking ? CarMonthFee(m_strUnitPrice, 100, m_strCountUnit, m_dBuildArea, m_dUseArea)
                : PropertyMonthFee(m_strUnitPrice, m_nDiscount, 100, m_strCountStyle, m_dBuildArea, m_dUseArea);
    const int lateFeeDay = MonthlyLateFeeDay(m_strCDays, m_strBDay, m_strEDay, m_strWDays, start.day);

    CString notYetDue;
    for (int year = start.year, month = start.month;
         year > 0 && (year < now.year || (year == now.year && month <= now.month));
         month == 12 ? (++year, month = 1) : ++month) {
        if (month < 1 || month > 12)
            break;
        // A month paid and neither refunded nor void; a property fee is paid per item.
        if (m_records.Paid(room, ownerId, feeType, feeKey, parking ? CString() : feeName, year, month))
            continue;
        const CString due = MonthDueDate(year, month, lateFeeDay);
        if (today < due) {
            if (notYetDue.IsEmpty())
                notYetDue = ClampedDate(year, month, start.day);
            continue;
        }
        const double late = ::LateFee(OverdueDays(today, due), m_strLateFee, fee);
        Insert({CMyHelper::CreateGUID(), feeKey, feeName, room, CStringHelper::FormateFloat(fee + late, m_nDigit), due,
                feeType, ownerName, m_strUnitPrice, CStringHelper::FormateFloat(m_dBuildArea, -1), "平方米", feeKey,
                Format2(year, month)});
    }
    if (parking)
        return;
    // The month the next look at this fee starts from: the first month not yet due.
    const CString stamp = !notYetDue.IsEmpty() ? notYetDue
                          : now.month == 12    ? ClampedDate(now.year + 1, 1, start.day)
                                               : ClampedDate(now.year, now.month + 1, start.day);
    CString sql;
    sql.Format(
        "update usercharge set codate = '%s' where roomid = '%s' and chargetype = '%s' and style = '%s' and pid = '%s'",
        DoubleQuotes(stamp), DoubleQuotes(room), DoubleQuotes(feeName), DoubleQuotes(feeType), DoubleQuotes(feeKey));
    CAdoUtil::ExecuteNonQuerySql(sql);
}

void COweOperation::ComputeParkingCharge()
{
    m_strWDays = m_records.ParkingWarnDays();
    const DuesRecords::Rows& spaces = m_records.ParkingSpaces(m_strRoomPattern);
    for (const auto& space : spaces) {
        m_strCDays = space[3];
        m_strBDay = space[4];
        m_strEDay = space[5];
        m_strUnitPrice = space[6];
        m_strLateFee = space[7];
        m_strCountUnit = space[8];
        m_strCycle = space[9].IsEmpty() ? CString("1") : space[9];
        ComputeMonthlyCharge("车位费", space[1], space[2], space[0], space[10]);
    }
}

void COweOperation::ComputeMeterCharge(const CString& itemName)
{
    // Every reading of the room's meter of this item, once even when the
    // room lists the meter twice.
    const DuesRecords::Rows& readings = m_records.Readings(m_strRoomPattern, itemName);
    const CString today = Today();
    const bool down = m_strCountUnit == "DOWN";
    for (const auto& reading : readings) {
        if (reading[5] != "未收")
            continue;
        const CString due = DueDate(reading[3]);
        if (today < due)
            continue;
        const double value = static_cast<double>(CStringHelper::atold(reading[4]));
        // The latest other reading of the same owner and meter type up to this one's time that
        // lies on the near side of it; the rows come latest first.
        const std::vector<CString>* previous = nullptr;
        for (const auto& other : readings) {
            const double otherValue = static_cast<double>(CStringHelper::atold(other[4]));
            if (other[0] == reading[0] || other[2] != reading[2] || other[1] != reading[1] || other[3] > reading[3] ||
                other[6] != "未退" || Int(other[7]) != 0 || (down ? otherValue < value : otherValue > value))
                continue;
            previous = &other;
            break;
        }
        const CString previousText = previous ? (*previous)[4] : CString();
        const double previousValue = static_cast<double>(CStringHelper::atold(previousText));
        // As the desk charges it: no usage is 0, not -0, on a meter that counts down.
        const double usage = value == previousValue ? 0 : (value - previousValue) * (down ? -1 : 1);
        const double fee =
            usage * MeterMultiplier(m_strCycle) * static_cast<double>(CStringHelper::atold(m_strUnitPrice));
        const bool electric = reading[1] == "电表";
        Insert({CMyHelper::CreateGUID(), "0", itemName, m_strRoomPattern,
                CStringHelper::FormateFloat(fee + ::LateFee(OverdueDays(today, due), m_strLateFee, fee), m_nDigit), due,
                electric ? "电费" : "水费", GetRoomOwnerInfo(m_strRoomPattern), m_strUnitPrice,
                CStringHelper::FormateFloat(usage, -1), electric ? "度" : "立方", reading[0],
                previousText + "-" + CStringHelper::FormateFloat(value, -1)});
    }
}

void COweOperation::ComputeCyclicCharge(const CString& itemName, const CString& category)
{
    // Per owner and parent key the latest paid-to date(s) of the item in the room.
    const DuesRecords::Rows& records = m_records.PaidTo(m_strRoomPattern, itemName);
    const CString today = Today();
    const CycleItem rule{
        m_strCDays, m_strBDay, m_strEDay, m_strWDays, m_strLateFee, m_strCountUnit, CycleLength(m_strCycle)};
    const bool areaPriced = m_strCountStyle == "建筑面积" || m_strCountStyle == "套内面积";
    for (const auto& record : records) {
        const CString& paidTo = record[0];
        const CString ownerName = GetRoomOwnerInfo(record[2]);
        if (ownerName.IsEmpty() && areaPriced)
            continue;
        const double fee = PeriodFee(m_strUnitPrice, CStringHelper::IntToString(m_nDiscount), m_strCountStyle,
                                     m_dBuildArea, m_dUseArea);
        // The cycles since the first due date, counted in blocks of the
        // unit's days, at least one; each is owed from its own due date, a
        // whole cycle after the one before, and its late fee runs from then.
        const CString firstDue = DueDate(paidTo);
        const long elapsed = std::max(0L, CStringHelper::GetTimeSpan(today, firstDue, "D"));
        const long blockDays = rule.unit == "年" ? rule.cycle * 365L : rule.unit == "月" ? rule.cycle * 30L : 1L;
        const long count = std::max(1L, elapsed / blockDays);
        std::vector<std::pair<CString, double>> owed;
        for (long i = 0; i < count; ++i) {
            const CString due = AddPeriods(firstDue, static_cast<int>(i), rule.cycle, rule.unit);
            if (!(today < due))
                owed.push_back({due, fee + ::LateFee(OverdueDays(today, due), m_strLateFee, fee)});
        }
        const CString amount = CStringHelper::IntToString(static_cast<int>(owed.size()));
        for (const auto& [periodDue, charge] : owed)
            Insert({CMyHelper::CreateGUID(), record[1], itemName, record[2],
                    CStringHelper::FormateFloat(charge, m_nDigit), periodDue, category, ownerName, m_strUnitPrice,
                    amount, m_strCountUnit, "", paidTo + "-" + periodDue});
    }
}

void COweOperation::ComputeOnceCharge(const CString& itemName)
{
    CString meterItem = itemName;
    const DuesRecords::Rows charges =
        m_records.OnceCharges(m_strRoomPattern, itemName, m_meterItems.count(meterItem.MakeLower()) ? TRUE : FALSE);
    const CString today = Today();
    for (const auto& charge : charges) {
        const CString due = DueDate(charge[3]);
        if (today < due)
            continue;
        const double amount = static_cast<double>(CStringHelper::atold(charge[0]));
        Insert(
            {CMyHelper::CreateGUID(), "0", itemName, charge[1],
             CStringHelper::FormateFloat(amount + ::LateFee(OverdueDays(today, due), m_strLateFee, amount), m_nDigit),
             due, "其它费用", GetRoomOwnerInfo(charge[1]), m_strUnitPrice, "1", "次", charge[2]});
    }
}

CString COweOperation::DueDate(const CString& date) const
{
    return GetLateFeeDate(date, m_strCDays, m_strBDay, m_strEDay, m_strWDays);
}

BOOL COweOperation::RebuildWarnings(const CString& weWarn, const CString& otherChargeWarn)
{
    CString condition;
    if (weWarn == "TRUE" && otherChargeWarn == "TRUE")
        condition = "1 = 1";
    else if (weWarn == "TRUE")
        condition = "type in ('电费','水费')";
    else if (otherChargeWarn == "TRUE")
        condition = "type not in ('电费','水费')";
    else
        condition = "1 = 0";
    CTransactionGuard guard;
    CAdoUtil::ExecuteNonQuerySql("delete from warninfo");
    CAdoUtil::ExecuteNonQuerySql("insert into warninfo select replace(newid(), '-', ''), pid, name, '', roomid, type "
                                 "from oweinfo where " +
                                 condition + " group by type, roomid, name, pid");
    return guard.Commit();
}
