#pragma once
// RowGate's driver interface: for the platform layer and the test fixtures;
// business code uses RowGate.h.
// Runs a script such as the account-set creation scripts: batches split at
// lines holding only "GO", each run all or nothing like one
// ExecuteNonQuerySql text; CREATE PROCEDURE batches store a procedure.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/CAdoConnection.h"

// Stops at the first failing batch: FALSE, with its number and error in
// error when given. A null connection means the default connection.
BOOL RunScript(const CString& script, CAdoConnection* connection = nullptr, CString* error = nullptr);
