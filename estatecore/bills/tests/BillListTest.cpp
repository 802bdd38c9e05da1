/*
 * Checks which rows the bill dialog lists for receipts, refunds and dunning notes, and how clicks
 * change them. Each test builds a query from sample rows, hands it to Drive with a mode and looks
 * at the open dialog inside the lambda. The list is compared as text, one string per row with the
 * cells parted by "|"; the ids behind the rows are read separately, because they tie a line to its
 * charge rows. The expected sums follow from the sample charges, so a changed sample row changes
 * several literals here.
 */
#include "BillFixture.h"

#include "estatecore/bills/BillMerge.h"

namespace bill_list_test {

enum : int { DELETE_LINE = 3139, PRINT = 3138, SUMMARY = 19155, DETAIL = 19156, COMPACT = 19157 };

class BillListTest : public BillFixture {
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        // Gives the first room's collection a paid amount of 500 against charges of 500.5, which
        // is where "实收金额：500元" in the receipt subtotals comes from. The second room has no such
        // row, and the remark of its subtotal stays empty.
        Run("insert into [statistics] (ID, smoney, fmoney, chargetime, roomid) values "
            "('S1', '500.5', '500', '2024-05-06 09:30:00', 'A01-3-1-0101')");
    }
    // The item data of a row is the address of a CString holding its ids, not an index. A row
    // without one reads as "-", so a missing pointer shows as a mismatch in the comparison.
    static CString Ids(CShowPrintDlg& dialog, int row)
    {
        auto* ids = reinterpret_cast<const CString*>(dialog.m_list.GetItemData(row));
        return ids ? *ids : CString("-");
    }
};

// Room, name and time, the cells that lead the lines and subtotals of one collection. The string
// starts with "|" because the number column comes out empty in these texts; a subtotal puts "小计"
// in front.
const std::string kA = std::string("|A01-3-1-0101|张三|") + kTimeA + "|";
const std::string kB = std::string("|A01-3-1-0102|李四|") + kTimeB + "|";

// The first room has five charges, so the detail list closes a section after four (400) and gives
// the fifth its own (100.5). The paid amount stands only on the last subtotal of that collection.
// The merging modes leave one section per room, with a subtotal of 500.5, and the grand total is
// 545.5 in each mode.
TEST_F(BillListTest, EveryListModeGroupsLinesInSectionsOfFour)
{
    struct Case {
        int button;
        std::vector<std::string> rows;
        std::vector<const char*> ids;  // item data of the item rows, in order
    };
    const Case cases[] = {
        {DETAIL,
         {kA + "物业管理费|平方米|80|1.25|100|2024-01", kA + "物业管理费|平方米|80|1.25|100|2024-02",
          kA + "物业管理费|平方米|80|1.25|100|2024-03", kA + "物业管理费|平方米|80|1.25|100|2024-04",
          "小计" + kA + "||||400|", kA + "物业管理费|平方米|80|1.25|100.5|2024-05",
          "小计" + kA + "||||100.5|实收金额：500元", kB + "自来水|立方|10|3|30|10－20",
          kB + "自来水|立方|5|3|15|20－25", "小计" + kB + "||||45|", "|||||||||", "|合计|||||||545.5|"},
         {"P1", "P2", "P3", "P4", "P5", "W7", "W8"}},
        // Month fees keep the area of the last month; other fees sum their quantities.
        {SUMMARY,
         {kA + "物业费|平方米|80||500.5|", "小计" + kA + "||||500.5|实收金额：500元", kB + "水费|立方|15||45|",
          "小计" + kB + "||||45|", "|||||||||", "|合计|||||||545.5|"},
         {"P1,P2,P3,P4,P5", "W7,W8"}},
        {COMPACT,
         {kA + "物业管理费|平方米|80|1.25|500.5|2024-01 2024-02 2024-03 2024-04 2024-05",
          "小计" + kA + "||||500.5|实收金额：500元", kB + "自来水|立方|15|3|45|10－20 20－25", "小计" + kB + "||||45|",
          "|||||||||", "|合计|||||||545.5|"},
         {"P1,P2,P3,P4,P5", "W7,W8"}},
    };
    Drive(ChargeQuery(Collection()), kReceiptMode, [&](CShowPrintDlg& dialog) {
        EXPECT_EQ(dialog.m_list.GetColumnHeading(3), CString("收款时间"));
        for (int pass = 0; pass < 2; ++pass) {  // each mode again after the others
            for (const Case& c : cases) {
                Click(dialog, c.button);
                EXPECT_EQ(ListRows(dialog), c.rows) << c.button;
                std::vector<CString> ids;
                // The last two rows are the blank one and the grand total, so the loop stops
                // before them. Subtotals are passed over by their first cell; in the detail list
                // these are rows 4, 6 and 9, which leaves seven ids.
                for (int row = 0; row < dialog.m_list.GetItemCount() - 2; ++row) {
                    if (dialog.m_list.GetItemText(row, 0) != "小计")
                        ids.push_back(Ids(dialog, row));
                }
                EXPECT_EQ(ids, std::vector<CString>(c.ids.begin(), c.ids.end())) << c.button;
                // Searches the consecutive ids 19155 to 19157, so the click must have moved the
                // radio mark as well as refilled the list.
                EXPECT_EQ(dialog.GetCheckedRadioButton(SUMMARY, COMPACT), c.button);
            }
        }
    });
}

TEST_F(BillListTest, RefundNotesReadTheRefundColumns)
{
    // Lists a single water charge through the refund form of the query, so the line, its subtotal
    // and the total all come to 30.
    Drive(ChargeQuery({Collection()[5]}, true), kRefundMode, [&](CShowPrintDlg& dialog) {
        EXPECT_EQ(dialog.m_list.GetColumnHeading(3), CString("退款时间"));
        EXPECT_EQ(TextOf(dialog, 19205), CString("退费人员:"));
        EXPECT_EQ(ListRows(dialog),
                  (std::vector<std::string>{kB + "自来水|立方|10|3|30|10－20", "小计" + kB + "||||30|", "|||||||||",
                                            "|合计|||||||30|"}));
    });
}

// The detail list starts with 12 rows: lines at 0 to 3, 5, 7 and 8, subtotals at 4, 6 and 9, the
// blank row at 10 and the total at 11. A deletion shifts the rows below it, so each later index
// counts in the list as it then stands.
TEST_F(BillListTest, DeletingLinesKeepsSubtotalsAndTotalAndASwitchRestoresThem)
{
    Drive(ChargeQuery(Collection()), kReceiptMode, [&](CShowPrintDlg& dialog) {
        auto& list = dialog.m_list;
        list.ClickItem(4);  // a subtotal row cannot be deleted
        EXPECT_FALSE(dialog.GetDlgItem(DELETE_LINE)->IsWindowEnabled());
        list.ClickItem(10);  // nor the blank row
        EXPECT_FALSE(dialog.GetDlgItem(DELETE_LINE)->IsWindowEnabled());

        list.ClickItem(1);
        EXPECT_TRUE(dialog.GetDlgItem(DELETE_LINE)->IsWindowEnabled());
        // The answer must be waiting before the click, because the question is asked while the
        // click is handled.
        seam.AnswerMessageBox(IDNO);
        Click(dialog, DELETE_LINE);
        EXPECT_EQ(Shown().back(), CString("确认要删除此条记录吗？"));
        EXPECT_EQ(list.GetItemCount(), 12);

        seam.AnswerMessageBox(IDYES);
        Click(dialog, DELETE_LINE);
        // The button is disabled again after a deletion, so pressing it twice cannot take the row
        // that moved up.
        EXPECT_FALSE(dialog.GetDlgItem(DELETE_LINE)->IsWindowEnabled());
        // With the 100 of row 1 gone, the first subtotal moves up to row 3 and shows 400 - 100 =
        // 300; the total falls from 545.5 to 445.5.
        EXPECT_EQ(ListRows(dialog)[3], "小计" + kA + "||||300|");
        EXPECT_EQ(ListRows(dialog).back(), "|合计|||||||445.5|");

        // The only line of a section goes with its subtotal row.
        list.ClickItem(4);
        // Row 4 is now the line of 100.5, alone in its section, so the total becomes 445.5 - 100.5
        // = 345.
        seam.AnswerMessageBox(IDYES);
        Click(dialog, DELETE_LINE);
        EXPECT_EQ(ListRows(dialog),
                  (std::vector<std::string>{kA + "物业管理费|平方米|80|1.25|100|2024-01",
                                            kA + "物业管理费|平方米|80|1.25|100|2024-03",
                                            kA + "物业管理费|平方米|80|1.25|100|2024-04", "小计" + kA + "||||300|",
                                            kB + "自来水|立方|10|3|30|10－20", kB + "自来水|立方|5|3|15|20－25",
                                            "小计" + kB + "||||45|", "|||||||||", "|合计|||||||345|"}));
        // Row numbers stay as they were given.
        EXPECT_EQ(list.GetItemText(1, 0), CString("3"));

        // Changing the mode fills the list anew and brings both deleted lines back: 7 lines, 3
        // subtotals, the blank row and the total make 12.
        Click(dialog, COMPACT);
        Click(dialog, DETAIL);
        EXPECT_EQ(list.GetItemCount(), 12);
    });
}

TEST_F(BillListTest, RemarksAreEditedInPlaceOnly)
{
    Drive(ChargeQuery(Collection()), kReceiptMode, [&](CShowPrintDlg& dialog) {
        // Column 9 holds the remark, column 8 the charge; an editable charge would let a bill
        // differ from the rows it stands for.
        EXPECT_TRUE(dialog.m_editor.IsEditable(9));
        EXPECT_FALSE(dialog.m_editor.IsEditable(8));
        ASSERT_TRUE(dialog.m_editor.Open(0, 9));
        dialog.m_editor.SetWindowText("一月");
        dialog.m_editor.EndEdit(TRUE);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 9), CString("一月"));
    });
}

TEST_F(BillListTest, AFailedQueryLeavesOnlyTheClosingRowsAndNoPrint)
{
    // The query fails, yet the list still gets a subtotal and a total of 0; with no line to print,
    // the button stays disabled.
    Drive("select nothing from nowhere", kReceiptMode, [&](CShowPrintDlg& dialog) {
        EXPECT_EQ(ListRows(dialog), (std::vector<std::string>{"小计||||||||0|", "|||||||||", "|合计|||||||0|"}));
        EXPECT_FALSE(dialog.GetDlgItem(PRINT)->IsWindowEnabled());
    });
}

TEST_F(BillListTest, DunningListsGroupByRoomAndName)
{
    const std::vector<DueRow> due = {
        {"A01-3-1-0101", "张三", "物业管理费", "100", "2024-06-15", "1.25", "80", "平方米", "物业费"},
        {"A01-3-1-0101", "张三", "物业管理费", "100", "2024-07-15", "1.25", "80", "平方米", "物业费"},
        {"A01-3-1-0101", "张三", "自来水", "30", "2024-06-20", "3", "10", "立方", "水费"},
        {"A01-3-1-0101", "张三", "自来水", "15", "2024-07-20", "3", "5", "立方", "水费"},
        {"A01-3-1-0101", "张三", "电梯费", "20", "2024-06-15", "20", "1", "次", "周期性费用"},
        {"A01-3-1-0102", "李四", "自来水", "12", "2024-06-20", "3", "4", "立方", "水费"},
    };
    Drive(DueQuery(due), kDunningMode, [&](CShowPrintDlg& dialog) {
        EXPECT_EQ(dialog.m_list.GetColumnHeading(7), CString("到期日"));
        EXPECT_FALSE(dialog.GetDlgItem(19148)->IsWindowVisible());
        EXPECT_FALSE(dialog.GetDlgItem(19205)->IsWindowVisible());
        // 19 characters is the length of a full date and time such as "2024-05-06 09:30:00".
        EXPECT_EQ(dialog.m_list.GetItemText(0, 3).GetLength(), 19);
        // Each fill stamps its rows with the time it ran, which the next click may find a second later.
        auto rows = [&](std::vector<std::string> expected) {
            const CString filled = dialog.m_list.GetItemText(0, 3);
            for (auto& row : expected) {
                // Puts the time read from row 0 in place of the "@". Subtotals and closing rows
                // have no "@" and pass unchanged.
                const size_t at = row.find("@");
                if (at != std::string::npos)
                    row.replace(at, 1, filled.toStdString());
            }
            return expected;
        };
        // The first four lines make 20 + 100 + 100 + 30 = 250 and fill a section, so the last
        // water charge of 15 opens another for the same room.
        EXPECT_EQ(
            ListRows(dialog),
            rows({"|A01-3-1-0101|张三|@|电梯费|次|1|2024-06-15|20|2024-06-15",
                  "|A01-3-1-0101|张三|@|物业管理费|平方米|80|2024-06-15|100|2024-06-15",
                  "|A01-3-1-0101|张三|@|物业管理费|平方米|80|2024-07-15|100|2024-07-15",
                  "|A01-3-1-0101|张三|@|自来水|立方|10|2024-06-20|30|2024-06-20", "小计|A01-3-1-0101|张三||||||250|",
                  "|A01-3-1-0101|张三|@|自来水|立方|5|2024-07-20|15|2024-07-20", "小计|A01-3-1-0101|张三||||||15|",
                  "|A01-3-1-0102|李四|@|自来水|立方|4|2024-06-20|12|2024-06-20", "小计|A01-3-1-0102|李四||||||12|",
                  "|||||||||", "|合计|||||||277|"}));
        // One line per fee name: the latest due date, the number of months, every due date.
        Click(dialog, COMPACT);
        // The water line therefore shows the quantity 2, not 10 + 5 = 15. Three merged lines fit
        // one section, whose subtotal is 20 + 200 + 45 = 265.
        EXPECT_EQ(
            ListRows(dialog),
            rows({"|A01-3-1-0101|张三|@|电梯费|次|1|2024-06-15|20|2024-06-15",
                  "|A01-3-1-0101|张三|@|物业管理费|平方米|2|2024-07-15|200|2024-06-15 2024-07-15",
                  "|A01-3-1-0101|张三|@|自来水|立方|2|2024-07-20|45|2024-06-20 2024-07-20",
                  "小计|A01-3-1-0101|张三||||||265|", "|A01-3-1-0102|李四|@|自来水|立方|1|2024-06-20|12|2024-06-20",
                  "小计|A01-3-1-0102|李四||||||12|", "|||||||||", "|合计|||||||277|"}));
        // Month fees count their months; others sum their quantities. Values show as the database writes them.
        Click(dialog, SUMMARY);
        EXPECT_EQ(ListRows(dialog),
                  rows({"|A01-3-1-0101|张三|@|水费|立方|15||45|", "|A01-3-1-0101|张三|@|物业费|平方米|2||200|",
                        "|A01-3-1-0101|张三|@|周期性费用|次|1||20|", "小计|A01-3-1-0101|张三||||||265|",
                        "|A01-3-1-0102|李四|@|水费|立方|4||12|", "小计|A01-3-1-0102|李四||||||12|", "|||||||||",
                        "|合计|||||||277|"}));
        // The id behind a summary line of a dunning list is its category name, not a list of
        // charge ids.
        EXPECT_EQ(Ids(dialog, 0), CString("水费"));
    });
}

}  // namespace bill_list_test
