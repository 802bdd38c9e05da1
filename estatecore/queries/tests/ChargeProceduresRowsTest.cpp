// Every column and the order of the rows the charge-record and charge-list
// procedures give, on an account set that mixes owners, companies and rooms
// without a holder, every fee table, void and excluded records, an operator
// who no longer exists and a fee item entered twice.
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/collection/tests/RefundFixture.h"

namespace charge_procedures_rows_test {

// Seeds one fixed set of records for each test and turns procedure results into text, so that a
// change in a column, a value or the order shows up as a plain string difference. The dates are
// fixed in 2024, and the calls name their ranges outright, so the results don't depend on the
// current day.
class ChargeProceduresRowsTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        // Several records are here for what they must not do or must leave empty. P4 names
        // operator OPX, who is not inserted, and has no owner; its operator column is expected
        // empty. P5 lies in room A01-4-1-0101 and appears in no result, nor do the void P6 and H2
        // with its charge of 0. P7 is paid in January 2024 for December 2023 and is already
        // refunded. I4 is the fee item entered twice: H3 stores 30 and is expected as 60 in both
        // procedures, so a change to I4 has to be weighed against those rows.
        Run("insert into room (id, pid, num, name) values ('R5', 'C1', 'A1-9', '9号');"
            "insert into operatorpopedom (id, name, username) values ('OP2', '李四', 'li'), ('OP3', '王五', 'wang');"
            "insert into chargeitem (id, name, chargetype, unitprice) values ('I4', '卫生费', '周期性费用', '10');"
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style, opid, "
            "ownerid) values "
            "('P1', '0', '物业管理费', 'A01-3-1-0101', '2024', '03', '120', '2024-03-05 10:00:00', '物业费', 'OP2', "
            "'O1'), "
            "('P2', 'P-01', '车位费', 'A01-3-1-0101', '2024', '04', '100', '2024-03-05 10:00:00', '车位费', 'OP2', "
            "'O1'), "
            "('P3', '0', '物业管理费', 'A01-3-1-0102', '2024', '05', '90.25', '2024-06-01 08:00:00', '物业费', 'OP3', "
            "'K1'), "
            "('P4', '0', '物业管理费', 'A1-9', '2024', '02', '60', '2024-02-10 09:00:00', '物业费', 'OPX', NULL), "
            "('P5', '0', '物业管理费', 'A01-4-1-0101', '2024', '03', '70', '2024-03-05 10:00:00', '物业费', 'OP2', "
            "'O1'), "
            "('P6', '0', '物业管理费', 'A01-3-1-0101', '2024', '06', '120', '2024-06-05 10:00:00', '物业费', 'OP2', "
            "'O1'), "
            "('P7', '0', '物业管理费', 'A01-3-1-0101', '2023', '12', '120', '2024-01-02 10:00:00', '物业费', 'OP3', "
            "'O1');"
            "update propertyfee set isp = '是' where id = 'P3';"
            "update propertyfee set isblank = '1' where id = 'P6';"
            "update propertyfee set isrefundment = '已退' where id = 'P7';"
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, opid, ownerid) values "
            "('H1', 'A01-3-1-0101', '暖气费', '2024-11-15', '2025-03-15', '1000.5', '2024-10-20 10:00:00', 'OP2', "
            "'O1'), "
            "('H2', 'A01-3-1-0102', '卫生费', '2024-01-01', '2024-06-30', '0', '2024-01-02 10:00:00', 'OP2', 'K1'), "
            "('H3', 'A01-3-1-0102', '卫生费', '2024-07-01', '2024-12-31', '30', '2024-07-02 10:00:00', 'OP2', 'K1');"
            "insert into watandele (id, roomid, name, begindata, enddata, charge, chargetime, opid, state, ownerid) "
            "values ('M1', 'A01-3-1-0102', '冷水', '100', '110', '25', '2024-07-01 09:00:00', 'OP2', '已收', 'K1'), "
            "('M2', 'A1-9', '照明电', '5', '30', '12.5', '2024-07-01 09:00:00', 'OP3', '已收', NULL);"
            "insert into oncecharge (id, roomid, name, charge, chargetime, opid, sign, ownerid) values "
            "('X1', 'A01-3-1-0101', '搬家费', '50', '2024-08-08 08:08:08', 'OP2', '已收', 'O1')");
        // The procedures take no list of rooms or fees as arguments, so the selection is prepared
        // in these two tables before any call. C1 is the parent under which room R5 was inserted
        // above.
        EXPECT_TRUE(FillTempTable("temptable", "C1"));
        // Names all seven fees the seeded records use, so a record absent from the results is
        // absent for another reason than its fee. A test that adds a new fee name has to extend
        // this list.
        EXPECT_TRUE(FillTempTable("t2", "物业管理费,车位费,暖气费,卫生费,冷水,照明电,搬家费"));
    }

    // Puts a bar after each value, the last one included, and a line break after each row. Empty
    // columns therefore stay visible as two bars in a row, and a value of one space differs from
    // an empty one: P4 is expected with a space as its holder, M2 with nothing.
    static std::string Rows(const CString& sql)
    {
        CAdoRows rows;
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. After a failed read the loop runs over whatever rows holds, and the caller's
        // comparison follows.
        EXPECT_TRUE(CAdoUtil::ReadRows(sql, rows)) << sql.toStdString() << CAdoUtil::GetLastError().toStdString();
        std::string text;
        for (const auto& row : rows) {
            for (const auto& value : row)
                text += value.toStdString() + "|";
            text += "\n";
        }
        return text;
    }
};

// A procedure call and the text expected from it: whole rows in most tests, just the record ids in
// the test of the record order.
struct Case {
    const char* call;
    const char* rows;
};

// Runs QueryCharge with one group of filters at a time. Records come by room, then time, then fee.
// A1-9 stands before A01-3-1-0101, so the rooms do not follow byte order, in which 0 precedes 1.
TEST_F(ChargeProceduresRowsTest, ChargeRecords)
{
    // The last argument chooses what the dates apply to: 1 takes the time of payment, 0 the period
    // paid for. P3, paid on 2024-06-01 for 2024-05, is thus found by the second call, whose range
    // ends on 2024-05-31. Text filters match parts: l finds the operator li, and 9 finds room
    // A1-9. The literals are split where a digit follows a hex escape, since an escape takes in
    // all hex digits after it; joining the pieces would change the bytes or fail to compile.
    const Case cases[] = {
        {"exec QueryCharge '2024-01-01 00:00:00', '2024-12-31 23:59:59', '%', '%', '%', '%', '%', '%', '1'",
         "A1-9| |2024-02-10 09:00:00|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|1.5|60||2024-02|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|P4|\nA1-9||2024-07-01 09:00:00|\xE7\x85\xA7\xE6\x98\x8E\xE7\x94\xB5|0.5|12.5|wang|5\xEF\xBC\x8D"
         "30|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|M2|\nA01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|2024-01-02 10:00:00|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|1.5|120|wang|2023-12|\xE5\x90\xA6|\xE5\xB7\xB2\xE9\x80\x80|P7|\nA01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|2024-03-05 10:00:00|A\xE8\xBD\xA6\xE4\xBD\x8D\xE8\xBD\xA6\xE4\xBD\x8D\xE8\xB4\xB9|100|100|li|2024-04|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|P2|\nA01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|2024-03-05 10:00:00|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|1.5|120|li|2024-03|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|P1|\nA01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|2024-08-08 08:08:08|\xE6\x90\xAC\xE5\xAE\xB6\xE8\xB4\xB9||50|li||\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|X1|\nA01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|2024-10-20 10:00:00|\xE6\x9A\x96\xE6\xB0\x94\xE8\xB4\xB9|20|1000.5|li|2024-11-15\xE8\x87\xB3"
         "2025-03-15|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|H1|\nA01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|2024-06-01 08:00:00|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|1.5|90.25|wang|2024-05|\xE6\x98\xAF|\xE6\x9C\xAA\xE9\x80\x80|P3|\nA01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|2024-07-01 09:00:00|\xE5\x86\xB7\xE6\xB0\xB4|2.5|25|li|100\xEF\xBC\x8D"
         "110|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|M1|\nA01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|2024-07-02 10:00:00|\xE5\x8D\xAB\xE7\x94\x9F\xE8\xB4\xB9|10|60|li|2024-07-01\xE8\x87\xB3"
         "2024-12-31|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|H3|\n"},
        {"exec QueryCharge '2024-03-01', '2024-05-31', '%', '%', '%', '%', '%', '%', '0'",
         "A01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|2024-03-05 10:00:00|A\xE8\xBD\xA6\xE4\xBD\x8D\xE8\xBD\xA6\xE4\xBD\x8D\xE8\xB4\xB9|100|100|li|2024-04|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|P2|\nA01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|2024-03-05 10:00:00|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|1.5|120|li|2024-03|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|P1|\nA01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|2024-06-01 08:00:00|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|1.5|90.25|wang|2024-05|\xE6\x98\xAF|\xE6\x9C\xAA\xE9\x80\x80|P3|\n"},
        {"exec QueryCharge '2024-01-01 00:00:00', '2024-12-31 23:59:59', '华', 'l', '%', '%', '%', '01', '1'",
         "A01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|2024-07-01 09:00:00|\xE5\x86\xB7\xE6\xB0\xB4|2.5|25|li|100\xEF\xBC\x8D"
         "110|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|M1|\nA01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|2024-07-02 10:00:00|\xE5\x8D\xAB\xE7\x94\x9F\xE8\xB4\xB9|10|60|li|2024-07-01\xE8\x87\xB3"
         "2024-12-31|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|H3|\n"},
        {"exec QueryCharge '2024-01-01 00:00:00', '2024-12-31 23:59:59', '%', '%', '9', '否', '未退', '%', '1'",
         "A1-9| |2024-02-10 09:00:00|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|1.5|60||2024-02|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|P4|\nA1-9||2024-07-01 09:00:00|\xE7\x85\xA7\xE6\x98\x8E\xE7\x94\xB5|0.5|12.5|wang|5\xEF\xBC\x8D"
         "30|\xE5\x90\xA6|\xE6\x9C\xAA\xE9\x80\x80|M2|\n"},
        {"exec QueryCharge '2024-01-01 00:00:00', '2024-12-31 23:59:59', '%', 'wang', '%', '%', '已退', '%', '1'",
         "A01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|2024-01-02 10:00:00|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|1.5|120|wang|2023-12|\xE5\x90\xA6|\xE5\xB7\xB2\xE9\x80\x80|P7|\n"},
    };
    // The call is printed with a mismatch, as the loop would not show otherwise which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(Rows(c.call), c.rows) << c.call;
}

// Checks the sort keys that decide once room, time and fee are equal. The records are inserted
// from Q9 down to Q2, so neither insertion order nor plain id order gives the expected sequence.
TEST_F(ChargeProceduresRowsTest, ChargeRecordsOfOneRoomTimeAndFeeComeByHolderMonthOperatorStateAndId)
{
    // One visit to the desk pays several months of one fee of one room, some twice, one in the name of another
    // holder; the collation puts "未退" before "已退".
    Run("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style, opid, "
        "ownerid, isp, isrefundment) values "
        "('Q9', '0', '物业管理费', 'A01-3-1-0101', '2024', '11', '1', '2024-09-01 09:00:00', '物业费', 'OP2', 'O1', "
        "'否', '未退'), "
        "('Q8', '0', '物业管理费', 'A01-3-1-0101', '2024', '09', '2', '2024-09-01 09:00:00', '物业费', 'OP3', 'O1', "
        "'否', '未退'), "
        "('Q7', '0', '物业管理费', 'A01-3-1-0101', '2024', '09', '4', '2024-09-01 09:00:00', '物业费', 'OP2', 'O1', "
        "'否', '未退'), "
        "('Q6', '0', '物业管理费', 'A01-3-1-0101', '2024', '10', '8', '2024-09-01 09:00:00', '物业费', 'OP2', 'O1', "
        "'是', '未退'), "
        "('Q5', '0', '物业管理费', 'A01-3-1-0101', '2024', '10', '16', '2024-09-01 09:00:00', '物业费', 'OP2', 'O1', "
        "'否', '已退'), "
        "('Q4', '0', '物业管理费', 'A01-3-1-0101', '2024', '10', '32', '2024-09-01 09:00:00', '物业费', 'OP2', 'O1', "
        "'否', '未退'), "
        "('Q3', '0', '物业管理费', 'A01-3-1-0101', '2024', '10', '64', '2024-09-01 09:00:00', '物业费', 'OP2', 'O1', "
        "'否', '未退'), "
        "('Q2', '0', '物业管理费', 'A01-3-1-0101', '2024', '11', '128', '2024-09-01 09:00:00', '物业费', 'OP2', "
        "'K1', '否', '未退')");
    // Q2 leads through its holder K1. Month 09 follows with Q7 of li before Q8 of wang, then month
    // 10, then Q9 of month 11. Within month 10, Q3 and Q4 differ by id alone, Q5 follows as
    // refunded and Q6 as printed, so the printed state weighs more than the refund state. The
    // first range starts and ends at the same second, which shows that both ends are included. The
    // second call drops Q5 and Q6 by their states and reaches H1 through its start on 2024-11-15.
    const Case cases[] = {
        {"exec QueryCharge '2024-09-01 09:00:00', '2024-09-01 09:00:00', '%', '%', '%', '%', '%', '%', '1'",
         "Q2|Q7|Q8|Q3|Q4|Q5|Q6|Q9|"},
        {"exec QueryCharge '2024-09-01', '2024-11-30', '%', '%', '%', '否', '未退', '%', '0'", "Q2|Q7|Q8|Q3|Q4|Q9|H1|"},
    };
    for (const Case& c : cases) {
        CAdoRows rows;
        // ASSERT ends the test on a failed read, before the rows are used.
        ASSERT_TRUE(CAdoUtil::ReadRows(c.call, rows)) << CAdoUtil::GetLastError().toStdString();
        std::string ids;
        for (const auto& row : rows)
            ids += row[10].toStdString() + "|";
        EXPECT_EQ(ids, c.rows) << c.call;
    }
}

// Runs QueryChargeList, which starts its rows with the time and sorts by it before the room. It
// has no column for the refund state, the period or the id, and the refunded P7 is listed like the
// others.
TEST_F(ChargeProceduresRowsTest, ChargeLists)
{
    // In the second call the range ends at 2024-07-01 09:00:00, the very second of M1, which is
    // still included. H3, a day later, matches the same holder and operator but falls outside.
    const Case cases[] = {
        {"exec QueryChargeList '2024-01-01 00:00:00', '2024-12-31 23:59:59', '%', '%', '%', '%', '%'",
         "2024-01-02 10:00:00|A01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|120|wang|\xE5\x90\xA6|\n2024-02-10 09:00:00|A1-9| |\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|60||\xE5\x90\xA6|\n2024-03-05 10:00:00|A01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|\xE8\xBD\xA6\xE4\xBD\x8D\xE8\xB4\xB9|100|li|\xE5\x90\xA6|\n2024-03-05 10:00:00|A01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|120|li|\xE5\x90\xA6|\n2024-06-01 08:00:00|A01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|90.25|wang|\xE6\x98\xAF|\n2024-07-01 09:00:00|A1-9||\xE7\x85\xA7\xE6\x98\x8E\xE7\x94\xB5|12.5|wang|\xE5\x90\xA6|\n2024-07-01 09:00:00|A01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|\xE5\x86\xB7\xE6\xB0\xB4|25|li|\xE5\x90\xA6|\n2024-07-02 10:00:00|A01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|\xE5\x8D\xAB\xE7\x94\x9F\xE8\xB4\xB9|60|li|\xE5\x90\xA6|\n2024-08-08 08:08:08|A01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|\xE6\x90\xAC\xE5\xAE\xB6\xE8\xB4\xB9|50|li|\xE5\x90\xA6|\n2024-10-20 10:00:00|A01-3-1-0101|\xE5\xBC\xA0\xE4\xB8\x89|\xE6\x9A\x96\xE6\xB0\x94\xE8\xB4\xB9|1000.5|li|\xE5\x90\xA6|\n"},
        {"exec QueryChargeList '2024-03-01 00:00:00', '2024-07-01 09:00:00', '华', 'l', '%', '%', '01'",
         "2024-07-01 09:00:00|A01-3-1-0102|\xE5\x8D\x8E\xE6\x98\x9F\xE5\x85\xAC\xE5\x8F\xB8|\xE5\x86\xB7\xE6\xB0\xB4|25|li|\xE5\x90\xA6|\n"},
        {"exec QueryChargeList '2024-01-01 00:00:00', '2024-12-31 23:59:59', '%', '%', '9', '否', '%'",
         "2024-02-10 09:00:00|A1-9| |\xE7\x89\xA9\xE4\xB8\x9A\xE7\xAE\xA1\xE7\x90\x86\xE8\xB4\xB9|60||\xE5\x90\xA6|\n2024-07-01 09:00:00|A1-9||\xE7\x85\xA7\xE6\x98\x8E\xE7\x94\xB5|12.5|wang|\xE5\x90\xA6|\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(c.call), c.rows) << c.call;
}

// Shows what QueryChargeList merges: records that agree in time, room, holder, fee and operator
// become one row with their charges added, whatever months they pay for.
TEST_F(ChargeProceduresRowsTest, ChargeListRowsOfOneRoomTimeAndFeeComeByHolderAndOperator)
{
    // One visit pays a fee of one room in the names of two holders, through two operators.
    Run("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style, opid, "
        "ownerid) values "
        "('Q4', '0', '物业管理费', 'A01-3-1-0101', '2024', '09', '8', '2024-09-01 09:00:00', '物业费', 'OP2', 'O1'), "
        "('Q3', '0', '物业管理费', 'A01-3-1-0101', '2024', '10', '4', '2024-09-01 09:00:00', '物业费', 'OP2', 'O1'), "
        "('Q2', '0', '物业管理费', 'A01-3-1-0101', '2024', '11', '2', '2024-09-01 09:00:00', '物业费', 'OP3', 'O1'), "
        "('Q1', '0', '物业管理费', 'A01-3-1-0101', '2024', '12', '1', '2024-09-01 09:00:00', '物业费', 'OP2', 'K1')");
    // Q4 and Q3 share holder and operator and give 8 + 4 = 12. Q2 went through the other operator
    // and Q1 is in the name of the other holder, so both keep rows of their own. With charges of
    // 8, 4, 2 and 1, each possible sum points to one set of records, so a wrong grouping can be
    // read off the amount. The expected order puts holder before operator.
    EXPECT_EQ(Rows("exec QueryChargeList '2024-09-01 09:00:00', '2024-09-01 09:00:00', '%', '%', '%', '%', '%'"),
              "2024-09-01 09:00:00|A01-3-1-0101|华星公司|物业管理费|1|li|否|\n"
              "2024-09-01 09:00:00|A01-3-1-0101|张三|物业管理费|12|li|否|\n"
              "2024-09-01 09:00:00|A01-3-1-0101|张三|物业管理费|2|wang|否|\n");
}

}  // namespace charge_procedures_rows_test
