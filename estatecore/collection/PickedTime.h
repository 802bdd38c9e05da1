#pragma once
// The time windows of the collection dialogs: a date picker and a time
// picker read together, and the start date set to yesterday.

#include "platform/afx/CString.h"

class CWnd;

// "yyyy-mm-dd hh:mm:ss" from the date of one picker and the time of another.
CString PickedMoment(CWnd* dialog, int dateId, int timeId);
// Sets the date picker to yesterday.
void PickYesterday(CWnd* dialog, int dateId);
