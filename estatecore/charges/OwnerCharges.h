#pragma once
// What a room's charges start from when the date of its holder changes: the
// belong date of its individual owner or the contract start of its company;
// and what a holder's new name asks of the arrears service.

#include "platform/afx/CString.h"

#include <vector>

// The holder date of the room as stored now; "" when the room has no holder.
CString RoomOwnerDate(const CString& roomNum);

// The statements that restart the room's assigned charges for the holder
// from the new date: periodic and heating items get a zero-amount starting
// row and their start date, the property fee starts at the new date. Run
// them in the caller's transaction.
std::vector<CString> OwnerDateChargeStatements(const CString& roomNum, const CString& ownerId,
                                               const CString& ownerDate);

// Inside the caller's transaction, before the holder's row is written: when
// the name stored for the holder (table "ownerinfo" or "companyinfo")
// differs from the new one, the statement that queues every room it holds,
// whose arrears rows carry its name, and the room the caller gives it (empty
// for none); no statement otherwise.
std::vector<CString> RenamedHolderStatements(const char* table, const CString& holderId, const CString& newName,
                                             const CString& givenRoom = CString());
