/*
 * Reads a date picker and a time picker as one moment, and sets a date picker to the day before
 * today.
 */
#include "estatecore/collection/PickedTime.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"

CString PickedMoment(CWnd* dialog, int dateId, int timeId)
{
    CTime date;
    CTime time;
    static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(dateId))->GetTime(date);
    static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(timeId))->GetTime(time);
    // Style 1 begins with a date: "2008-09-01 08:30:00" loses its first 11 characters and leaves
    // "08:30:00".
    return CStringHelper::TimeToString(date, 0) + " " + CStringHelper::TimeToString(time, 1).Mid(11);
}

void PickYesterday(CWnd* dialog, int dateId)
{
    const CString yesterday = CStringHelper::GetDate(CStringHelper::GetCurDate(), 0, 0, -1);
    static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(dateId))->SetTime(CStringHelper::StringToTime(yesterday));
}
