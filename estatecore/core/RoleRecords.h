#pragma once
// The roles of popedom: a name and the popedommodule ids of its menu
// functions and graph operations, each list joined by ",".

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/CString.h"

#include <vector>

struct RoleForm {
    CString id;  // empty for a new role; set to its new id by SaveRole
    CString name;
    CString menuIds;
    CString graphIds;
    // A changed role as listed: name, menuID, estateid and graphID.
    std::vector<CString> listed = {};
};

// A role of the list as listed (name, menuID, estateid and graphID), named
// in a refusal: 权限“收费员”.
NamedRow ListedRole(const CString& id, const std::vector<CString>& listed);

// The popedommodule names of a comma list of ids, joined by ",".
CString ModuleNames(const CString& ids);

// Refuses an empty or taken name; otherwise adds the role, or changes it
// while it is as listed. A refused write is reported and leaves role.id as
// it was.
Notice SaveRole(RoleForm& role);
// Deletes the roles, each while it is as listed; all or nothing.
Notice DeleteRoles(const std::vector<NamedRow>& roles);
