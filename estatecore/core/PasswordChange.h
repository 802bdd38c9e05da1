#pragma once
// Changing a password: the logged-in operator's own, or any operator's by
// account. Both store the hashed form.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

// done is set when the password was changed; the notice says what happened.
// One's own password is written only over the one checked at login (or last
// changed): one another desk reset meanwhile refuses the change. A reset is
// refused when the account went meanwhile.
Notice ChangeOwnPassword(const CString& oldPassword, const CString& newPassword, const CString& repeated, bool& done);
Notice ResetPassword(const CString& account, const CString& newPassword, const CString& repeated, bool& done);
