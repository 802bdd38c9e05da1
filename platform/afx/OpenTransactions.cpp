/*
 * Keeps a count of open transactions for each thread and one handler for the whole process, so a
 * report made on one thread is not triggered by a transaction that another thread holds.
 */
#include "platform/afx/OpenTransactions.h"

#include <atomic>

namespace {
thread_local int openTransactions = 0;
std::atomic<TransactionWaitHandler> waitHandler{nullptr};
}  // namespace

void AfxTransactionOpened()
{
    ++openTransactions;
}

void AfxTransactionClosed()
{
    --openTransactions;
}

BOOL AfxTransactionOpen()
{
    return openTransactions > 0 ? TRUE : FALSE;
}

TransactionWaitHandler AfxSetTransactionWaitHandler(TransactionWaitHandler handler)
{
    return waitHandler.exchange(handler);
}

void AfxCheckNoTransactionOpen(const CString& shown)
{
    if (!AfxTransactionOpen())
        return;
    if (TransactionWaitHandler handler = waitHandler.load())
        handler(shown);
}
