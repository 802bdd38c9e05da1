#pragma once
// What the owner records (the register of OWNERINFO rows, COwnerDataDlg)
// write, from values and without a window: the insert of a new owner, the
// checks of a save and of a delete. The register's cycle runs them in one
// transaction with its change or delete of the row as listed
// (core/RegisterWrites.h), and the statements of a renamed owner
// (RenamedHolderStatements, charges/OwnerCharges.h) with a change.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <cstddef>
#include <vector>

// An owner's 19 columns, in the order of the register's values, of its list's
// columns 1 to 19 and of the insert.
inline constexpr const char* kOwnerRecordColumns[] = {
    "NAME",          "SEX",        "NATIVEPLACE",    "FOLK",
    "IDCARDNUMBER",  "BIRTHDAY",   "MARRIAGESTATUS", "DEGREE",
    "TELEPHONE",     "HANDSET",    "COMPANY",        "EMAIL",
    "DWELLINGPLACE", "PHOTO",      "HOUSENUMBER",    "HOUSEPACTNUMBER",
    "RECEIVEDATE",   "BELONGDATE", "REMARK"};
inline constexpr size_t kOwnerRecordPhoto = 13;  // no control shows it: a new owner has none, a change keeps it

// "INSERT INTO OWNERINFO (ID,PID,<the 19 columns>) VALUES ('<id>','0',<the 19 values>)".
CString OwnerRecordInsert(const CString& id, const std::vector<CString>& values);

// The refusal of an ID-card number another owner holds (an empty number
// never counts), or an empty notice.
Notice IdCardTaken(const CString& idCard);

// An owner listed for a delete.
struct ListedOwner {
    CString id;
    CString name;
};
// The refusal of deleting owners of whom one still holds a room or a car
// space (he is moved out through the owner change first), or an empty notice.
Notice OwnersHolding(const std::vector<ListedOwner>& owners);
