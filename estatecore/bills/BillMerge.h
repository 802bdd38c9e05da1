#pragma once
// The charge rows of a bill query merged into bill lines through the
// connection's scratch tables: t holds the rows to merge, tnew the lines.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Bill kinds: receipt, refund note, dunning note.
constexpr int kReceiptMode = 1049;
constexpr int kRefundMode = 1050;
constexpr int kDunningMode = 1051;

// List modes: every row, summed per fee type, summed per fee name.
constexpr int kDetailList = 0;
constexpr int kSummaryList = 1;
constexpr int kCompactList = 2;

// Fills tnew with the lines of the receipt or refund query: t1 room, t2 name,
// t3 time, t4 description, t5 fee name (summary: fee type), t6 amount,
// t7 operator, t8 unit, t9 unit price, t10 quantity, t11 fee type,
// t12 printed flag, t13 the charge-row ids. FALSE when a statement failed.
BOOL FillChargeLines(const CString& query, int printMode, int listMode);

// Fills tnew with the lines of a dunning query: t1 room, t2 name, t3 fee name
// (summary: fee type), t4 amount due, t5 due date, t6 unit price,
// t7 quantity, t8 unit, t9 due dates (compact: all of the line's).
BOOL FillDunningLines(const CString& query, int listMode);
