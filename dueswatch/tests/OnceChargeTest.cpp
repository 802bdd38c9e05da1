/*
 * Checks one-off charges: a row in oncecharge becomes an arrears row of kind 其它费用 once its due
 * date has come, provided it is still marked 未收. Its terms come from the item of the same name, in
 * chargeitem for an ordinary charge or in waterchargeitem for a room's share of an apportioned
 * meter.
 */
#include "dueswatch/tests/DuesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace once_charge_test {

using OnceCharge = DuesAccountSet;

struct OnceCase {
    const char* name;
    const char* latefee;
    const char* readtime;
    const char* sign;
    const char* pid;
    std::vector<std::string> owed;  // remark|charge|endtime|amount|unit|chargeid|pid
};

// Today is 2009-05-15; due 5 days after entry, the late fee in percent a day from then.
TEST_F(OnceCharge, UncollectedChargesOnceDue)
{
    // Entry on 2 May plus 5 days is due on the 7th, 8 days before today. At 2 percent of 200 that
    // is 4 a day, so 32 is added; half a percent adds 8. Entry on the 12th is due only on the
    // 17th. The expected rows start with a bar because remark is empty: a one-off charge belongs
    // to no month.
    const OnceCase cases[] = {
        {"late eight days", "2", "2009-05-02 09:30:00", "未收", "0", {"|232|2009-05-07|1|次|q1|0"}},
        {"late eight days at half a percent", "0.5", "2009-05-02", "未收", "0", {"|208|2009-05-07|1|次|q1|0"}},
        {"collected", "2", "2009-05-02", "已收", "0", {}},
        {"not yet due", "2", "2009-05-12", "未收", "0", {}},
        {"a share under a non-meter item", "2", "2009-05-02", "未收", "p9", {}},
    };
    for (const OnceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Run("delete from chargeitem; delete from oncecharge; delete from oweinfo");
        Run(std::string("insert into chargeitem(id, name, chargetype, unitprice, latefee, wdays, bday, eday, dis, "
                        "stop) values('c1', '维修费', '其它费用', '', '") +
            c.latefee + "', '5', '', '', 100, '0')");
        Run(std::string("insert into oncecharge(id, pid, roomid, name, charge, readtime, sign) values('q1', '") +
            c.pid + "', 'A-101', '维修费', '200', '" + c.readtime + "', '" + c.sign + "')");
        Compute(Day(2009, 5, 15));
        EXPECT_EQ(Owed("其它费用"), c.owed);
    }
}

TEST_F(OnceCharge, ApportionedMeterSharesAreOtherCharges)
{
    Run("insert into waterchargeitem(id, chargename, type, unitprice, isapportion, latefee, wdays, bday, mul, stop) "
        "values('w1', '公摊水', '水表', '2', '1', '0', '0', '', '1', '0')");
    // This room has no owner, and its share is still expected as owed, unlike a monthly charge,
    // which leaves such a room alone.
    Run("insert into room(id, num, buildarea, usearea, ownerid) values('r2', 'A-102', '50', '40', '')");
    Run("insert into oncecharge(id, pid, roomid, name, charge, readtime, sign) values"
        "('s1', 'm1', 'A-101', '公摊水', '30', '2009-05-01', '未收'), "
        "('s2', 'm1', 'A-102', '公摊水', '12.5', '2009-05-01', '未收')");
    Compute(Day(2009, 5, 15));
    EXPECT_EQ(Owed("其它费用"), std::vector<std::string>{"|30|2009-05-01|1|次|s1|0"});
    EXPECT_EQ(Owed("其它费用", "A-102"), std::vector<std::string>{"|12.5|2009-05-01|1|次|s2|0"});
    EXPECT_TRUE(Owed("水费").empty());
}

}  // namespace once_charge_test
