#include "estatecore/queries/BillVoid.h"

#include "estatecore/core/tests/AccountSetFixture.h"

#include <functional>

namespace bill_void_test {

// The voids of the bill query and the bill details without a window. Receipt
// B1 of room 0101 holds P1 and the line "P2,C1"; refund note B5 of room 0102
// refunded P3 with refund F1; receipt B7 of room 0103 was voided already.
class BillVoidTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Run("update config set va = '' where name = 'chargeroomid';"
            "insert into feebill (id, pid, roomid, billnum, type, state) values ('B1', '0', '0101', 'N001', '0', '1'), "
            "('B5', '0', '0102', 'N005', '2', '1'), ('B7', '0', '0103', 'N007', '0', '0');"
            "insert into feebillitem (id, pid, entityid) values ('L1', 'B1', 'P1'), ('L2', 'B1', 'P2,C1'), "
            "('L3', 'B5', 'FC1');"
            "insert into propertyfee (id, roomid, charge, isblank, isrefundment) values "
            "('P1', '0101', '10', '0', '未退'), ('P2', '0101', '20', '0', '未退'), ('P3', '0102', '30', '0', '已退');"
            "insert into othercharge (id, roomid, charge, isblank) values ('C1', '0101', '5', '0');"
            "insert into refundment (id, pid, roomid, isblank) values ('F1', '0', '0102', '0');"
            "insert into refundmentc (id, pid, chargeid) values ('FC1', 'F1', 'P3')");
    }

    // The bills' states, the charges' void and refund flags, the refund's void flag.
    static std::string States()
    {
        return Value("select group_concat(s, ' ') from (select id || state as s from feebill union all "
                     "select id || isblank || isrefundment from propertyfee union all "
                     "select id || isblank from othercharge union all select id || isblank from refundment "
                     "order by 1)")
            .toStdString();
    }
    static std::string Queue() { return Value("select va from config where name = 'chargeroomid'").toStdString(); }

    static const char* Untouched() { return "B11 B51 B70 C10 F10 P10未退 P20未退 P30已退"; }
};

TEST_F(BillVoidTest, VoidsByIdWhatEachBillsLinesStandForAndQueuesItsRooms)
{
    struct Case {
        std::function<Notice()> voidBills;
        const char* states;
        const char* queue;
    };
    const Case cases[] = {
        // The bill query: a receipt's charges are void, a refund note's refund
        // is void and its charge owed again; each bill's room is queued.
        {[] {
             return VoidListedBills({{"B1", "N001", "0101"}, {"B5", "N005", "0102"}}, "0");
         },
         "B10 B50 B70 C11 F10 P11未退 P21未退 P30已退", "0101,0102,"},
        {[] {
             return VoidListedBills({{"B5", "N005", "0102"}}, "2");
         },
         "B11 B50 B70 C10 F11 P10未退 P20未退 P30未退", "0102,"},
        // The details queue every room.
        {[] { return VoidBill("B1", "0"); }, "B10 B51 B70 C11 F10 P11未退 P21未退 P30已退", "%%,"},
        {[] { return VoidBill("B5", "2"); }, "B11 B50 B70 C10 F11 P10未退 P20未退 P30未退", "%%,"},
    };
    for (const Case& c : cases) {
        Run("update feebill set state = '1' where id <> 'B7';"
            "update propertyfee set isblank = '0', isrefundment = case id when 'P3' then '已退' else '未退' end;"
            "update othercharge set isblank = '0'; update refundment set isblank = '0';"
            "update config set va = '' where name = 'chargeroomid'");
        EXPECT_FALSE(c.voidBills());
        EXPECT_EQ(States(), c.states);
        EXPECT_EQ(Queue(), c.queue);
    }
}

// A bill void already (another desk came first) refuses the whole void in
// each caller's words: a bill voided before it is kept valid, and a refund
// note voided twice does not make its refunded charge owed again.
TEST_F(BillVoidTest, ABillVoidAlreadyKeepsNothing)
{
    struct Case {
        std::function<Notice()> voidBills;
        const char* text;
        NoticeIcon icon;
    };
    const Case cases[] = {
        {[] {
             return VoidListedBills({{"B1", "N001", "0101"}, {"B7", "N007", "0103"}}, "0");
         },
         "单据N007已是作废单据，可能是其他收费台刚刚作废。\n本次作废没有保存，请重新查询。", NoticeIcon::Warning},
        {[] { return VoidBill("B7", "0"); }, "该单据已是作废单据！", NoticeIcon::Information},
    };
    for (const Case& c : cases) {
        const Notice notice = c.voidBills();
        EXPECT_EQ(notice.text, CString(c.text));
        EXPECT_EQ(notice.icon, c.icon);
        EXPECT_EQ(notice.caption, CString("提示"));
        EXPECT_EQ(States(), Untouched());
        EXPECT_EQ(Queue(), "");
    }

    Run("update feebill set state = '0' where id = 'B5'; update propertyfee set isrefundment = '已退'");
    EXPECT_TRUE(VoidBill("B5", "2"));
    EXPECT_EQ(Value("select isrefundment || (select isblank from refundment) from propertyfee where id = 'P3'"),
              CString("已退0"));
}

// A refused statement, the queue's included, fails the whole void with the
// database's reason.
TEST_F(BillVoidTest, ARefusedStatementFailsTheWholeVoid)
{
    const char* const refusals[] = {
        "create trigger refuse before update on othercharge begin select raise(abort, 'refused'); end",
        "create trigger refuse before update on config when new.name = 'ChargeRoomID' "
        "begin select raise(abort, 'refused'); end",
    };
    for (const char* refusal : refusals) {
        Run(refusal);
        for (const Notice& notice : {VoidListedBills({{"B1", "N001", "0101"}}, "0"), VoidBill("B1", "0")}) {
            EXPECT_EQ(notice.text.Left(8), CString("单据作废失败！\n"));
            EXPECT_NE(notice.text.Find("refused"), -1) << notice.text.toStdString();
            EXPECT_EQ(notice.caption, CString("失败"));
        }
        EXPECT_EQ(States(), Untouched());
        EXPECT_EQ(Queue(), "");
        Run("drop trigger refuse");
    }
}

}  // namespace bill_void_test
