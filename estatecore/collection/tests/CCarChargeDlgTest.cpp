/*
 * Checks how the car-space page of the charge desk works out owed months, late fees and totals,
 * and what collecting them writes. The fixture seeds the spaces of room A01-3-1-0101, the tests
 * open the desk on that room, and Page and Rows turn the page's list into strings to compare.
 * Ticked rows feed the desk's total, and collecting turns them into propertyfee rows. The expected
 * late fees hold for a current date of 2008-09-20.
 */
#include "CollectionFixture.h"

#include "estatecore/collection/CCarChargeDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_car_charge_dlg_test {

enum : int { SPACE = 1, YEAR = 2, MONTH = 3, FEE = 6, LATE = 7, TOTAL = 8 };

class CCarChargeDlgTest : public CollectionFixture {
protected:
    void SetUp() override
    {
        CollectionFixture::SetUp();
        // P-01 per space, due on the 5th; P-02 by the inner area, due 10 days
        // after the start day plus the 3 warning days.
        Run("insert into carchargeitem (id, carid, name, unprice, unit, latefee, cdays, bday, eday) values "
            "('C1', 'P-01', '车位费', '150', '个', '1', '', '1', '5');"
            "insert into carchargeitem (id, carid, name, unprice, unit, latefee, cdays, bday, eday) values "
            "('C2', 'P-02', '车位费', '1.5', '套内面积', '1', '10', '', '');"
            "insert into carchargeitem (id, carid, name, unprice, unit, latefee, cdays, bday, eday) values "
            "('C3', 'P-03', '车位费', '0', '个', '1', '', '1', '5');"
            "insert into warnset (id, name, days) values ('0', '车位费', '3');"
            "insert into usercharge (id, roomid, chargetype, style, bdate) values "
            "('U1', 'A01-3-1-0101', 'P-01', '车位费', '2008-08-01');"
            "insert into usercharge (id, roomid, chargetype, style, bdate) values "
            "('U2', 'A01-3-1-0101', 'P-02', '车位费', '2008-09-01');"
            "insert into usercharge (id, roomid, chargetype, style, bdate) values "
            "('U3', 'A01-3-1-0101', 'P-03', '车位费', '2008-01-01')");
    }
    static CCarChargeDlg& Page(CGetChargeDlg& desk)
    {
        return *static_cast<CCarChargeDlg*>(desk.m_tab.GetPage(CAR_TAB));
    }
    // Joins the compared columns as space, year-month, fee, late fee and total, so "P-01 2008-08
    // 150 69 219" means 150 plus 69.
    static std::vector<CString> Rows(CCarChargeDlg& page)
    {
        std::vector<CString> rows;
        for (int row = 0; row < page.m_list.GetItemCount(); ++row)
            rows.push_back(page.m_list.GetItemText(row, SPACE) + " " + page.m_list.GetItemText(row, YEAR) + "-" +
                           page.m_list.GetItemText(row, MONTH) + " " + page.m_list.GetItemText(row, FEE) + " " +
                           page.m_list.GetItemText(row, LATE) + " " + page.m_list.GetItemText(row, TOTAL));
        return rows;
    }
};

TEST_F(CCarChargeDlgTest, ListsTheOwedMonthsOfEveryCarSpaceInTurn)
{
    // The September payment is a 物业费 with pid 0, so it must not settle September for the car
    // spaces of the same room.
    Run("insert into propertyfee (id, pid, roomid, chargeyear, chargemonth, ownerid, style) values "
        "('PP', 'P-02', 'A01-3-1-0101', '2008', '08', 'O1', '车位费');"
        "insert into propertyfee (id, pid, roomid, chargeyear, chargemonth, ownerid, style) values "
        "('PF', '0', 'A01-3-1-0101', '2008', '09', 'O1', '物业费')");
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        // At 1 % a day P-01 is 46 days past 5 August, 150 x 0.01 x 46 = 69, and 15 days past 5
        // September, 22.5. P-02 costs 1.5 x 80 = 120 and falls due on 14 September (1 + 10 + 3),
        // so 6 days give 7.2. P-03 has a price of 0 and gets no row.
        EXPECT_EQ(Rows(Page(desk)), (std::vector<CString>{"P-01 2008-08 150 69 219", "P-01 2008-09 150 22.5 172.5",
                                                          "P-02 2008-09 120 7.2 127.2"}));
        desk.m_tab.ClickTab(CAR_TAB);
        EXPECT_TRUE(Page(desk).IsWindowVisible());
        Page(desk).m_list.ClickCheckBox(0);
        Page(desk).m_list.ClickCheckBox(2);
        EXPECT_EQ(TextOf(desk, 19173), CString("346.2"));
        ExpectTidyLayout(desk, "CGetChargeDlg-car", true);
    });
}

TEST_F(CCarChargeDlgTest, AFractionalRateChargesItsShare)
{
    // There is no where clause, so the rate changes for all spaces; the late days stay and each
    // late fee halves, as from 69 to 34.5.
    Run("update carchargeitem set latefee = '0.5'");
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        EXPECT_EQ(Rows(Page(desk)),
                  (std::vector<CString>{"P-01 2008-08 150 34.5 184.5", "P-01 2008-09 150 11.25 161.25",
                                        "P-02 2008-09 120 3.6 123.6"}));
    });
}

TEST_F(CCarChargeDlgTest, CollectedMonthsBecomeCarSpaceFeeRowsOfTheirSpace)
{
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CCarChargeDlg& page = Page(desk);
        page.m_list.ClickCheckBox(1);
        page.m_list.ClickCheckBox(2);
        // The answers are queued first because the boxes open while the click is still running: OK
        // accepts the confirmation, Cancel answers the box after it.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDCANCEL);
        Click(desk, 3148);
        EXPECT_EQ(Shown().front(), CString("确认要收取以下费用吗？\n\n车位费 299.7 元\n"));
    });
    // The stored charge is fee plus late fee, and pid holds the space number; the second desk run
    // no longer lists these two months.
    EXPECT_EQ(Sql("select group_concat(r, ';') from (select pid || ' ' || name || ' ' || chargeyear || '-' || "
                  "chargemonth || ' ' || charge || ' ' || discount || ' ' || amount || ' ' || ownerid || ' ' || style "
                  "as r from propertyfee order by pid)"),
              "P-01 车位费 2008-09 172.5 100 1 O1 车位费;P-02 车位费 2008-09 127.2 100 1 O1 车位费");
    // What is left owed: August of P-01.
    Desk("A01-3-1-0101",
         [&](CGetChargeDlg& desk) { EXPECT_EQ(Rows(Page(desk)), (std::vector<CString>{"P-01 2008-08 150 69 219"})); });
}

}  // namespace c_car_charge_dlg_test
