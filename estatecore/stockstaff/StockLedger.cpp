/*
 * Keeps one amount in STOCKINFO for each pair of goods code and depot. BookLine turns a register's
 * direction into AddStock or SubtractStock, and UnbookLine books the opposite direction to undo a
 * line. Both read the current amount through ReadAmount, which creates a missing row, so the
 * UPDATE in WriteAmount has a row to change.
 */
#include "estatecore/stockstaff/StockLedger.h"

#include "platform/rowgate/RowGate.h"

// Reads the amount of the pair, creating its row when there is none; inside
// the caller's transaction. A failed reading is no amount at all: FALSE.
BOOL StockLedger::ReadAmount(const CString& code, const CString& depot, int& amount)
{
    CString sql;
    sql.Format("SELECT * FROM STOCKINFO WHERE CODENAME = '%s' AND DEPOT = '%s'", DoubleQuotes(code),
               DoubleQuotes(depot));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return FALSE;
    amount = 0;
    if (!rows.empty()) {
        // Index 4 is STOCKAMOUNT, going by the column order ID, PID, CODENAME, DEPOT, STOCKAMOUNT;
        // SELECT * makes this depend on the table's layout.
        if (rows.front().size() > 4)
            amount = LeadingNumber(rows.front()[4]);
        return TRUE;
    }
    sql.Format("INSERT INTO STOCKINFO (ID, PID, CODENAME, DEPOT, STOCKAMOUNT) VALUES ('%s', '0', '%s', '%s', 0)",
               CMyHelper::CreateGUID(), DoubleQuotes(code), DoubleQuotes(depot));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

BOOL StockLedger::WriteAmount(const CString& code, const CString& depot, int amount)
{
    CString sql;
    sql.Format("UPDATE STOCKINFO SET STOCKAMOUNT = '%d' WHERE CODENAME = '%s' AND DEPOT = '%s'", amount,
               DoubleQuotes(code), DoubleQuotes(depot));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

int StockLedger::AmountInStock(CString code, CString depot, BOOL* read)
{
    CTransactionGuard guard;
    int amount = 0;
    // Even this query commits, because ReadAmount may have inserted a row for an unknown pair.
    const BOOL done = ReadAmount(code, depot, amount) && guard.Commit();
    if (read)
        *read = done;
    return done ? amount : 0;
}

BOOL StockLedger::AddStock(CString code, CString depot, int amount)
{
    CTransactionGuard guard;
    int stock = 0;
    if (!ReadAmount(code, depot, stock))
        return FALSE;
    WriteAmount(code, depot, stock + amount);
    return guard.Commit();
}

int StockLedger::SubtractStock(CString code, CString depot, int amount)
{
    CTransactionGuard guard;
    int stock = 0;
    if (!ReadAmount(code, depot, stock))
        return kFailed;
    // Stock may fall to zero but not below: 5 less 5 writes 0, while 5 less 6 writes nothing and
    // ends as kRefused.
    if (stock - amount >= 0)
        WriteAmount(code, depot, stock - amount);
    if (!guard.Commit())
        return kFailed;
    return stock - amount < 0 ? kRefused : kDone;
}

int StockLedger::BookLine(Direction direction, const CString& code, const CString& depot, int amount)
{
    if (direction == Direction::Out)
        return SubtractStock(code, depot, amount);
    return AddStock(code, depot, amount) ? kDone : kFailed;
}

int StockLedger::UnbookLine(Direction direction, const CString& code, const CString& depot, int amount)
{
    // Undoing a stock-in line subtracts, so it can be refused when the goods have already left the
    // depot.
    return BookLine(direction == Direction::In ? Direction::Out : Direction::In, code, depot, amount);
}

BOOL StockLedger::IsPositiveWholeAmount(const CString& text)
{
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit int.
    if (text.IsEmpty() || text.GetLength() > 9)
        return FALSE;
    for (int index = 0; index < text.GetLength(); ++index) {
        if (text[index] < '0' || text[index] > '9')
            return FALSE;
    }
    return LeadingNumber(text) > 0;
}
