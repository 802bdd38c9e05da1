#pragma once
// Text helpers shared by every module: list splitting, amount texts, date and
// time texts. Amount and date texts are stored in the database and read back by
// other programs, so their exact form is a data format.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CStringHelper {
public:
    CStringHelper() = default;
    CStringHelper(const CStringHelper&) = default;
    CStringHelper& operator=(const CStringHelper&) = default;
    virtual ~CStringHelper() = default;

    // Lists and text
    static void DismemberCString(CString& head, CString& text, CString separator);
    static BOOL CheckEmpty(CString text);
    static BOOL StringToBOOL(CString text);
    static CString BOOLToString(BOOL value);
    static CString IntToString(int value);

    // Numbers. Amounts are doubles; the interface keeps long double for its callers.
    static long double atold(CString text);
    static BOOL IsNumber(CString text);
    static CString FormateFloat(long double value, int decimals);
    static void FormateFloat(CString& amount, int decimals);
    static CString FormateInt(int value, int width);

    // Dates and times, in the local time zone
    static CString TimeToString(const CTime& time, int withTimeOfDay);
    static CString TimeToString(const CTime* time, int withTimeOfDay);
    // The present time: "yyyy-mm-dd hh:mm:ss", "yyyy-mm-dd", and
    // "yyyymmddhhmmss" for the names of files.
    static CString GetCurTime();
    static CString GetCurDate();
    static CString GetCurStamp();
    // The present month as one number, year * 12 + month, the way the fee
    // queries count a row's chargeyear and chargemonth.
    static int GetCurMonth();
    static CTime StringToTime(CString text);
    static CTime StringsToTime(CString text);
    static void DateFormate(CString& date, CString pattern);
    static void TimeFormate(CString& time, UINT number);
    static void DateTimeFormate(CString& dateTime);
    static CString GetDate(CString date, int years, int months, int days);
    // "yyyy-mm-dd" of a month and day that may run past their ranges, rolled
    // over as the calendar does; "" when no local time has it.
    static CString DateOf(int year, int month, int day);
    static CString GetDate(CString dateTime, int years, int months, int days, int hours, int minutes, int seconds);
    static CString GetTime(CString timeOfDay, int hours, int minutes, int seconds);
    static long GetTimeSpan(CString first, CString second, CString unit);
};
