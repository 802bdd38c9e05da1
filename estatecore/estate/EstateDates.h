#pragma once
// The date pickers of the estate forms. A picker that may hold no date
// (DTS_SHOWNONE) shows a stored empty date as none and gives none back as an
// empty text, so that a date nobody chose is never stored; another picker
// keeps its last date for an empty text, as it always did.

#include "platform/afx/CString.h"

class CDateTimeCtrl;

void ShowStoredDate(CDateTimeCtrl& picker, const CString& date);
// The picker's text, or "" when it holds no date.
CString ChosenDate(const CDateTimeCtrl& picker);
