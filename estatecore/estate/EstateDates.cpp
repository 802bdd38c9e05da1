/*
 * Carries dates between stored text and picker controls, an empty text standing for no date both
 * ways; the text read back is what the picker displays.
 */
#include "estatecore/estate/EstateDates.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"

void ShowStoredDate(CDateTimeCtrl& picker, const CString& date)
{
    if (!date.IsEmpty())
        picker.SetTime(CStringHelper::StringToTime(date));
    else
        picker.SetTime(nullptr);
}

CString ChosenDate(const CDateTimeCtrl& picker)
{
    CTime time;
    if (picker.GetTime(time) == GDT_NONE)
        return {};
    CString text;
    picker.GetWindowText(text);
    return text;
}
