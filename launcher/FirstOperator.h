#pragma once
// The first operator of a new account set gets the password of the
// installation's setting ".\config\firstoperator.txt" (key "Password"), hashed.

#include "platform/afx/CString.h"
#include "platform/dbadmin/ServerConnection.h"

// Shows its failure in a message box and answers false.
bool SetFirstOperatorPassword(dbadmin::ServerConnection& server, const CString& database);
