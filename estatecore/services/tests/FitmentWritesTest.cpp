#include "estatecore/services/FitmentWrites.h"

#include "estatecore/charges/tests/ChargeFixture.h"

namespace {

// The decoration forms' writes without a window, on application F1 of room
// R1 (owner O1) with deposits paid for the owner and the pass card.
class FitmentWritesTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        ChargeFixture::SetUp();
        Run("insert into fitmentapply (id, pid, ownerid, ownerensure, iocardensure, sumpb, opid, risup, isup) values "
            "('F1', 'R1', 'O1', '1000', '50', '0', 'OP0', 1, 1)");
    }

    static FitmentCharge Charge()
    {
        FitmentCharge charge{"F1", "R1", {}, {}, {}, "1030", "1100", "2024-03-01 09:00:00", "OP'1", {}};
        for (int i = 0; i < 7; ++i) {
            charge.prices[i] = "0";
            charge.amounts[i] = "0";
            charge.counts[i] = "0";
        }
        charge.prices[0] = "12.5";
        charge.amounts[0] = "1000";
        charge.counts[0] = "80";
        charge.prices[4] = "10";
        charge.amounts[4] = "30";
        charge.counts[4] = "3";
        return charge;
    }
    static DepositPayBack PayBack()
    {
        return {"F1",
                "R1",
                {"1000", "", "", "50"},
                {"", "", "", ""},
                {"600", "0", "0", "50"},
                {"2024-04-01", "", "", "2024-04-01"},
                "650",
                "OP'1",
                true};
    }
    static std::string Charged()
    {
        return Value("select ifnull(group_concat(x, ';'), '') from (select ownerprice || '|' || ownerensure || '|' || "
                     "owneram || '|' || iocard || '|' || iocam || '|' || summoney x from charge)")
            .toStdString();
    }
    static std::string Applied()
    {
        return Value(
                   "select ifnull(chargedate, '') || '|' || ownerensure || '|' || ifnull(iocard, '') || '|' || ifnull([sum], "
                   "'') || '|' || ifnull(fsum, '') || '|' || opid || '|' || isup from fitmentapply")
            .toStdString();
    }
    static std::string PaidBack(const char* table)
    {
        CString sql;
        sql.Format("select ifnull(ownerensurepb, '') || '|' || ifnull(iocardensurepb, '') || '|' || ifnull(oedate, "
                   "'') || '|' || sumpb || '|' || opid || '|' || risup || '|' || ifnull(qopid, '') from %s",
                   table);
        return Value(sql).toStdString();
    }
    static void ExpectFailure(const Notice& notice, const std::string& text)
    {
        EXPECT_EQ(notice.text.toStdString().rfind(text, 0), 0u) << notice.text.toStdString();
        EXPECT_EQ(notice.caption, CString("失败"));
    }
};

TEST_F(FitmentWritesTest, ChargesAreRecordedInOneRowAndUpdatedOnTheNextSave)
{
    EXPECT_FALSE(CollectFitmentCharge(Charge()));
    EXPECT_EQ(Charged(), "12.5|1000|80|30|3|1030");
    EXPECT_EQ(Applied(), "2024-03-01 09:00:00|1000|30|1030|1100|OP'1|0");

    FitmentCharge again = Charge();
    again.listed.found = true;
    for (int i = 0; i < 7; ++i) {
        again.listed.prices[i] = again.prices[i];
        again.listed.amounts[i] = again.amounts[i];
        again.listed.counts[i] = again.counts[i];
    }
    again.amounts[4] = "40";
    again.counts[4] = "4";
    again.total = "1040";
    EXPECT_FALSE(CollectFitmentCharge(again));
    EXPECT_EQ(Charged(), "12.5|1000|80|40|4|1040");
}

// A void or ended application, or a refused statement: nothing is recorded.
TEST_F(FitmentWritesTest, ARefusedOrFailedChargeRecordsNothing)
{
    const std::string before = Applied();
    FitmentCharge noApplication = Charge();
    noApplication.applyId = "";
    ExpectFailure(CollectFitmentCharge(noApplication), "保存失败！");
    Run("update fitmentapply set isblank = '1'");
    ExpectFailure(CollectFitmentCharge(Charge()), "保存失败！");
    Run("update fitmentapply set isblank = '0';"
        "create trigger refuse before update on fitmentapply begin select raise(abort, 'refused'); end");
    ExpectFailure(CollectFitmentCharge(Charge()), "保存失败！\n");
    EXPECT_EQ(Charged(), "");
    EXPECT_EQ(Applied(), before);
}

TEST_F(FitmentWritesTest, AVoidVoidsTheApplicationAndItsBillsOnce)
{
    Run("insert into feebill (id, roomid, state, isup) values ('B1', 'A01-3-1-0101', '1', 1), "
        "('B9', 'A01-3-1-0101', '1', 1);"
        "insert into feebillitem (id, pid, entityid) values ('I1', 'B1', 'F1业主保证金'), ('I9', 'B9', 'F2业主保证金')");
    EXPECT_FALSE(VoidFitment("F1", "R1", "O1"));
    EXPECT_EQ(Value("select isblank || '|' || isup from fitmentapply"), "1|0");
    EXPECT_EQ(Value("select group_concat(x, ';') from (select id || '|' || state || '|' || isup x from feebill order "
                    "by id)"),
              "B1|0|0;B9|1|1");

    Run("update feebill set state = '1'");
    ExpectFailure(VoidFitment("F1", "R1", "O1"),
                  "装修作废失败！\n该装修单已经作废或装修已经结束，可能是其他收费台刚刚处理过。");
    EXPECT_EQ(Value("select group_concat(state, '') from feebill"), "11");
}

TEST_F(FitmentWritesTest, DepositsArePaidBackIntoTheApplicationOrItsHistoryRow)
{
    EXPECT_FALSE(PayBackDeposits(PayBack()));
    EXPECT_EQ(PaidBack("fitmentapply"), "600|50|2024-04-01|650|OP'1|0|OP'1");

    // A run that refunds nothing new leaves the head office's mark alone.
    Run("update fitmentapply set risup = 1, qopid = ''");
    DepositPayBack ending = PayBack();
    for (int i = 0; i < 4; ++i)
        ending.listedRefunds[i] = ending.amounts[i];
    ending.refundsNow = false;
    EXPECT_FALSE(EndFitment(ending));
    EXPECT_EQ(Value("select count(*) from fitmentapply"), "0");
    EXPECT_EQ(PaidBack("fithistory"), "600|50|2024-04-01|650|OP'1|1|");

    ExpectFailure(EndFitment(ending), "保存失败！\n该装修已经结束或已作废，可能是其他收费台刚刚处理过。");
    ExpectFailure(PayBackDeposits(PayBack()), "保存失败！");
}

TEST_F(FitmentWritesTest, ARefusedPayBackOrEndKeepsNothing)
{
    const std::string before = PaidBack("fitmentapply");
    Run("create trigger refuse before update on fitmentapply begin select raise(abort, 'refused'); end;"
        "create trigger refuse_history before update on fithistory begin select raise(abort, 'refused'); end");
    ExpectFailure(PayBackDeposits(PayBack()), "保存失败！\n");
    ExpectFailure(EndFitment(PayBack()), "保存失败！\n");
    EXPECT_EQ(PaidBack("fitmentapply"), before);
    EXPECT_EQ(Value("select count(*) from fithistory"), "0");
}

}  // namespace
