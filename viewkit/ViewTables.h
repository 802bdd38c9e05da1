#pragma once
// Reading configured views from the account set's VIEW table.

#include "viewkit/MyViewInfo.h"

#include "platform/afx/CString.h"

#include <vector>

// The VIEW rows of that name under the named application; each record holds
// displayname, width, height and docking.
std::vector<tagMyViewInfo> ReadViewRows(const CString& name, const CString& application);
