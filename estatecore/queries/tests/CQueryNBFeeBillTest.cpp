/*
 * Drives the modal dialog CQueryNBFeeBill over a seeded database and checks both what it lists and
 * what a void writes. SetUp stores the clients, fees, bills and bill lines, and Drive opens a
 * fresh dialog and hands it to a lambda that sets filters, queries and reads the list. The void
 * test reads the tables and the queue once the dialog has closed, so it checks stored rows as well
 * as the screen.
 */
#include "estatecore/queries/tests/QueryFixture.h"

#include "estatecore/queries/CQueryNBFeeBill.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_query_nb_fee_bill_test {

enum : int { KIND = 4054, VOID = 19165, EXPORT = 3179 };

// Clients KH01 (东方商贸) and KH02 (西城物流); bills of 2024: M1 a receipt of
// KH01 for the fees N1 and N2, M2 a receipt of KH02, M3 a refund note of KH01,
// M4 a receipt of a room, which is no client.
class CQueryNBFeeBillTest : public QueryFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        CPopedomMng::GetPopedomMng()->SetPopedom("40698C7A188B97BC4C32D8DD0B27B9E9");
        // feebill.roomid holds the client's num here, not its id, so M4 with a room number matches
        // no client. L1 and L2 tie M1 to N1 and N2 through entityid.
        Run("insert into clientinfo (id, num, name) values ('K01', 'KH01', '东方商贸'), ('K02', 'KH02', '西城物流');"
            "insert into nbfee (id, cid, name, charge, chargetime) values ('N1', 'K01', '场地费', '300', "
            "'2024-03-05 10:00:00'), ('N2', 'K01', '广告费', '50', '2024-03-05 10:00:00');"
            "insert into feebill (id, roomid, name, billnum, chargetime, type, state) values "
            "('M1', 'KH01', '东方商贸', 'W001', '2024-03-05 10:00:00', '0', '1'), "
            "('M2', 'KH02', '西城物流', 'W002', '2024-04-05 10:00:00', '0', '1'), "
            "('M3', 'KH01', '东方商贸', 'W003', '2024-05-05 10:00:00', '2', '1'), "
            "('M4', 'A01-3-1-0101', '张三', 'W004', '2024-05-05 10:00:00', '0', '1');"
            "insert into feebillitem (id, pid, name, charge, entityid) values ('L1', 'M1', '场地费', '300', 'N1'), "
            "('L2', 'M1', '广告费', '50', 'N2')");
    }

    void Drive(const std::function<void(CQueryNBFeeBill&)>& drive)
    {
        CQueryNBFeeBill dialog;
        RunModal<CQueryNBFeeBill>(dialog, drive);
    }
};

TEST_F(CQueryNBFeeBillTest, ListsTheBillsOfClientsOnly)
{
    struct Case {
        std::function<void(CQueryNBFeeBill&)> filter;
        const char* billNumbers;
    };
    // Without a pick the list holds the receipts, type 0; the refund note M3, type 2, needs its
    // kind picked. A ticked but empty number does not restrict. Brackets match only themselves:
    // read as a pattern, "[东]方" would find 东方商贸.
    const Case cases[] = {
        {[](CQueryNBFeeBill&) {}, "W001|W002|"},
        {[](CQueryNBFeeBill& d) { Check(d, NUM_CHECK, NUM, "KH02"); }, "W002|"},
        {[](CQueryNBFeeBill& d) { Check(d, NUM_CHECK, NUM, ""); }, "W001|W002|"},
        {[](CQueryNBFeeBill& d) { Check(d, NAME_CHECK, NAME, "东方"); }, "W001|"},
        {[](CQueryNBFeeBill& d) { Check(d, NAME_CHECK, NAME, "[东]方"); }, ""},
        {[](CQueryNBFeeBill& d) { Pick(d, KIND, "退款单据"); }, "W003|"},
    };
    for (const Case& c : cases) {
        Drive([&](CQueryNBFeeBill& dialog) {
            EXPECT_EQ(dialog.m_kind.GetCount(), 2);
            c.filter(dialog);
            Query2024(dialog);
            EXPECT_EQ(Column(dialog.m_list, 3), c.billNumbers);
            EXPECT_EQ(Enabled(dialog, EXPORT), dialog.m_list.GetItemCount() > 0);
        });
    }
}

TEST_F(CQueryNBFeeBillTest, AVoidQueuesTheClientAndVoidsItsFees)
{
    Drive([&](CQueryNBFeeBill& dialog) {
        EXPECT_FALSE(Enabled(dialog, VOID));
        Query2024(dialog);
        dialog.m_list.ClickItem(0);
        ExpectTidyLayout(dialog, "CQueryNBFeeBill", true);
        // The answer is set first, because the click opens the message box and returns after it is
        // closed.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, VOID);
        EXPECT_EQ(Shown().back(), CString("您已经成功将这些单据作废!"));
        EXPECT_EQ(Column(dialog.m_list, 5), "作废|有用|");
    });
    // The inner select fixes the order by id, so the digits stand for N1 and N2.
    EXPECT_EQ(Count("select group_concat(isblank, '') from (select isblank from nbfee order by id)"), "11");
    // M1 drops to 0 and the other three bills keep 1.
    EXPECT_EQ(Count("select group_concat(state, '') from (select state from feebill order by id)"), "0111");
    // Two fees were voided, yet their client is queued once.
    EXPECT_EQ(Queue(), "KH01,");
}

}  // namespace c_query_nb_fee_bill_test
