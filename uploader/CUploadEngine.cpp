#include "uploader/CUploadEngine.h"

#include "basekit/CStringHelper.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>

namespace {

// A batch is sent once its id list, with the next id's comma and quote laid,
// would pass this many characters.
constexpr int kListLimit = 2000;
constexpr int kRowsPerPass = 5000;

CString Quoted(const CString& value)
{
    return "'" + DoubleQuotes(value) + "'";
}

bool IsDecorationTable(const CString& table)
{
    return table.CompareNoCase("fithistory") == 0 || table.CompareNoCase("fitmentapply") == 0;
}

// The head-office table that holds the lines of a bill.
CString ChargeTableOfBill(const CString& typeWord, const CString& isNb)
{
    if (typeWord == "收费单据")
        return isNb == "0" ? "zvpa_pm_charge" : "zvpa_pm_nbcharge";
    return isNb == "0" ? "zvpa_pm_sendbackcharge" : "zvpa_pm_nbbackcharge";
}

// The ids of a queue row, "a,b" -> 'a','b'; every part is a value of its own.
CString QueueIdList(const CString& ids)
{
    CString list;
    int start = 0;
    for (;;) {
        const int comma = ids.Find(',', start);
        const CString id = comma < 0 ? ids.Mid(start) : ids.Mid(start, comma - start);
        list += (list.IsEmpty() ? "" : ",") + Quoted(id);
        if (comma < 0)
            return list;
        start = comma + 1;
    }
}

}  // namespace

CUploadEngine::CUploadEngine(const UploadSettings& settings, CAdoConnection* headOffice)
    : m_settings(settings), m_headOffice(headOffice)
{
}

BOOL CUploadEngine::Run(const CString& sql, CAdoConnection* connection)
{
    return CAdoUtil::ExecuteNonQuerySql(sql, connection);
}

BOOL CUploadEngine::RunAtHeadOffice(const CString& sql, CAdoConnection* connection)
{
    return Run(sql, m_headOffice ? m_headOffice : connection);
}

// The head office's own names are fixed by its format, so they stand bare on
// its own connection.
CString CUploadEngine::Remote(const CString& table) const
{
    return m_headOffice ? table : m_settings.RemoteTable(table);
}

BOOL CUploadEngine::ReadValueRows(const CString& sql, CAdoConnection* connection, CString& values)
{
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records, connection))
        return FALSE;
    values.Empty();
    for (; !records.IsEOF(); records.MoveNext()) {
        CString row;
        for (long column = 0; column < records.GetFieldCount(); ++column)
            row += (column ? "," : "") +
                   (records.IsNull(column) ? CString("NULL") : Quoted(records.GetCollectStr(column)));
        values += (values.IsEmpty() ? "(" : ", (") + row + ")";
    }
    return TRUE;
}

CString CUploadEngine::JoinQuotedIds(const std::vector<CString>& values, int count)
{
    CString list;
    for (int k = 0; k < count && k < int(values.size()); ++k)
        list += (k ? "," : "") + Quoted(values[size_t(k)]);
    return list;
}

BOOL CUploadEngine::RunUploadPass(CAdoConnection* connection)
{
    CString siteId = CAdoUtil::ExecuteString("select va from config where name = 'MRID'", connection);
    RegisterSite(connection, siteId);
    const UploadMapping mapping = BuildUploadMapping(siteId);
    BOOL all = TRUE;
    for (const UploadDescription& upload : mapping.byTable)
        all = UploadTable(connection, upload) && all;
    for (const UploadDescription& upload : mapping.byQuery)
        all = UploadTableWhere(connection, upload) && all;
    return UploadTable(connection, mapping.bills) && all;
}

// Rows left at 2 by an interrupted pass are taken as they are.
BOOL CUploadEngine::TakeRows(CAdoConnection* connection, const UploadDescription& upload)
{
    CString sql;
    sql.Format("update [%s] set %s = 2 where %s = 0", upload.localTable, upload.flag, upload.flag);
    return Run(sql, connection);
}

BOOL CUploadEngine::UploadTable(CAdoConnection* connection, const UploadDescription& upload)
{
    if (upload.localTable.CompareNoCase("FEEBILL") == 0)
        return UploadBills(connection, upload);
    if (!TakeRows(connection, upload))
        return FALSE;
    // In id order, so that the batches hold the same rows on either engine.
    CString sql;
    sql.Format("select id from [%s] where %s = 2 order by id", upload.localTable, upload.flag);
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows, connection))
        return FALSE;
    std::vector<CString> ids;
    for (const auto& row : rows)
        ids.push_back(row[0]);
    CString source;
    source.Format("select %s from [%s] where id in (", upload.expression, upload.localTable);
    return SendBatches(connection, upload, ids, source);
}

BOOL CUploadEngine::UploadTableWhere(CAdoConnection* connection, const UploadDescription& upload)
{
    if (!TakeRows(connection, upload))
        return FALSE;
    if (IsDecorationTable(upload.localTable))
        return UploadRowByRow(connection, upload);
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(upload.expression, rows, connection))
        return FALSE;
    std::vector<CString> ids;
    for (const auto& row : rows)
        ids.push_back(row[0]);
    return SendBatches(connection, upload, ids, upload.expression + " and " + upload.idColumn + " in (");
}

// Each batch: the head office's rows of the listed ids are replaced by those
// the source gives, then the listed rows still taken are flagged as sent.
// A failed sending of a by-table upload goes on with the next batch; every
// other failure leaves the upload for this pass.
BOOL CUploadEngine::SendBatches(CAdoConnection* connection, const UploadDescription& upload,
                                const std::vector<CString>& ids, const CString& insertSource)
{
    const bool byTable = upload.idColumn.IsEmpty();
    BOOL all = TRUE;
    CString list = "''";
    for (size_t k = 0; k < ids.size(); ++k) {
        list += "," + Quoted(ids[k]);
        if (list.GetLength() + 2 <= kListLimit && k + 1 < ids.size())
            continue;
        if (!SendBatch(connection, upload, list, insertSource)) {
            CountError();
            all = FALSE;
            if (!byTable)
                return FALSE;
        } else {
            CString flag;
            flag.Format("update [%s] set %s = 1 where %s = 2 and id in (%s)", upload.localTable, upload.flag,
                        upload.flag, list);
            if (!Run(flag, connection)) {
                CountError();
                return FALSE;
            }
        }
        list = "''";
    }
    return all;
}

// On the head office's own connection the rows are read from the account set
// first; a failed read fails the batch like a failed sending.
BOOL CUploadEngine::SendBatch(CAdoConnection* connection, const UploadDescription& upload, const CString& list,
                              const CString& insertSource)
{
    const CString table = Remote(upload.remoteTable);
    CString send;
    send.Format("delete from %s where id in (%s)", table, list);
    if (!m_headOffice) {
        send += "; insert " + table + " (" + upload.remoteColumns + ") " + insertSource + list + ")";
        return Run(send, connection);
    }
    CString values;
    if (!ReadValueRows(insertSource + list + ")", connection, values))
        return FALSE;
    if (!values.IsEmpty())
        send += "; insert " + table + " (" + upload.remoteColumns + ") values " + values;
    return Run(send, m_headOffice);
}

// A record is flagged as sent only when every one of its rows arrived.
BOOL CUploadEngine::UploadRowByRow(CAdoConnection* connection, const UploadDescription& upload)
{
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(upload.expression, rows, connection))
        return FALSE;
    std::vector<CString> records;
    std::vector<CString> failed;
    auto contains = [](const std::vector<CString>& ids, const CString& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    for (std::vector<CString> values : rows) {
        const CString record = values[0];
        if (!contains(records, record))
            records.push_back(record);
        // The charge, or the refund date: a row without one has nothing to send.
        if (values.size() < 5 || CStringHelper::atold(values[4]) <= 0)
            continue;
        values[0] += values[1];
        CString send;
        send.Format("delete from %s where id = '%s'; insert %s (%s) values (%s)", Remote(upload.remoteTable),
                    DoubleQuotes(values[0]), Remote(upload.remoteTable), upload.remoteColumns,
                    JoinQuotedIds(values, upload.columnCount));
        if (!RunAtHeadOffice(send, connection)) {
            CountError();
            if (!contains(failed, record))
                failed.push_back(record);
        }
    }
    for (const CString& record : records) {
        if (contains(failed, record))
            continue;
        CString flag;
        flag.Format("update [%s] set %s = 1 where %s = 2 and id = '%s'", upload.localTable, upload.flag, upload.flag,
                    DoubleQuotes(record));
        if (!Run(flag, connection)) {
            CountError();
            return FALSE;
        }
    }
    return failed.empty();
}

BOOL CUploadEngine::UploadBills(CAdoConnection* connection, const UploadDescription& upload)
{
    if (!TakeRows(connection, upload))
        return FALSE;
    CString sql;
    sql.Format("select top %d %s from [%s] where %s = 2", kRowsPerPass, upload.expression, upload.localTable,
               upload.flag);
    CAdoRows bills;
    if (!CAdoUtil::ReadRows(sql, bills, connection))
        return FALSE;
    BOOL all = TRUE;
    for (const std::vector<CString>& bill : bills) {
        const CString id = DoubleQuotes(bill[0]);
        CString send;
        send.Format("delete from %s where id = '%s'; insert %s (%s) values (%s)", Remote(upload.remoteTable), id,
                    Remote(upload.remoteTable), upload.remoteColumns, JoinQuotedIds(bill, upload.columnCount));
        if (!RunAtHeadOffice(send, connection)) {
            CountError();
            all = FALSE;
            continue;
        }
        CString lines;
        lines.Format("select entityid from feebillitem where pid = '%s'", id);
        CAdoRows entities;
        if (CAdoUtil::ReadRows(lines, entities, connection)) {
            CString list = "''";
            for (const auto& entity : entities)
                list += "," + Quoted(entity[0]);
            CString link;
            link.Format("update %s set chargebillid = '%s' where id in (%s)",
                        Remote(ChargeTableOfBill(bill[7], bill[8])), id, list);
            if (!RunAtHeadOffice(link, connection)) {
                CountError();
                return FALSE;
            }
        }
        CString flag;
        flag.Format("update [%s] set %s = 1 where %s = 2 and id = '%s'", upload.localTable, upload.flag, upload.flag,
                    id);
        if (!Run(flag, connection)) {
            CountError();
            return FALSE;
        }
    }
    return all;
}

BOOL CUploadEngine::RegisterSite(CAdoConnection* connection, CString& siteId)
{
    if (siteId.IsEmpty()) {
        siteId = CMyHelper::CreateGUID();
        CString store;
        store.Format("insert into config (id, pid, name, va) values ('%s', '0', 'MRID', '%s')",
                     DoubleQuotes(CMyHelper::CreateGUID()), DoubleQuotes(siteId));
        Run(store, connection);
    }
    if (CAdoUtil::ExecuteString("select va from config where name = 'isup'") == "1")
        return TRUE;
    CAdoRows settings;
    if (!CAdoUtil::ReadRows("select name, va from config where name in ('MRNum', 'MRName', 'Mgr', 'MRTel', "
                            "'MRPlace', 'MRRemark') order by name",
                            settings, connection))
        return FALSE;
    // Each value by its key, so that a missing key leaves its column empty
    // instead of moving the others into the wrong columns.
    std::vector<CString> values = {siteId};
    for (const char* key : {"Mgr", "MRName", "MRNum", "MRPlace", "MRRemark", "MRTel"}) {
        CString value;
        for (const auto& row : settings)
            if (row[0].CompareNoCase(key) == 0)
                value = row[1];
        values.push_back(value);
    }
    values.push_back(CAdoUtil::ExecuteString("select va from config with(nolock) where name = 'PROPID'", connection));
    values.push_back("");
    // One batch: a refused insert leaves the site's earlier row in place.
    CString replace;
    replace.Format("delete from %s where id = '%s'; insert %s select %s", Remote("zvpa_pm_customer"),
                   DoubleQuotes(siteId), Remote("zvpa_pm_customer"), JoinQuotedIds(values, int(values.size())));
    if (!RunAtHeadOffice(replace, connection))
        return FALSE;
    return Run("update config set va = '1' where name = 'isup'", connection);
}

// Table and column names come from the head office's own lists, never from
// the queue: a queue row naming anything else is counted and left queued.
BOOL CUploadEngine::ReplayUpdateInfo(CAdoConnection* connection)
{
    CAdoRows queue;
    if (!CAdoUtil::ReadRows("select top 5000 state, tb, fn, va, ids, id from updateinfo with(nolock)", queue,
                            connection)) {
        CountError();
        return FALSE;
    }
    BOOL all = TRUE;
    for (const std::vector<CString>& change : queue) {
        const CString table = HeadOfficeTable(change[1]);
        const CString column = HeadOfficeColumn(table, change[2]);
        const bool remove = change[0] == "del";
        if (table.IsEmpty() || (!remove && column.IsEmpty())) {
            CountError();
            all = FALSE;
            continue;
        }
        CString replay;
        if (remove)
            replay.Format("delete from %s where id in (%s)", Remote(table), QueueIdList(change[4]));
        else
            replay.Format("update %s set %s = '%s' where id in (%s)", Remote(table), column, DoubleQuotes(change[3]),
                          QueueIdList(change[4]));
        CString done;
        done.Format("delete from updateinfo where id = '%s'", DoubleQuotes(change[5]));
        if (!RunAtHeadOffice(replay, connection) || !Run(done, connection)) {
            CountError();
            all = FALSE;
        }
    }
    return all;
}
