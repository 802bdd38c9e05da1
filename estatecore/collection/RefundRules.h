#pragma once
// What the refund pages share: the month a refund line belongs to, the
// quantity of a refunded fee, the refunds of listed records and the printing
// of the refund bill.

#include "platform/afx/CString.h"

#include <functional>
#include <utility>
#include <vector>

class CListCtrl;
class CProgressDlg;
class CWnd;

// The first day of the month of a date or a year-month text: "yyyy-mm-01".
CString RefundBelongDate(const CString& date);

// The quantity of a refunded fee of the room: its usable area for a heating
// fee, its building area for a property fee, else "1".
CString RefundQuantity(const CString& feeName, const CString& room);

// The refund bill of the refunds made at that time in the room ("%": any room).
CString RefundBillSql(const CString& time, const CString& room);
void PrintRefundBill(const CString& time, const CString& room);

// The date and time of now as the charge tables store it.
CString NowText();

// The refunds written for rows of a list of collected records.
struct WrittenRefunds {
    std::vector<std::pair<CString, long double>> refunds;  // each refund's id and the sum of its lines
    std::vector<CString> rooms;                            // the rooms refunded, each once
    long double total = 0;                                 // the sum of all rows, row by row
    CString refusal;                                       // why a row was not refunded; "" when all were
};

// Writes the refund of the rows (list columns 1 room, 2 holder, 6 amount):
// consecutive rows of one room and holder make one refund made at that time,
// and writeLine writes each row's line of it, answering why the row may not
// be refunded ("" when it was). The first refusal ends the writing. The
// progress steps once a row.
WrittenRefunds WriteRefunds(const CListCtrl& list, const std::vector<int>& rows, const CString& time,
                            CProgressDlg& progress,
                            const std::function<CString(int row, const CString& refundId)>& writeLine);

// Marks a listed charge row refunded (SetRefunded): "" when it was, else why
// not; owner names whose charge it is ("房间A-1-0101", "客户K01").
CString RefundCharge(const CString& chargeId, const CString& owner, const CString& feeName);

// Runs write as one transaction, the dialog disabled and the progress shown
// meanwhile. write answers why the refund may not be made ("" when it was
// written): then nothing is kept and the reason is told. FALSE when refused
// or when the writing failed ("退款失败！" told with the database's reason).
BOOL RunRefund(CWnd* dialog, CProgressDlg& progress, const std::function<CString()>& write);

// Tells of the refund made at that time and prints its bill if the operator wants it.
void OfferRefundBill(CWnd* dialog, const CString& time);
