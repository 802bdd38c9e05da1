/*
 * Checks what printing a bill records: the bills, their items, the queue rows in updateinfo and
 * the running number. One fixture prepares the database alone, and the other adds the dialog on
 * top. Most tests set the numbering, print a list through the dialog and compare the tables; the
 * rest call WriteBillRows directly, without the print button. Bills, items, queue rows and running
 * number belong together, so the refusal tests look for a complete absence of new rows and an
 * unmoved number.
 */
#include "BillFixture.h"

#include "estatecore/bills/BillMerge.h"

#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace bill_writing_test {

enum : int { PRINT = 3138, PRINTERS = 19147, COLLECTORS = 19148, PAYMENTS = 19146, COMPACT = 19157 };

// The bills' account set with the takings of the first collection and a second printing operator.
class BillRowsTest : public BillAccountSet {
protected:
    void SetUp() override
    {
        BillAccountSet::SetUp();
        // The collection of room 0101 gets a total of 500.5 and a paid amount of 500. Room 0102
        // has no such row, so its bill takes both values from its own charges, 45.
        Run("insert into [statistics] (ID, smoney, fmoney, chargetime, roomid) values "
            "('S1', '500.5', '500', '2024-05-06 09:30:00', 'A01-3-1-0101');"
            "insert into operatorpopedom (id, name, username, isstop) values ('13', 'wang', '王五', '0')");
    }

    static std::string Count(const char* table) { return Rows(std::string("select count(*) from ") + table)[0]; }
    // Returned as text, so that leading zeros count: "7" and "007" tell a number left alone from
    // one written back.
    static std::string PrintNumber() { return Rows("select va from config where name = 'PRINTNUM'")[0]; }
};

// The same with the bill dialog, printing into a file.
class BillWritingTest : public BillRowsTest, public BillDialogs {
protected:
    void SetUp() override
    {
        // Only the BillRowsTest side is set up here; m_folder, used next, comes with the account
        // set.
        BillRowsTest::SetUp();
        seam.printFile = (m_folder / "bills.pdf").string();
    }

    // Prints the list of the query on the page, the printer dialog confirmed.
    void Print(const CString& query, int mode, int nonBusiness = 0,
               const std::function<void(CShowPrintDlg&)>& before = {})
    {
        Drive(
            query, mode,
            [&](CShowPrintDlg& dialog) {
                // An empty function counts as false, so tests without preparations can leave it
                // out. It runs before the click, because the choices it makes in the dialog are
                // read when printing.
                if (before)
                    before(dialog);
                seam.AnswerPrintDialog(TRUE);
                Click(dialog, PRINT);
            },
            nonBusiness);
    }
};

TEST_F(BillWritingTest, EachSectionIsABillNumberedFromTheRunningNumber)
{
    SetNumbering("A", "7", "3", "1");
    Print(ChargeQuery(Collection()), kReceiptMode, 0, [&](CShowPrintDlg& dialog) {
        // The collector is the operator logged in, whatever the printer.
        EXPECT_FALSE(dialog.GetDlgItem(COLLECTORS)->IsWindowEnabled());
        EXPECT_EQ(TextOf(dialog, COLLECTORS), CString("系统管理员"));
        // Picks the second operator as printer, to tell the two apart in the bill: opid stays 12
        // for the collector, popid becomes 13.
        auto* printers = static_cast<CComboBox*>(dialog.GetDlgItem(PRINTERS));
        printers->PickItem(printers->FindStringExact(-1, "王五"));
        auto* payments = static_cast<CComboBox*>(dialog.GetDlgItem(PAYMENTS));
        payments->PickItem(payments->FindStringExact(-1, "支票"));
    });
    EXPECT_TRUE(Shown().empty());
    // A finished print closes the dialog with IDOK; a refused or cancelled one ends in IDCANCEL in
    // the tests below.
    EXPECT_EQ(m_result, IDOK);
    // Both sections of room 0101 carry the bill's total and its paid money.
    EXPECT_EQ(Rows("select billnum, roomid, name, type, chargetime, pstyle, model, smoney, fmoney, opid, popid, isnb, "
                   "state, isup, pid from feebill order by billnum"),
              (std::vector<std::string>{
                  std::string("A007|A01-3-1-0101|张三|0|") + kTimeA + "|支票|明细|500.5|500|12|13|0|1|0|0",
                  std::string("A008|A01-3-1-0101|张三|0|") + kTimeA + "|支票|明细|500.5|500|12|13|0|1|0|0",
                  std::string("A009|A01-3-1-0102|李四|0|") + kTimeB + "|支票|明细|45|45|12|13|0|1|0|0"}));
    // Three bills from 7 on use up 7, 8 and 9. The next number is stored with its three digits, as
    // "010".
    EXPECT_EQ(PrintNumber(), "010");
    // The bills of one print share a group id.
    EXPECT_EQ(Rows("select count(distinct groupid) from feebill")[0], "1");
    // The items follow the sections: four lines on A007, the fifth on A008. The entity id is the
    // id of the charge row, and ordering by remark puts the months in a fixed order.
    EXPECT_EQ(Rows("select f.billnum, i.name, i.unit, i.unitprice, i.amount, i.charge, i.remark, i.entityid, i.type "
                   "from feebillitem i join feebill f on f.id = i.pid order by f.billnum, i.remark"),
              (std::vector<std::string>{"A007|物业管理费|平方米|1.25|80|100|2024-01|P1|物业费",
                                        "A007|物业管理费|平方米|1.25|80|100|2024-02|P2|物业费",
                                        "A007|物业管理费|平方米|1.25|80|100|2024-03|P3|物业费",
                                        "A007|物业管理费|平方米|1.25|80|100|2024-04|P4|物业费",
                                        "A008|物业管理费|平方米|1.25|80|100.5|2024-05|P5|物业费",
                                        "A009|自来水|立方|3|10|30|10－20|W7|水表",
                                        "A009|自来水|立方|3|5|15|20－25|W8|水表"}));
    // One queue row per line, naming its bill and its charge rows.
    EXPECT_EQ(Rows("select u.fn, u.tb, u.state, u.ids, length(u.id) from updateinfo u join feebill f on f.id = u.va "
                   "join feebillitem i on i.pid = f.id and i.entityid = u.ids order by u.ids"),
              (std::vector<std::string>{
                  "chargebillid|zvpa_pm_charge|update|P1|32", "chargebillid|zvpa_pm_charge|update|P2|32",
                  "chargebillid|zvpa_pm_charge|update|P3|32", "chargebillid|zvpa_pm_charge|update|P4|32",
                  "chargebillid|zvpa_pm_charge|update|P5|32", "chargebillid|zvpa_pm_charge|update|W7|32",
                  "chargebillid|zvpa_pm_charge|update|W8|32"}));
    // The total without joins shows that there are no queue rows besides the seven above.
    EXPECT_EQ(Count("updateinfo"), "7");
}

TEST_F(BillWritingTest, NumberingSettingsAndTheirQuestions)
{
    struct Case {
        const char* prefix;
        const char* numbered;
        const char* step;
        // 0 means that no question is expected; IDOK and IDCANCEL are not 0, so the value also
        // serves as a flag.
        int answer;  // to the question, when one is asked
        const char* question;
        // Sorted as text, as the query returns them: with step 10 the bills are B5, B15 and B25,
        // but "B5" comes last.
        std::vector<std::string> numbers;
        const char* next;
    };
    // The width is 0 in these cases, so the numbers carry no leading zeros. Switching numbering
    // off leaves the bills without a number and the running number at 5, whether the print is
    // confirmed or not; a cancelled question also leaves no bills.
    const Case cases[] = {
        {"B", "TRUE", "", 0, "", {"B5", "B5", "B5"}, "5"},  // no step: every bill takes the same number
        {"B", "TRUE", "10", 0, "", {"B15", "B25", "B5"}, "35"},
        {"", "TRUE", "1", IDOK, "确认要打印没有单据代号的单子吗？", {"5", "6", "7"}, "8"},
        {"B", "FALSE", "1", IDOK, "确认要打印没有单据的单子吗？", {"", "", ""}, "5"},
        {"B", "FALSE", "1", IDCANCEL, "确认要打印没有单据的单子吗？", {}, "5"},
    };
    for (const Case& c : cases) {
        // Clears the bills of the case before, as the checks below read whole tables.
        Run("delete from feebill; delete from feebillitem; delete from updateinfo");
        SetNumbering(c.prefix, "5", "0", c.step);
        // Comes after SetNumbering, so that the case's own value stands whatever that call has
        // set.
        Run(CString("update config set va = '") + c.numbered + "' where name = 'PBBILL'");
        seam.messageBoxes.clear();
        if (c.answer)
            seam.AnswerMessageBox(c.answer);
        CShowPrintDlg dialog;
        dialog.SetPrintInfo(kReceiptMode, ChargeQuery(Collection()), 0);
        seam.AnswerPrintDialog(TRUE);
        // The dialog is run by hand here. The function is set before DoModal, clicks print inside
        // it and returns IDCANCEL to end the dialog if the print has not done so.
        seam.AnswerModal([&](CDialog&) {
            Click(dialog, PRINT);
            return IDCANCEL;
        });
        dialog.DoModal();
        // Comparing the full list of messages also catches a question asked twice, or one asked
        // when none is due.
        EXPECT_EQ(Shown(), c.answer ? std::vector<CString>{c.question} : std::vector<CString>{}) << c.step;
        EXPECT_EQ(Rows("select billnum from feebill order by billnum"), c.numbers) << c.prefix << c.numbered << c.step;
        EXPECT_EQ(PrintNumber(), c.next) << c.prefix << c.numbered << c.step;
    }
}

TEST_F(BillWritingTest, DunningNotesAreNeitherNumberedNorQueued)
{
    SetNumbering("A", "7", "3", "1");
    Print(DueQuery({{"A01-3-1-0101", "张三", "物业管理费", "100", "2024-06-15", "1.25", "80", "平方米", "物业费"}}),
          kDunningMode);
    // Type 1 marks a dunning note, where receipts have 0 and refunds 2. The bill number is empty
    // although numbering is switched on.
    EXPECT_EQ(Rows("select type, billnum, smoney, opid from feebill"), std::vector<std::string>{"1||100|12"});
    // The due date takes the place of the unit price, and the entity id is the fee name, as
    // dunning lines carry no charge row ids.
    EXPECT_EQ(Rows("select name, unitprice, entityid from feebillitem"),
              std::vector<std::string>{"物业管理费|2024-06-15|物业管理费"});
    EXPECT_EQ(Count("updateinfo"), "0");
    // The number has not advanced, but it has been stored again in its three digits: 7 became 007.
    EXPECT_EQ(PrintNumber(), "007");
}

TEST_F(BillWritingTest, NonBusinessRefundsQueueForTheirOwnTableAndCategory)
{
    Run("update config set va = 'TRUE' where name = 'PBBILL'; update config set va = 'N' where name = 'PNUM'");
    Print(ChargeQuery({Collection()[5]}, true), kRefundMode, 1);
    // Type 2 is a refund and isnb 1 comes from the last argument of Print. The number follows the
    // default running number 1, without leading zeros.
    EXPECT_EQ(Rows("select type, isnb, billnum from feebill"), std::vector<std::string>{"2|1|N1"});
    // The non-business category replaces the item's own type.
    EXPECT_EQ(Rows("select type from feebillitem"), std::vector<std::string>{"营业外费用"});
    EXPECT_EQ(Rows("select tb, ids from updateinfo"), std::vector<std::string>{"zvpa_pm_nbbackcharge|W7"});

    Run("delete from feebill; delete from feebillitem; delete from updateinfo");
    // The same charge as a receipt: the table named in the queue changes from nbbackcharge to
    // nbcharge, so it depends on the mode as well as on the non-business flag.
    Print(ChargeQuery({Collection()[5]}), kReceiptMode, 1);
    EXPECT_EQ(Rows("select tb from updateinfo"), std::vector<std::string>{"zvpa_pm_nbcharge"});
}

TEST_F(BillWritingTest, CompactLinesNameEveryMergedRowAndTheModel)
{
    Run("update config set va = 'TRUE' where name = 'PBBILL'; update config set va = 'N' where name = 'PNUM'");
    // The list mode chosen in the dialog decides what is written: the merged lines become the
    // items, and the model is 精简 instead of 明细.
    Print(ChargeQuery(Collection()), kReceiptMode, 0, [&](CShowPrintDlg& dialog) { Click(dialog, COMPACT); });
    EXPECT_EQ(Rows("select f.model, i.entityid, i.charge from feebill f join feebillitem i on i.pid = f.id order by 2"),
              (std::vector<std::string>{"精简|P1,P2,P3,P4,P5|500.5", "精简|W7,W8|45"}));
    // One queue row per merged line, with the ids joined by commas exactly as in the item. Whoever
    // handles the queue has to split them.
    EXPECT_EQ(Rows("select ids from updateinfo order by ids"), (std::vector<std::string>{"P1,P2,P3,P4,P5", "W7,W8"}));
}

TEST_F(BillWritingTest, ARefusedWriteRecordsNothingAndSaysSo)
{
    SetNumbering("A", "7", "3", "1");
    // The trigger refuses the bill of the second room, which comes after the two sections of the
    // first. The zero counts below therefore show that bills already inserted are taken back too.
    Run("create trigger refuse before insert on feebill when new.roomid = 'A01-3-1-0102' "
        "begin select raise(abort, 'refused'); end");
    Print(ChargeQuery(Collection()), kReceiptMode);
    // Stops the test here if there is no message, since the next line reads the first one.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].Left(5), CString("保存失败！"));
    EXPECT_EQ(Count("feebill"), "0");
    EXPECT_EQ(Count("feebillitem"), "0");
    EXPECT_EQ(Count("updateinfo"), "0");
    // Still "7" as it was set, not "007": the number is taken back together with the bills.
    EXPECT_EQ(PrintNumber(), "7");
    EXPECT_EQ(m_result, IDCANCEL);  // the dialog stays open for another try
}

// The three bills of the collection take three running numbers. The last
// number that leaves a next one within 2147483647 is printed; one more, or
// a running number or step that is no whole number up to it, refuses the
// whole print instead of wrapping.
TEST_F(BillWritingTest, RunningNumbersStopAtTheLargestInsteadOfWrapping)
{
    const struct {
        const char* start;
        const char* step;
        std::vector<std::string> numbers;
        const char* next;
        const char* refusal;  // the start of the second line of "保存失败！", null when printed
    } cases[] = {
        {"2147483644", "1", {"A2147483644", "A2147483645", "A2147483646"}, "2147483647", nullptr},
        {"2147483645", "1", {}, "2147483645", "单据号将超过2147483647"},
        {"5", "1073741821", {}, "5", "单据号将超过2147483647"},
        {"2147483648", "1", {}, "2147483648", "打印设置中的单据起始号码或步长不正确"},
        {"5", "-1", {}, "5", "打印设置中的单据起始号码或步长不正确"},
        {"5", "2x", {}, "5", "打印设置中的单据起始号码或步长不正确"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.step);
        Run("delete from feebill; delete from feebillitem; delete from updateinfo");
        SetNumbering("A", c.start, "0", c.step);
        // Forgets the messages of earlier cases, so that the first one shown belongs to this case.
        seam.messageBoxes.clear();
        Print(ChargeQuery(Collection()), kReceiptMode);
        EXPECT_EQ(Rows("select billnum from feebill order by billnum"), c.numbers);
        EXPECT_EQ(PrintNumber(), c.next);
        if (c.refusal) {
            ASSERT_EQ(Shown().size(), 1u);
            // Five characters and the line break, counted in characters and not in bytes; the
            // reason starts right after them.
            EXPECT_EQ(Shown()[0].Left(6), CString("保存失败！\n"));
            EXPECT_EQ(Shown()[0].Mid(6).Find(c.refusal), 0);
            EXPECT_EQ(Count("updateinfo"), "0");
        } else {
            EXPECT_TRUE(Shown().empty());
        }
    }
}

// The same refusals without a window: the write answers "保存失败！" with
// the reason, keeps nothing of a bill numbered before the refusal and leaves
// the run's results empty.
TEST_F(BillRowsTest, WriteBillRowsAnswersItsRefusalsWithoutAWindow)
{
    // Two hand-made sections with endsBill set, so each becomes a bill and takes a number. The
    // cells follow the columns of the list: number, room, name, time, fee, unit, quantity, unit
    // price, charge and remark.
    std::vector<BillSection> sections(2);
    const char* const rooms[] = {"A01-3-1-0101", "A01-3-1-0102"};
    for (size_t bill = 0; bill < sections.size(); ++bill) {
        sections[bill].lines.resize(1);
        sections[bill].lines[0].cells = {"",       rooms[bill], "张三", kTimeA, "物业管理费",
                                         "平方米", "80",        "1.25", "100",  ""};
        sections[bill].lines[0].ids = "P1";
        sections[bill].subtotal = "100";
        sections[bill].endsBill = true;
    }
    BillRun run;
    run.collectorId = "12";
    const struct {
        const char* start;
        const char* step;
        const char* refusal;  // the start of the reason, null when written
    } cases[] = {
        {"2147483645", "1", nullptr},
        {"2147483646", "1", "单据号将超过2147483647"},  // after the first bill
        {"2147483648", "1", "打印设置中的单据起始号码或步长不正确"},
        {"5", "1.5", "打印设置中的单据起始号码或步长不正确"},
        {"", "x", "打印设置中的单据起始号码或步长不正确"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.step);
        Run("delete from feebill; delete from feebillitem; delete from updateinfo");
        SetNumbering("A", c.start, "0", c.step);
        WrittenBills written;
        // The settings are loaded anew for each case, after SetNumbering has changed them. An
        // empty notice, which tests as false, means that the bills were written.
        const Notice notice = WriteBillRows(run, sections, LoadPrintSettings(), written);
        if (!c.refusal) {
            EXPECT_FALSE(notice) << notice.text.toStdString();
            // The query handed back selects the written lines for printing: two bills of one line
            // each.
            EXPECT_EQ(Rows(written.query.toStdString()).size(), 2u);
            EXPECT_EQ(Rows(("select count(*) from feebill where groupid = '" + written.groupId + "'").toStdString())[0],
                      "2");
            continue;
        }
        EXPECT_EQ(notice.text.Left(6), CString("保存失败！\n"));
        EXPECT_EQ(notice.text.Mid(6).Find(c.refusal), 0) << notice.text.toStdString();
        EXPECT_EQ(notice.caption, CString("失败"));
        // A caller that went on to print after a refusal would find neither a group nor a query
        // left over.
        EXPECT_TRUE(written.groupId.IsEmpty());
        EXPECT_TRUE(written.query.IsEmpty());
        EXPECT_EQ(Count("feebill"), "0");
        EXPECT_EQ(Count("feebillitem"), "0");
        EXPECT_EQ(Count("updateinfo"), "0");
        // Compared with the start as set, down to the empty one: a refusal does not tidy up the
        // stored text either.
        EXPECT_EQ(PrintNumber(), c.start);
    }
}

TEST_F(BillWritingTest, NothingIsWrittenWithoutAPrinterOrAPrintPath)
{
    // The printer dialog cancelled: nothing recorded, the dialog closes.
    Drive(ChargeQuery(Collection()), kReceiptMode, [&](CShowPrintDlg& dialog) {
        seam.AnswerPrintDialog(FALSE);
        Click(dialog, PRINT);
    });
    EXPECT_EQ(m_result, IDCANCEL);
    // The dialog was asked for once; the count is read again below to see that the later refusals
    // come before it.
    EXPECT_EQ(seam.printDialogs, 1);

    // No printing operator chosen.
    Run("update operatorpopedom set isstop = 1");
    // With both operators stopped there is nobody to pick as printer, so the print ends with a
    // message.
    Drive(ChargeQuery(Collection()), kReceiptMode, [&](CShowPrintDlg& dialog) { Click(dialog, PRINT); });
    EXPECT_EQ(Shown().back(), CString("请选择打印员！"));
    // Allows the operators again, so that the next refusal has its own cause.
    Run("update operatorpopedom set isstop = 0");

    // Receipts through the spreadsheet templates cannot be printed here yet.
    Run("update config set va = 'mul' where name = 'ptype'");
    Drive(ChargeQuery(Collection()), kReceiptMode, [&](CShowPrintDlg& dialog) { Click(dialog, PRINT); });
    EXPECT_NE(Shown().back().Find("电子表格"), -1);
    // Still 1: neither of the two refusals got as far as the printer dialog.
    EXPECT_EQ(seam.printDialogs, 1);
    EXPECT_EQ(Count("feebill"), "0");
    EXPECT_EQ(Count("feebillitem"), "0");
    EXPECT_EQ(Count("updateinfo"), "0");
    EXPECT_EQ(PrintNumber(), "1");
}

// The spreadsheet receipts record one bill per room and time, whatever its sections.
TEST_F(BillWritingTest, SpreadsheetBillsHoldAllTheirSections)
{
    // Printed on the page, these charges would take A007 to A009. Here the five lines of the first
    // room stay together, so two numbers are enough.
    SetNumbering("A", "7", "3", "1");
    std::vector<CString> reached;
    Drive(ChargeQuery(Collection()), kReceiptMode, [&](CShowPrintDlg& dialog) {
        BillRun run;
        run.spreadsheet = true;
        run.collectorId = "12";
        run.printerName = "系统管理员";
        run.model = "明细";
        WrittenBills written;
        // ListedSections hands over the sections as the dialog shows them, three in all; grouping
        // them into two bills is left to the write. The notice is true only on a refusal.
        ASSERT_FALSE(WriteBillRows(run, dialog.ListedSections(), LoadPrintSettings(), written));
        EXPECT_EQ(Rows(("select count(*) from feebill where groupid = '" + written.groupId + "'").toStdString())[0],
                  "2");
        // One row per charge line across both bills, 5 + 2 = 7.
        EXPECT_EQ(Rows(written.query.toStdString()).size(), 7u);
    });
    EXPECT_EQ(Rows("select billnum, smoney, fmoney from feebill order by billnum"),
              (std::vector<std::string>{"A007|500.5|500", "A008|45|45"}));
    EXPECT_EQ(Rows("select f.billnum, count(*) from feebillitem i join feebill f on f.id = i.pid group by f.billnum"),
              (std::vector<std::string>{"A007|5", "A008|2"}));
}

// Two desks writing bills at once never give one number twice.
TEST_F(BillRowsTest, TwoProcessesWritingBillsAtOnceNumberThemApart)
{
    constexpr int kRuns = 15;
    // Start 1 with four digits and step 1: two processes with 15 bills each use up 1 to 30, which
    // leaves "0031".
    SetNumbering("A", "1", "4", "1");
    std::vector<BillSection> sections(1);
    sections[0].lines.resize(1);
    sections[0].lines[0].cells = {"", "A01-3-1-0101", "张三", kTimeA, "物业管理费", "平方米", "80", "1.25", "100", ""};
    sections[0].subtotal = "100";
    sections[0].endsBill = true;
    BillRun run;
    run.collectorId = "12";
    // Loaded once before the fork, so both processes hold the same settings. The numbers can
    // differ only if each write takes the running number from the database.
    const PrintSettings settings = LoadPrintSettings();
    auto writeAll = [&] {
        for (int time = 0; time < kRuns; ++time) {
            WrittenBills written;
            // Gives up at the first refusal and reports it as a return value, because a failed
            // check inside the child would not reach the parent's test result.
            if (WriteBillRows(run, sections, settings, written))
                return false;
        }
        return true;
    };
    // A database connection must not be shared across fork, so it is closed first and each process
    // opens its own afterwards.
    CAdoUtil::ReleaseConnection();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Runs in parent and child alike; the branch after it is where they part.
    const BOOL connected = CAdoUtil::SetDefaultConnection(CString(ConnectionText("estate")));
    // _exit ends the child at once, without the clean-up of the test program it was copied from.
    // Its exit code carries the outcome: 0 if it connected and wrote its bills.
    if (child == 0)
        _exit(connected && writeAll() ? 0 : 1);
    ASSERT_TRUE(connected);
    EXPECT_TRUE(writeAll());
    int status = 0;
    // Waits for the child before counting, as it may still be writing when the parent has
    // finished.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto numbers = Rows("select billnum from feebill");
    EXPECT_EQ(numbers.size(), 2u * kRuns);
    // A set drops duplicates, so its size reaches 30 only if no two bills share a number.
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 2u * kRuns);
    EXPECT_EQ(PrintNumber(), "0031");
}

}  // namespace bill_writing_test
