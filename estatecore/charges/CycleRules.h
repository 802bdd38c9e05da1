#pragma once
// The rules of periodic and heating charges ("周期性费用", "采暖费"): the
// heating season, the length of a period, the number of periods offered,
// the fee and the late fee of a run of periods. Dates are "yyyy-mm-dd".

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The season of a heating item whose BTIME and ETIME ("MM-DD") are given, as
// offered on today: from one month before it opens to its last day; it may
// run over the year end. FALSE when today lies outside; otherwise start and
// end are the season's first and last day.
BOOL HeatingSeason(const CString& btime, const CString& etime, const CString& today, CString& start, CString& end);

// The length of one period from CHARGECYC: empty, 0 or no number counts 1.
int CycleLength(const CString& chargecyc);

// The date the given number of periods after the date: periods of cycle
// years for the unit "年", months for "月", days for any other unit.
CString AddPeriods(const CString& date, int periods, int cycle, const CString& unit);

// The periods offered from start: 1 without a season end; else the days from
// start to the season end, plus one, in periods of cycle x 365 days ("年"),
// cycle x 30 days ("月") or single days; never below 1.
int PeriodsToSeasonEnd(const CString& start, const CString& seasonEnd, int cycle, const CString& unit);

// The fee of one period: unit price x dis x 0.01, times the building area for
// "建筑面积", the inner area for "套内面积".
double PeriodFee(const CString& unitPrice, const CString& dis, const CString& countStyle, double buildArea,
                 double innerArea);

// The item's settings a run of periods is charged by.
struct CycleItem {
    CString cdays, bday, eday, wdays, latefee, unit;
    int cycle = 1;
};

// The late fee of the periods starting at start: each period's own late fee,
// from the late-fee date of start moved by that period, summed.
double PeriodsLateFee(const CString& start, int periods, double periodFee, const CycleItem& item, const CString& today);
