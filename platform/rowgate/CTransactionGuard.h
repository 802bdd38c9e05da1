#pragma once
// One user action, one transaction. While a guard is alive on a connection,
// every CAdoUtil call on that connection runs inside it; each batch is a
// savepoint, and the first failure fails the whole: later statements are
// not run, and Commit rolls back. A guard made while another is alive on
// the same connection joins it; only the outermost commits. From its making
// to its Commit (or its end) no message box or dialog may wait for the
// operator: the test seam fails a test that opens one (OpenTransactions.h).
//
//     CTransactionGuard guard;
//     CAdoUtil::ExecuteNonQuerySql(update);
//     CAdoUtil::ExecuteNonQuerySql(insert);
//     if (!guard.Commit())
//         return ShowFailure(guard.GetLastError());  // nothing was written

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/CAdoConnection.h"

#include <memory>
#include <string>

class CTransactionGuard {
public:
    // Begins, holding the database's write lock from the start: another
    // process's guard waits for it (up to the busy timeout).
    explicit CTransactionGuard(CAdoConnection* connection = nullptr);
    // Rolls back when not committed.
    ~CTransactionGuard();
    CTransactionGuard(const CTransactionGuard&) = delete;
    CTransactionGuard& operator=(const CTransactionGuard&) = delete;

    // FALSE, everything rolled back, when any statement inside failed or the
    // commit failed. An inner guard only reports.
    BOOL Commit();
    BOOL Failed() const;
    // The first failure's text; "" while none.
    CString GetLastError() const;

private:
    void finish(bool commit);

    CAdoConnection* m_connection;
    std::shared_ptr<rowgate::Session> m_session;
    bool m_finished = false;
    std::string m_failure;
};
