#pragma once
// The operators of operatorpopedom as the operator dialog keeps them.

#include "estatecore/core/Notice.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Account, real name, role name, "使用"/"停用", remark and id of every
// operator; an operator whose role is gone shows an empty role.
extern const char* const kOperatorListSql;

struct OperatorForm {
    CString id;
    CString account;
    CString password;  // as typed; empty keeps the stored one of a changed operator
    CString userName;
    CString roleId;
    CString remark;
    BOOL stopped = FALSE;
};

// The first operator ("12") and operators with charge, refund, deposit,
// fee or fitment records stay; so does one whose records cannot be read.
bool CanDeleteOperator(const CString& id);

// Checks the form and adds or changes the operator; the password is stored
// hashed. A new operator without cell rights of his own gets view and edit
// rights on every cell and park. All of it is written, or nothing and the
// failure is reported.
Notice SaveOperator(const OperatorForm& form, bool adding);

// Removes the operator and his cell rights; false when he stays (he may not
// be deleted, or the database refused).
bool DeleteOperator(const CString& id);
