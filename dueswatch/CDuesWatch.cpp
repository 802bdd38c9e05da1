/*
 * Picks and runs the work of one service cycle. RunPass compares the config keys with the switches
 * and dates held in the members, then calls ComputeWarn, ComputeOwe or neither. Both lower the
 * UpdateOwe and UpdateWarn flags before working and end in FinishRun, which raises them again and
 * stamps the dates. ReadState fills the members and belongs before the first pass, since switches
 * still empty would look changed.
 */
#include "dueswatch/CDuesWatch.h"

#include "basekit/CStringHelper.h"
#include "dueswatch/COweOperation.h"
#include "dueswatch/DuesLog.h"
#include "platform/rowgate/RowGate.h"

#include <utility>

BOOL ReadServiceKeys(std::map<CString, CString>& keys)
{
    CAdoRows rows;
    if (!CAdoUtil::ReadRows("select name, va from config where name in "
                            "('wewarn', 'otherchargewarn', 'lwdate', 'lodate', 'chargeroomid') order by name",
                            rows))
        return FALSE;
    // Cleared only after a successful read, so a failure leaves the caller's map as it was.
    keys.clear();
    for (const auto& row : rows) {
        CString name = row[0];
        keys[name.MakeLower()] = row[1];
    }
    return TRUE;
}

BOOL SetConfigValue(const CString& name, const CString& value)
{
    CString sql;
    sql.Format("update config set va = '%s' where name = '%s'", DoubleQuotes(value), DoubleQuotes(name));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

BOOL ClearRoomQueue(const CString& readQueue)
{
    CString sql;
    // If "101" was read and the value has since become "101,102", nothing matches and the longer
    // list waits for the next pass.
    sql.Format("update config set va = '' where name = 'ChargeRoomID' and va = '%s'", DoubleQuotes(readQueue));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

CDuesWatch::CDuesWatch(DuesClock clock) : m_clock(std::move(clock)) {}

CString CDuesWatch::Now(int withTimeOfDay) const
{
    return CStringHelper::TimeToString(m_clock(), withTimeOfDay);
}

BOOL CDuesWatch::ReadState()
{
    std::map<CString, CString> keys;
    if (!ReadServiceKeys(keys))
        return FALSE;
    // A key without a row reads as empty here, and RunPass takes an empty date as a reason to
    // compute all rooms.
    m_strLODate = keys["lodate"].Left(10);
    m_strLWDate = keys["lwdate"].Left(10);
    m_strOtherChargeWarn = keys["otherchargewarn"];
    m_strWEWarn = keys["wewarn"];
    m_bConnectionLost = FALSE;
    return TRUE;
}

DuesPass CDuesWatch::RunPass()
{
    const CString today = Now(0);
    std::map<CString, CString> keys;
    if (!ReadServiceKeys(keys)) {
        m_bConnectionLost = TRUE;
        return DuesPass::Idle;
    }
    const CString queue = keys["chargeroomid"];
    if (keys["wewarn"] != m_strWEWarn || keys["otherchargewarn"] != m_strOtherChargeWarn) {
        // A warning run does not count as the day's arrears run; the queue waits for the next pass.
        m_bConnectionLost = !ComputeWarn(keys["wewarn"], keys["otherchargewarn"]);
        return DuesPass::Warnings;
    }
    BOOL computed = FALSE;
    DuesPass pass = DuesPass::AllRooms;
    // m_strLODate may carry a time of day after FinishRun, so only its date part is compared:
    // "2024-03-05 08:10:00" still counts as 2024-03-05.
    if (m_strLWDate.IsEmpty() || m_strLODate.IsEmpty() || m_strLODate.Left(10) != today) {
        computed = ComputeOwe("%%");
    } else if (!queue.IsEmpty()) {
        computed = ComputeOwe(queue);
        pass = DuesPass::QueuedRooms;
    } else {
        return DuesPass::Idle;
    }
    // A run over all rooms covers the queued ones too, so either kind empties the queue; after a
    // failed run it stays.
    if (computed && !queue.IsEmpty())
        computed = ClearRoomQueue(queue);
    m_bConnectionLost = !computed;
    return pass;
}

BOOL CDuesWatch::ComputeOwe(const CString& roomList)
{
    COweOperation operation(m_clock);
    WriteLog(": 开始计算欠费……\r\n");
    SetConfigValue("UpdateOwe", "FALSE");
    SetConfigValue("UpdateWarn", "FALSE");
    CString rest = roomList;
    // A queue of "101,102" gives two Compute calls, and the first failure ends the run.
    while (!rest.IsEmpty()) {
        CString pattern;
        CStringHelper::DismemberCString(pattern, rest, ",");
        if (!operation.Compute(pattern)) {
            WriteLog(": 欠费中遇到连接错误终止！\r\n");
            // The flags go up again but no date is stamped, so a failed daily run is repeated on
            // the next pass.
            SetConfigValue("UpdateOwe", "TRUE");
            SetConfigValue("UpdateWarn", "TRUE");
            return FALSE;
        }
    }
    COweOperation::RebuildWarnings(m_strWEWarn, m_strOtherChargeWarn);
    return FinishRun(TRUE);
}

BOOL CDuesWatch::ComputeWarn(const CString& weWarn, const CString& otherChargeWarn)
{
    WriteLog(": 开始计算欠费……\r\n");
    SetConfigValue("UpdateOwe", "FALSE");
    SetConfigValue("UpdateWarn", "FALSE");
    COweOperation::RebuildWarnings(weWarn, otherChargeWarn);
    // Remembering the switches keeps the next pass from seeing the same change again.
    m_strWEWarn = weWarn;
    m_strOtherChargeWarn = otherChargeWarn;
    return FinishRun(FALSE);
}

BOOL CDuesWatch::FinishRun(BOOL stampArrears)
{
    BOOL written = SetConfigValue("UpdateOwe", "TRUE");
    WriteLog(": 欠费计算完毕！\r\n");
    const CString now = Now(1);
    if (stampArrears) {
        // The call stands left of && so that later keys are written even after one has failed.
        written = SetConfigValue("LODate", now) && written;
        written = SetConfigValue("CODate", Now(0)) && written;
        m_strLODate = now;
    }
    written = SetConfigValue("LWDate", now) && written;
    written = SetConfigValue("UpdateWarn", "TRUE") && written;
    m_strLWDate = now;
    return written;
}
