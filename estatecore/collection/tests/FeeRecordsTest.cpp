/*
 * Checks the queries and updates behind the lists of collected fees. The list functions return SQL
 * text and not rows, so the tests run that text on seeded tables and compare either whole rows,
 * their columns joined by bars, or just the ids picked out by Ids. FillTempTable has to be called
 * before a charge list limited by cell or fee name, because the query reads those choices from
 * TEMPTABLE and T2. The other functions set the marks for printed, refunded and void rows, and the
 * tests read the tables afterwards to see which rows were changed.
 */
#include "estatecore/collection/FeeRecords.h"

#include "testsupport/AccountSetFixture.h"

#include <algorithm>

namespace fee_records_test {

// The seeded charges of rooms 0101 and 0102 carry the June time and those of 1101 the July time,
// so a date filter also separates the rooms.
const char* const kJune = "2008-06-15 10:00:00";
const char* const kJuly = "2008-07-02 09:30:00";

// Rooms 0101 (owner 张三) and 0102 (no holder) in cell C1, 1101 (company 华星)
// in cell C2; every kind of charge collected for them in June and July.
class FeeRecordsTest : public NewAccountSet {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the rows below refer to cells C1 and C2 and to operator 12,
        // which are not inserted here.
        NewAccountSet::SetUp();
        // A room has two keys. Charge rows carry its num, such as A-1-0101, while a fitment
        // application carries its id, such as R1, in pid.
        Run("insert into room (id, pid, num, name, ownerid, buildarea, usearea) "
            "values ('R1', 'C1', 'A-1-0101', '0101', 'O1', '80', '60');"
            "insert into room (id, pid, num, name) values ('R2', 'C1', 'A-1-0102', '0102');"
            "insert into room (id, pid, num, name, ownerid) values ('R3', 'C2', 'A-2-1101', '1101', 'K1');"
            "insert into ownerinfo (id, name, roomid) values ('O1', '张三', 'A-1-0101');"
            "insert into companyinfo (id, name, roomid) values ('K1', '华星公司', 'A-2-1101');"
            "insert into operatorpopedom (id, name, username) values ('OP2', 'li', '李四');"
            "insert into chargeitem (id, name, chargetype, unitprice, countunit) values "
            "('I1', '物业管理费', '物业费', '1.5', '平方米'), ('I2', '卫生费', '周期性费用', '10', '户'), "
            "('I3', '暖气费', '采暖费', '20', '平方米'), ('I4', '垃圾费', '其它费用', '5', '次');"
            "insert into waterchargeitem (id, chargename, type, unitprice) values "
            "('W1', '冷水', '水表', '3'), ('W2', '照明电', '电表', '0.5');"
            "insert into carbarn (id, num, name) values ('CB1', 'P-01', 'A车位');"
            "insert into carchargeitem (id, carid, unprice, name) values ('CC1', 'P-01', '100', '车位费')");
        // P3 has no holder and pays for May although it was collected in June. P2 holds the num of
        // the car space in pid, through which the list finds the name A车位.
        Seed("insert into propertyfee (id, name, roomid, chargeyear, chargemonth, charge, chargetime, opid, ownerid, "
             "style, amount, pid) values "
             "('P1', '物业管理费', 'A-1-0101', '2008', '06', '120', '%1', '12', 'O1', '物业费', '80', '0'), "
             "('P2', '车位费', 'A-1-0101', '2008', '06', '100', '%1', '12', 'O1', '车位费', '1', 'P-01'), "
             "('P3', '物业管理费', 'A-1-0102', '2008', '05', '90', '%1', '12', NULL, '物业费', '60', '0'), "
             "('P4', '物业管理费', 'A-2-1101', '2008', '07', '150', '%2', 'OP2', 'K1', '物业费', '100', '0')");
        // P4 is the only charge seeded as printed and refunded, so a filter on either mark has
        // something to tell apart.
        Run("update propertyfee set isp = '是', isrefundment = '已退' where id = 'P4'");
        // C2 charges 0, names no operator and starts and ends on the same day. The charge list is
        // expected to leave it out.
        Seed(
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, opid, ownerid, amount) "
            "values ('C1', 'A-1-0101', '卫生费', '2008-01-01', '2008-07-01', '60', '%1', '12', 'O1', '1'), "
            "('C2', 'A-1-0101', '卫生费', '2008-07-01', '2008-07-01', '0', '%1', NULL, 'O1', '1'), "
            "('C3', 'A-2-1101', '暖气费', '2008-11-15', '2009-03-16', '200', '%2', 'OP2', 'K1', '100')");
        Seed("insert into watandele (id, roomid, name, begindata, enddata, charge, chargetime, opid, ownerid, amount) "
             "values ('M1', 'A-1-0101', '冷水', '100', '110', '30', '%1', '12', 'O1', '10'), "
             "('M2', 'A-2-1101', '照明电', '5', '25', '10', '%2', 'OP2', 'K1', '20')");
        Seed("insert into oncecharge (id, roomid, name, charge, chargetime, opid, ownerid, sign) "
             "values ('X1', 'A-1-0101', '垃圾费', '50', '%1', '12', 'O1', '已收')");
    }

    // Runs the statement with %1 as June's collection time and %2 as July's.
    static void Seed(std::string sql)
    {
        // Each occurrence is replaced, and the inner loop ends because the times hold no percent
        // sign. A like pattern such as '%11' would be rewritten too, so a statement with one
        // cannot go through here.
        for (auto [mark, time] : {std::pair{"%1", kJune}, std::pair{"%2", kJuly}})
            for (size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark))
                sql.replace(at, 2, time);
        Run(sql);
    }

    // Sorts its own copy. Used on both sides of a comparison, it takes the order of the rows out
    // of the test and leaves only their content.
    static std::vector<std::string> Sorted(std::vector<std::string> rows)
    {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static std::vector<std::string> Sorted(const CString& sql) { return Sorted(Rows(sql.toStdString())); }

    // The ids (last column) of the rows, sorted.
    static std::vector<std::string> Ids(const CString& sql, int idColumn = 12)
    {
        // Column 12, counted from 0, holds the id in the charge, buy and refund lists, so the loop
        // below steps past twelve bars to reach it.
        std::vector<std::string> ids;
        for (const std::string& row : Rows(sql.toStdString())) {
            size_t at = 0;
            for (int column = 0; column < idColumn && at != std::string::npos; ++column)
                at = row.find('|', at) + 1;
            // The id runs up to the next bar, which matters for the buy list, where a refund mark
            // follows it. When the id comes last, find returns npos and the oversized length
            // simply takes the rest of the row.
            ids.push_back(row.substr(at, row.find('|', at) - at));
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // A percent sign leaves a filter open. The two flags of 1 before timeBasis switch off the
    // limits by fee name and by cell, in that order; with 0 the query goes by T2 or TEMPTABLE
    // instead.
    static CString AllOf(int timeBasis = 1)
    {
        return GetChargeListSql("2008-01-01", "2008-12-31 23:59:59", "%", "%", "%", "%", "%", "%", 1, 1, timeBasis);
    }
};

// The kinds share one set of columns but fill the period differently: a month for monthly fees,
// two dates for periodic ones, two readings for meters, and nothing for a one-off charge. The name
// of P2 is the car space's name followed by the fee's, A车位 and 车位费. P3, without a holder, shows a
// single space as its name.
TEST_F(FeeRecordsTest, ChargeListJoinsEveryKindWithItsTextsAndUnits)
{
    EXPECT_EQ(
        Sorted(AllOf()),
        Sorted(std::vector<std::string>{
            "A-1-0101|张三|2008-06-15 10:00:00||垃圾费|50|系统管理员|次||1|其它费用|否|X1",
            "A-1-0101|张三|2008-06-15 10:00:00|100－110|冷水|30|系统管理员|立方|3|10|水费|否|M1",
            "A-1-0101|张三|2008-06-15 10:00:00|2008-01-01至2008-07-01|卫生费|60|系统管理员|户|10|1|周期性费用|否|C1",
            "A-1-0101|张三|2008-06-15 10:00:00|2008-06|A车位车位费|100|系统管理员|个|100|1|车位费|否|P2",
            "A-1-0101|张三|2008-06-15 10:00:00|2008-06|物业管理费|120|系统管理员|平方米|1.5|80|物业费|否|P1",
            "A-1-0102| |2008-06-15 10:00:00|2008-05|物业管理费|90|系统管理员|平方米|1.5|60|物业费|否|P3",
            "A-2-1101|华星公司|2008-07-02 09:30:00|2008-07|物业管理费|150|李四|平方米|1.5|100|物业费|是|P4",
            "A-2-1101|华星公司|2008-07-02 09:30:00|2008-11-15至2009-03-16|暖气费|200|李四|平方米|20|100|采暖费|否|C3",
            "A-2-1101|华星公司|2008-07-02 09:30:00|5－25|照明电|10|李四|度|0.5|20|电费|否|M2",
        }));
}

TEST_F(FeeRecordsTest, ChargeListFiltersAndTimeBasis)
{
    // P3 is the one row that pays for 2008-05. With it void, the May case on time basis 0 has to
    // come out empty.
    Run("update propertyfee set isblank = '1' where id = 'P3'");
    struct Case {
        CString from, to, room, name, op, printed, refunded, roomName;
        int timeBasis;
        std::vector<std::string> ids;
    };
    const CString june = "2008-06-01", endOfJune = "2008-06-30 23:59:59";
    const std::vector<std::string> allButVoid{"C1", "C3", "M1", "M2", "P1", "P2", "P4", "X1"};
    // The room filter wants the whole room name: 0101 finds its room, A-1 finds nothing, and _101
    // finds nothing either, though as a like pattern it would match both 0101 and 1101. Holder and
    // operator may be given in part, as 华星 for 华星公司. O'Neil belongs to nobody and shows that a
    // quote does not break the statement.
    const Case cases[] = {
        {"2008-01-01", "2008-12-31", "%", "%", "%", "%", "%", "%", 1, allButVoid},
        {june, endOfJune, "%", "%", "%", "%", "%", "%", 1, {"C1", "M1", "P1", "P2", "X1"}},
        // Monthly fees by the month they pay for, the others by collection time.
        {"2008-05-01", "2008-05-31", "%", "%", "%", "%", "%", "%", 0, {}},
        {"2008-06-01", "2008-06-30", "%", "%", "%", "%", "%", "%", 0, {"C1", "M1", "P1", "P2", "X1"}},
        {"2008-07-01", "2008-07-31", "%", "%", "%", "%", "%", "%", 0, {"C3", "M2", "P4"}},
        {"2008-01-01", "2008-12-31", "1101", "%", "%", "%", "%", "%", 1, {"C3", "M2", "P4"}},
        {"2008-01-01", "2008-12-31", "0101", "%", "%", "%", "%", "%", 1, {"C1", "M1", "P1", "P2", "X1"}},
        {"2008-01-01", "2008-12-31", "A-1", "%", "%", "%", "%", "%", 1, {}},
        {"2008-01-01", "2008-12-31", "_101", "%", "%", "%", "%", "%", 1, {}},
        {"2008-01-01", "2008-12-31", "%", "华星", "%", "%", "%", "%", 1, {"C3", "M2", "P4"}},
        {"2008-01-01", "2008-12-31", "%", "O'Neil", "%", "%", "%", "%", 1, {}},
        {"2008-01-01", "2008-12-31", "%", "%", "李", "%", "%", "%", 1, {"C3", "M2", "P4"}},
        {"2008-01-01", "2008-12-31", "%", "%", "%", "是", "%", "%", 1, {"P4"}},
        {"2008-01-01", "2008-12-31", "%", "%", "%", "%", "未退", "%", 1, {"C1", "C3", "M1", "M2", "P1", "P2", "X1"}},
        {"2008-01-01", "2008-12-31", "%", "%", "%", "%", "%", "11", 1, {"C3", "M2", "P4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(GetChargeListSql(c.from, c.to, c.room, c.name, c.op, c.printed, c.refunded, c.roomName, 1, 1,
                                       c.timeBasis)),
                  c.ids)
            << c.from << " " << c.room << " " << c.name << " " << c.op << " " << c.roomName;
}

TEST_F(FeeRecordsTest, ChargeListKeepsTheSelectedCellsAndFeeNames)
{
    // TEMPTABLE takes the chosen cells and T2 the chosen fee names. If either cannot be filled,
    // the test stops here, since the lists below would say nothing.
    ASSERT_TRUE(FillTempTable("TEMPTABLE", "'C2'"));
    ASSERT_TRUE(FillTempTable("T2", "'物业管理费','暖气费'"));
    // Flags 1 and 0: any fee name, but only rooms of cell C2.
    EXPECT_EQ(Ids(GetChargeListSql("2008-01-01", "2008-12-31", "%", "%", "%", "%", "%", "%", 1, 0, 1)),
              Sorted(std::vector<std::string>{"C3", "M2", "P4"}));
    EXPECT_EQ(Ids(GetChargeListSql("2008-01-01", "2008-12-31", "%", "%", "%", "%", "%", "%", 0, 1, 1)),
              Sorted(std::vector<std::string>{"C3", "P1", "P3", "P4"}));
    // With both limits on, a row has to pass each of them: M2 drops out by its name 照明电, P1 and P3
    // by their cell C1.
    EXPECT_EQ(Ids(GetChargeListSql("2008-01-01", "2008-12-31", "%", "%", "%", "%", "%", "%", 0, 0, 1)),
              Sorted(std::vector<std::string>{"C3", "P4"}));
}

TEST_F(FeeRecordsTest, ChargeListFindsAFeeNameHoldingAQuote)
{
    // The stored name is 保安'夜班费; the quote is doubled only to write it in SQL. No charge item
    // carries this name, and the list still has to show the charge.
    Seed("insert into oncecharge (id, roomid, name, charge, chargetime, opid, ownerid, sign) "
         "values ('X3', 'A-2-1101', '保安''夜班费', '8', '%2', 'OP2', 'K1', '已收')");
    ASSERT_TRUE(FillTempTable("TEMPTABLE", "'C2'"));
    // The fee trees give a quoted list, the charge query a plain one.
    for (const char* names : {"'','保安''夜班费'", "保安'夜班费,"}) {
        // Each round replaces what the last one left in T2, so the second form is tested on its
        // own. The empty entry that opens the first list and the comma that ends the second must
        // not bring in other rows.
        ASSERT_TRUE(FillTempTable("T2", names));
        EXPECT_EQ(Ids(GetChargeListSql("2008-01-01", "2008-12-31", "%", "%", "%", "%", "%", "%", 0, 0, 1)),
                  std::vector<std::string>{"X3"})
            << names;
    }
}

TEST_F(FeeRecordsTest, ChargeListSumsRowsThatAgreeInEveryOtherColumn)
{
    // X2 repeats the room, name, time, holder and operator of X1 but has its own id, so the two
    // are not added up: 0.75 and 2.25 are listed, not 3.
    Run("insert into oncecharge (id, roomid, name, charge, chargetime, opid, ownerid) "
        "values ('X2', 'A-1-0101', '垃圾费', '2.25', '2008-06-15 10:00:00', '12', 'O1')");
    Run("update oncecharge set charge = '0.75' where id = 'X1'");
    // A having clause can be appended only while the returned statement ends in its group by, so
    // an order by added to GetChargeListSql would break this test. The bound of 5 keeps just these
    // two rows, the next smallest listed charge being the 10 of M2.
    EXPECT_EQ(Rows(GetChargeListSql("2008-01-01", "2008-12-31", "%", "%", "%", "%", "%", "%", 1, 1, 1).toStdString() +
                   " having sum(convert(float, 收费金额)) < 5"),
              Sorted(std::vector<std::string>{
                  "A-1-0101|张三|2008-06-15 10:00:00||垃圾费|0.75|系统管理员|次||1|其它费用|否|X1",
                  "A-1-0101|张三|2008-06-15 10:00:00||垃圾费|2.25|系统管理员|次||1|其它费用|否|X2"}));
}

TEST_F(FeeRecordsTest, BuyChargeQuery)
{
    // B3 repeats B2 and is voided below, so finding only one of the pair shows that void rows are
    // left out. The reading serves both as the period text and as the quantity: B1 has 100 at 0.5,
    // which makes 50.
    Seed("insert into buycharge (id, roomid, name, charge, reading, chargetime, reopid) values "
         "('B1', 'A-1-0101', '照明电', '50', '100', '%1', '12'), "
         "('B2', 'A-2-1101', '冷水', '30', '10', '%2', 'OP2'), "
         "('B3', 'A-2-1101', '冷水', '30', '10', '%2', 'OP2')");
    Run("update buycharge set isblank = '1' where id = 'B3'");
    // Unlike the charge list, this query takes its fee names and cells directly as quoted lists
    // and needs no temporary table. For the cells, ALL and not a percent sign means no limit.
    const CString both = "'照明电','冷水'";
    EXPECT_EQ(Sorted(GetBuyChargeSql("2008-01-01", "2008-12-31", "ALL", "%", "%", "%", both, "%", "%", "%")),
              Sorted(std::vector<std::string>{
                  "A-1-0101|张三|2008-06-15 10:00:00|100|照明电|50|系统管理员|度|0.5|100|电费|否|B1|未退",
                  "A-2-1101|华星公司|2008-07-02 09:30:00|10|冷水|30|李四|立方|3|10|水费|否|B2|未退",
              }));
    struct Case {
        CString cells, room, name, op, names, roomName;
        std::vector<std::string> ids;
    };
    // B1 and B2 differ in cell, room, holder, operator and fee, so each filter on its own has to
    // pick exactly one of them.
    const Case cases[] = {
        {"'C2'", "%", "%", "%", both, "%", {"B2"}},    {"ALL", "0101", "%", "%", both, "%", {"B1"}},
        {"ALL", "%", "张", "%", both, "%", {"B1"}},    {"ALL", "%", "%", "李", both, "%", {"B2"}},
        {"ALL", "%", "%", "%", "'冷水'", "%", {"B2"}}, {"ALL", "%", "%", "%", both, "11", {"B2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(GetBuyChargeSql("2008-01-01", "2008-12-31", c.cells, c.room, c.name, c.op, c.names, "%", "%",
                                      c.roomName)),
                  c.ids)
            << c.cells << c.room << c.name << c.op << c.names;
}

// Adds two refunds to the seeded charges, F1 for room 0101 and F2 for 1101. The head row carries
// room, holder, operator and date, and its items in refundmentc point back to it through pid.
class RefundRecordsTest : public FeeRecordsTest {
protected:
    void SetUp() override
    {
        FeeRecordsTest::SetUp();
        // The items belong to dates from January to November, while both refunds were made in
        // August, so the two time bases give different results. FC4 has no unit price, and its
        // name 押金 matches no seeded charge item.
        Run("insert into refundment (id, opid, redate, roomid, ownerid) values "
            "('F1', '12', '2008-08-01 08:00:00', 'A-1-0101', 'O1'), "
            "('F2', 'OP2', '2008-08-02 08:00:00', 'A-2-1101', 'K1');"
            "insert into refundmentc (id, pid, name, charge, remark, belongdate, unprice) values "
            "('FC1', 'F1', '物业管理费', '120', '多收', '2008-06-01', '1.5'), "
            "('FC2', 'F1', 'A车位车位费', '100', '', '2008-06-01', '100'), "
            "('FC3', 'F2', '暖气费', '200', '', '2008-11-15', '20'), "
            "('FC4', 'F2', '押金', '500', '', '2008-01-01', ''), "
            "('FC5', 'F2', '照明电', '10', '', '2008-07-01', '0.5')");
    }
};

// FC2 is no charge item by its full name and still has to come out as 车位费, the ending of that
// name. The deposit FC4 is its own kind, counted in 个 and with a blank price.
TEST_F(RefundRecordsTest, RefundQueryNamesKindsUnitsAndQuantities)
{
    EXPECT_EQ(Sorted(GetRefundSql("2008-08-01", "2008-08-31", "%", "%", "%", "%", "%", "%", "%", 1)),
              Sorted(std::vector<std::string>{
                  "A-1-0101|张三|2008-08-01 08:00:00||A车位车位费|100|系统管理员|个|100|1|车位费|否|FC2",
                  "A-1-0101|张三|2008-08-01 08:00:00|多收|物业管理费|120|系统管理员|平方米|1.5|80|物业费|否|FC1",
                  "A-2-1101|华星公司|2008-08-02 08:00:00||押金|500|李四|个||1|押金|否|FC4",
                  "A-2-1101|华星公司|2008-08-02 08:00:00||暖气费|200|李四|平方米|20||采暖费|否|FC3",
                  "A-2-1101|华星公司|2008-08-02 08:00:00||照明电|10|李四|度|0.5|1|电费|否|FC5",
              }));
}

TEST_F(RefundRecordsTest, RefundQueryFilters)
{
    // The printed mark sits on the refund and not on its items, so marking F2 brings in FC3, FC4
    // and FC5 together.
    Run("update refundment set isp = '是' where id = 'F2'");
    struct Case {
        CString from, to, cells, room, name, names, op, printed, roomName;
        int timeBasis;
        std::vector<std::string> ids;
    };
    // On time basis 0, the range from June to July takes FC1 and FC2 of 2008-06-01 and FC5 of
    // 2008-07-01, and leaves out FC4 of January and FC3 of November.
    const Case cases[] = {
        // The belonging date instead of the refund date.
        {"2008-06-01", "2008-07-31", "%", "%", "%", "%", "%", "%", "%", 0, {"FC1", "FC2", "FC5"}},
        {"2008-08-01", "2008-08-31", "'C1'", "%", "%", "'物业管理费'", "%", "%", "%", 1, {"FC1"}},
        // A list holding the car-space fee takes every name ending in it.
        {"2008-08-01", "2008-08-31", "'C1'", "%", "%", "'物业管理费','车位费'", "%", "%", "%", 1, {"FC1", "FC2"}},
        {"2008-08-01", "2008-08-31", "'C1','C2'", "%", "%", "'车位费','押金'", "%", "%", "%", 1, {"FC2", "FC4"}},
        {"2008-08-01", "2008-08-31", "%", "0101", "%", "%", "%", "%", "%", 1, {"FC1", "FC2"}},
        {"2008-08-01", "2008-08-31", "%", "%", "华星", "%", "%", "%", "%", 1, {"FC3", "FC4", "FC5"}},
        {"2008-08-01", "2008-08-31", "%", "%", "%", "%", "系统", "%", "%", 1, {"FC1", "FC2"}},
        {"2008-08-01", "2008-08-31", "%", "%", "%", "%", "%", "是", "%", 1, {"FC3", "FC4", "FC5"}},
        {"2008-08-01", "2008-08-31", "%", "%", "%", "%", "%", "%", "11", 1, {"FC3", "FC4", "FC5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Ids(GetRefundSql(c.from, c.to, c.cells, c.room, c.name, c.names, c.op, c.printed, c.roomName, c.timeBasis)),
            c.ids)
            << c.cells << " " << c.names << " " << c.room << c.name << c.op;
}

// The refund's id alone is not enough: with the time of another day, the same room and id give no
// rows. These rows are one column shorter than those of GetRefundSql and hold the id at index 11,
// so the default column of Ids would not fit them.
TEST_F(RefundRecordsTest, RefundListOfOneRefund)
{
    EXPECT_EQ(Sorted(GetRefundListSql("A-1-0101", "F1", "2008-08-01 08:00:00")),
              Sorted(std::vector<std::string>{
                  "A-1-0101|张三|2008-08-01 08:00:00||A车位车位费|100|系统管理员|个||1|车位费|FC2",
                  "A-1-0101|张三|2008-08-01 08:00:00|多收|物业管理费|120|系统管理员|个||1|车位费|FC1",
              }));
    EXPECT_TRUE(Rows(GetRefundListSql("A-1-0101", "F1", "2008-08-02 08:00:00").toStdString()).empty());
}

TEST_F(FeeRecordsTest, BillItems)
{
    // FB2 has the same room and holder as FB1, so the absence of L3 shows that the bill's id
    // decides. Bill and item each have a remark: the item's 2008-06 comes out as the period, the
    // bill's 现金 next to the total. That total repeats on each row and is the sum of the items, 120
    // + 100 = 220.
    Run("insert into feebill (id, name, roomid, chargetime, billnum, remark, smoney) values "
        "('FB1', '张三', 'A-1-0101', '2008-06-15 10:00:00', '000123', '现金', '220'), "
        "('FB2', '张三', 'A-1-0101', '2008-06-16 10:00:00', '000124', '', '5');"
        "insert into feebillitem (id, pid, name, unit, unitprice, amount, charge, remark) values "
        "('L1', 'FB1', '物业管理费', '平方米', '1.5', '80', '120', '2008-06'), "
        "('L2', 'FB1', 'A车位车位费', '个', '100', '1', '100', '2008-06'), "
        "('L3', 'FB2', '垃圾费', '次', '', '1', '5', '')");
    EXPECT_EQ(Sorted(GetBillItemSql("FB1")),
              Sorted(std::vector<std::string>{
                  "A-1-0101|张三|2008-06-15 10:00:00|2008-06|A车位车位费|100|000123|个|100|1|现金|220",
                  "A-1-0101|张三|2008-06-15 10:00:00|2008-06|物业管理费|120|000123|平方米|1.5|80|现金|220",
              }));
}

// An application keeps its fees side by side in columns, and the query turns them into rows. A
// row's id joins the application's id and the fee name, FA1 and 业主保证金, which is the form
// BlankOutCharges accepts.
TEST_F(FeeRecordsTest, FitmentDepositsOfOneCollection)
{
    // FA2 was paid in the same second for another room and must not appear. The rows in charge
    // share their ids with the applications.
    Run("insert into fitmentapply (id, pid, chargedate, ownerensure, companyensure, wastate, material, iocard, "
        "iocardensure, wastateensure, opid) values "
        "('FA1', 'R1', '2008-06-15 10:00:00', '1000', '2000', '0', '20', '10', '50', '300', '12'), "
        "('FA2', 'R3', '2008-06-15 10:00:00', '1000', '0', '0', '0', '0', '0', '0', '12');"
        "insert into charge (id, pid, ownerprice, companyprice, transportprice, materialprice, iocardprice, "
        "iocardensureprice, cleanprice, owneram, comam, wastam, matam, iocam, iocsuram, wastsuram) values "
        "('FA1', 'R1', '1000', '2000', '0', '20', '10', '50', '300', '1', '1', '0', '1', '1', '1', '1'), "
        "('FA2', 'R3', '1000', '0', '0', '0', '0', '0', '0', '1', '0', '0', '0', '0', '0', '0')");
    // 垃圾清运费 is asked for, but FA1 has 0 for it, so no row comes of it. The 300 in wastateensure is
    // missing from the result because its fee is not among these names. The list may end in a
    // comma.
    const CString names = "'业主保证金','施工保证金','垃圾清运费','资料工本费','出入证押金',";
    EXPECT_EQ(Sorted(GetFitmentDepositSql("A-1-0101", "2008-06-15 10:00:00", "FA1", names)),
              Sorted(std::vector<std::string>{
                  "A-1-0101|张三|2008-06-15 10:00:00||业主保证金|1000|系统管理员||1000|1|装修费|否|FA1业主保证金",
                  "A-1-0101|张三|2008-06-15 10:00:00||出入证押金|50|系统管理员||50|1|装修费|否|FA1出入证押金",
                  "A-1-0101|张三|2008-06-15 10:00:00||施工保证金|2000|系统管理员||2000|1|装修费|否|FA1施工保证金",
                  "A-1-0101|张三|2008-06-15 10:00:00||资料工本费|20|系统管理员||20|1|装修费|否|FA1资料工本费",
              }));
    // The fees share one application row, so a single void mark removes them all from the list.
    Run("update fitmentapply set isblank = '1' where id = 'FA1'");
    EXPECT_TRUE(Rows(GetFitmentDepositSql("A-1-0101", "2008-06-15 10:00:00", "FA1", names).toStdString()).empty());
}

// Every table a void reaches, with the column its ids are matched on.
const char* const kVoidedTables[] = {"propertyfee", "watandele",  "othercharge", "oncecharge",
                                     "buycharge",   "refundment", "nbfee",       "foregiftmng"};

TEST_F(FeeRecordsTest, BlankOutVoidsTheListedIdsInEveryTable)
{
    // The same three ids go into each table, so a V2 left unmarked shows that only listed ids are
    // voided there.
    for (const char* table : {"buycharge", "refundment", "nbfee", "foregiftmng"})
        Run(std::string("insert into ") + table + " (id) values ('V1'), ('V2'), ('V3')");
    Run("insert into propertyfee (id) values ('V1'), ('V2'), ('V3');"
        "insert into watandele (id) values ('V1'), ('V2'), ('V3');"
        "insert into othercharge (id) values ('V1'), ('V2'), ('V3');"
        "insert into oncecharge (id) values ('V1'), ('V2'), ('V3');"
        "insert into fitmentapply (id) values ('FA1'), ('FA2');"
        "insert into fithistory (id) values ('FH1')");
    // The list mixes plain ids with ids that have a fee name attached. For the latter the leading
    // id is matched, and the whole row FA1 or FH1 becomes void, whichever of its fees was named.
    ASSERT_TRUE(BlankOutCharges("V1,V3,FA1施工保证金,FH1出入证押金"));
    for (const char* table : kVoidedTables)
        EXPECT_EQ(Rows(std::string("select id from ") + table + " where isblank = '1' and id like 'V%' order by id"),
                  Sorted(std::vector<std::string>{"V1", "V3"}))
            << table;
    EXPECT_EQ(Rows("select id from fitmentapply where isblank = '1'"), std::vector<std::string>{"FA1"});
    EXPECT_EQ(Rows("select id from fithistory where isblank = '1'"), std::vector<std::string>{"FH1"});
    // Counted without the V pattern, this also shows that the seeded P1 to P4 were left alone.
    EXPECT_EQ(Value("select count(*) from propertyfee where isblank = '1'"), "2");

    // An id holding a quote voids only itself.
    Run("insert into nbfee (id) values ('x''y')");
    // V1 and V3 are still void from the call above, so x'y has to be the only addition.
    ASSERT_TRUE(BlankOutCharges("x'y"));
    EXPECT_EQ(Rows("select id from nbfee where isblank = '1' order by id"),
              Sorted(std::vector<std::string>{"V1", "V3", "x'y"}));
}

TEST_F(FeeRecordsTest, BlankOutWritesNothingWhenOneTableRefuses)
{
    // The trigger fires for each updated row, so nbfee needs a row X1; without one the update
    // would touch nothing and succeed.
    Run("insert into nbfee (id) values ('X1');"
        "create trigger refuse before update on nbfee begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(BlankOutCharges("P1,X1"));
    // P1 and X1 do match seeded rows in these two tables, so a count of zero means their voiding
    // did not outlast the refusal by nbfee.
    EXPECT_EQ(Value("select count(*) from propertyfee where isblank = '1'"), "0");
    EXPECT_EQ(Value("select count(*) from oncecharge where isblank = '1'"), "0");
}

// A collection time is not unique to one room, so rows are found by time and room together. The
// tables name the room in different ways: by its num in roomid or cnum, by its id in pid, or
// through the company that holds it in companyid.
TEST_F(FeeRecordsTest, SetPrintedMarksOnlyTheRoomsRowsOfThatTime)
{
    // Room 0102 collected in the same second as 0101.
    Seed("insert into oncecharge (id, roomid, name, charge, chargetime, opid) values "
         "('X2', 'A-1-0102', '垃圾费', '5', '%1', '12')");
    Seed("insert into nbfee (id, cnum, chargetime) values ('N1', 'A-1-0101', '%1'), ('N2', 'K-01', '%1')");
    Seed("insert into fitmentapply (id, pid, chargedate) values ('FA1', 'R1', '%1'), ('FA2', 'R2', '%1')");
    // G1 has its paydate in June and its qdate in July, so each date can be matched separately. G2
    // belongs to another company and must stay unmarked throughout.
    Seed("insert into foregiftmng (id, companyid, paydate, qdate) values "
         "('G1', 'K1', '%1', '%2'), ('G2', 'K9', '%1', '%2')");
    Seed("insert into refundment (id, redate, roomid) values ('F1', '%2', 'A-2-1101'), ('F2', '%2', 'A-1-0101')");

    // P3 was collected at the same moment but for room 0102, so it has to stay unprinted.
    ASSERT_TRUE(SetPrinted(kJune, 1049, "A-1-0101"));
    EXPECT_EQ(Rows("select id from propertyfee where isp = '是' order by id"),
              Sorted(std::vector<std::string>{"P1", "P2", "P4"}));  // P4 was printed before
    EXPECT_EQ(Rows("select id from oncecharge where isp = '是'"), std::vector<std::string>{"X1"});
    // C2 is marked too, although the charge list leaves it out.
    EXPECT_EQ(Rows("select id from othercharge where isp = '是' order by id"), (std::vector<std::string>{"C1", "C2"}));
    EXPECT_EQ(Rows("select id from watandele where isp = '是'"), std::vector<std::string>{"M1"});
    EXPECT_EQ(Rows("select id from nbfee where isp = '是'"), std::vector<std::string>{"N1"});
    EXPECT_EQ(Rows("select id from fitmentapply where isp = '是'"), std::vector<std::string>{"FA1"});

    // No charge of this room has the June time; G1 is reached through K1, the holder of room
    // A-2-1101.
    ASSERT_TRUE(SetPrinted(kJune, 1049, "A-2-1101"));
    EXPECT_EQ(Rows("select id from foregiftmng where isp = '是'"), std::vector<std::string>{"G1"});

    // With 1050 the call goes by redate for refunds and by qdate for foregiftmng, where it sets
    // qisp and not isp. F2 has the same time but another room, so it stays unmarked.
    ASSERT_TRUE(SetPrinted(kJuly, 1050, "A-2-1101"));
    EXPECT_EQ(Rows("select id from refundment where isp = '是'"), std::vector<std::string>{"F1"});
    EXPECT_EQ(Rows("select id from foregiftmng where qisp = '是'"), std::vector<std::string>{"G1"});
}

TEST_F(FeeRecordsTest, FillTempTableReplacesTheRowsKeepingQuotesInNames)
{
    // This row has to be gone after the next fill; left behind, an earlier choice would widen a
    // later list.
    ASSERT_TRUE(FillTempTable("T2", "old"));
    // Quoted literals, as the dialogs' quoted lists give them, and plain texts.
    ASSERT_TRUE(FillTempTable("T2", "'水费','O''Neil',电费,O'Brien"));
    // The doubled quote in the quoted O''Neil becomes a single one, while the quote inside the
    // plain O'Brien is kept as it is.
    EXPECT_EQ(Sorted(Rows("select vdf from t2")), Sorted({"O'Brien", "O'Neil", "水费", "电费"}));
    // An empty list still clears the table and leaves no blank row behind.
    ASSERT_TRUE(FillTempTable("T2", ""));
    EXPECT_EQ(Value("select count(*) from t2"), "0");
}

TEST_F(FeeRecordsTest, SetRefundedMarksTheRowInEveryChargeTable)
{
    // SetRefunded is given an id without its table, so the same id is put into all six to show
    // that each one is updated. Z2 has to stay unmarked.
    const char* const tables[] = {"propertyfee", "othercharge", "watandele", "oncecharge", "buycharge", "nbfee"};
    for (const char* table : tables)
        Run(std::string("insert into ") + table + " (id) values ('Z1'), ('Z2')");
    ASSERT_TRUE(SetRefunded("Z1"));
    for (const char* table : tables)
        EXPECT_EQ(Rows(std::string("select id from ") + table + " where isrefundment = '已退' and id like 'Z%'"),
                  std::vector<std::string>{"Z1"})
            << table;
}

// A row refunded or voided by another desk after it was listed is left as
// it is, and the caller learns that nothing changed.
TEST_F(FeeRecordsTest, SetRefundedChangesNoRowRefundedOrVoidAlready)
{
    // X1 is void but not refunded, while P4 was seeded as refunded but not void, so each reason
    // for leaving a row alone is tried separately.
    Run("update oncecharge set isblank = '1' where id = 'X1'");
    // P1 exists only in propertyfee, so one changed row gives 1; the second call finds it refunded
    // already and gives 0.
    EXPECT_EQ(SetRefunded("P1"), 1);
    EXPECT_EQ(SetRefunded("P1"), 0);
    EXPECT_EQ(SetRefunded("P4"), 0);
    EXPECT_EQ(SetRefunded("X1"), 0);
    EXPECT_EQ(Value("select isrefundment from oncecharge where id = 'X1'"), "未退");
}

}  // namespace fee_records_test
