#pragma once
// The charge rules that the charge dialogs, the collection desk and the
// arrears service share, so that all of them compute the same amounts from
// the same rows. Use these functions; do not read the columns another way.

#include "platform/afx/CString.h"

#include <vector>

// The multiplier of a meter (WATERCHARGEITEM.MUL) as every amount uses it:
// the whole-number part of the text ("2.5" multiplies by 2); an empty text
// counts 1.
int MeterMultiplier(const CString& mul);

// The late-fee rate (LATEFEE of CHARGEITEM, WATERCHARGEITEM, CARCHARGEITEM)
// in percent of the overdue amount per overdue day, as every late fee uses
// it: the text read as a decimal number ("0.5" is half a percent a day).
double LateFeeRate(const CString& latefee);

// The fee of a meter reading's usage as the collection desk charges it:
// usage x multiplier (MeterMultiplier) x unit price. A reading taken now owes
// no late fee yet: its late-fee start is never before its reading time.
long double MeterFee(long double usage, const CString& mul, const CString& unitPrice);

// TRUE for the categories that count in cycles from a starting OTHERCHARGE
// row: "周期性费用" and "采暖费".
BOOL CountsFromStartingRow(const CString& category);

// The statements that seed a room's starting row of a periodic or heating
// item for the room's holder: a zero-amount OTHERCHARGE row whose start, end
// and charge time are the start date (today for "周期性费用", the item's
// BTIME as stored for "采暖费"), and the start date into the USERCHARGE row.
// None for other categories or when the holder id is empty. Run them in the
// caller's transaction, then queue the room.
std::vector<CString> StartingChargeStatements(const CString& roomNum, const CString& ownerId, const CString& itemName,
                                              const CString& category, const CString& userChargeId);

// ---- amounts, due dates and late fees of the collection desk and the
// arrears service ----------------------------------------------------------

// The fee of one property-fee month: ((item discount × unit price) × row
// discount) × 0.0001, times the building area for "建筑面积", the inner area
// for "套内面积", no area for any other basis.
double PropertyMonthFee(const CString& unitPrice, int itemDiscount, double rowDiscount, const CString& countStyle,
                        double buildArea, double innerArea);
// The fee of one car-space month: unit price × row discount × 0.01, times the
// area the car item's unit names.
double CarMonthFee(const CString& unitPrice, double rowDiscount, const CString& unit, double buildArea,
                   double innerArea);
// The day of the month (counted from its first, may pass its end) from which
// a monthly item's late fee runs: eday when bday < eday, eday + 30 when not;
// without bday: cdays + waitDays + the start date's day.
int MonthlyLateFeeDay(const CString& cdays, const CString& bday, const CString& eday, const CString& waitDays,
                      int startDay);
// The due date of a month: the lateFeeDay-th day counted from its first.
CString MonthDueDate(int year, int month, int lateFeeDay);
// The date a dated charge (reading, cycle, one-off) falls due: without bday
// the charge's date + cdays + wdays; otherwise the (e + 1)-th day of the
// charge's month, or of the next month when the charge's day is after e,
// where e = eday, plus 30 when bday > eday.
CString GetLateFeeDate(const CString& chargeDate, const CString& cdays, const CString& bday, const CString& eday,
                       const CString& wdays);
// Whole days from the due date to today, 0 when not yet overdue.
long OverdueDays(const CString& today, const CString& dueDate);
// ((overdue days × rate) × fee) × 0.01, the rate read by LateFeeRate.
double LateFee(long overdueDays, const CString& latefee, double fee);
