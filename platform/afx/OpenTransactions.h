#pragma once
// The database transactions this thread holds open. Every other program's
// write waits for them, so nothing may wait for the operator meanwhile. The
// database layer counts its transactions here (this layer knows nothing of
// databases); the windowing layer's test seam reports each message box and
// dialog it answers while one is open, and the test programs fail the test
// that opened it.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

void AfxTransactionOpened();
void AfxTransactionClosed();
BOOL AfxTransactionOpen();

// Reports what is shown (a message box's or dialog's description) to the
// handler when this thread holds a transaction open. Without a handler a
// report does nothing; the setter returns the handler it replaces.
using TransactionWaitHandler = void (*)(const CString& shown);
TransactionWaitHandler AfxSetTransactionWaitHandler(TransactionWaitHandler handler);
void AfxCheckNoTransactionOpen(const CString& shown);
