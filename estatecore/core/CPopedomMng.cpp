/*
 * Holds the session of the operator at work in one static object and answers from the database
 * what he may do. SetInfo is called at login and caches the config settings; the setters later
 * write a changed setting to its config row and then to the cache. Rights are not cached: each
 * question runs its own queries, for a module through the role's id lists and for a place through
 * the operator's rows in cellpopedom. The rest builds the statements that queue rooms in the
 * config row 'chargeroomid'.
 */
#include "estatecore/core/CPopedomMng.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

// The queue's length up to which a room is appended; a longer queue becomes "%".
constexpr int kRoomQueueLength = 2000;

// Takes the first column of each row and puts commas between them only, as in "A01,A02";
// RoomQueueStatement adds the closing comma.
CString JoinedRoomNumbers(const CAdoRows& numbers)
{
    CString list;
    for (const auto& number : numbers)
        list += (list.IsEmpty() ? "" : ",") + number[0];
    return list;
}

}  // namespace

CPopedomMng CPopedomMng::m_popedomMng;

CPopedomMng* CPopedomMng::GetPopedomMng()
{
    return &m_popedomMng;
}

// Every GetValue below is a query of its own, so the database must be reachable before this is
// called.
void CPopedomMng::SetInfo(CString name, CString password, CString userName, CString popedom, void* otherInfo)
{
    m_name = name;
    m_password = password;
    m_userName = userName;
    m_popedom = popedom;
    m_otherInfo = otherInfo;

    // The parts are joined without a slash between PORT and URLPRE, so a URLPRE that is not empty
    // has to bring its own leading slash.
    m_url = "http://" + GetValue("IP") + ":" + GetValue("PORT") + GetValue("URLPRE") + "/services/";
    // Only the exact text "TRUE" sets the flag; other values, or none, leave it FALSE.
    m_isUpdate = GetValue("ISUPDATE") == CString("TRUE");

    m_digit = LeadingNumber(GetValue("DIGIT"));
    m_maxSec = LeadingNumber(GetValue("MAXSEC"));
    m_fitmentStyle = GetValue("FITSTYLE");
    m_chargeState = GetValue("CHARGESTATE");
    m_propId = LeadingNumber(GetValue("PROPID"));
    m_propName = GetValue("PROPNAME");
    m_belongState = GetValue("BELONGSTATE");
    m_isChargeAll = GetValue("ISCHARGEALL") == CString("TRUE");
}

CString CPopedomMng::GetID() const
{
    CString sql;
    sql.Format("select id from operatorpopedom where name='%s'", DoubleQuotes(m_name));
    return CAdoUtil::ExecuteString(sql);
}

CString CPopedomMng::GetValue(CString key) const
{
    CString sql;
    sql.Format("select va from config where name = '%s'", DoubleQuotes(key));
    return CAdoUtil::ExecuteString(sql);
}

BOOL CPopedomMng::HavePopedom(CString moduleName, int graph) const
{
    CString sql;
    sql.Format("select id from popedommodule where mngname='%s'", DoubleQuotes(moduleName));
    const CString moduleId = CAdoUtil::ExecuteString(sql);
    // A module without a row in popedommodule is not restricted, so each role may use it.
    if (moduleId.IsEmpty())
        return TRUE;

    sql.Format("select %s from popedom where id='%s'", graph == 0 ? "menuid" : "graphid", DoubleQuotes(m_popedom));
    const CString list = CAdoUtil::ExecuteString(sql);
    int start = 0;
    // Compares whole entries, not parts of them: in "3,12,7" module 12 is found between positions
    // 2 and 4, while module 1 is not found at all. An empty list gives one empty entry, which
    // cannot equal the id tested above, and so ends in FALSE.
    while (start <= list.GetLength()) {
        int end = list.Find(',', start);
        if (end < 0)
            end = list.GetLength();
        if (list.Mid(start, end - start) == moduleId)
            return TRUE;
        start = end + 1;
    }
    return FALSE;
}

// Each kind builds a query that returns a row exactly when the right is granted, so a result that
// is not empty means TRUE. An unknown kind is refused without a query.
BOOL CPopedomMng::HavePopedom(CString num, CString right, UINT kind) const
{
    const CString opid = DoubleQuotes(GetID());
    const CString letter = DoubleQuotes(right);
    const CString number = DoubleQuotes(num);
    CString sql;
    switch (kind) {
    case CellOrPark:
        // A building's number matches the cells numbered below it ("A01-1", ...).
        sql.Format("select 1 from cellpopedom where opid = '%s' and operat = '%s' and cellid in ("
                   "select id from cell where num = '%s' union all "
                   "select id from park where num = '%s' union all "
                   "select id from cell where num like '%s-%%' escape '\\')",
                   opid, letter, number, number, LikeLiteral(num));
        break;
    // Rooms have no rights of their own: a room is allowed when its pid is among the cells granted
    // to the operator. Car spaces work the same way below.
    case Room:
        sql.Format("select 1 from room where num = '%s' and pid in(\t\t\t"
                   "select cellid from cellpopedom where opid = '%s' and operat = '%s')",
                   number, opid, letter);
        break;
    case CarSpace:
        sql.Format("select 1 from carbarn where num = '%s' and pid in("
                   "select cellid from cellpopedom where opid = '%s' and operat = '%s')",
                   number, opid, letter);
        break;
    default: return FALSE;
    }
    return CAdoUtil::ExecuteString(sql).IsEmpty() ? FALSE : TRUE;
}

BOOL CPopedomMng::UpdateRoom(CString room) const
{
    return CAdoUtil::ExecuteNonQuerySql(RoomQueueStatement(room));
}

BOOL CPopedomMng::UpdateRooms(const CString& numbersQuery) const
{
    CAdoRows numbers;
    if (!CAdoUtil::ReadRows(numbersQuery, numbers))
        return FALSE;
    // Without this an empty list would still be queued, as a lone comma.
    if (numbers.empty())
        return TRUE;
    return UpdateRoom(JoinedRoomNumbers(numbers));
}

CString CPopedomMng::RoomQueueStatement(CString rooms)
{
    // The arrears service empties this queue from another process: the length
    // test and the append are one statement, so no queued room is lost. A bare
    // "%" (every room) gets its comma first, or "%A," would name the rooms
    // ending in "A"; the queue still changes, so the service, which empties it
    // only while it holds what it read, computes again.
    if (rooms.GetLength() > kRoomQueueLength)
        rooms = kAllRoomsMark;
    CString sql;
    // The first branch runs when the queue is exactly "%". An empty or null queue given "A01"
    // becomes "A01,", and "A02,A03" then makes it "A01,A02,A03,". The length is tested before
    // appending, so the text can reach 2000 + 2000 + 1 = 4001 characters; the next append finds it
    // over 2000 and replaces it with "%". In this format string "%%" stands for a single percent
    // sign.
    sql.Format("update config set va = case when va = '%%' then '%%,%s,' when len(isnull(va, '')) <= %d "
               "then isnull(va, '') + '%s,' else '%%' end where name = 'chargeroomid'",
               DoubleQuotes(rooms), kRoomQueueLength, DoubleQuotes(rooms));
    return sql;
}

CString CPopedomMng::RoomList(const CString& numbersQuery)
{
    CAdoRows numbers;
    CAdoUtil::ReadRows(numbersQuery, numbers);
    return JoinedRoomNumbers(numbers);
}

// Changes an existing row only; a key without a row in config is not inserted. The key goes into
// the statement as it is, so pass a fixed name, while the value may hold quotes.
BOOL CPopedomMng::UpdateConfig(const char* key, const CString& value) const
{
    CString sql;
    sql.Format("update config set va = '%s' where name = '%s'", DoubleQuotes(value), key);
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

void CPopedomMng::SetCachedText(const char* key, CString& cache, const CString& value)
{
    // The comparison comes first, so an unchanged value costs no write.
    if (value != cache && UpdateConfig(key, value))
        cache = value;
}

void CPopedomMng::SetDigit(int digit)
{
    if (digit == m_digit)
        return;
    CString sql;
    sql.Format("update config set va = '%d' where name = 'DIGIT'", digit);
    if (CAdoUtil::ExecuteNonQuerySql(sql))
        m_digit = digit;
}

void CPopedomMng::SetMaxSec(CString maxSec)
{
    const int seconds = LeadingNumber(maxSec);
    // The comparison uses the number, but the row receives the text as given; a differently
    // written text with the same number is therefore not stored.
    if (seconds != m_maxSec && UpdateConfig("MAXSEC", maxSec))
        m_maxSec = seconds;
}

void CPopedomMng::SetFitmentStyle(CString style)
{
    SetCachedText("FITSTYLE", m_fitmentStyle, style);
}

void CPopedomMng::SetChargeState(CString state)
{
    SetCachedText("CHARGESTATE", m_chargeState, state);
}

void CPopedomMng::SetBelongState(CString state)
{
    SetCachedText("BELONGSTATE", m_belongState, state);
}

void CPopedomMng::SetPropName(CString name)
{
    SetCachedText("propname", m_propName, name);
}
