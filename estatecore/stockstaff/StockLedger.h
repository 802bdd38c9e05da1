#pragma once
// The stock ledger (STOCKINFO): one amount per goods code and depot. Each
// operation reads and writes inside one transaction, or inside the caller's
// when one is open, so that two programs moving the same goods cannot both
// write an amount computed from the same reading.

#include "platform/afx/CString.h"

class StockLedger {
public:
    enum : int { kDone = 0, kRefused = -1, kFailed = -2 };

    // Which way a document's lines move stock: a stock-in line puts its
    // amount into the depot, a stock-out line takes it out.
    enum class Direction { In, Out };

    // Told when a document's line was changed or removed by another desk
    // after it was listed: its stock has moved already, so nothing is written.
    static constexpr const char* kLineChangedMeanwhile =
        "该条目已被其他操作员修改或删除，本次操作没有保存，请重新打开单据。";

    // The amount of the code in the depot; a pair seen for the first time
    // gets its row with amount 0. When the ledger cannot be read or the row
    // not created, *read becomes FALSE (and the answer 0 means nothing).
    static int AmountInStock(CString code, CString depot, BOOL* read = nullptr);
    // Adds the amount; FALSE when the ledger could not be read or written.
    static BOOL AddStock(CString code, CString depot, int amount);
    // Takes the amount out: kDone, kRefused when the stock would fall below
    // 0 (nothing changes), kFailed when the ledger could not be read or written.
    static int SubtractStock(CString code, CString depot, int amount);

    // Moves a line's amount the way its document does (BookLine) or back
    // (UnbookLine): kDone, kRefused when the stock would fall below 0 (nothing
    // changes), kFailed when the ledger could not be read or written.
    static int BookLine(Direction direction, const CString& code, const CString& depot, int amount);
    static int UnbookLine(Direction direction, const CString& code, const CString& depot, int amount);

    // Whether a typed line amount is a positive whole number ("12", not "-5", "2.5" or "").
    static BOOL IsPositiveWholeAmount(const CString& text);

private:
    static BOOL ReadAmount(const CString& code, const CString& depot, int& amount);
    static BOOL WriteAmount(const CString& code, const CString& depot, int amount);
};
