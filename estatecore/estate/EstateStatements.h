#pragma once
// Running the statements of one operator action together.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

// Runs the statements in the caller's transaction, stopping at the first that
// failed; false then.
bool RunStatements(const std::vector<CString>& statements);

// Runs the statements in one transaction: all of them, or none when one
// fails; then the reason goes to *reason when given.
BOOL RunInOneTransaction(const std::vector<CString>& statements, CString* reason = nullptr);

// In one transaction, so that no other desk can change what the checks saw
// before the write: the checks that decide the write, then the write. The
// refusal the checks answered (nothing written), the failure text with the
// database's reason when a statement failed (nothing written), or an empty
// notice. Shows nothing: the caller tells the operator once the transaction
// is over.
Notice CheckAndWrite(const std::function<Notice()>& check, const std::function<void()>& write, const CString& failure);

// The row with the id as stored now, for an editor that changes it only while
// it stays so (UpdateListedRow): the columns' texts, and the row found by its
// id; a row that is gone is found by nothing.
ListedRow ReadStoredRow(const RegisterTable& table, const CString& id);
// The same for the row the condition finds ("NUM = '...'").
ListedRow ReadRowWhere(const RegisterTable& table, const CString& condition);
