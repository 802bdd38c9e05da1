#pragma once
// The upload engine: copies the rows of the account set that wait for the
// head office to its tables, registers the site, and replays the changes
// queued in updateinfo. Every local statement runs on the connection given.
// When the account set and the head office are both on the embedded engine,
// the head-office tables are reached through that connection by name
// (UploadSettings::RemoteTable); otherwise every head-office write runs on
// the head office's own connection, each step's writes as one statement
// batch (all or nothing), and what they copy is read from the account set
// first.
//
// Upload flags: 0 a row new or changed since its last sending, 2 a row taken
// for sending, 1 a row sent. Each upload first takes its table's rows at 0,
// sends those at 2 and sets 1 only where the flag still reads 2, so that a
// row changed while it was sent (set to 0 by its writer) is sent again.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "uploader/UploadMapping.h"
#include "uploader/UploadSettings.h"

#include <vector>

class CAdoConnection;

class CUploadEngine {
public:
    // headOffice: the head office's own connection, or null when the
    // connection given to each call reaches the head-office tables by name.
    explicit CUploadEngine(const UploadSettings& settings, CAdoConnection* headOffice = nullptr);

    // One pass: registration, then every upload in the mapping's order; a
    // failed upload never stops the pass.
    BOOL RunUploadPass(CAdoConnection* connection);
    // By-table upload in batches; the bill path for FEEBILL.
    BOOL UploadTable(CAdoConnection* connection, const UploadDescription& upload);
    // By-query upload in batches; one row at a time for the decoration records.
    BOOL UploadTableWhere(CAdoConnection* connection, const UploadDescription& upload);
    // Writes the site into the head office's customer table once it is
    // flagged for it; makes and stores the site id when it is empty.
    BOOL RegisterSite(CAdoConnection* connection, CString& siteId);
    BOOL ReplayUpdateInfo(CAdoConnection* connection);

    // The first count values as literals in single quotes, separated by commas.
    static CString JoinQuotedIds(const std::vector<CString>& values, int count);

    // The failures counted since the last reset.
    int GetErrorCount() const { return m_errors; }
    void ResetErrorCount() { m_errors = 0; }

private:
    BOOL TakeRows(CAdoConnection* connection, const UploadDescription& upload);
    BOOL SendBatches(CAdoConnection* connection, const UploadDescription& upload, const std::vector<CString>& ids,
                     const CString& insertSource);
    BOOL SendBatch(CAdoConnection* connection, const UploadDescription& upload, const CString& list,
                   const CString& insertSource);
    BOOL UploadBills(CAdoConnection* connection, const UploadDescription& upload);
    BOOL UploadRowByRow(CAdoConnection* connection, const UploadDescription& upload);
    BOOL Run(const CString& sql, CAdoConnection* connection);
    // Head-office statements, on whichever connection reaches the head office.
    BOOL RunAtHeadOffice(const CString& sql, CAdoConnection* connection);
    // The rows of a local query as the values of an insert: "(...), (...)",
    // NULL kept; FALSE when the query fails.
    static BOOL ReadValueRows(const CString& sql, CAdoConnection* connection, CString& values);
    void CountError() { ++m_errors; }
    CString Remote(const CString& table) const;

    UploadSettings m_settings;
    CAdoConnection* m_headOffice;
    int m_errors = 0;
};
