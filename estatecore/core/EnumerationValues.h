#pragma once
// What the editor of an enumeration list writes: the values (ENUMERATEVALUE
// rows) under one list (an ENUMERATEMAIN row). The change and the delete are
// the register cycle's, conditional on the value as listed.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

// Refuses a name another value of the list holds; empty when it is free.
// taken tells which.
Notice EnumerationNameFree(const CString& listId, const CString& id, const CString& name, bool& taken);

// The statement that adds the value to the list.
CString InsertEnumerationValue(const CString& listId, const CString& id, const CString& name, const CString& remark);
