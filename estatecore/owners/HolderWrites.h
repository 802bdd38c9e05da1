#pragma once
// What the holder pages of the information hubs write: the owner, the
// company and the resident of one room or car space. Each function runs its
// statements in the caller's transaction and answers false at the first one
// that failed; a renamed holder queues the rooms it holds.

#include "platform/afx/CString.h"
#include "platform/rowgate/CMyHelper.h"

// The individual owner of a room or car space as the owner page holds it.
struct OwnerForm {
    CString num;  // the room or the car space
    bool carSpace = false;
    CString id;  // the owner shown; for a new owner the id it is given; empty for none
    bool isNew = false;
    CString name, sex, nativePlace, idCard, telephone, company, remark;
    CString receiveDate;  // the room's move-in or the car space's use date, also its holder date
    CString belongDate;
};
// Updates the owner shown, or adds the new one, and points the room or car
// space at it (at none when the form holds none).
bool WriteOwnerForm(const OwnerForm& form);

// The company that holds a room or car space as the company page holds it.
struct CompanyForm {
    CString num;  // the room or the car space
    bool carSpace = false;
    CString id;  // the company shown; for a new company the id it is given
    bool isNew = false;
    CString name, kind, trade, corporation, fund, employees;
    CString beginDate;
    CString secondDate;  // the room's contract end or the car space's use date, also its holder date
    CString phone, fax, web, remark;
};
// Without a name writes nothing; otherwise updates the company shown, or adds
// the new one, and points the room or car space at it.
bool WriteCompanyForm(const CompanyForm& form);

// The resident of a room as the residents page holds it.
struct ResidentForm {
    CString num;  // the room
    CString id;   // the resident shown; for a new resident the id it is given; empty for none
    bool isNew = false;
    CString name, sex, nativePlace, idCard, telephone, company, hhpn, residence, remark;
    CString belongDate;
};
// A page that shows no holder but has a name typed adds a new one, under the
// id made here.
template <typename HolderForm>
void MarkNewHolder(HolderForm& form)
{
    if (form.id.IsEmpty() && !form.name.IsEmpty()) {
        form.id = CMyHelper::CreateGUID();
        form.isNew = true;
    }
}

// Updates the resident shown, or adds the new one, and points the room at it
// (at none when the form holds none).
bool WriteResidentForm(const ResidentForm& form);
