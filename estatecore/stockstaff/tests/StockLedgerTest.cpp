/*
 * Checks the stock ledger on its own: reading, adding and subtracting the amount of one kind of
 * goods in one depot, and booking or unbooking document lines on top of that. The tests compare
 * both the answer of each call and the rows left in stockinfo. They keep a refusal for too little
 * stock apart from a failed statement, and confirm that ledger changes belong to the caller's
 * transaction.
 */
#include "StockFixture.h"

#include "estatecore/stockstaff/StockLedger.h"
#include "platform/rowgate/RowGate.h"

namespace stock_ledger_test {

class StockLedgerTest : public StockFixture {
protected:
    // Shows rows holding zero too, which makes visible when a call has created a row.
    static std::string Ledger()
    {
        return Rows("select group_concat(codename || '@' || depot || '=' || stockamount, ' ') from "
                    "(select * from stockinfo order by codename, depot)");
    }
};

TEST_F(StockLedgerTest, StepsMoveTheOneRowOfEachGoodsAndDepot)
{
    struct Step {
        char operation;  // '?' amount, '+' add, '-' subtract
        const char* code;
        const char* depot;
        int amount;
        int answer;  // the amount read, or what the subtraction answers
        const char* ledger;
    };
    // Reading A1 before it exists creates its row with 0, and so does subtracting 0 from B'2,
    // whose quote also has to survive the SQL. Negative amounts reverse the operation: adding -2
    // turns 3 into 1, and subtracting -4 turns 1 into 5.
    const Step steps[] = {
        {'?', "A1", "主仓库", 0, 0, "A1@主仓库=0"},
        {'-', "A1", "主仓库", 1, StockLedger::kRefused, "A1@主仓库=0"},
        {'+', "A1", "主仓库", 7, 0, "A1@主仓库=7"},
        {'+', "A1", "主仓库", 5, 0, "A1@主仓库=12"},
        {'-', "A1", "主仓库", 12, StockLedger::kDone, "A1@主仓库=0"},
        {'+', "A1", "二仓", 3, 0, "A1@二仓=3 A1@主仓库=0"},
        {'+', "A1", "二仓", -2, 0, "A1@二仓=1 A1@主仓库=0"},
        {'-', "A1", "二仓", -4, StockLedger::kDone, "A1@二仓=5 A1@主仓库=0"},
        {'-', "B'2", "主仓库", 0, StockLedger::kDone, "A1@二仓=5 A1@主仓库=0 B'2@主仓库=0"},
        {'?', "A1", "二仓", 0, 5, "A1@二仓=5 A1@主仓库=0 B'2@主仓库=0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, step.operation) + step.code + step.depot + std::to_string(step.amount));
        if (step.operation == '?') {
            // Starts as FALSE, so the check below passes only if the call itself reports a
            // successful read.
            BOOL read = FALSE;
            EXPECT_EQ(StockLedger::AmountInStock(step.code, step.depot, &read), step.answer);
            EXPECT_TRUE(read);
        } else if (step.operation == '+') {
            EXPECT_TRUE(StockLedger::AddStock(step.code, step.depot, step.amount));
        } else {
            EXPECT_EQ(StockLedger::SubtractStock(step.code, step.depot, step.amount), step.answer);
        }
        EXPECT_EQ(Ledger(), step.ledger);
    }
}

TEST_F(StockLedgerTest, LinesBookAndUnbookTheWayTheirDocumentMovesStock)
{
    using Direction = StockLedger::Direction;
    struct Step {
        Direction direction;
        bool book;
        int amount;
        int answer;
        const char* ledger;
    };
    // Booking in and unbooking out add stock; the other two subtract and can be refused. Unbooking
    // 4 after 2 were issued is accepted, 3 + 4 = 7, because the ledger does not know what a line
    // booked earlier.
    const Step steps[] = {
        {Direction::In, true, 5, StockLedger::kDone, "A1@主仓库=5"},
        {Direction::In, false, 6, StockLedger::kRefused, "A1@主仓库=5"},
        {Direction::Out, true, 6, StockLedger::kRefused, "A1@主仓库=5"},
        {Direction::Out, true, 2, StockLedger::kDone, "A1@主仓库=3"},
        {Direction::Out, false, 4, StockLedger::kDone, "A1@主仓库=7"},
        {Direction::In, false, 7, StockLedger::kDone, "A1@主仓库=0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.direction == Direction::In ? "in " : "out ") + (step.book ? "book " : "unbook ") +
                     std::to_string(step.amount));
        const int answer = step.book ? StockLedger::BookLine(step.direction, "A1", "主仓库", step.amount)
                                     : StockLedger::UnbookLine(step.direction, "A1", "主仓库", step.amount);
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(Ledger(), step.ledger);
    }
}

TEST_F(StockLedgerTest, AStoredAmountIsReadAsItsLeadingNumber)
{
    struct Stored {
        const char* text;
        int amount;
        bool textInIntColumn;  // kept only by the embedded engine; a server refuses it
    };
    // The texts are SQL literals with their own quotes. Text without a leading number and NULL
    // both read as 0.
    const Stored stored[] = {
        {"'7'", 7, false}, {"'abc'", 0, true}, {"' 4x'", 4, true}, {"'-3'", -3, false}, {"NULL", 0, false}};
    for (const auto& [text, amount, textInIntColumn] : stored) {
        // Skips the texts that an integer column on a server would not accept.
        if (textInIntColumn && !TestServer().empty())
            continue;
        SCOPED_TRACE(text);
        Run("delete from stockinfo");
        Run(CString(
                "insert into stockinfo (id, pid, codename, depot, stockamount) values ('S1', '0', 'A1', '主仓库', ") +
            text + ")");
        EXPECT_EQ(StockLedger::AmountInStock("A1", "主仓库"), amount);
        EXPECT_TRUE(StockLedger::AddStock("A1", "主仓库", 1));
        // Adding also starts from the number read, so the stored ' 4x' becomes 5.
        EXPECT_EQ(Rows("select stockamount from stockinfo"), std::to_string(amount + 1));
    }
}

TEST_F(StockLedgerTest, AnUnreadableLedgerIsAFailureAndNoAmount)
{
    Run("insert into stockinfo (id, pid, codename, depot, stockamount) values ('S1', '0', 'A1', '主仓库', 9)");
    // With the table out of reach every ledger statement fails, while its row is kept for the
    // check at the end.
    Run("alter table stockinfo rename to stockgone");
    BOOL read = TRUE;
    // The returned amount is ignored: the flag is what tells a failed read from a stock of 0.
    StockLedger::AmountInStock("A1", "主仓库", &read);
    EXPECT_FALSE(read);
    EXPECT_FALSE(StockLedger::AddStock("A1", "主仓库", 1));
    EXPECT_EQ(StockLedger::SubtractStock("A1", "主仓库", 1), StockLedger::kFailed);
    Run("alter table stockgone rename to stockinfo");
    EXPECT_EQ(Rows("select count(*) || ':' || max(stockamount) from stockinfo"), "1:9");
}

TEST_F(StockLedgerTest, AFailedWriteChangesNothingAndSaysSo)
{
    Run("insert into stockinfo (id, pid, codename, depot, stockamount) values ('S1', '0', 'A1', '主仓库', 9)");
    // Reading still works, so the failure comes from the update itself.
    Run("create trigger refuse before update on stockinfo begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(StockLedger::AddStock("A1", "主仓库", 1));
    // A stock of 9 covers the 1 asked for, so the answer must be a failure and not a refusal.
    EXPECT_EQ(StockLedger::SubtractStock("A1", "主仓库", 1), StockLedger::kFailed);
    EXPECT_EQ(Rows("select stockamount from stockinfo"), "9");
}

TEST_F(StockLedgerTest, TheLedgerJoinsTheCallersTransaction)
{
    {
        CTransactionGuard guard;
        EXPECT_TRUE(StockLedger::AddStock("A1", "主仓库", 4));
        // Leaving without a commit takes the addition back.
    }
    // The row did not exist before, so the rollback has to remove it and not just reset its
    // amount.
    EXPECT_EQ(Rows("select count(*) from stockinfo"), "0");
}

}  // namespace stock_ledger_test
