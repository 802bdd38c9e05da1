#pragma once
// The roles of popedom: a name and the popedommodule ids of its menu
// functions and graph operations, each list joined by ",".

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

struct RoleForm {
    CString id;  // empty for a new role; set to its new id by SaveRole
    CString name;
    CString menuIds;
    CString graphIds;
};

// The popedommodule names of a comma list of ids, joined by ",".
CString ModuleNames(const CString& ids);

// Refuses an empty or taken name; otherwise adds or changes the role. A
// refused write is reported and leaves role.id as it was.
Notice SaveRole(RoleForm& role);
// False when the database refused.
bool DeleteRole(const CString& id);
