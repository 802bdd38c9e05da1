#pragma once
// What the client register (CClientInfoDlg) writes into CLIENTINFO, from
// values and without a window: the insert of a new client and the check of
// a save. Its cycle runs them in one transaction with its change or delete
// of the row as listed (core/RegisterWrites.h).

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// A client's eight columns, in the order of the form's values and the list's
// columns 1 to 8.
inline constexpr const char* kClientColumns[] = {"num",  "name",    "linkman",    "tel",
                                                 "kind", "address", "postalcode", "remark"};

// "insert into clientinfo(id,pid,num,...,remark) values('<id>', '0', <the eight values>)".
CString ClientInsert(const CString& id, const std::vector<CString>& values);

// The refusal of a number another client than the one of the id holds (bills
// and fee lookups find a client by its number), or an empty notice.
Notice ClientNumberTaken(const CString& number, const CString& clientId);
