#pragma once
// The upload engine: copies the rows of the account set that wait for the
// head office to its tables, registers the site, and replays the changes
// queued in updateinfo. Every statement runs on the connection given; the
// head-office tables are reached through it by name (UploadSettings).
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
    explicit CUploadEngine(const UploadSettings& settings);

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
    BOOL UploadBills(CAdoConnection* connection, const UploadDescription& upload);
    BOOL UploadRowByRow(CAdoConnection* connection, const UploadDescription& upload);
    BOOL Run(const CString& sql, CAdoConnection* connection);
    void CountError() { ++m_errors; }
    CString Remote(const CString& table) const { return m_settings.RemoteTable(table); }

    UploadSettings m_settings;
    int m_errors = 0;
};
