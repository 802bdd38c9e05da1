#pragma once
// The programs' database calls. No call throws: a failure gives 0, "" or an
// empty record set, is written to the standard error stream (the statement
// without its literal values), and leaves the connection ready for the next
// call; GetLastError gives its text. A null connection means the process's
// default connection. While a CTransactionGuard is alive on a connection,
// every call on it runs inside the guard's transaction.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/CAdoConnection.h"
#include "platform/rowgate/CAdoRecordSet.h"

#include <functional>
#include <vector>

// Rows of texts, columns by position; a NULL reads as "".
using CAdoRows = std::vector<std::vector<CString>>;

class CAdoUtil {
public:
    static BOOL SetDefaultConnection(const CString& connectionText);
    static void ReleaseConnection();
    // number: kept for the callers' sake; it changes nothing.
    static BOOL Connect(CAdoConnection& connection, const CString& connectionText, long number = 0);
    static BOOL Connect(CAdoConnection* connection, const CString& connectionText, long number = 0);
    // Mode 0: no message boxes. Errors never show one; the mode is kept.
    static void SetMsgModel(int mode);
    static int GetMsgModel();

    static BOOL ExecuteQuery(const CString& sql, CAdoRecordSet& records, CAdoConnection* connection = nullptr);
    static BOOL ExecuteQuery(const CString& sql, CAdoRecordSet* records, CAdoConnection* connection = nullptr);
    static BOOL ExecuteProcedure(const CString& call, CAdoRecordSet& records, CAdoConnection* connection = nullptr);
    static BOOL ExecuteProcedure(const CString& call, CAdoRecordSet* records, CAdoConnection* connection = nullptr);
    // One text may hold several statements separated by ";": all run or none.
    static BOOL ExecuteNonQuerySql(const CString& sql, CAdoConnection* connection = nullptr);
    // Runs a write as ExecuteNonQuerySql does; the rows its statements
    // inserted, updated or deleted themselves (not through triggers), added
    // up; -1 on failure. A conditional write ("... and state = '0'") that
    // changed no row found its condition false: someone else came first.
    static long ExecuteChanges(const CString& sql, CAdoConnection* connection = nullptr);
    static CString ExecuteString(const CString& sql, CAdoConnection* connection = nullptr);
    static int ExecuteInt(const CString& sql, CAdoConnection* connection = nullptr);
    // Every row of the query as texts; FALSE, with rows empty, on failure.
    static BOOL ReadRows(const CString& sql, CAdoRows& rows, CAdoConnection* connection = nullptr);
    // Gives each row of the query to onRow as texts (as ReadRows reads them)
    // while the engine reads it; the row given lasts until the next one, so
    // onRow copies what it keeps. FALSE on failure, after the rows read
    // before it were given.
    static BOOL ForEachRow(const CString& sql, const std::function<void(const std::vector<CString>& row)>& onRow,
                           CAdoConnection* connection = nullptr);
    // Gives back the memory of the pages the connection's cache holds
    // unchanged, as a long run of transactions between two of them may.
    static void ReleaseMemory(CAdoConnection* connection = nullptr);
    // Caps the connection's cache of the embedded engine's pages at that
    // many KiB, so that a long transaction writes its changed pages beyond
    // it out to the log before its commit instead of holding them; 0 gives
    // the cache its usual size.
    static void LimitCache(int kibibytes, CAdoConnection* connection = nullptr);

    // Whether a connection text names the embedded engine's server "(local)"
    // or "(local)\NAME"; FALSE for a database server and for a text that
    // cannot be read.
    static BOOL IsEmbeddedConnection(const CString& connectionText);

    // The text of the connection's last failure; "" when its last call
    // succeeded. It holds the error, not the statement.
    static CString GetLastError(CAdoConnection* connection = nullptr);
};
