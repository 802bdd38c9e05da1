/*
 * Checks the refunding and clearing of charges by calling the write functions directly and reading
 * the tables back. SetUp seeds room charges and two client fees; RoomRefund and ClientRefund
 * describe these same rows as the refund functions take them. A call returns a Notice that tests
 * false on success and otherwise carries the text to show. The tests then compare refund headers,
 * refund lines, the charges' refund marks and the queue of rooms, including after a refusal or a
 * failed statement, when nothing may have changed.
 */
#include "estatecore/collection/tests/RefundFixture.h"

#include "estatecore/queries/QueryWrites.h"

namespace query_writes_test {

// The moment passed to each refund. Being fixed, it lets a test place other collections in the
// very same second and predict the time the refund moves to.
const char* const kNow = "2024-08-01 09:00:00";

// The charge queries' writes without a window. Rooms 0101 (owner 张三) and
// 0102 (company 华星公司) paid in 2024; client KH01 paid two non-business fees.
class QueryWritesTest : public RefundAccountSet {
protected:
    void SetUp() override
    {
        // The account set has to exist before rows can be seeded. N2's charge of 50.5 differs from
        // price times amount (50 x 1), so a total of 350.5 shows that the stored charge is
        // refunded and not a recomputed 350.
        RefundAccountSet::SetUp();
        SeedRoomCharges();
        Run("insert into clientinfo (id, num, name) values ('K01', 'KH01', '东方商贸');"
            "insert into nbfee (id, cid, name, unprice, amount, charge, chargetime, style) values "
            "('N1', 'K01', '场地费', '100', '3', '300', '2024-03-05 10:00:00', '现金'), "
            "('N2', 'K01', '广告费', '50', '1', '50.5', '2024-03-05 10:00:00', '现金')");
    }

    // The operator id holds a quote on purpose: it has to reach the refund row unchanged.
    static ChargeRefund RoomRefund() { return {RoomCharges(), kNow, "OP'2"}; }
    static ChargeRefund ClientRefund()
    {
        // The values repeat the seeded rows N1 and N2. One has a remark and the other none, so
        // both forms of a line get written.
        return {{{"N1", "KH01", "东方商贸", "场地费", "100", "300", "2024-03-05 10:00:00", "三月"},
                 {"N2", "KH01", "东方商贸", "广告费", "50", "50.5", "2024-03-05 10:00:00", ""}},
                kNow,
                "12"};
    }
    // The leading :: is needed: a plain Rows would find this member and call itself without end.
    static std::vector<std::string> Rows(const char* sql) { return ::Rows(sql); }
    static std::string Written()
    {
        // Four counts written side by side, then the queue after "|"; "0000|" means no refund, no
        // line, no marked property or client fee and no queued room. Marks in watandele are not
        // counted, which lets a test set one beforehand.
        return Count("select count(*) from refundment") + Count("select count(*) from refundmentc") +
               Count("select count(*) from propertyfee where isrefundment = '已退'") +
               Count("select count(*) from nbfee where isrefundment = '已退'") + "|" + Queue();
    }
};

TEST_F(QueryWritesTest, RoomChargesRefundOncePerHolderWithALinePerCharge)
{
    // Room 0102 was collected in the refund's second: both rooms' refunds take the next one.
    Run("insert into [statistics] (id, pid, smoney, fmoney, chargetime, roomid) values ('S1', '0', '5', '5', "
        "'2024-08-01 09:00:00', 'A01-3-1-0102')");
    // total, steps and time are filled by the call: the sum refunded, 120 + 100 + 25 = 245, one
    // step per charge, and the time in fact written.
    long double total = 0;
    int steps = 0;
    CString time;
    EXPECT_FALSE(RefundRoomCharges(
        RoomRefund(), total, [&] { ++steps; }, time));
    EXPECT_EQ(time, CString("2024-08-01 09:00:01"));
    EXPECT_EQ(total, 245);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(Rows("select roomid, ownerid, opid, redate from refundment order by roomid"),
              (std::vector<std::string>{"A01-3-1-0101|O1|OP'2|2024-08-01 09:00:01",
                                        "A01-3-1-0102|K1|OP'2|2024-08-01 09:00:01"}));
    // A car fee carries its space and counts one; a property fee the room's area.
    EXPECT_EQ(Rows("select chargeid, name, charge, belongdate, carnum, amount from refundmentc order by chargeid"),
              (std::vector<std::string>{"M1|冷水|25|2024-07-01||1", "P1|物业管理费|120|2024-03-01||80",
                                        "P2|A车位车位费|100|2024-04-01|P-01|1"}));
    // Both charges of room 0101 hang on a single refund, so their lines share one pid.
    EXPECT_EQ(Count("select count(distinct pid) from refundmentc where chargeid like 'P%'"), "1");
    EXPECT_EQ(Count("select group_concat(isrefundment) from (select isrefundment from propertyfee union all "
                    "select isrefundment from watandele)"),
              "已退,已退,已退");
    // Each room is queued once, though 0101 had two charges refunded.
    EXPECT_EQ(Queue(), "A01-3-1-0101,A01-3-1-0102,");
}

// A client's refund uses the same tables as a room's, with isnb set to 1, the client's id as owner
// and the client's number in place of the room.
TEST_F(QueryWritesTest, ClientFeesRefundAsNonBusinessRefunds)
{
    // The client's fees collected in the refund's second and the next.
    Run("insert into nbfee (id, cid, cnum, name, charge, chargetime) values "
        "('N3', 'K01', 'KH01', '场地费', '1', '2024-08-01 09:00:00'), "
        "('N4', 'K01', 'KH01', '场地费', '1', '2024-08-01 09:00:01')");
    long double total = 0;
    CString time;
    EXPECT_FALSE(RefundNonBusinessFees(
        ClientRefund(), total, [] {}, time));
    // 09:00:00 and 09:00:01 are both taken by N3 and N4, so the time moves on twice; stepping a
    // single second would still collide.
    EXPECT_EQ(time, CString("2024-08-01 09:00:02"));
    EXPECT_EQ(total, 350.5);
    EXPECT_EQ(Rows("select ownerid, roomid, isnb, opid, redate from refundment"),
              std::vector<std::string>{"K01|KH01|1|12|2024-08-01 09:00:02"});
    // belongdate is the first day of the month the fee was collected in: 2024-03-05 gives
    // 2024-03-01.
    EXPECT_EQ(Rows("select chargeid, name, charge, remark, belongdate, unprice from refundmentc order by chargeid"),
              (std::vector<std::string>{"N1|场地费|300|三月|2024-03-01|100", "N2|广告费|50.5||2024-03-01|50"}));
    // N3 and N4 belong to the same client but weren't in the request, so they stay unrefunded.
    EXPECT_EQ(Count("select group_concat(isrefundment) from (select isrefundment from nbfee order by id)"),
              "已退,已退,未退,未退");
}

// A row refunded by another desk since the listing refuses the whole refund;
// a refused statement fails it. Either way nothing of it is kept.
TEST_F(QueryWritesTest, ARefusedOrFailedRefundKeepsNothing)
{
    // setup brings about the refusal or failure and undo takes it back, rooms picks the refund to
    // run, and text is the expected start of the notice.
    struct Case {
        const char* setup;
        const char* undo;
        bool rooms;
        const char* text;
    };
    // The first two cases change a charge after it was listed, and the notice names the room or
    // client and the fee. The third refuses only P2's line, the fourth the config update that a
    // client refund makes too; in both, the inserts that were accepted must vanish as well.
    const Case cases[] = {
        {"update watandele set isrefundment = '已退' where id = 'M1'", "update watandele set isrefundment = '未退'",
         true, "房间A01-3-1-0102的冷水已经退款或作废，可能是其他收费台刚刚处理过。\n本次退款没有保存，请重新查询。"},
        {"update nbfee set isblank = '1' where id = 'N2'", "update nbfee set isblank = '0'", false,
         "客户KH01的广告费已经退款或作废，可能是其他收费台刚刚处理过。\n本次退款没有保存，请重新查询。"},
        {"create trigger refuse before insert on refundmentc when new.chargeid = 'P2' begin select raise(abort, "
         "'refused'); end",
         "drop trigger refuse", true, "退款失败！\n"},
        {"create trigger refuse before update on config when new.name = 'ChargeRoomID' begin select raise(abort, "
         "'refused'); end",
         "drop trigger refuse", false, "退款失败！\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        Run(c.setup);
        long double total = 0;
        CString time;
        const Notice notice = c.rooms ? RefundRoomCharges(
                                            RoomRefund(), total, [] {}, time)
                                      : RefundNonBusinessFees(
                                            ClientRefund(), total, [] {}, time);
        // rfind from position 0 tests for a prefix, so whatever follows the failure heading is
        // left open.
        EXPECT_EQ(notice.text.toStdString().rfind(c.text, 0), 0u) << notice.text.toStdString();
        EXPECT_EQ(notice.icon, NoticeIcon::Warning);
        EXPECT_EQ(Written(), "0000|");
        // Runs after the checks and before the next setup: the last two cases create a trigger of
        // the same name, and each case needs the charges refundable again.
        Run(c.undo);
    }
}

TEST_F(QueryWritesTest, ClearingDeletesTheListedRecordsOrTheFilteredPurchases)
{
    // B2 to B5 each differ from B1 in one respect: room, fee, operator or year. A filter that is
    // ignored therefore deletes a row that has to stay.
    Run("insert into oncecharge (id, roomid, name, charge) values ('O1', 'A01-3-1-0101', '搬家费', '30');"
        "insert into operatorpopedom (id, name, username) values ('OP2', '李四', 'li'), ('OP3', '王五', 'wang');"
        "insert into buycharge (id, roomid, name, reopid, chargetime) values "
        "('B1', 'A01-3-1-0101', '冷水', 'OP2', '2024-03-01 10:00:00'), "
        "('B2', 'A01-3-1-0102', '冷水', 'OP2', '2024-03-01 10:00:00'), "
        "('B3', 'A01-3-1-0101', '照明电', 'OP2', '2024-03-01 10:00:00'), "
        "('B4', 'A01-3-1-0101', '冷水', 'OP3', '2024-03-01 10:00:00'), "
        "('B5', 'A01-3-1-0101', '冷水', 'OP2', '2025-03-01 10:00:00'), "
        "('B6', 'A01-4-1-0101', '冷水', 'OP2', '2024-03-01 10:00:00')");
    // Reads the ids left in all four charge tables at each call, in text order, so one string
    // shows both what went and what stayed.
    const auto left = [] {
        return Count("select group_concat(id) from (select id from propertyfee union all select id from watandele "
                     "union all select id from oncecharge union all select id from buycharge order by id)");
    };
    Run("update config set va = '' where name = 'chargeroomid'");
    // The four records lie in four different tables. M1 and B6 even share a fee name, so the name
    // alone doesn't tell where a record is.
    EXPECT_FALSE(ClearChargeRecords({{"P1", "A01-3-1-0101", "2024-03-05 10:00:00", "否", "物业管理费"},
                                     {"M1", "A01-3-1-0102", "2024-07-01 09:00:00", "否", "冷水"},
                                     {"O1", "A01-3-1-0101", "", "否", "搬家费"},
                                     {"B6", "A01-4-1-0101", "2024-03-01 10:00:00", "否", "冷水"}}));
    EXPECT_EQ(left(), "B1,B2,B3,B4,B5,P2");
    const std::string queue = Queue();
    // The order of the rooms isn't fixed, so both are accepted. B6's room A01-4-1-0101 is absent:
    // deleting a purchase doesn't queue its room.
    EXPECT_TRUE(queue == "A01-3-1-0101,A01-3-1-0102," || queue == "A01-3-1-0102,A01-3-1-0101,") << queue;

    // Room 0101 of cell C1, cold water, operator li, in 2024: only B1.
    const PurchaseClearing clearing{"A01-3-1-0101", {"C1", "C2"}, {"冷水"}, "l", "2024-01-01", "2024-12-31 23:59:59"};
    // The operator filter "l" matches part of the user name: li fits, wang doesn't.
    EXPECT_FALSE(ClearPurchases(clearing));
    EXPECT_EQ(left(), "B2,B3,B4,B5,P2");
    // "%" leaves room and operator open. B2, B3 and B4 go, B5 stays for its year, and P2 isn't a
    // purchase.
    EXPECT_FALSE(ClearPurchases({"%", {"C1"}, {"冷水", "照明电"}, "%", "2024-01-01", "2024-12-31"}));
    EXPECT_EQ(left(), "B5,P2");

    Run("create trigger refuse before delete on propertyfee begin select raise(abort, 'refused'); end;"
        "create trigger refuse_buy before delete on buycharge begin select raise(abort, 'refused'); end");
    // Both calls finish before the loop body first runs, as the list is built beforehand. Each
    // notice has to pass on the database's own reason after the heading.
    for (const Notice& notice :
         {ClearChargeRecords({{"B5", "A01-3-1-0101", "2025-03-01 10:00:00", "否", "冷水"},
                              {"P2", "A01-3-1-0101", "2024-03-05 10:00:00", "否", "A车位车位费"}}),
          ClearPurchases({"%", {"C1"}, {"冷水"}, "%", "2025-01-01", "2025-12-31"})}) {
        EXPECT_EQ(notice.text.toStdString().rfind("清理失败！\n", 0), 0u) << notice.text.toStdString();
        EXPECT_NE(notice.text.toStdString().find("refused"), std::string::npos);
    }
    EXPECT_EQ(left(), "B5,P2");
    // Compared with the queue saved before the purchases were cleared, so neither those clearings
    // nor the failed ones may touch it.
    EXPECT_EQ(Queue(), queue);
}

// The chosen cells and fee names are values: one holding a quote is matched
// as it reads.
TEST_F(QueryWritesTest, ClearedPurchasesMatchChosenValuesHoldingAQuote)
{
    // Doubled quotes in the SQL store a single one: C'9 and 冷'水. B2 has the right cell but the
    // plain fee name, B3 the quoted name but another cell, so both conditions have to hold for a
    // row to go.
    Run("insert into room (id, pid, num) values ('R9', 'C''9', 'A01-9-1-0101');"
        "insert into buycharge (id, roomid, name, reopid, chargetime) values "
        "('B1', 'A01-9-1-0101', '冷''水', '12', '2024-03-01 10:00:00'), "
        "('B2', 'A01-9-1-0101', '冷水', '12', '2024-03-01 10:00:00'), "
        "('B3', 'A01-3-1-0101', '冷''水', '12', '2024-03-01 10:00:00')");
    // Here the quotes are single, since these are plain values and not SQL text.
    EXPECT_FALSE(ClearPurchases({"%", {"C'9"}, {"冷'水"}, "%", "2024-01-01", "2024-12-31"}));
    EXPECT_EQ(Count("select group_concat(id) from (select id from buycharge order by id)"), "B2,B3");
}

}  // namespace query_writes_test
