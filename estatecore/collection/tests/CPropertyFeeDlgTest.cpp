/*
 * Tests the property fee page of the collection desk: which months it lists as owed, how fee, late
 * fee and total are worked out, and how the desk's totals follow the operator. AssignPropertyFee
 * gives a room its fee from a start date, Desk opens the desk for that room, and Page returns the
 * page under its tab. The expected late fees rest on a fixed current day, 20 September 2008, a
 * monthly fee of 250 and a rate of 1 % a day after the 10th. Settings such as rounding digits are
 * held by the CPopedomMng singleton and must be set before the desk opens.
 */
#include "CollectionFixture.h"

#include "estatecore/collection/CPropertyFeeDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_property_fee_dlg_test {

// PAGE_TOTAL and DUE are the same number but different controls: one is looked up on the page, the
// other on the desk. Passing the wrong window would read the other figure.
enum : int { PAGE_TOTAL = 3152, ADD = 3001, CHECK_ALL = 3140, UNCHECK_ALL = 3142, DESK_TOTAL = 19173, DUE = 3152 };
enum : int { YEAR = 1, MONTH = 2, DISCOUNT = 4, FEE = 5, LATE = 6, TOTAL = 7 };

class CPropertyFeeDlgTest : public CollectionFixture {
protected:
    // The cast is unchecked, so PROPERTY_TAB must really hold this page.
    static CPropertyFeeDlg& Page(CGetChargeDlg& desk)
    {
        return *static_cast<CPropertyFeeDlg*>(desk.m_tab.GetPage(PROPERTY_TAB));
    }
    // Returns the months as "year-month" in list order, not sorted, so tests can also see which
    // row a month stands in.
    static std::vector<CString> Months(CPropertyFeeDlg& page)
    {
        std::vector<CString> months;
        for (int row = 0; row < page.m_list.GetItemCount(); ++row)
            months.push_back(page.m_list.GetItemText(row, YEAR) + "-" + page.m_list.GetItemText(row, MONTH));
        return months;
    }
    // Edits a cell as the operator does: the click opens the editor, and EndEdit(TRUE) takes over
    // the text and triggers the recalculation the tests check.
    static void Edit(CPropertyFeeDlg& page, int row, int column, const CString& text)
    {
        page.m_list.ClickItem(row, column);
        page.m_list.GetEditor()->SetWindowText(text);
        page.m_list.EndEdit(TRUE);
    }
};

TEST_F(CPropertyFeeDlgTest, ListsEveryOwedMonthWithItsFeeLateFeeAndTotal)
{
    // The start falls in the middle of June, yet June is owed in full at 250.
    AssignPropertyFee("A01-3-1-0101", "2008-06-15");
    struct Case {
        int digit;
        std::vector<CString> totals;
    };
    // Only the total is rounded to the configured digits. August's 250 + 102.5 stays 352.5 with
    // two digits and becomes 353 with none, while its late fee reads 102.5 in both runs.
    for (const Case& c : {Case{2, {"505", "430", "352.5", "275"}}, Case{0, {"505", "430", "353", "275"}}}) {
        CPopedomMng::GetPopedomMng()->SetDigit(c.digit);
        Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
            CPropertyFeeDlg& page = Page(desk);
            EXPECT_EQ(Months(page), (std::vector<CString>{"2008-06", "2008-07", "2008-08", "2008-09"}));
            EXPECT_EQ(Column(page.m_list, FEE), std::vector<CString>(4, "250"));
            // Due on the 10th: June is 102 days late, September 10.
            EXPECT_EQ(Column(page.m_list, LATE), (std::vector<CString>{"255", "180", "102.5", "25"}));
            EXPECT_EQ(Column(page.m_list, TOTAL), c.totals) << c.digit;
            // Nothing is ticked yet, so the page total is 0 and the desk button 3148 is disabled.
            EXPECT_EQ(page.m_total, 0);
            EXPECT_FALSE(Enabled(desk, 3148));
        });
    }
}

TEST_F(CPropertyFeeDlgTest, PaidMonthsAndMonthsBeforeTheStartAreNotListed)
{
    AssignPropertyFee("A01-3-1-0101", "2008-06-15");
    // January to May paid by the room's earlier arrangement, July paid, August
    // paid and refunded, September paid and voided, and a month of another owner.
    for (const char* month : {"01", "02", "03", "04", "05"}) {
        // These five months lie before the assignment's start. They must neither appear nor shift
        // the first month that is listed.
        CString sql;
        sql.Format("insert into propertyfee (id, roomid, chargeyear, chargemonth, ownerid, style) values ('P%s', "
                   "'A01-3-1-0101', '2008', '%s', 'O1', '物业费')",
                   month, month);
        Run(sql);
    }
    // Only P7 settles its month. A refunded or voided payment leaves the month owed, and so does
    // one by another owner or one for a parking space, which is why June, August and September
    // remain.
    Run("insert into propertyfee (id, roomid, chargeyear, chargemonth, ownerid, style) values "
        "('P7', 'A01-3-1-0101', '2008', '07', 'O1', '物业费');"
        "insert into propertyfee (id, roomid, chargeyear, chargemonth, ownerid, style, isrefundment) values "
        "('P8', 'A01-3-1-0101', '2008', '08', 'O1', '物业费', '已退');"
        "insert into propertyfee (id, roomid, chargeyear, chargemonth, ownerid, style, isblank) values "
        "('P9', 'A01-3-1-0101', '2008', '09', 'O1', '物业费', '1');"
        "insert into propertyfee (id, roomid, chargeyear, chargemonth, ownerid, style) values "
        "('PX', 'A01-3-1-0101', '2008', '06', 'OX', '物业费');"
        "insert into propertyfee (id, roomid, chargeyear, chargemonth, ownerid, style, pid) values "
        "('PC', 'A01-3-1-0101', '2008', '06', 'O1', '车位费', 'P-01')");
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        EXPECT_EQ(Months(Page(desk)), (std::vector<CString>{"2008-06", "2008-08", "2008-09"}));
    });
}

TEST_F(CPropertyFeeDlgTest, NothingIsListedWithoutAPricedItemOrWithoutBothAreas)
{
    AssignPropertyFee("A01-3-1-0101", "2008-06-15");
    AssignPropertyFee("A01-3-1-0102", "2008-06-15");
    // Room 0102 has an assignment but lacks one of its two areas, while room 0103 has no
    // assignment at all.
    Run("update room set usearea = '' where num = 'A01-3-1-0102'");
    for (const char* room : {"A01-3-1-0102", "A01-3-1-0103"}) {
        Desk(room, [&](CGetChargeDlg& desk) {
            EXPECT_EQ(Page(desk).m_list.GetItemCount(), 0) << room;
            // Without a fee to work from, adding an advance month is blocked too.
            EXPECT_FALSE(Enabled(Page(desk), ADD)) << room;
        });
    }
    // The price is cleared only after the loop, so the empty lists above are due to the rooms
    // themselves. Room 0101 has both areas and an assignment, which leaves the price as the sole
    // reason here.
    Run("update chargeitem set unitprice = '0'");
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) { EXPECT_EQ(Page(desk).m_list.GetItemCount(), 0); });
}

TEST_F(CPropertyFeeDlgTest, TheTotalsFollowEveryTickUntickEditAndAddedMonth)
{
    AssignPropertyFee("A01-3-1-0101", "2008-08-01");
    // The account's 10 is added to the amount due in every step below, even when nothing is
    // ticked.
    Run("insert into account (id, ownerid, money, cdate) values ('A1', 'O1', '10', '2008-01-01 00:00:00')");
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CPropertyFeeDlg& page = Page(desk);
        ASSERT_EQ(Months(page), (std::vector<CString>{"2008-08", "2008-09"}));
        // One operator action with the figures expected right after it. The steps share one open
        // desk, so each starts from the state the previous one left.
        struct Step {
            std::function<void()> act;
            const char* total;
            const char* due;
        };
        for (const Step& step : {
                 // August is 250 + 102.5 = 352.5 and September 250 + 25 = 275, together 627.5. A
                 // discount of 50 brings September to 125 + 25 = 150, so 502.5; a late fee that is
                 // not a number counts as 0, so 477.5. Ticking all again restores that sum, and
                 // October adds its plain 250 for 727.5.
                 Step{[&] { page.m_list.ClickCheckBox(0); }, "352.5", "362.5"},
                 Step{[&] { page.m_list.ClickCheckBox(1); }, "627.5", "637.5"},
                 Step{[&] { page.m_list.ClickCheckBox(0); }, "275", "285"},
                 Step{[&] { page.m_list.ClickCheckBox(0); }, "627.5", "637.5"},
                 // Half the discount halves the fee; the late fee typed stays.
                 Step{[&] { Edit(page, 1, DISCOUNT, "50"); }, "502.5", "512.5"},
                 Step{[&] { Edit(page, 1, LATE, "x"); }, "477.5", "487.5"},
                 Step{[&] { Click(page, UNCHECK_ALL); }, "0", "10"},
                 Step{[&] { Click(page, CHECK_ALL); }, "477.5", "487.5"},
                 // An advance month: October, ticked, not yet late.
                 Step{[&] { Click(page, ADD); }, "727.5", "737.5"},
             }) {
            step.act();
            EXPECT_EQ(TextOf(page, PAGE_TOTAL), CString(step.total));
            EXPECT_EQ(TextOf(desk, DESK_TOTAL), CString(step.total));
            EXPECT_EQ(TextOf(desk, DUE), CString(step.due));
            // Control 3145 has to repeat the amount due at every step.
            EXPECT_EQ(TextOf(desk, 3145), CString(step.due));
        }
        EXPECT_EQ(Months(page), (std::vector<CString>{"2008-08", "2008-09", "2008-10"}));
        // The corrections made to September survived unticking, ticking and the added month.
        EXPECT_EQ(page.m_list.GetItemText(1, FEE), CString("125"));
        EXPECT_EQ(page.m_list.GetItemText(1, LATE), CString("0"));
        EXPECT_TRUE(Enabled(desk, 3148));
    });
}

TEST_F(CPropertyFeeDlgTest, AMonthListedTwiceMovesToTheNextFreeMonth)
{
    AssignPropertyFee("A01-3-1-0101", "2008-08-01");
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CPropertyFeeDlg& page = Page(desk);
        // September already stands in row 1, so the row that held August is reported and moved on
        // to October, the first month not in the list.
        Edit(page, 0, MONTH, "09");
        EXPECT_EQ(Shown(), std::vector<CString>{"已经对该月进行收费。"});
        EXPECT_EQ(Months(page), (std::vector<CString>{"2008-10", "2008-09"}));
        // October is not late yet: the late fee follows the new month.
        EXPECT_EQ(page.m_list.GetItemText(0, LATE), CString("0"));
        // No row was ticked before, so the edit itself ticked the row: October counts with 250 and
        // no late fee.
        EXPECT_EQ(TextOf(desk, DESK_TOTAL), CString("250"));
    });
}

TEST_F(CPropertyFeeDlgTest, AMovedRowFallsDueOnTheDayTheListingUses)
{
    AssignPropertyFee("A01-3-1-0101", "2008-08-01");
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CPropertyFeeDlg& page = Page(desk);
        // August has to leave the list first, because moving September onto a month still listed
        // would push it to the next free one. 3139 removes the selected row.
        page.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        Click(page, 3139);
        ASSERT_EQ(Months(page), std::vector<CString>{"2008-09"});
        // August as listed: due on the 10th, 41 days late.
        Edit(page, 0, MONTH, "08");
        // 250 x 1 % x 41 = 102.5, the same as when the month is listed directly. A recalculation
        // using another due day would give a different figure.
        EXPECT_EQ(page.m_list.GetItemText(0, LATE), CString("102.5"));
        EXPECT_EQ(TextOf(desk, DESK_TOTAL), CString("352.5"));
    });
}

// Half a percent a day of 250: August 41 days late, September 10, listed and
// recomputed alike.
TEST_F(CPropertyFeeDlgTest, AFractionalRateChargesItsShareListedAndRecomputed)
{
    AssignPropertyFee("A01-3-1-0101", "2008-08-01");
    Run("update chargeitem set latefee = '0.5'");
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CPropertyFeeDlg& page = Page(desk);
        // One day costs 250 x 0.5 % = 1.25, so 41 days make 51.25 and 10 days 12.5.
        EXPECT_EQ(Column(page.m_list, LATE), (std::vector<CString>{"51.25", "12.5"}));
        EXPECT_EQ(Column(page.m_list, TOTAL), (std::vector<CString>{"301.25", "262.5"}));
        // Removes August and turns September into it, so that the late fee comes from the edit
        // path and can be compared with the listed 51.25.
        page.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        Click(page, 3139);
        Edit(page, 0, MONTH, "08");
        EXPECT_EQ(page.m_list.GetItemText(0, LATE), CString("51.25"));
        EXPECT_EQ(TextOf(desk, DESK_TOTAL), CString("301.25"));
    });
}

TEST_F(CPropertyFeeDlgTest, ChargeStateTrueTicksEveryListedMonth)
{
    AssignPropertyFee("A01-3-1-0101", "2008-08-01");
    // Must be set before the desk opens, since the months are ticked as they are listed. The total
    // is then 352.5 + 275 = 627.5 without a single click.
    CPopedomMng::GetPopedomMng()->SetChargeState("TRUE");
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        EXPECT_EQ(TextOf(desk, DESK_TOTAL), CString("627.5"));
        // Brings the page to the front so that the layout checks see it visible and filled.
        desk.m_tab.ClickTab(PROPERTY_TAB);
        EXPECT_TRUE(Page(desk).IsWindowVisible());
        ExpectTidyLayout(desk, "CGetChargeDlg-property", true);
        ExpectTidyLayout(Page(desk), "CPropertyFeeDlg", true);
    });
}

}  // namespace c_property_fee_dlg_test
