#pragma once
// The statements every list of collected fees, bills, prepaid purchases,
// refunds and deposits is built on, and the statements that void (charges
// and bills), mark as printed, mark as refunded and fill the selection tables.
//
// A text filter that is exactly "%" filters nothing. A pattern filter matches
// the typed text literally: a room number at the end of the room's number, a
// name, operator or room name at the start. Cell and fee-name lists are
// ready IN lists of quoted literals ('a','b') built by the caller. The query
// functions return the statement; the caller runs it and reads its columns
// by position.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Collected fees of every kind, one row per charge row: 房间号, 名称, 收费时间,
// 描述, 费用名称, 收费金额, 操作员, 单位, 单价, 数量, 费用类型, ISP, ID. With
// timeBasis 1 rows are chosen by collection time, with 0 monthly fees by the
// first day of the month they pay for. allFeeNames 0 keeps the fee names of
// T2, allCells 0 the rooms of the cells of TEMPTABLE.
CString GetChargeListSql(const CString& from, const CString& to, const CString& room, const CString& name,
                         const CString& opName, const CString& printed, const CString& refunded,
                         const CString& roomName, int allFeeNames, int allCells, int timeBasis);

// Prepaid purchases of water and electricity; cells is an IN list or "ALL".
CString GetBuyChargeSql(const CString& from, const CString& to, const CString& cells, const CString& room,
                        const CString& name, const CString& opName, const CString& feeNames, const CString& printed,
                        const CString& refunded, const CString& roomName);

// Refunded items; cells is an IN list or "%". With timeBasis 1 rows are
// chosen by refund date, with 0 by the refunded charge's date.
CString GetRefundSql(const CString& from, const CString& to, const CString& cells, const CString& room,
                     const CString& name, const CString& feeNames, const CString& opName, const CString& printed,
                     const CString& roomName, int timeBasis);

// Voids the rows of the comma-separated ids in every charge table (the
// fitment tables by their id followed by the fee name), in one batch.
BOOL BlankOutCharges(const CString& ids);

// The bills one void takes: the bill of the id; without an id, every bill of
// the number in the room (bill numbers may repeat).
struct VoidedBills {
    CString id;
    CString number;
    CString room;
};
// Marks the bills void that are still valid, inside the caller's
// transaction. FALSE when none was: another desk voided them since they were
// listed, and the caller keeps nothing of its transaction.
BOOL MarkBillsVoid(const VoidedBills& bills);

// The lines of one bill.
CString GetBillItemSql(const CString& billId);

// The fitment deposits of a room collected at one time, as fee rows whose id
// is the prefix followed by the fee name; feeNames an IN list.
CString GetFitmentDepositSql(const CString& room, const CString& chargeDate, const CString& idPrefix, CString feeNames);

// The item rows of one refund of a room, as car-space fee rows.
CString GetRefundListSql(const CString& room, const CString& refundId, const CString& refundDate);

// Marks as printed the rows of one room collected at one time (mode 1049),
// or, in any other mode, its refunds and deposit refunds of that time.
BOOL SetPrinted(const CString& time, int mode, const CString& room);

// Empties the selection table (TEMPTABLE or T2) and fills it with the
// comma-separated items, one row each: plain texts, or literals in quotes
// whose inner quotes are doubled, as the quoted lists of the dialogs are.
BOOL FillTempTable(const CString& table, CString items);

// Marks the charge row of that id refunded in whichever charge table holds
// it, unless it is refunded or void already: 1, 0 when it was (another desk
// came first), -1 when the write failed.
long SetRefunded(const CString& id);
