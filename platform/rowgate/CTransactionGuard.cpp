/*
 * Ties a session's transaction to a scope: the constructor opens it, and Commit and the destructor
 * both end in finish, which closes it once. Until then Failed and GetLastError ask the session;
 * afterwards, or when there was no session, they read m_failure.
 */
#include "platform/rowgate/CTransactionGuard.h"

#include "platform/afx/OpenTransactions.h"
#include "platform/rowgate/Session.h"

CTransactionGuard::CTransactionGuard(CAdoConnection* connection)
    : m_connection(connection), m_session(rowgate::SessionFor(connection))
{
    // Called even when there is no session, because finish calls AfxTransactionClosed before it
    // looks at the session.
    AfxTransactionOpened();
    if (!m_session) {
        m_failure = connection ? "the connection is not open" : "no default connection is open";
        rowgate::RecordResult(m_connection, m_failure);
        return;
    }
    m_session->openTransaction();
    if (std::string failure = m_session->transactionFailure(); !failure.empty())
        rowgate::RecordResult(m_connection, failure);
}

CTransactionGuard::~CTransactionGuard()
{
    finish(false);
}

BOOL CTransactionGuard::Commit()
{
    finish(true);
    return m_failure.empty() ? TRUE : FALSE;
}

BOOL CTransactionGuard::Failed() const
{
    if (!m_finished && m_session && m_failure.empty())
        return m_session->transactionFailure().empty() ? FALSE : TRUE;
    return m_failure.empty() ? FALSE : TRUE;
}

CString CTransactionGuard::GetLastError() const
{
    if (!m_finished && m_session && m_failure.empty())
        return CString(m_session->transactionFailure());
    return CString(m_failure);
}

void CTransactionGuard::finish(bool commit)
{
    if (m_finished)
        return;
    // Set first, so that the destructor after a Commit, or a second Commit, closes nothing again.
    m_finished = true;
    AfxTransactionClosed();
    if (!m_session)
        return;
    m_failure = m_session->closeTransaction(commit);
    if (commit && !m_failure.empty())
        rowgate::RecordResult(m_connection, m_failure);
}
