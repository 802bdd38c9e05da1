#pragma once
// The operators of operatorpopedom as the operator dialog keeps them.

#include "estatecore/core/Notice.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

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
    // A changed operator as the list showed him: kOperatorListSql's account,
    // real name, role name, "使用"/"停用" and remark.
    std::vector<CString> listed = {};
};

// The first operator ("12") and operators with charge, refund, deposit,
// fee or fitment records stay; so does one whose records cannot be read.
bool CanDeleteOperator(const CString& id);

// Checks the form and adds or changes the operator; the password is stored
// hashed. A new operator without cell rights of his own gets view and edit
// rights on every cell and park. A changed operator is written only while he
// is as listed. All of it is written, or nothing and the refusal or the
// failure is reported.
Notice SaveOperator(const OperatorForm& form, bool adding);

// An operator of the list: his id and his row as the list showed it.
struct ListedOperator {
    CString id;
    std::vector<CString> listed;
};
// Removes the operators and their cell rights, passing over those who may not
// be deleted; all or nothing, refused when one was changed or deleted since
// the list showed him.
Notice DeleteOperators(const std::vector<ListedOperator>& operators);
