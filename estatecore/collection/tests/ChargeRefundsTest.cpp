#include "RefundFixture.h"

#include "estatecore/collection/ChargeRefunds.h"

namespace charge_refunds_test {

const char* const kNow = "2024-08-01 09:00:00";

// The pay-back of listed charges without its page: the rooms' charges and,
// after room 0102's water, room 0101's heating season.
class PayBackChargesTest : public RefundAccountSet {
protected:
    void SetUp() override
    {
        RefundAccountSet::SetUp();
        SeedRoomCharges();
        Run("insert into othercharge (id, roomid, name, charge, chargetime) values "
            "('C1', 'A01-3-1-0101', '暖气费', '1000.5', '2024-10-20 10:00:00');"
            "update config set va = '' where name = 'chargeroomid'");
    }

    // Room 0101's rows stand apart, so they make two refunds.
    static ChargeRefund PayBack()
    {
        ChargeRefund refund{RoomCharges(), kNow, "OP'2"};
        refund.charges.push_back(
            {"C1", "A01-3-1-0101", "张三", "暖气费", "20", "1000.5", "2024-10-20 10:00:00", "2024-11-15"});
        return refund;
    }
    static std::vector<std::string> Rows(const char* sql) { return ::Rows(sql); }
    static std::string Written()
    {
        return Count("select count(*) from refundment") + Count("select count(*) from refundmentc") +
               Count("select count(*) from (select isrefundment from propertyfee union all select isrefundment from "
                     "watandele) where isrefundment = '已退'") +
               "|" + Queue();
    }
};

TEST_F(PayBackChargesTest, ConsecutiveRowsOfOneHolderMakeOneRefundChargedTheSumOfItsLines)
{
    int steps = 0;
    CString time;
    EXPECT_FALSE(PayBackCharges(
        PayBack(), [&] { ++steps; }, time));
    EXPECT_EQ(time, kNow);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(Rows("select roomid, ownerid, opid, redate, charge from refundment order by len(charge)"),
              (std::vector<std::string>{"A01-3-1-0102|K1|OP'2|2024-08-01 09:00:00|25",
                                        "A01-3-1-0101|O1|OP'2|2024-08-01 09:00:00|220",
                                        "A01-3-1-0101|O1|OP'2|2024-08-01 09:00:00|1000.5"}));
    // A month belongs where its remark says, other charges to their collection's month; a car month carries
    // its space and counts one, a property or heating fee the room's area.
    EXPECT_EQ(
        Rows("select l.name, l.charge, l.belongdate, l.carnum, l.amount, l.unprice, h.charge from refundmentc l "
             "join refundment h on h.id = l.pid order by l.name"),
        (std::vector<std::string>{"A车位车位费|100|2024-04-01|P-01|1|100|220", "冷水|25|2024-07-01||1|2.5|25",
                                  "暖气费|1000.5|2024-10-01||60|20|1000.5", "物业管理费|120|2024-03-01||80|1.5|220"}));
    EXPECT_EQ(Written(), "343|A01-3-1-0101,A01-3-1-0102,");
    EXPECT_EQ(Count("select isrefundment from othercharge"), "已退");
}

// A row refunded by another desk since the listing refuses the whole
// pay-back; a failed statement, even the last update of a refund's charge,
// fails it. Either way nothing of it is kept.
TEST_F(PayBackChargesTest, ARefusedOrFailedPayBackKeepsNothing)
{
    struct Case {
        const char* setup;
        const char* undo;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {"update othercharge set isrefundment = '已退' where id = 'C1'", "update othercharge set isrefundment = '未退'",
         "房间A01-3-1-0101的暖气费已经退款或作废，可能是其他收费台刚刚处理过。\n本次退款没有保存，请重新查询。",
         "提示"},
        {"create trigger refuse before update of charge on refundment when new.charge = '1000.5' begin select "
         "raise(abort, 'refused'); end",
         "drop trigger refuse", "退款失败！\n", "失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        Run(c.setup);
        CString time;
        const Notice notice = PayBackCharges(
            PayBack(), [] {}, time);
        EXPECT_EQ(notice.text.toStdString().rfind(c.text, 0), 0u) << notice.text.toStdString();
        EXPECT_EQ(notice.caption, CString(c.caption));
        EXPECT_EQ(Written(), "000|");
        Run(c.undo);
    }
}

}  // namespace charge_refunds_test
