/*
 * Checks the charge list dialog in its three modes, charges, refunds and receivables, together
 * with the stored procedure QueryChargeList. The command sent to the dialog before it opens
 * chooses the mode; the tests then set filters, query, and compare the whole list as text. The
 * lists share one shape: numbered rows, a blank row and a total row, with day subtotals in the two
 * modes that show a time. SetUp seeds the charges, while card purchases, refunds and arrears are
 * added by the tests that need them. Expected sums depend on the seeded amounts, so the two must
 * change together.
 */
#include "estatecore/queries/tests/QueryFixture.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/queries/CQueryChargeListDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <map>

namespace c_query_charge_list_dlg_test {

enum : int { KIND = 3114, FEE_TREE = 19073, PRINTED = 3115, OP = 4002, PRINT = 3138, EXPORT = 3179 };

// Collections of 2024-03-05 and 2024-03-06: room 0101 (张三) pays a property fee
// and a car-space fee at 10:00 and water with a printed bill at the same time;
// room 0102 (华星公司) a property fee at 11:00; 0101 a cleaning fee the next day.
// A void record and a record of another month are never listed.
class CQueryChargeListDlgTest : public QueryFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        CPopedomMng::GetPopedomMng()->SetPopedom(kFirstRole);
        // Each record is there to tell one filter from another. Only R2 has 东 in its room name,
        // only P3 belongs to wang, and only M1 is printed. P5 lies outside March but inside the
        // whole-year ranges used for the procedure.
        Run("update room set name = '东0102' where id = 'R2';"
            "insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into operatorpopedom (id, name, username) values ('OP2', '李四', 'li'), ('OP3', '王五', 'wang');"
            "insert into propertyfee (id, pid, name, roomid, ownerid, chargeyear, chargemonth, charge, chargetime, "
            "style, opid, isp) values "
            "('P1', '0', '物业管理费', 'A01-3-1-0101', 'O1', '2024', '03', '120', '2024-03-05 10:00:00', '物业费', "
            "'OP2', '否'), "
            "('P2', 'P-01', '车位费', 'A01-3-1-0101', 'O1', '2024', '03', '100', '2024-03-05 10:00:00', '车位费', "
            "'OP2', '否'), "
            "('P3', '0', '物业管理费', 'A01-3-1-0102', 'K1', '2024', '03', '90.25', '2024-03-05 11:00:00', '物业费', "
            "'OP3', '否'), "
            "('P4', '0', '物业管理费', 'A01-3-1-0101', 'O1', '2024', '04', '999', '2024-03-05 10:00:00', '物业费', "
            "'OP2', '否'), "
            "('P5', '0', '物业管理费', 'A01-3-1-0101', 'O1', '2024', '05', '7', '2024-04-01 10:00:00', '物业费', "
            "'OP2', '否');"
            "update propertyfee set isblank = '1' where id = 'P4';"
            "insert into watandele (id, roomid, ownerid, name, begindata, enddata, charge, chargetime, opid, state, "
            "isp) values ('M1', 'A01-3-1-0101', 'O1', '冷水', '100', '110', '25.5', '2024-03-05 10:00:00', 'OP2', "
            "'已收', '是');"
            "insert into othercharge (id, roomid, ownerid, name, starttime, endtime, charge, chargetime, opid, isp) "
            "values ('C1', 'A01-3-1-0101', 'O1', '卫生费', '2024-03-01', '2024-03-31', '30', '2024-03-06 09:00:00', "
            "'OP2', '否')");
    }

    // Sends the command first, so the mode is already set when the dialog opens. The command has
    // to be one the dialog accepts, or the expectation fails before anything is shown.
    void Drive(int command, const std::function<void(CQueryChargeListDlg&)>& drive)
    {
        CQueryChargeListDlg dialog;
        EXPECT_TRUE(dialog.SendMessageA(command, nullptr));
        RunModal<CQueryChargeListDlg>(dialog, drive);
    }
    static void QueryMarch(CQueryChargeListDlg& dialog)
    {
        QueryPeriod(dialog, CTime(2024, 3, 1, 0, 0, 0), CTime(2024, 3, 31, 0, 0, 0), CTime(2024, 3, 31, 23, 59, 59));
    }
    // Every row of the list, its cells joined by "|".
    static std::vector<std::string> Lines(CQueryChargeListDlg& dialog)
    {
        std::vector<std::string> lines;
        // The column count is read from the header on each call, because it changes with the mode
        // and with the fees checked at the last query.
        const int columns = dialog.m_list.GetHeaderCtrl()->GetItemCount();
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            std::string line;
            // The separator goes between cells, not after the last one, so a blank row of 13
            // columns reads as 12 bars.
            for (int column = 0; column < columns; ++column)
                line += (column ? "|" : "") + dialog.m_list.GetItemText(row, column).toStdString();
            lines.push_back(line);
        }
        return lines;
    }
    static std::string Heading(CQueryChargeListDlg& dialog)
    {
        std::string heading;
        CHeaderCtrl* header = dialog.m_list.GetHeaderCtrl();
        for (int column = 0; column < header->GetItemCount(); ++column)
            heading += (column ? "," : "") + dialog.m_list.GetColumnHeading(column).toStdString();
        return heading;
    }
    // Sets the check of each top-level item both ways, so earlier checks do not linger; an empty
    // list unchecks them all. The fee tree has its fees side by side at the top level, so no child
    // items are visited.
    static void CheckOnly(CQueryChargeListDlg& dialog, const std::vector<CString>& fees)
    {
        CTreeCtrl& tree = dialog.m_feeTree;
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            tree.SetCheck(item, std::find(fees.begin(), fees.end(), tree.GetItemText(item)) != fees.end());
    }
};

// The procedure's rows, summed per collection time, room, holder, operator and
// printed flag, as the fee-record query gives them for the same filters.
using Sums = std::map<std::string, long double>;

// The column numbers are parameters because the two queries return their fields in different
// orders. The procedure gives one row per fee, so rows with the same key are added: the 100 and
// 120 of room 0101 at 10:00 become 220 under "2024-03-05 10:00:00|A01-3-1-0101|张三|li|否". The
// result's size therefore counts keys, not rows.
Sums SumRows(const CString& sql, int time, int room, int name, int op, int printed, int amount)
{
    CAdoRows rows;
    EXPECT_TRUE(CAdoUtil::ReadRows(sql, rows)) << sql.toStdString();
    Sums sums;
    for (const auto& row : rows) {
        const std::string key =
            (row[time] + "|" + row[room] + "|" + row[name] + "|" + row[op] + "|" + row[printed]).toStdString();
        // A key met for the first time starts at 0, so the first amount needs no special case.
        sums[key] += CStringHelper::atold(row[amount]);
    }
    return sums;
}

TEST_F(CQueryChargeListDlgTest, TheProcedureGivesTheRecordsOfTheFeeRecordQuery)
{
    // The procedure is called with neither cells nor fees in its arguments, so both tables must be
    // filled before the first case runs.
    ASSERT_TRUE(FillTempTable("temptable", "'C1','C2'"));
    ASSERT_TRUE(FillTempTable("t2", "物业管理费,车位费,冷水,卫生费"));
    struct Case {
        const char* from;
        const char* to;
        const char* name;
        const char* op;
        const char* room;
        const char* printed;
        const char* roomName;
        size_t rows;
    };
    // "%" leaves a filter open. March holds four keys: 10:00 unprinted, 10:00 printed, 11:00, and
    // the next day. Both ends of the range are included, so a range from 10:00:00 to 10:00:00
    // still finds two. Over the whole year 张 also gives four, since P5 of April comes in and the
    // 11:00 record of 华星公司 drops out.
    const Case cases[] = {
        {"2024-03-01 00:00:00", "2024-03-31 23:59:59", "%", "%", "%", "%", "%", 4},
        {"2024-03-05 10:00:00", "2024-03-05 10:00:00", "%", "%", "%", "%", "%", 2},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "张", "%", "%", "%", "%", 4},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "wa", "%", "%", "%", 1},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "%", "102", "%", "%", 1},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "%", "%", "是", "%", 1},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "%", "%", "%", "东", 1},
        // Typed wildcards and brackets match only themselves.
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "%", "_102", "%", "%", 0},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "_", "%", "%", "%", "%", 0},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "[张]", "%", "%", "%", "%", 0},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "[w]a", "%", "%", "%", 0},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "%", "[1]02", "%", "%", 0},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "%", "%", "%", "[东]", 0},
    };
    for (const Case& c : cases) {
        CString call;
        call.Format("exec QueryChargeList '%s', '%s', '%s', '%s', '%s', '%s', '%s'", c.from, c.to, c.name, c.op, c.room,
                    c.printed, c.roomName);
        // The amount is field 4 here and field 5 in the fee-record query; a change to either field
        // order must be matched in these numbers.
        const Sums listed = SumRows(call, 0, 1, 2, 5, 6, 4);
        const Sums records =
            SumRows(GetChargeListSql(c.from, c.to, c.room, c.name, c.op, c.printed, "%", c.roomName, 0, 0, 1), 2, 0, 1,
                    6, 11, 5);
        EXPECT_EQ(listed, records) << c.from << " " << c.name << c.op << c.room << c.printed << c.roomName;
        // Equal maps alone would also pass if both queries found nothing, so the expected number
        // of keys is checked as well.
        EXPECT_EQ(listed.size(), c.rows) << c.from << " " << c.name << c.op << c.room << c.printed << c.roomName;
    }
    // One row per fee, the car-space fee under its item name, in collection-time order.
    EXPECT_EQ(Rows("exec QueryChargeList '2024-03-05 00:00:00', '2024-03-05 23:59:59', '%', '%', '%', '%', '%'"),
              (std::vector<std::string>{"2024-03-05 10:00:00|A01-3-1-0101|张三|车位费|100|li|否",
                                        "2024-03-05 10:00:00|A01-3-1-0101|张三|物业管理费|120|li|否",
                                        "2024-03-05 10:00:00|A01-3-1-0101|张三|冷水|25.5|li|是",
                                        "2024-03-05 11:00:00|A01-3-1-0102|华星公司|物业管理费|90.25|wang|否"}));
}

TEST_F(CQueryChargeListDlgTest, ChargeRowsPerCollectionWithDaySubtotalsAndTotals)
{
    Drive(14101, [&](CQueryChargeListDlg& dialog) {
        EXPECT_EQ(dialog.GetMode(), 1049);
        // Before the first query there is nothing to print or export, so both buttons start
        // disabled.
        EXPECT_FALSE(Enabled(dialog, PRINT));
        EXPECT_FALSE(Enabled(dialog, EXPORT));
        EXPECT_TRUE(Visible(dialog, KIND));
        QueryMarch(dialog);
        EXPECT_EQ(Heading(dialog),
                  "序号,收费时间,房间号,名称,车位费,物业管理费,卫生费,暖气费,冷水,照明电,合计,操作员,打印单据");
        // Fees of one time, room, holder, operator and printed flag share a row, which is why the
        // printed water bill stands apart from the 10:00 row above it. An absent fee is blank in a
        // record row but 0 in a subtotal. The first day gives 100 + 210.25 + 25.5 = 335.75, and
        // the next day's 30 makes 365.75. Subtotals take a number, the blank row does not, so the
        // total is number 7.
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{
                                     "1|2024-03-05 10:00:00|A01-3-1-0101|张三|100|120|||||220|li|否",
                                     "2|2024-03-05 10:00:00|A01-3-1-0101|张三|||||25.5||25.5|li|是",
                                     "3|2024-03-05 11:00:00|A01-3-1-0102|华星公司||90.25|||||90.25|wang|否",
                                     "4|本日小计|||100|210.25|0|0|25.5|0|335.75||",
                                     "5|2024-03-06 09:00:00|A01-3-1-0101|张三|||30||||30|li|否",
                                     "6|本日小计|||0|0|30|0|0|0|30||",
                                     "||||||||||||",
                                     "7|合计|||100|210.25|30|0|25.5|0|365.75||",
                                 }));
        EXPECT_TRUE(Enabled(dialog, PRINT));
        EXPECT_TRUE(Enabled(dialog, EXPORT));
        ExpectTidyLayout(dialog, "CQueryChargeListDlg", true);
        // A listed bill was printed: printing waits until the printed ones are filtered out.
        Click(dialog, PRINT);
        EXPECT_EQ(Shown().back(), CString("存在已经打印过的单据，\n不能重复打印单据号! \n要想打印可先进行筛选！"));
        // Leaving out the printed bill M1 is what lets the print go ahead below. Unchecking the
        // car-space fee keeps the 10:00 row but with 120 alone, so the total is 120 + 90.25 + 30 =
        // 240.25.
        Pick(dialog, PRINTED, "否");
        CheckOnly(dialog, {"物业管理费", "卫生费"});
        QueryMarch(dialog);
        EXPECT_EQ(Heading(dialog), "序号,收费时间,房间号,名称,物业管理费,卫生费,合计,操作员,打印单据");
        EXPECT_EQ(Lines(dialog).back(), "6|合计|||210.25|30|240.25||");
        // The bills would print the listed records.
        EXPECT_EQ(Value("select sum(convert(float, 收费金额)) from (" + dialog.GetPrintQuery().toStdString() + ") t"),
                  "240.25");
        // Printed: every record and subtotal row says so, and a second print waits for a new query.
        seam.printFile = (m_folder / "bills.pdf").string();
        // The answer has to be set before the click, since the click opens the bills dialog and
        // does not return until that closes. The bills are printed from inside it, and they stay
        // marked as printed although it ends with IDCANCEL.
        seam.AnswerModal([&](CDialog& bills) {
            seam.AnswerPrintDialog(TRUE);
            Click(bills, PRINT);
            return IDCANCEL;
        });
        Click(dialog, PRINT);
        std::string printed;
        // With two fees checked the printed flag is column 8. Three records and two subtotals say
        // 是; the blank row and the total row stay empty.
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
            printed += dialog.m_list.GetItemText(row, 8).toStdString() + "|";
        EXPECT_EQ(printed, "是|是|是|是|是|||");
        // The two answers are joined as text: "2" for the property fees P1 and P3, then "是" for
        // the cleaning fee C1.
        EXPECT_EQ(Value("select count(*) from propertyfee where isp = '是' and id in ('P1', 'P3')") +
                      Value("select isp from othercharge where id = 'C1'"),
                  "2是");
        // The list was queried for unprinted bills, but its rows now say 是, and that is enough to
        // refuse a second print.
        Click(dialog, PRINT);
        EXPECT_EQ(Shown().back(), CString("存在已经打印过的单据，\n不能重复打印单据号! \n要想打印可先进行筛选！"));
    });
}

TEST_F(CQueryChargeListDlgTest, FiltersAndAnEmptyResult)
{
    Drive(14101, [&](CQueryChargeListDlg& dialog) {
        // The name only filters once its check box is on, so this click comes before the typing.
        Click(dialog, NAME_CHECK);
        Type(dialog, NAME, "华星");
        QueryMarch(dialog);
        // One record, its day subtotal, the blank row and the total row make four lines.
        EXPECT_EQ(Lines(dialog).size(), 4u);
        EXPECT_EQ(Lines(dialog).back(), "3|合计|||0|90.25|0|0|0|0|90.25||");
        Type(dialog, NAME, "O'Hara");
        QueryMarch(dialog);
        EXPECT_EQ(Shown().back(), CString("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"));
        // A refused name stops the query before the list is touched, so the four lines of the
        // previous result are still there.
        EXPECT_EQ(Lines(dialog).size(), 4u);
        for (const char* name : {"无此人", "[华]星"}) {
            Type(dialog, NAME, name);
            QueryMarch(dialog);
            // With no record found, the blank row and the total row remain, and the total's cells
            // are empty rather than 0. The bracketed name finds nothing because brackets are taken
            // literally; as a pattern it would match 华星公司.
            EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"||||||||||||", "1|合计|||||||||||"})) << name;
        }
        EXPECT_FALSE(Enabled(dialog, PRINT));
        EXPECT_FALSE(Enabled(dialog, EXPORT));
    });
}

TEST_F(CQueryChargeListDlgTest, CardPurchasesOrderedByRoom)
{
    // B2 and B3 share time, room and holder, so they should meet in one row. B1 is a day earlier
    // but in a later room, which tells ordering by room from ordering by time.
    Run("insert into buycharge (id, roomid, ownerid, type, name, charge, reading, chargetime, reopid, isp) values "
        "('B1', 'A01-3-1-0102', 'K1', '电表', '照明电', '50', '100', '2024-03-07 09:00:00', 'OP2', '否'), "
        "('B2', 'A01-3-1-0101', 'O1', '水表', '冷水', '20', '8', '2024-03-08 09:00:00', 'OP2', '否'), "
        "('B3', 'A01-3-1-0101', 'O1', '电表', '照明电', '10.5', '21', '2024-03-08 09:00:00', 'OP2', '否')");
    Drive(14101, [&](CQueryChargeListDlg& dialog) {
        Pick(dialog, KIND, "按买卡充值记录查询");
        CheckOnly(dialog, {"冷水", "照明电"});
        QueryMarch(dialog);
        // Room 0101 of 8 March comes before room 0102 of 7 March. The shared row gives 20 + 10.5 =
        // 30.5, and with the 50 of the other room the total is 80.5.
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{
                                     "1|2024-03-08 09:00:00|A01-3-1-0101|张三|20|10.5|30.5|li|否",
                                     "2|本日小计|||20|10.5|30.5||",
                                     "3|2024-03-07 09:00:00|A01-3-1-0102|华星公司||50|50|li|否",
                                     "4|本日小计|||0|50|50||",
                                     "||||||||",
                                     "5|合计|||20|60.5|80.5||",
                                 }));
        // With no fee checked the fee columns vanish, leaving the seven fixed ones, and no record
        // is listed.
        CheckOnly(dialog, {});
        QueryMarch(dialog);
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"||||||", "1|合计|||||"}));
    });
}

TEST_F(CQueryChargeListDlgTest, RefundsCountCarSpaceLinesAsTheCarSpaceFee)
{
    // The refund F1 has an empty charge of its own, so its amounts can only come from its lines.
    // FC1 and FC3 name the same fee for different months, and FC4 has an empty charge.
    Run("insert into refundment (id, pid, opid, charge, redate, roomid, ownerid, isp) values "
        "('F1', '0', 'OP2', '', '2024-03-10 10:00:00', 'A01-3-1-0101', 'O1', '否');"
        "insert into refundmentc (id, pid, name, charge, belongdate) values "
        "('FC1', 'F1', '物业管理费', '120', '2024-03-01'), ('FC2', 'F1', 'A车位车位费', '100', '2024-03-01'), "
        "('FC3', 'F1', '物业管理费', '0.5', '2024-04-01'), ('FC4', 'F1', '冷水', '', '2024-03-01')");
    Drive(14103, [&](CQueryChargeListDlg& dialog) {
        EXPECT_EQ(dialog.GetMode(), 1050);
        CString title;
        dialog.GetWindowText(title);
        EXPECT_EQ(title, CString("退款明细表"));
        EXPECT_FALSE(Visible(dialog, KIND));
        QueryMarch(dialog);
        EXPECT_EQ(Heading(dialog),
                  "序号,退款时间,房间号,名称,车位费,物业管理费,卫生费,暖气费,冷水,照明电,合计,操作员,打印单据");
        // The two property fee lines add up to 120 + 0.5 = 120.5, and 100 for the car space makes
        // 220.5. The line without an amount leaves the water cell blank, as if there were no such
        // line.
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{
                                     "1|2024-03-10 10:00:00|A01-3-1-0101|张三|100|120.5|||||220.5|li|否",
                                     "2|本日小计|||100|120.5|0|0|0|0|220.5||",
                                     "||||||||||||",
                                     "3|合计|||100|120.5|0|0|0|0|220.5||",
                                 }));
        ExpectTidyLayout(dialog, "CQueryChargeListDlg-refunds", true);
    });
}

TEST_F(CQueryChargeListDlgTest, ReceivablesPerRoomAndOwner)
{
    // W1 and W2 are one fee over two months, and W5 has no owner name, to see that such arrears
    // are still listed.
    Run("insert into oweinfo (id, name, roomid, charge, ownername, endtime, unitprice, unit) values "
        "('W1', '物业管理费', 'A01-3-1-0101', '120', '张三', '2024-04-01', '1.5', '平方米'), "
        "('W2', '物业管理费', 'A01-3-1-0101', '120.25', '张三', '2024-05-01', '1.5', '平方米'), "
        "('W3', 'A车位车位费', 'A01-3-1-0101', '100', '张三', '2024-04-01', '100', '个'), "
        "('W4', '物业管理费', 'A01-3-1-0102', '90', '华星公司', '2024-04-01', '1.5', '平方米'), "
        "('W5', '冷水', 'B02-5-1-0101', '12', '', '2024-04-01', '2.5', '立方')");
    Drive(140104, [&](CQueryChargeListDlg& dialog) {
        EXPECT_EQ(dialog.GetMode(), 1051);
        // Receivables are not collected yet, so the controls for time, operator, printed flag and
        // query kind are hidden.
        for (int id : {int(KIND), int(PRINTED), int(START), int(END_TIME), 19077, int(OP)})
            EXPECT_FALSE(Visible(dialog, id)) << id;
        // The period has no effect in this mode: these arrears end in April and May, yet all five
        // are counted.
        QueryMarch(dialog);
        EXPECT_EQ(Heading(dialog), "序号,房间号,名称,车位费,物业管理费,卫生费,暖气费,冷水,照明电,合计");
        // Rows are summed per room and owner, without day subtotals. Room 0101 owes 120 + 120.25 +
        // 100 = 340.25, and 90 and 12 from the other two make 442.25. The row without an owner
        // keeps an empty name.
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{
                                     "1|A01-3-1-0101|张三|100|240.25|||||340.25",
                                     "2|A01-3-1-0102|华星公司||90|||||90",
                                     "3|B02-5-1-0101||||||12||12",
                                     "|||||||||",
                                     "4|合计||100|330.25|0|0|12|0|442.25",
                                 }));
        // The print query gives the five arrears rows one by one, not the three summed rows of the
        // list.
        EXPECT_EQ(Value("select count(*) from (" + dialog.GetPrintQuery().toStdString() + ") t"), "5");
        // The hidden pickers and query kind lie under the raised fee tree.
        ExpectTidyLayout(dialog, "CQueryChargeListDlg-receivables", false);
        Click(dialog, NAME_CHECK);
        Type(dialog, NAME, "张");
        // The two filters apply together. The number 0101 alone would also fit B02-5-1-0101; the
        // name 张 rules that room out, leaving one record with 340.25.
        Click(dialog, NUM_CHECK);
        Type(dialog, NUM, "0101");
        Click(dialog, QUERY);
        EXPECT_EQ(Lines(dialog).back(), "2|合计||100|240.25|0|0|0|0|340.25");
    });
    // No arrears at all: the total column still shows 0.
    Run("delete from oweinfo");
    // A new dialog is opened, so the name and number filters set above do not carry over.
    Drive(140104, [&](CQueryChargeListDlg& dialog) {
        Click(dialog, QUERY);
        EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"|||||||||", "1|合计||||||||0"}));
        EXPECT_FALSE(Enabled(dialog, EXPORT));
    });
}

TEST_F(CQueryChargeListDlgTest, ModesAndTheirRights)
{
    CQueryChargeListDlg dialog;
    // A command the dialog does not know is turned down and leaves the mode as it was, which for a
    // new dialog is 1049.
    EXPECT_FALSE(dialog.SendMessageA(14104, nullptr));
    EXPECT_EQ(dialog.GetMode(), 1049);
    // Takes one menu id out of the popedom rows after SetUp has set the role; the refusal below
    // shows that the change still takes effect.
    Run("update popedom set menuid = replace(menuid, '68850F3DC58E02CF642B9CC661DA7C9F', '')");
    // The mode is accepted even without the right to it; the refusal comes from ShowDialog.
    EXPECT_TRUE(dialog.SendMessageA(140104, nullptr));
    // ShowDialog returns a true value even when it refuses, so a caller can't tell a refusal from
    // the result. The message and the empty list of modals are what show that no dialog was
    // opened.
    EXPECT_TRUE(dialog.ShowDialog());
    EXPECT_EQ(Shown().back(), CString("对不起，您的权限不足，不能执行此操作。"));
    EXPECT_TRUE(seam.modals.empty());
}

}  // namespace c_query_charge_list_dlg_test
