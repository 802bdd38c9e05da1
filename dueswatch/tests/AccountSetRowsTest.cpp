/*
 * Seeds an account set through SQL, runs COweOperation over it on fixed days and compares the
 * arrears, warning and stamp rows with literals. The first test is one sequence: a full pass on
 * 2009-05-15, a pass one day later over the rows the first one left, then a pass for A-101 alone,
 * so its steps depend on their order. The second test repeats the full pass on the same seed with
 * fewer rooms per read. The third builds its own rooms on the plain fixture. The expected charges
 * are worked out from the seeded prices and dates, so changing a seed value means new literals.
 */
#include "dueswatch/tests/DuesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace account_set_rows_test {

// Three rooms with every kind of item, fractional late fees, payments void,
// refunded or made by a former holder, a space, meters, cycles, one-off and
// apportioned charges, and a room gone from the register that still owes.
// The rows a full pass, a daily pass and a queued room give are pinned
// exactly, so that a faster computation cannot change them.
class AccountSetRows : public DuesAccountSet {
protected:
    // The base SetUp has to go first, since it creates owner o1 and room A-101, which the rows
    // below refer to. The former holder o0 gets no ownerinfo row here and exists only as an id in
    // the payments and readings.
    void SetUp() override
    {
        DuesAccountSet::SetUp();
        Run("insert into config(id, name, va) values('mr', 'MRID', 'S1')");
        Run("insert into ownerinfo(id, name) values('o2', '李四')");
        // A-103 has an empty owner. It gets no management fee row although u3 assigns the fee to
        // it, while its one-off charge q5 is still owed, with an empty owner name.
        Run("insert into room(id, num, buildarea, usearea, ownerid) values('r2', 'A-102', '75.5', '60', 'o2'), "
            "('r3', 'A-103', '90', '70', '')");
        // The late fee is a percentage per day and dis a percentage of the price: the management
        // fee is 1.5 x 100 x 90% = 135 a month for A-101 and 1.5 x 75.5 x 90% = 101.925 for A-102.
        // The cycle item i2 falls due its charge days plus its wait days, 5 + 5 = 10, after the
        // paid-to date. i3 has no unit price, because each oncecharge row brings its own amount.
        Run("insert into chargeitem(id, name, chargetype, unitprice, countstyle, countunit, chargecyc, latefee, wdays, "
            "cdays, bday, eday, dis, stop) values"
            "('i1', '物业管理费', '物业费', '1.5', '建筑面积', '', '1', '0.5', '10', '', '', '', 90, '0'), "
            "('i2', '电视费', '周期性费用', '20', '', '月', '1', '0.3', '5', '5', '', '', 100, '0'), "
            "('i3', '维修费', '其它费用', '', '', '', '', '1', '0', '', '', '', 100, '0')");
        // Only the whole part of w2's multiplier 2.5 counts, so 40 units cost 40 x 0.6 x 2 = 48.
        // w3 is apportioned and hangs on no meter; it is met through the one-off charge q4, which
        // takes its unit price, three wait days and zero late fee from it.
        Run("insert into waterchargeitem(id, chargename, type, unitprice, latefee, wdays, cdays, bday, eday, rorder, "
            "mul, isapportion, stop) values"
            "('w1', '冷水', '水表', '2.5', '0.2', '10', '', '', '', 'UP', '1', '0', 0), "
            "('w2', '电费', '电表', '0.6', '0', '10', '', '', '', 'UP', '2.5', '0', 0), "
            "('w3', '公摊水', '水表', '2', '0', '3', '', '', '', 'UP', '1', '1', 0)");
        // The start date sets the day of the month from which each month's due date is counted:
        // with ten wait days, u1 is due on the 20th and u2 on the 11th. u2 starts in December so
        // that its months cross a year's end. u4 carries the number of the space as its charge
        // type, and that number has to match the carbarn and carchargeitem rows.
        Run("insert into usercharge(id, roomid, chargetype, style, bdate, codate, pid) values"
            "('u1', 'A-101', '物业管理费', '物业费', '2009-01-10', '', '0'), "
            "('u2', 'A-102', '物业管理费', '物业费', '2008-12-01', '', '0'), "
            "('u3', 'A-103', '物业管理费', '物业费', '2009-01-01', '', '0'), "
            "('u4', 'A-101', 'P1-01', '车位费', '2009-02-01', '', '0')");
        // These 5 days are the wait for parking charges: the month begun on 2009-02-01 falls due
        // on 2009-02-06.
        Run("insert into warnset(id, name, days) values('0', '车位费', '5')");
        Run("insert into carbarn(id, num) values('c1', 'P1-01')");
        // The space costs a flat 150 a month, and half a percent of that adds 0.75 for each day
        // overdue.
        Run("insert into carchargeitem(id, carid, unprice, latefee, unit, cyc, bday, eday, cdays) "
            "values('f1', 'P1-01', '150', '0.5', '月', '1', '', '', '')");
        // February paid, March refunded, April void; the space's March paid.
        // its former holder paid December and January, the holder February.
        Run("insert into propertyfee(id, pid, name, roomid, chargeyear, chargemonth, ownerid, style, isrefundment, "
            "isblank) values"
            "('p1', '0', '物业管理费', 'A-101', '2009', '02', 'o1', '物业费', '未退', 0), "
            "('p2', '0', '物业管理费', 'A-101', '2009', '03', 'o1', '物业费', '已退', 0), "
            "('p3', '0', '物业管理费', 'A-101', '2009', '4', 'o1', '物业费', '未退', 1), "
            "('p4', 'P1-01', '车位费', 'A-101', '2009', '03', 'o1', '车位费', '未退', 0), "
            "('p5', '0', '物业管理费', 'A-102', '2008', '12', 'o0', '物业费', '未退', 0), "
            "('p6', '0', '物业管理费', 'A-102', '2009', '01', 'o0', '物业费', '未退', 0), "
            "('p7', '0', '物业管理费', 'A-102', '2009', '02', 'o2', '物业费', '未退', 0)");
        // A-103 has no meter, so its reading d9 leads to no row.
        Run("insert into usermeter(id, roomid, chargename) values('m1', 'A-101', '冷水'), ('m2', 'A-101', '电费'), "
            "('m3', 'A-102', '冷水')");
        // A previous reading must belong to the same holder: d7 is o0's, so o2's d8 starts from
        // nothing, shows the remark "-31" and is charged for all 31 units. d4 is refunded but
        // still unpaid, and it gets a row of its own, counted from d3: 170 - 155 = 15 units.
        Run("insert into watandele(id, roomid, ownerid, type, name, readtime, reading, state, isrefundment, isblank) "
            "values"
            "('d1', 'A-101', 'o1', '水表', '冷水', '2009-02-01 08:00:00', '100', '已收', '未退', 0), "
            "('d2', 'A-101', 'o1', '水表', '冷水', '2009-03-01 08:00:00', '130.5', '未收', '未退', 0), "
            "('d3', 'A-101', 'o1', '水表', '冷水', '2009-04-01 08:00:00', '155', '未收', '未退', 0), "
            "('d4', 'A-101', 'o1', '水表', '冷水', '2009-04-15 08:00:00', '170', '未收', '已退', 0), "
            "('d5', 'A-101', 'o1', '电表', '电费', '2009-03-01 08:00:00', '10', '已收', '未退', 0), "
            "('d6', 'A-101', 'o1', '电表', '电费', '2009-04-01 08:00:00', '50', '未收', '未退', 0), "
            "('d7', 'A-102', 'o0', '水表', '冷水', '2009-02-01 08:00:00', '20', '已收', '未退', 0), "
            "('d8', 'A-102', 'o2', '水表', '冷水', '2009-04-01 08:00:00', '31', '未收', '未退', 0), "
            "('d9', 'A-103', '', '水表', '冷水', '2009-04-01 08:00:00', '31', '未收', '未退', 0)");
        // The latest record per holder and parent counts, refunded and void ones not.
        Run("insert into othercharge(id, pid, roomid, name, endtime, charge, ownerid, isrefundment, isblank) values"
            "('s1', '0', 'A-101', '电视费', '2009-02-15', '20', 'o1', '未退', 0), "
            "('s2', '0', 'A-101', '电视费', '2009-03-15', '20', 'o1', '未退', 0), "
            "('s3', '0', 'A-101', '电视费', '2009-04-20', '20', 'o1', '已退', 0), "
            "('s4', '0', 'A-101', '电视费', '2009-04-25', '20', 'o1', '未退', 1), "
            "('s5', '0', 'A-102', '电视费', '2009-01-01', '20', 'o0', '未退', 0), "
            "('s6', '0', 'A-102', '电视费', '2009-03-20', '20', 'o2', '未退', 0), "
            "('s7', 'K1', 'A-102', '电视费', '2009-03-20', '20', 'o2', '未退', 0), "
            "('s8', 'K1', 'A-102', '电视费', '2009-03-20', '20', 'o2', '未退', 0)");
        // q3 is already collected and must give no row. q2 fell due one day before the first pass
        // and q5 falls due on that very day, which pins the edge: a charge is listed on its due
        // date without a late fee, 8.8, and a day later at 8.8 x 1.01 = 8.888, stored as 8.89.
        Run("insert into oncecharge(id, pid, roomid, name, charge, readtime, sign) values"
            "('q1', '0', 'A-101', '维修费', '35.5', '2009-04-01 09:00:00', '未收'), "
            "('q2', '0', 'A-102', '维修费', '12', '2009-05-14 09:00:00', '未收'), "
            "('q3', '0', 'A-102', '维修费', '99', '2009-04-01 09:00:00', '已收'), "
            "('q4', 'AP1', 'A-102', '公摊水', '12.34', '2009-04-20 09:00:00', '未收'), "
            "('q5', '0', 'A-103', '维修费', '8.8', '2009-05-15 09:00:00', '未收')");
        // No room B-999 exists, so this row can only disappear, and its removal has to be logged.
        // It starts with isup 1, unlike the rows a pass newly writes.
        Run("insert into oweinfo(id, pid, name, roomid, charge, endtime, type, isup) "
            "values('gone', '0', '维修费', 'B-999', '5', '2009-01-01', '其它费用', 1)");
    }

    // Reads the whole arrears table. This overload hides the fixture's Owed(type, room), so tests
    // of this class cannot call that one unqualified.
    static std::vector<std::string> Owed()
    {
        // A null remark is turned into the text NULL so that it differs from an empty one in the
        // comparison. The long sort key keeps the order stable where rooms, types and dates tie.
        // Types come in the database's collation order, here by pinyin, and the expected lists
        // have to follow it.
        return Rows("select roomid, type, name, pid, charge, endtime, ownername, unitprice, amount, unit, chargeid, "
                    "isnull(remark, 'NULL'), isup from oweinfo "
                    "order by roomid, type, name, pid, endtime, remark, chargeid, charge");
    }
    // A warning carries no month or amount, so several overdue months of one charge show up as a
    // single row.
    static std::vector<std::string> Warnings()
    {
        return Rows("select roomid, type, name, pid from warninfo order by roomid, type, name, pid");
    }
    // The stamp is the start of the first month that has not fallen due yet; it stays empty for an
    // assignment that was not stamped.
    static std::vector<std::string> Stamps()
    {
        return Rows("select roomid, chargetype, codate from usercharge order by roomid, chargetype");
    }
    // Counts the logged deletions. The log is not cleared between passes, so within a test the
    // number adds up.
    static std::string Removed() { return Value("select count(*) from updateinfo where state = 'del'"); }
};

// The cycle fee is followed per holder and parent. In A-102, o0's last record of 2009-01-01 gives
// four cycles beside the one from o2's own record, and s7 and s8, which tie for the latest date
// under K1, give a row each. These two equal rows are intended in the lists below.
TEST_F(AccountSetRows, FullDailyAndQueuedPassesGiveThePinnedRows)
{
    // The full pass: the default pattern "%" takes in all rooms, and the arrears table holds
    // nothing but B-999's row beforehand.
    Compute(Day(2009, 5, 15));
    // The warnings are rebuilt after the pass because they are expected to mirror the arrears it
    // has just written.
    ASSERT_TRUE(COweOperation::RebuildWarnings("TRUE", "TRUE"));
    // A-101's January fell due on 2009-01-20, 115 days before: 135 x (1 + 115 x 0.5%) = 212.625,
    // stored as 212.63. March is owed again because its payment was refunded, April because its
    // payment is void; May would fall due on 05-20 and is absent. A-102 owes December and January
    // although o0 paid them, since payments count only for the present holder, while o2's own
    // February is settled.
    EXPECT_EQ(Owed(), (std::vector<std::string>{
                          "A-101|车位费|车位费|P1-01|223.5|2009-02-06|张三|150|100|平方米|P1-01|2009-02|0",
                          "A-101|车位费|车位费|P1-01|179.25|2009-04-06|张三|150|100|平方米|P1-01|2009-04|0",
                          "A-101|车位费|车位费|P1-01|156.75|2009-05-06|张三|150|100|平方米|P1-01|2009-05|0",
                          "A-101|电费|电费|0|48|2009-04-11|张三|0.6|40|度|d6|10-50|0",
                          "A-101|其它费用|维修费|0|51.12|2009-04-01|张三||1|次|q1|NULL|0",
                          "A-101|水费|冷水|0|86.16|2009-03-11|张三|2.5|30.5|立方|d2|100-130.5|0",
                          "A-101|水费|冷水|0|65.42|2009-04-11|张三|2.5|24.5|立方|d3|130.5-155|0",
                          "A-101|水费|冷水|0|39|2009-04-25|张三|2.5|15|立方|d4|155-170|0",
                          "A-101|物业费|物业管理费|0|212.63|2009-01-20|张三|1.5|100|平方米|0|2009-01|0",
                          "A-101|物业费|物业管理费|0|172.8|2009-03-20|张三|1.5|100|平方米|0|2009-03|0",
                          "A-101|物业费|物业管理费|0|151.88|2009-04-20|张三|1.5|100|平方米|0|2009-04|0",
                          "A-101|周期性费用|电视费|0|23.06|2009-03-25|张三|20|1|月||2009-03-15-2009-03-25|0",
                          "A-102|其它费用|公摊水|0|12.34|2009-04-23|李四|2|1|次|q4|NULL|0",
                          "A-102|其它费用|维修费|0|12.12|2009-05-14|李四||1|次|q2|NULL|0",
                          "A-102|水费|冷水|0|82.77|2009-04-11|李四|2.5|31|立方|d8|-31|0",
                          "A-102|物业费|物业管理费|0|180.92|2008-12-11|李四|1.5|75.5|平方米|0|2008-12|0",
                          "A-102|物业费|物业管理费|0|165.12|2009-01-11|李四|1.5|75.5|平方米|0|2009-01|0",
                          "A-102|物业费|物业管理费|0|135.05|2009-03-11|李四|1.5|75.5|平方米|0|2009-03|0",
                          "A-102|物业费|物业管理费|0|119.25|2009-04-11|李四|1.5|75.5|平方米|0|2009-04|0",
                          "A-102|物业费|物业管理费|0|103.96|2009-05-11|李四|1.5|75.5|平方米|0|2009-05|0",
                          "A-102|周期性费用|电视费|0|27.44|2009-01-11|李四|20|4|月||2009-01-01-2009-01-11|0",
                          "A-102|周期性费用|电视费|0|25.58|2009-02-11|李四|20|4|月||2009-01-01-2009-02-11|0",
                          "A-102|周期性费用|电视费|0|23.9|2009-03-11|李四|20|4|月||2009-01-01-2009-03-11|0",
                          "A-102|周期性费用|电视费|0|22.76|2009-03-30|李四|20|1|月||2009-03-20-2009-03-30|0",
                          "A-102|周期性费用|电视费|0|22.04|2009-04-11|李四|20|4|月||2009-01-01-2009-04-11|0",
                          "A-102|周期性费用|电视费|K1|22.76|2009-03-30|李四|20|1|月||2009-03-20-2009-03-30|0",
                          "A-102|周期性费用|电视费|K1|22.76|2009-03-30|李四|20|1|月||2009-03-20-2009-03-30|0",
                          "A-103|其它费用|维修费|0|8.8|2009-05-15|||1|次|q5|NULL|0",
                      }));
    // One warning for each distinct room, type, name and parent: the three parking months shrink
    // to one row, as do the two equal rows under K1, while the same fee under parent 0 keeps its
    // own.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "A-101|车位费|车位费|P1-01",
                              "A-101|电费|电费|0",
                              "A-101|其它费用|维修费|0",
                              "A-101|水费|冷水|0",
                              "A-101|物业费|物业管理费|0",
                              "A-101|周期性费用|电视费|0",
                              "A-102|其它费用|公摊水|0",
                              "A-102|其它费用|维修费|0",
                              "A-102|水费|冷水|0",
                              "A-102|物业费|物业管理费|0",
                              "A-102|周期性费用|电视费|0",
                              "A-102|周期性费用|电视费|K1",
                              "A-103|其它费用|维修费|0",
                          }));
    // A-101 stops at 2009-05-10, the month that is due only on 05-20. A-102's May fell due on
    // 05-11, so its stamp has moved on to June. The space and the ownerless A-103 are not stamped.
    EXPECT_EQ(Stamps(), (std::vector<std::string>{
                            "A-101|P1-01|",
                            "A-101|物业管理费|2009-05-10",
                            "A-102|物业管理费|2009-06-01",
                            "A-103|物业管理费|",
                        }));
    EXPECT_EQ(Removed(), "1");  // B-999's row

    // Sets the flag on all rows so that the next pass shows which ones it touches: a row whose
    // charge changes falls back to 0, an unchanged one keeps 1.
    Run("update oweinfo set isup = 1");
    Compute(Day(2009, 5, 16));
    // One more day adds one day's late fee, for example 150 x 0.5% = 0.75 on each parking row,
    // 223.5 to 224.25. Only the electricity and the apportioned water, both with a late fee of 0,
    // keep their charge and therefore isup 1.
    EXPECT_EQ(Owed(), (std::vector<std::string>{
                          "A-101|车位费|车位费|P1-01|224.25|2009-02-06|张三|150|100|平方米|P1-01|2009-02|0",
                          "A-101|车位费|车位费|P1-01|180|2009-04-06|张三|150|100|平方米|P1-01|2009-04|0",
                          "A-101|车位费|车位费|P1-01|157.5|2009-05-06|张三|150|100|平方米|P1-01|2009-05|0",
                          "A-101|电费|电费|0|48|2009-04-11|张三|0.6|40|度|d6|10-50|1",
                          "A-101|其它费用|维修费|0|51.48|2009-04-01|张三||1|次|q1|NULL|0",
                          "A-101|水费|冷水|0|86.32|2009-03-11|张三|2.5|30.5|立方|d2|100-130.5|0",
                          "A-101|水费|冷水|0|65.54|2009-04-11|张三|2.5|24.5|立方|d3|130.5-155|0",
                          "A-101|水费|冷水|0|39.08|2009-04-25|张三|2.5|15|立方|d4|155-170|0",
                          "A-101|物业费|物业管理费|0|213.3|2009-01-20|张三|1.5|100|平方米|0|2009-01|0",
                          "A-101|物业费|物业管理费|0|173.48|2009-03-20|张三|1.5|100|平方米|0|2009-03|0",
                          "A-101|物业费|物业管理费|0|152.55|2009-04-20|张三|1.5|100|平方米|0|2009-04|0",
                          "A-101|周期性费用|电视费|0|23.12|2009-03-25|张三|20|1|月||2009-03-15-2009-03-25|0",
                          "A-102|其它费用|公摊水|0|12.34|2009-04-23|李四|2|1|次|q4|NULL|1",
                          "A-102|其它费用|维修费|0|12.24|2009-05-14|李四||1|次|q2|NULL|0",
                          "A-102|水费|冷水|0|82.93|2009-04-11|李四|2.5|31|立方|d8|-31|0",
                          "A-102|物业费|物业管理费|0|181.43|2008-12-11|李四|1.5|75.5|平方米|0|2008-12|0",
                          "A-102|物业费|物业管理费|0|165.63|2009-01-11|李四|1.5|75.5|平方米|0|2009-01|0",
                          "A-102|物业费|物业管理费|0|135.56|2009-03-11|李四|1.5|75.5|平方米|0|2009-03|0",
                          "A-102|物业费|物业管理费|0|119.76|2009-04-11|李四|1.5|75.5|平方米|0|2009-04|0",
                          "A-102|物业费|物业管理费|0|104.47|2009-05-11|李四|1.5|75.5|平方米|0|2009-05|0",
                          "A-102|周期性费用|电视费|0|27.5|2009-01-11|李四|20|4|月||2009-01-01-2009-01-11|0",
                          "A-102|周期性费用|电视费|0|25.64|2009-02-11|李四|20|4|月||2009-01-01-2009-02-11|0",
                          "A-102|周期性费用|电视费|0|23.96|2009-03-11|李四|20|4|月||2009-01-01-2009-03-11|0",
                          "A-102|周期性费用|电视费|0|22.82|2009-03-30|李四|20|1|月||2009-03-20-2009-03-30|0",
                          "A-102|周期性费用|电视费|0|22.1|2009-04-11|李四|20|4|月||2009-01-01-2009-04-11|0",
                          "A-102|周期性费用|电视费|K1|22.82|2009-03-30|李四|20|1|月||2009-03-20-2009-03-30|0",
                          "A-102|周期性费用|电视费|K1|22.82|2009-03-30|李四|20|1|月||2009-03-20-2009-03-30|0",
                          "A-103|其它费用|维修费|0|8.89|2009-05-15|||1|次|q5|NULL|0",
                      }));
    // Still only B-999: updating an amount must not be logged as a deletion.
    EXPECT_EQ(Removed(), "1");

    // The desk takes A-101's January; the queued room alone is computed.
    Run("insert into propertyfee(id, pid, name, roomid, chargeyear, chargemonth, ownerid, style) "
        "values('p9', '0', '物业管理费', 'A-101', '2009', '1', 'o1', '物业费')");
    // Changes an amount that is already in the arrears, so the pass has to refresh the row: 40 x
    // (1 + 45 x 1%) = 58.
    Run("update oncecharge set charge = '40' where id = 'q1'");
    // The pattern limits the pass to A-101; the rows of the other rooms must survive although they
    // are not computed.
    Compute(Day(2009, 5, 16), "A-101");
    // With "FALSE" as the second argument only the water and electricity warnings remain, so the
    // rebuild also has to drop those written by the first call.
    ASSERT_TRUE(COweOperation::RebuildWarnings("TRUE", "FALSE"));
    // The payment was entered with month '1', not '01', and still settles 2009-01, whose row is
    // gone. The unchanged electricity row keeps isup 1 through a second computation.
    EXPECT_EQ(Owed(), (std::vector<std::string>{
                          "A-101|车位费|车位费|P1-01|224.25|2009-02-06|张三|150|100|平方米|P1-01|2009-02|0",
                          "A-101|车位费|车位费|P1-01|180|2009-04-06|张三|150|100|平方米|P1-01|2009-04|0",
                          "A-101|车位费|车位费|P1-01|157.5|2009-05-06|张三|150|100|平方米|P1-01|2009-05|0",
                          "A-101|电费|电费|0|48|2009-04-11|张三|0.6|40|度|d6|10-50|1",
                          "A-101|其它费用|维修费|0|58|2009-04-01|张三||1|次|q1|NULL|0",
                          "A-101|水费|冷水|0|86.32|2009-03-11|张三|2.5|30.5|立方|d2|100-130.5|0",
                          "A-101|水费|冷水|0|65.54|2009-04-11|张三|2.5|24.5|立方|d3|130.5-155|0",
                          "A-101|水费|冷水|0|39.08|2009-04-25|张三|2.5|15|立方|d4|155-170|0",
                          "A-101|物业费|物业管理费|0|173.48|2009-03-20|张三|1.5|100|平方米|0|2009-03|0",
                          "A-101|物业费|物业管理费|0|152.55|2009-04-20|张三|1.5|100|平方米|0|2009-04|0",
                          "A-101|周期性费用|电视费|0|23.12|2009-03-25|张三|20|1|月||2009-03-15-2009-03-25|0",
                          "A-102|其它费用|公摊水|0|12.34|2009-04-23|李四|2|1|次|q4|NULL|1",
                          "A-102|其它费用|维修费|0|12.24|2009-05-14|李四||1|次|q2|NULL|0",
                          "A-102|水费|冷水|0|82.93|2009-04-11|李四|2.5|31|立方|d8|-31|0",
                          "A-102|物业费|物业管理费|0|181.43|2008-12-11|李四|1.5|75.5|平方米|0|2008-12|0",
                          "A-102|物业费|物业管理费|0|165.63|2009-01-11|李四|1.5|75.5|平方米|0|2009-01|0",
                          "A-102|物业费|物业管理费|0|135.56|2009-03-11|李四|1.5|75.5|平方米|0|2009-03|0",
                          "A-102|物业费|物业管理费|0|119.76|2009-04-11|李四|1.5|75.5|平方米|0|2009-04|0",
                          "A-102|物业费|物业管理费|0|104.47|2009-05-11|李四|1.5|75.5|平方米|0|2009-05|0",
                          "A-102|周期性费用|电视费|0|27.5|2009-01-11|李四|20|4|月||2009-01-01-2009-01-11|0",
                          "A-102|周期性费用|电视费|0|25.64|2009-02-11|李四|20|4|月||2009-01-01-2009-02-11|0",
                          "A-102|周期性费用|电视费|0|23.96|2009-03-11|李四|20|4|月||2009-01-01-2009-03-11|0",
                          "A-102|周期性费用|电视费|0|22.82|2009-03-30|李四|20|1|月||2009-03-20-2009-03-30|0",
                          "A-102|周期性费用|电视费|0|22.1|2009-04-11|李四|20|4|月||2009-01-01-2009-04-11|0",
                          "A-102|周期性费用|电视费|K1|22.82|2009-03-30|李四|20|1|月||2009-03-20-2009-03-30|0",
                          "A-102|周期性费用|电视费|K1|22.82|2009-03-30|李四|20|1|月||2009-03-20-2009-03-30|0",
                          "A-103|其它费用|维修费|0|8.89|2009-05-15|||1|次|q5|NULL|0",
                      }));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "A-101|电费|电费|0",
                              "A-101|水费|冷水|0",
                              "A-102|水费|冷水|0",
                          }));
    EXPECT_EQ(Removed(), "2");  // and the month paid
}

// Rooms whose records are read one or two at a time give the rows of a
// pass that reads them all at once: no room sees another room's records.
TEST_F(AccountSetRows, RoomsReadAFewAtATimeGiveTheRowsOfOneRead)
{
    // The reference result, computed with the default number of rooms per read.
    Compute(Day(2009, 5, 15));
    const std::vector<std::string> owed = Owed();
    const std::vector<std::string> stamps = Stamps();
    for (const size_t roomsPerRead : {1, 2}) {
        // Without emptying the table and the stamps, the rows of the pass before would still be
        // there and a pass that wrote nothing would succeed.
        Run("delete from oweinfo");
        Run("update usercharge set codate = ''");
        // The clock is fixed to the reference day, because the late fees grow daily and another
        // day would change the charges.
        COweOperation operation([day = Day(2009, 5, 15)] { return day; }, roomsPerRead);
        ASSERT_TRUE(operation.Compute("%"));
        EXPECT_EQ(Owed(), owed) << roomsPerRead << " rooms a read";
        EXPECT_EQ(Stamps(), stamps) << roomsPerRead << " rooms a read";
    }
}

// A pass over more rooms than one commit holds, read seven at a time so
// that the reads end short of each commit's edge: every room gets the rows
// of its own readings, once.
TEST_F(DuesAccountSet, RoomsOfSeveralCommitsReadAFewAtATimeEachGetTheirOwnRows)
{
    // Not a multiple of seven: 144 reads take 1008 rooms and the last one finds only two.
    constexpr int kRooms = 1010;
    // Late fee and wait days are 0, so the April reading is due on its own date and the check
    // rests on the readings alone.
    Run("insert into waterchargeitem(id, chargename, type, unitprice, isapportion, latefee, wdays, bday, mul, rorder, "
        "stop) values('w1', '冷水', '水表', '1.5', '0', '0', '0', '', '1', 'UP', '0')");
    std::string rooms;
    std::string meters;
    std::string readings;
    std::vector<std::string> expected;
    for (int i = 1; i <= kRooms; ++i) {
        // Adding 10000 gives all numbers five digits, so the text order of the query equals the
        // order in which the expected rows are built.
        const std::string num = "B-" + std::to_string(10000 + i);
        const std::string comma = i > 1 ? ", " : "";
        rooms += comma + "('r" + num + "', '" + num + "', '50', '40', 'o1')";
        meters += comma + "('m" + num + "', '" + num + "', '冷水')";
        // Each room has a paid reading i and an unpaid one 2i, so no two rooms share a remark.
        // Room B-10007 must give "B-10007|bB-10007|7-14"; a reading taken from another room would
        // show at once.
        readings += comma + "('a" + num + "', '" + num + "', 'o1', '水表', '冷水', '2009-03-01 08:00:00', '" +
                    std::to_string(i) + "', '已收', '未退'), ('b" + num + "', '" + num +
                    "', 'o1', '水表', '冷水', '2009-04-01 08:00:00', '" + std::to_string(2 * i) + "', '未收', '未退')";
        expected.push_back(num + "|b" + num + "|" + std::to_string(i) + "-" + std::to_string(2 * i));
    }
    Run("insert into room(id, num, buildarea, usearea, ownerid) values" + rooms);
    Run("insert into usermeter(id, roomid, chargename) values" + meters);
    Run("insert into watandele(id, roomid, ownerid, type, name, readtime, reading, state, isrefundment) values" +
        readings);

    // The second argument is the number of rooms per read.
    COweOperation operation(ClockAt(Day(2009, 5, 15)), 7);
    ASSERT_TRUE(operation.Compute("%"));
    // Comparing the complete list also catches a room that is missing or written twice. A-101 from
    // the fixture has no meter and adds no row.
    EXPECT_EQ(Rows("select roomid, chargeid, remark from oweinfo where type = '水费' order by roomid"), expected);
}

}  // namespace account_set_rows_test
