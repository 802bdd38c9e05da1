#pragma once
// The checks of a login, apart from its window: the account set the login
// opens, and the operator's name and password against operatorpopedom.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// The account sets of config.txt's DataBases list, in order.
std::vector<CString> AccountSetNames(CString dataBases);
// The first set whose name the DatabaseConnection entry names (as a prefix,
// letter case ignored); -1 when none does.
int CurrentAccountSet(const std::vector<CString>& names, const CString& connectionEntry);

// Opens the account set as the default connection and, once it is open,
// makes it the current set of config.txt. A refusal when it cannot.
Notice OpenAccountSet(const CString& setName);

enum class LoginOutcome {
    Accepted,
    RefusedName,  // a name the guard refuses
    UnknownAccount,
    WrongCase,  // the account exists in another letter case
    WrongPassword,
    Stopped,
    QueryFailed,
};

// Checks the typed name and password; an accepted login replaces a plain
// stored password by its hash and fills the session.
LoginOutcome CheckLogin(const CString& name, const CString& password);
Notice LoginNotice(LoginOutcome outcome);

// True when the management office's number is still missing.
bool MngRegionMissing();
