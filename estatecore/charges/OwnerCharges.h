#pragma once
// What a room's charges start from when the date of its holder changes: the
// belong date of its individual owner or the contract start of its company.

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
