#pragma once
// The pickers the owner and company pages run.

#include "platform/afx/CString.h"

class CWnd;

// The owner chosen in the owner registration, preset with the owner given.
CString PickRegisteredOwner(CWnd* parent, const CString& ownerId);
// The company chosen in the companies list, preset with the company given.
CString PickCompany(CWnd* parent, const CString& companyId);
