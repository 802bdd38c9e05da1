#pragma once
// A stock form's choice list kept as an enumeration (kinds of goods, units and
// the like): a combo box filled with the names of that enumeration.

#include "platform/afx/CString.h"

class CComboBox;

void FillEnumeration(CComboBox* combo, const CString& enumeration);
