#pragma once
// The programs' database calls. No call throws: a failure gives 0, "" or an
// empty record set, is written to the standard error stream, and leaves the
// connection ready for the next call. A null connection means the
// process's default connection.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/CAdoConnection.h"
#include "platform/rowgate/CAdoRecordSet.h"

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
    static CString ExecuteString(const CString& sql, CAdoConnection* connection = nullptr);
    static int ExecuteInt(const CString& sql, CAdoConnection* connection = nullptr);
};
