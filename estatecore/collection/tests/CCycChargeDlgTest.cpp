#include "PageFixture.h"

#include "estatecore/collection/CCycChargeDlg.h"
#include "estatecore/collection/ChargePages.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_cyc_charge_dlg_test {

enum : int { PAGE_TOTAL = 3152 };
enum : int { START = 2, PERIODS = 4, LATE = 8 };

// Room 0101 (owner O1, 100 and 80 square metres) has three items: 卫生费 in
// 30-day periods, 10 a period, late 1 % a day from ten days after a period's
// start, running from its starting row 70 days ago; 公摊费 by building area
// with a cycle of 0 years, paid up to 400 days ago; and 暖气费 by inner area
// in a heating season from ten days ago to fifty days ahead, whose starting
// row holds the season's first day as the item stores it.
class CCycChargeDlgTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        const CString seasonStart = Day(-10).Mid(5);
        const CString seasonEnd = Day(50).Mid(5);
        Run("insert into chargeitem (id, name, chargetype, countunit, chargecyc, unitprice, countstyle, latefee, cdays, "
            "wdays, dis, stop, btime, etime) values "
            "('I1', '卫生费', '周期性费用', '天', '30', '10', '按户', '1', '10', '0', 100, '0', '', ''), "
            "('I2', '公摊费', '周期性费用', '年', '0', '2', '建筑面积', '0', '0', '0', 50, '0', '', ''), "
            "('I3', '暖气费', '采暖费', '月', '1', '1.5', '套内面积', '1', '5', '0', 100, '0', '" +
            seasonStart.toStdString() + "', '" + seasonEnd.toStdString() +
            "');"
            "insert into usercharge (id, roomid, chargetype, style) values "
            "('U1', 'A01-3-1-0101', '卫生费', '周期性费用'), ('U2', 'A01-3-1-0101', '公摊费', '周期性费用'), "
            "('U3', 'A01-3-1-0101', '暖气费', '采暖费')");
        Period("S1", "卫生费", Day(-70), Day(-70), "0", "NULL");
        Period("S2", "公摊费", Day(-800), Day(-400), "100", "'12'");
        Period("S3", "暖气费", seasonStart, seasonStart, "0", "NULL");
    }

    static void Period(const char* id, const char* name, const CString& start, const CString& end, const char* charge,
                       const char* opid)
    {
        Run(std::string("insert into othercharge (id, roomid, type, name, starttime, endtime, charge, chargetime, "
                        "opid, ownerid) values ('") +
            id + "', 'A01-3-1-0101', '收入', '" + name + "', '" + start.toStdString() + "', '" + end.toStdString() +
            "', '" + charge + "', '" + start.toStdString() + "', " + opid + ", 'O1')");
    }

    static CCycChargeDlg& Cycles(CGetChargeDlg& desk) { return PageOf<CCycChargeDlg>(desk, CYC_TAB); }
};

TEST_F(CCycChargeDlgTest, OffersTheNextPeriodsOfEveryAssignedItem)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CCycChargeDlg& page = Cycles(desk);
        EXPECT_EQ(RowTexts(page.m_list), (std::vector<std::string>{
                                             // A cycle of 0 counts as 1; 2 x 50 % x 100 square metres.
                                             "公摊费|" + DayText(-400) + "|每0年|1|2|50|100|0|100",
                                             // The season's first day; 61 days to its end make 2 months of 120;
                                             // late 5 days on the first month.
                                             "暖气费|" + DayText(-10) + "|每1月|2|1.5|100|240|6|246",
                                             // Due ten days after the start: 60 days late.
                                             "卫生费|" + DayText(-70) + "|每30天|1|10|100|10|6|16",
                                         }));
        EXPECT_EQ(TextOf(page, PAGE_TOTAL), CString("0"));
        ExpectTidyLayout(page, "CCycChargeDlg", true);
    });
}

TEST_F(CCycChargeDlgTest, FractionalRatesChargeTheirShare)
{
    Run("update chargeitem set latefee = '0.5' where id = 'I1'; update chargeitem set latefee = '1.5' where id = 'I3'");
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        const std::vector<std::string> rows = RowTexts(Cycles(desk).m_list);
        ASSERT_EQ(rows.size(), 3u);
        // 5 days at 1.5 % on the first month of 120; 60 days at 0.5 % on 10.
        EXPECT_EQ(rows[1], "暖气费|" + DayText(-10) + "|每1月|2|1.5|100|240|9|249");
        EXPECT_EQ(rows[2], "卫生费|" + DayText(-70) + "|每30天|1|10|100|10|3|13");
    });
}

TEST_F(CCycChargeDlgTest, ItemsThatAreNotOwedAreNotOffered)
{
    struct Step {
        const char* change;
        const char* room;
        std::vector<std::string> names;
    };
    const Step steps[] = {
        {"", "A01-3-1-0103", {}},  // no holder
        {"update room set buildarea = '0' where num = 'A01-3-1-0101'", "A01-3-1-0101", {"暖气费", "卫生费"}},
        {"update room set buildarea = '100' where num = 'A01-3-1-0101';"
         "update chargeitem set stop = '1' where name = '公摊费'",
         "A01-3-1-0101",
         {"暖气费", "卫生费"}},
        {"delete from usercharge where chargetype = '卫生费'", "A01-3-1-0101", {"暖气费"}},
        // The season paid up to its end.
        {"insert into othercharge (id, roomid, name, starttime, endtime, charge, opid, ownerid) values "
         "('S9', 'A01-3-1-0101', '暖气费', '2000-01-01', '2999-01-01', '1', '12', 'O1')",
         "A01-3-1-0101",
         {}},
    };
    for (const Step& step : steps) {
        if (*step.change)
            Run(step.change);
        Drive(step.room, [&](CGetChargeDlg& desk) {
            std::vector<std::string> names;
            for (int row = 0; row < Cycles(desk).m_list.GetItemCount(); ++row)
                names.push_back(Cycles(desk).m_list.GetItemText(row, 1).toStdString());
            EXPECT_EQ(names, step.names) << step.change;
        });
    }
}

TEST_F(CCycChargeDlgTest, TotalsAndCorrections)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CCycChargeDlg& page = Cycles(desk);
        page.m_list.ClickCheckBox(0);
        EXPECT_EQ(TextOf(desk, kDeskTotal), CString("100"));
        page.m_list.ClickCheckBox(2);
        EXPECT_EQ(TextOf(desk, kDeskTotal), CString("116"));
        page.m_list.ClickCheckBox(0);
        EXPECT_EQ(TextOf(desk, kDeskTotal), CString("16"));

        struct Case {
            int column;
            CString typed;
            int startDay;      // column 2 afterwards, days from today
            const char* rest;  // columns 3 to 9 of 卫生费
            const char* total;
            const char* message;
        };
        const Case cases[] = {
            // Three periods: each late from its own due day, 60, 30 and 0 days.
            {PERIODS, "3", -70, "每30天|3|10|100|30|9|39", "39", ""},
            {PERIODS, "2.7", -70, "每30天|2|10|100|20|9|29", "29", ""},
            // A typed late fee stays while start and periods stay.
            {LATE, "4", -70, "每30天|2|10|100|20|4|24", "24", ""},
            {LATE, "abc", -70, "每30天|2|10|100|20|0|20", "20", ""},
            {START, "2008-1-01", -70, "每30天|2|10|100|20|0|20", "20", "时间格式为yyyy-mm-dd"},
            // A new start counts its own periods and late days: 30 days.
            {START, Day(-40), -40, "每30天|1|10|100|10|3|13", "13", ""},
        };
        for (const Case& c : cases) {
            seam.messageBoxes.clear();
            EditCell(page.m_list, 2, c.column, c.typed);
            std::string rest;
            for (int column = 3; column <= 9; ++column)
                rest += (column > 3 ? "|" : "") + page.m_list.GetItemText(2, column).toStdString();
            EXPECT_EQ(page.m_list.GetItemText(2, START), Day(c.startDay)) << c.typed;
            EXPECT_EQ(rest, c.rest) << c.typed;
            EXPECT_TRUE(page.m_list.GetCheck(2)) << c.typed;
            EXPECT_EQ(TextOf(desk, kDeskTotal), CString(c.total)) << c.typed;
            EXPECT_EQ(Shown(), *c.message ? std::vector<CString>{c.message} : std::vector<CString>{}) << c.typed;
        }
    });
}

TEST_F(CCycChargeDlgTest, CollectingWritesOneRowPerTickedItemFromWhereItStarts)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CCycChargeDlg& page = Cycles(desk);
        EditCell(page.m_list, 2, PERIODS, "3");
        page.m_list.ClickCheckBox(0);
        Collect(desk);
    });
    EXPECT_EQ(Rows("select name, starttime, endtime, charge, type, opid, ownerid, amount, pid from othercharge "
                   "where opid is not null and id not in ('S2') order by name"),
              (std::vector<std::string>{"公摊费|" + DayText(-400) + "|" +
                                            CStringHelper::GetDate(Day(-400), 1, 0, 0).toStdString() +
                                            "|100|收入|12|O1|100|0",
                                        "卫生费|" + DayText(-70) + "|" + DayText(20) + "|39|收入|12|O1|30|0"}));
    EXPECT_EQ(Sql("select count(*) from othercharge where chargetime = (select chargetime from [statistics])"), "2");
    // The next desk starts where the collected periods end.
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) { EXPECT_EQ(Cycles(desk).m_list.GetItemText(2, START), Day(20)); });
}

TEST_F(CCycChargeDlgTest, APeriodCollectedElsewhereMeanwhileRefusesTheCollection)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CCycChargeDlg& page = Cycles(desk);
        page.m_list.ClickCheckBox(2);
        Period("X1", "卫生费", Day(-70), Day(-40), "10", "'12'");
        seam.messageBoxes.clear();
        seam.AnswerMessageBox(IDOK);
        Click(desk, kCollect);
        EXPECT_EQ(Shown().back(), CString("周期性费用“卫生费”的这段时间已经收过费，本次收费没有保存，请重新核对。"));
    });
    EXPECT_EQ(Sql("select count(*) from othercharge"), "4");
    EXPECT_EQ(Sql("select count(*) from [statistics]"), "0");
}

}  // namespace c_cyc_charge_dlg_test
