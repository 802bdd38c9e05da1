/*
 * Reads the records of a batch of rooms into maps and answers the lookups from memory. Load has to
 * run before LoadReadings, because it starts by resetting the whole object, readings included.
 * Loaders and lookups build their keys with the same Key function, which is what makes them meet
 * regardless of case. Owner and the lookups returning a reference point into the maps, so their
 * results must not be used after the next load.
 */
#include "dueswatch/DuesRecords.h"

#include "platform/rowgate/RowGate.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Shared empty result, so that a lookup can return a reference even when nothing is held under the
// key.
const DuesRecords::Rows kNone;

// The rooms of the pattern: one room by equality (the lookups then take
// its index), several by LIKE.
CString Condition(const CString& column, const CString& pattern)
{
    // Either wildcard turns the test into LIKE: "3-%" gives num like '3-%', while "3-101" gives
    // num = '3-101'.
    const BOOL wildcard = pattern.Find('%') >= 0 || pattern.Find('_') >= 0;
    return column + (wildcard ? " like '" : " = '") + DoubleQuotes(pattern) + "'";
}

// The column's value is one of the rooms, listed as "('A', 'B')"; the lookups take its index.
CString InRooms(const CString& column, const CString& rooms)
{
    return column + " in " + rooms;
}

// Looks the key up without adding it, so asking for an unknown room leaves the map as it was.
template <typename Map>
const DuesRecords::Rows& Found(const Map& map, const CString& key)
{
    const auto found = map.find(key);
    return found == map.end() ? kNone : found->second;
}

// A paid month as one number; a month outside 1 to 12 stays apart from the others.
int64_t Month(int year, int month)
{
    // The year takes the upper 32 bits and the month the lower ones, so the numbers sort by year,
    // then month. The unsigned cast keeps a negative month from overwriting the year's bits.
    return static_cast<int64_t>(year) << 32 | static_cast<uint32_t>(month);
}

}  // namespace

CString DuesRecords::Key(const CString& room, const CString& item)
{
    // The separator keeps the two parts apart: without it room "1" with item "23" and room "12"
    // with item "3" would share the key "123".
    CString key = room + "\x1f" + item;
    return key.MakeLower();
}

BOOL DuesRecords::ReadRooms(const CString& pattern, std::vector<CString>& rooms)
{
    CString sql;
    // The second select brings in rooms found only in oweinfo, and union, unlike union all, lists
    // a room found in both tables once.
    sql.Format("select num from room where %s union select roomid from oweinfo where %s",
               Condition("num", pattern).GetString(), Condition("roomid", pattern).GetString());
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return FALSE;
    // The caller's list is touched only after the read has succeeded; on failure it keeps its old
    // content.
    rooms.clear();
    rooms.reserve(rows.size());
    for (auto& row : rows)
        rooms.push_back(std::move(row[0]));
    return TRUE;
}

BOOL DuesRecords::Load(const std::vector<CString>& rooms)
{
    *this = DuesRecords();
    // Without rooms the list would be a lone ")" and the statements invalid, so an empty batch
    // succeeds with empty records.
    if (rooms.empty())
        return TRUE;
    CString list;
    for (const auto& room : rooms)
        list += CString(list.IsEmpty() ? "('" : ", '") + DoubleQuotes(room) + "'";
    list += ")";
    // The loaders run in turn and stop at the first failure, so after FALSE the maps may hold part
    // of the records.
    return LoadOwners(InRooms("r.num", list)) && LoadFees(list) && LoadCharges(list);
}

BOOL DuesRecords::LoadReadings(const std::vector<CString>& rooms)
{
    // Cleared once for the whole batch, since AddReadings only appends.
    m_readings.clear();
    for (const auto& room : rooms) {
        if (!AddReadings("w.roomid = '" + DoubleQuotes(room) + "'"))
            return FALSE;
    }
    return TRUE;
}

BOOL DuesRecords::LoadOwners(const CString& condition)
{
    CAdoRows rows;
    // The first column becomes the key and the other three the stored row. As emplace does not
    // overwrite, the first row met for a room is the one kept.
    if (!CAdoUtil::ReadRows("select r.num, o.name, r.buildarea, r.usearea from room r, ownerinfo o where " + condition +
                                " and o.id = r.ownerid union all select r.num, c.name, r.buildarea, r.usearea "
                                "from room r, companyinfo c where " +
                                condition + " and c.id = r.ownerid",
                            rows))
        return FALSE;
    // A person holding the room comes before a company.
    for (const auto& row : rows)
        m_owners.emplace(Key(row[0]), Row(row.begin() + 1, row.end()));
    return TRUE;
}

BOOL DuesRecords::LoadFees(const CString& rooms)
{
    // Assignments without a start date are left out. The join with room supplies the current
    // holder's id and drops assignments whose room is not in the register.
    const CString condition = InRooms("a.roomid", rooms);
    CAdoRows fees;
    if (!CAdoUtil::ReadRows("select a.roomid, a.chargetype, a.bdate, r.ownerid from usercharge a, room r "
                            "where r.num = a.roomid and a.style = '物业费' and a.bdate <> '' and " +
                                condition + " order by a.roomid",
                            fees))
        return FALSE;
    for (const auto& fee : fees)
        m_propertyFees[Key(fee[0], fee[1])].push_back(fee);

    CAdoRows payments;
    if (!CAdoUtil::ReadRows("select roomid, ownerid, style, pid, name, chargeyear, chargemonth from propertyfee "
                            "where " +
                                InRooms("roomid", rooms) + " and isrefundment = '未退' and isblank = 0",
                            payments))
        return FALSE;
    // Each paid month counts for its item and, for a parking fee, for no item.
    for (const auto& paid : payments) {
        const int64_t month = Month(LeadingNumber(paid[5]), LeadingNumber(paid[6]));
        // Key puts the room and one more separator in front, so the full text is room, two
        // separators, owner, style, pid and item. Paid has to build exactly the same text, or paid
        // months would look unpaid.
        const CString holder = "\x1f" + paid[1] + "\x1f" + paid[2] + "\x1f" + paid[3] + "\x1f";
        m_paid[Key(paid[0], holder + paid[4])].push_back(month);
        m_paid[Key(paid[0], holder)].push_back(month);
    }
    // Paid uses a binary search, so the months are sorted once all payments are in.
    for (auto& [holder, months] : m_paid)
        std::sort(months.begin(), months.end());

    // The join with carbarn yields no column; it only drops spaces that table does not list. The
    // rows are kept by room alone, as a room may have several spaces.
    CAdoRows spaces;
    if (!CAdoUtil::ReadRows("select a.chargetype, a.roomid, a.bdate, c.cdays, c.bday, c.eday, c.unprice, c.latefee, "
                            "c.unit, c.cyc, r.ownerid from usercharge a, carchargeitem c, carbarn cc, room r "
                            "where r.num = a.roomid and c.carid = a.chargetype and a.style = '车位费' and " +
                                condition + " and cc.num = c.carid",
                            spaces))
        return FALSE;
    for (const auto& space : spaces)
        m_parking[Key(space[1])].push_back(space);
    CAdoRows days;
    if (!CAdoUtil::ReadRows("SELECT DAYS FROM WARNSET WHERE ID = '0' AND NAME = '车位费'", days))
        return FALSE;
    // Without a settings row the days are an empty text rather than a failure.
    m_parkingWarnDays = days.empty() ? CString() : days[0][0];
    return TRUE;
}

BOOL DuesRecords::AddReadings(const CString& condition)
{
    // The descending order of readtime, kept by appending, is what puts each meter's latest
    // reading first. Using exists instead of a join returns a reading once even if usermeter has
    // several matching rows.
    CAdoRows readings;
    if (!CAdoUtil::ReadRows("select w.id, w.type, w.ownerid, w.readtime, w.reading, w.state, w.isrefundment, "
                            "w.isblank, w.roomid, w.name from watandele w where " +
                                condition +
                                " and exists (select 1 from usermeter u where u.roomid = w.roomid and "
                                "u.chargename = w.name) order by w.readtime desc",
                            readings))
        return FALSE;
    // The rows move into the records: a long history's readings are the
    // most rows a read holds.
    for (auto& reading : readings) {
        // The key is taken from the last two columns before resize cuts them off, leaving the
        // eight fields that Readings returns.
        Rows& meter = m_readings[Key(reading[8], reading[9])];
        reading.resize(8);
        meter.push_back(std::move(reading));
    }
    return TRUE;
}

BOOL DuesRecords::LoadCharges(const CString& rooms)
{
    // Refunded and void records are excluded on both sides, so they neither set the latest date
    // nor appear themselves. Several records sharing the latest date are all kept.
    CAdoRows records;
    // The records at the latest end date of their item, room, holder and parent.
    if (!CAdoUtil::ReadRows("SELECT A.ENDTIME, a.pid, a.roomid, a.name FROM OTHERCHARGE A, (SELECT NAME, ROOMID, "
                            "OWNERID, PID, max(ENDTIME) AS LATEST FROM OTHERCHARGE WHERE " +
                                InRooms("roomid", rooms) +
                                " and isrefundment='未退' and isblank=0 GROUP BY NAME, ROOMID, OWNERID, PID) B "
                                "WHERE " +
                                InRooms("a.roomid", rooms) +
                                " and a.isrefundment='未退' and a.isblank=0 and B.NAME = A.NAME AND "
                                "B.ROOMID = A.ROOMID and a.ownerid = b.ownerid and b.pid = a.pid and "
                                "A.ENDTIME >= B.LATEST",
                            records))
        return FALSE;
    for (const auto& record : records)
        m_paidTo[Key(record[2], record[3])].push_back(Row(record.begin(), record.begin() + 3));

    CAdoRows charges;
    if (!CAdoUtil::ReadRows("select o.charge, o.roomid, o.id, o.readtime, o.name, o.pid from oncecharge o "
                            "where o.sign = '未收' and " +
                                InRooms("o.roomid", rooms),
                            charges))
        return FALSE;
    for (const auto& charge : charges) {
        // Only a pid of "0" makes a charge the room's own; any other value files it with the split
        // ones, which OnceCharges returns for meter items alone.
        auto& rows = charge[5] == "0" ? m_ownCharges : m_splitCharges;
        rows[Key(charge[1], charge[4])].push_back(Row(charge.begin(), charge.begin() + 4));
    }
    return TRUE;
}

const DuesRecords::Row* DuesRecords::Owner(const CString& room) const
{
    const auto found = m_owners.find(Key(room));
    return found == m_owners.end() ? nullptr : &found->second;
}

const DuesRecords::Rows& DuesRecords::PropertyFees(const CString& room, const CString& item) const
{
    return Found(m_propertyFees, Key(room, item));
}

BOOL DuesRecords::Paid(const CString& room, const CString& ownerId, const CString& style, const CString& pid,
                       const CString& item, int year, int month) const
{
    // With an empty item the key ends at the separator after pid and so meets the entry LoadFees
    // stored for no item, which holds the months of every item under that owner, style and pid.
    const auto found = m_paid.find(Key(room, "\x1f" + ownerId + "\x1f" + style + "\x1f" + pid + "\x1f" + item));
    return found != m_paid.end() && std::binary_search(found->second.begin(), found->second.end(), Month(year, month))
               ? TRUE
               : FALSE;
}

const DuesRecords::Rows& DuesRecords::ParkingSpaces(const CString& room) const
{
    return Found(m_parking, Key(room));
}

const DuesRecords::Rows& DuesRecords::Readings(const CString& room, const CString& item) const
{
    return Found(m_readings, Key(room, item));
}

const DuesRecords::Rows& DuesRecords::PaidTo(const CString& room, const CString& item) const
{
    return Found(m_paidTo, Key(room, item));
}

DuesRecords::Rows DuesRecords::OnceCharges(const CString& room, const CString& item, BOOL meterItem) const
{
    // Works on a copy, because the split rows are appended to it and the held rows must stay
    // unchanged for the next lookup.
    Rows rows = Found(m_ownCharges, Key(room, item));
    if (meterItem) {
        const Rows& split = Found(m_splitCharges, Key(room, item));
        rows.insert(rows.end(), split.begin(), split.end());
    }
    return rows;
}
