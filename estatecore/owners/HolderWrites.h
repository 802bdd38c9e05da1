#pragma once
// What the holder pages of the information hubs write: the owner, the
// company and the resident of one room or car space. Each function runs its
// statements in the caller's transaction, answers a refusal, or "保存失败！"
// with the database's reason at the first statement that failed, and writes
// only while the room's holder (or resident) and that row are as the page
// read them. A renamed holder queues the rooms it holds.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/CMyHelper.h"

#include <array>
#include <vector>

// The individual owner of a room or car space as the owner page holds it.
struct OwnerForm {
    CString num;  // the room or the car space
    bool carSpace = false;
    CString id;  // the owner shown; for a new owner the id it is given; empty for none
    bool isNew = false;
    CString name, sex, nativePlace, idCard, telephone, company, remark;
    CString receiveDate;  // the room's move-in or the car space's use date, also its holder date
    CString belongDate;
    // As the page read them: the holder of the room or car space ("" for
    // none), and the stored values of the owner shown in the order of its
    // update (NAME, SEX, NATIVEPLACE, IDCARDNUMBER, TELEPHONE, COMPANY, the
    // date column, BELONGDATE, REMARK).
    CString listedHolder;
    std::array<CString, 9> listed;
};
// Updates the owner shown, or adds the new one, and points the room or car
// space at it (at none when the form holds none). Refused, naming the room or
// car space, when the owner's row is no longer as listed.
Notice WriteOwnerForm(const OwnerForm& form);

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
    // As the page read them: the holder of the room or car space, and the
    // stored values of the company shown in the order of its update (NAME,
    // kind, trade, corporation, loginfund, employeecount, bpactdate, the
    // second date's column, phone, fax, web, REMARK).
    CString listedHolder;
    std::array<CString, 12> listed;
};
// Without a name writes nothing; otherwise updates the company shown, or adds
// the new one, and points the room or car space at it. Refused, naming the
// room or car space, when the company's row is no longer as listed.
Notice WriteCompanyForm(const CompanyForm& form);

// The holder of the room or car space as stored now, "" for none.
CString StoredHolder(const CString& num, bool carSpace);
// Before a page writes, in the same transaction: the refusal naming the room
// or car space when its holder is no longer the one the page listed.
Notice HolderMoved(const CString& num, bool carSpace, const CString& listedHolder);
// HolderMoved for both holder pages of one room or car space.
Notice HoldersMoved(const OwnerForm& owner, const CompanyForm& company);
// Both holder pages of one room or car space, checked against the holder each
// listed before either writes (HoldersMoved), then the owner's, then the
// company's.
Notice WriteHolderForms(const OwnerForm& owner, const CompanyForm& company);
// The owner's or company's stored values once its form was written, in the
// order of its listed values.
std::array<CString, 9> WrittenValues(const OwnerForm& form);
std::array<CString, 12> WrittenValues(const CompanyForm& form);
// The holder the room or car space has once both pages were written.
CString HolderAfter(const OwnerForm& owner, const CompanyForm& company);

// The resident of a room as the residents page holds it.
struct ResidentForm {
    CString num;  // the room
    CString id;   // the resident shown; for a new resident the id it is given; empty for none
    bool isNew = false;
    CString name, sex, nativePlace, idCard, telephone, company, hhpn, residence, remark;
    CString belongDate;
    // As the page read them: the room's resident ("" for none), and the
    // stored values of the resident shown in the order of its update (NAME,
    // SEX, NATIVEPLACE, IDCARDNUMBER, TELEPHONE, COMPANY, HHPN, BELONGDATE,
    // REMARK, RESIDENCE).
    CString listedResident;
    std::array<CString, 10> listed;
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

// The resident of the room as stored now, "" for none.
CString StoredResident(const CString& num);
// Updates the resident shown, or adds the new one, and points the room at it
// (at none when the form holds none), only while the room's resident and the
// resident's row are as the page read them; otherwise refused, naming the
// room.
Notice WriteResidentForm(const ResidentForm& form);
// The resident's stored values once the form was written, in the order of
// its listed values.
std::array<CString, 10> WrittenValues(const ResidentForm& form);
