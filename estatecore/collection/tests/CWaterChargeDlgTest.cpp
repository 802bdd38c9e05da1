#include "PageFixture.h"

#include "estatecore/collection/CWaterChargeDlg.h"
#include "estatecore/collection/ChargePages.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_water_charge_dlg_test {

enum : int { PAGE_TOTAL = 3160, ALL = 3140, NONE = 3147 };
enum : int { READING = 6, LATE = 11 };

// Room 0101 has a water meter (counts up, multiplier 2.5, late fee 1 % a day
// from ten days after the reading) and an electricity meter that counts down.
// Water: 500 collected 90 days ago, 510 read 40 days ago (30 days late),
// 530 read 5 days ago (not yet late). Electricity: 500 collected, 480 unpaid.
class CWaterChargeDlgTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        Run("insert into waterchargeitem (id, chargename, type, unitprice, latefee, cdays, wdays, rorder, mul, stop) "
            "values ('W1', '冷水', '水表', '3', '1', '10', '0', 'UP', '2.5', '0'), "
            "('W2', '照明电', '电表', '0.5', '0', '0', '0', 'DOWN', '1', '0');"
            "insert into usermeter (id, roomid, chargename) values ('U1', 'A01-3-1-0101', '冷水'), "
            "('U2', 'A01-3-1-0101', '照明电')");
        Reading("M0", "水表", "冷水", -90, "500", "已收");
        Reading("M1", "水表", "冷水", -40, "510", "未收");
        Reading("M2", "水表", "冷水", -5, "530", "未收");
        Reading("E0", "电表", "照明电", -60, "500", "已收");
        Reading("E1", "电表", "照明电", -20, "480", "未收");
    }

    void Reading(const char* id, const char* type, const char* name, int day, const char* value, const char* state)
    {
        Run(std::string("insert into watandele (id, roomid, type, name, readtime, reading, state) values ('") + id +
            "', 'A01-3-1-0101', '" + type + "', '" + name + "', '" + DayText(day) + "', '" + value + "', '" + state +
            "')");
    }

    static CWaterChargeDlg& Water(CGetChargeDlg& desk) { return PageOf<CWaterChargeDlg>(desk, WATER_TAB); }
};

TEST_F(CWaterChargeDlgTest, ListsUnpaidReadingsWithUsageFeeAndLateFee)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CWaterChargeDlg& page = Water(desk);
        EXPECT_EQ(RowTexts(page.m_list),
                  (std::vector<std::string>{
                      "电表|照明电|" + DayText(-60) + "|" + DayText(-20) + "|500|480|20|0.5|1|10|0|10",
                      // Usage 10 x multiplier 2 x 3; 30 days late at 1 %.
                      "水表|冷水|" + DayText(-90) + "|" + DayText(-40) + "|500|510|10|3|2.5|60|18|78",
                      // The previous reading is the unpaid one before it.
                      "水表|冷水|" + DayText(-40) + "|" + DayText(-5) + "|510|530|20|3|2.5|120|0|120",
                  }));
        EXPECT_EQ(TextOf(page, PAGE_TOTAL), CString("0"));
        EXPECT_TRUE(Enabled(page, ALL));
        ExpectTidyLayout(page, "CWaterChargeDlg", true);
    });
}

TEST_F(CWaterChargeDlgTest, ARoomWithoutUnpaidReadingsListsNothing)
{
    Drive("A01-3-1-0102", [&](CGetChargeDlg& desk) {
        CWaterChargeDlg& page = Water(desk);
        EXPECT_EQ(page.m_list.GetItemCount(), 0);
        EXPECT_EQ(TextOf(page, PAGE_TOTAL), CString("0"));
        EXPECT_FALSE(Enabled(page, ALL));
        EXPECT_FALSE(Enabled(page, NONE));
    });
}

// Room 0102 has three meters read with gaps: each unpaid reading shows the
// meter's latest earlier reading on its near side, skipping refunded and
// blanked readings and other rooms' readings; of readings taken at the same
// time the one nearest in the meter's direction counts.
TEST_F(CWaterChargeDlgTest, PreviousReadingsOfSeveralMetersWithGaps)
{
    Run("insert into waterchargeitem (id, chargename, type, unitprice, latefee, cdays, wdays, rorder, mul, stop) "
        "values ('W3', '热水', '水表', '4', '0', '0', '0', 'UP', '1', '0');"
        "insert into usermeter (id, roomid, chargename) values ('U3', 'A01-3-1-0102', '冷水'), "
        "('U4', 'A01-3-1-0102', '热水'), ('U5', 'A01-3-1-0102', '照明电')");
    struct Row {
        const char *id, *type, *name;
        int day;
        const char *value, *state;
    };
    const Row readings[] = {
        {"C0", "水表", "冷水", -200, "100", "已收"},  {"C1", "水表", "冷水", -170, "130", "已收"},
        {"C2", "水表", "冷水", -140, "150", "已收"},  {"C3", "水表", "冷水", -100, "160", "未收"},
        {"C4", "水表", "冷水", -40, "155", "未收"},   {"C5", "水表", "冷水", -10, "190", "未收"},
        {"C6", "水表", "冷水", -10, "185", "已收"},   {"C7", "水表", "冷水", -10, "170", "已收"},
        {"H1", "水表", "热水", -30, "20", "未收"},    {"H2", "水表", "热水", -5, "25", "未收"},
        {"D0", "电表", "照明电", -90, "900", "已收"}, {"D1", "电表", "照明电", -60, "950", "已收"},
        {"D2", "电表", "照明电", -60, "920", "已收"}, {"D3", "电表", "照明电", -20, "880", "未收"},
    };
    for (const Row& r : readings) {
        Run(std::string("insert into watandele (id, roomid, type, name, readtime, reading, state) values ('") + r.id +
            "', 'A01-3-1-0102', '" + r.type + "', '" + r.name + "', '" + DayText(r.day) + "', '" + r.value + "', '" +
            r.state + "')");
    }
    Run("update watandele set isrefundment = '已退' where id = 'C1'");
    Run("update watandele set isblank = '1' where id = 'C2'");
    Run("insert into watandele (id, roomid, type, name, readtime, reading, state) values "
        "('X1', 'A01-3-1-0109', '水表', '冷水', '" +
        DayText(-50) + "', '120', '已收')");
    Drive("A01-3-1-0102", [&](CGetChargeDlg& desk) {
        CWaterChargeDlg& page = Water(desk);
        std::vector<std::string> shown;  // type, name, previous time, time, previous reading, reading
        for (int row = 0; row < page.m_list.GetItemCount(); ++row) {
            std::string text;
            for (int column = 1; column <= READING; ++column)
                text += (column > 1 ? "|" : "") + page.m_list.GetItemText(row, column).toStdString();
            shown.push_back(text);
        }
        EXPECT_EQ(shown, (std::vector<std::string>{
                             "电表|照明电|" + DayText(-60) + "|" + DayText(-20) + "|920|880",
                             "水表|冷水|" + DayText(-200) + "|" + DayText(-100) + "|100|160",
                             "水表|冷水|" + DayText(-200) + "|" + DayText(-40) + "|100|155",
                             "水表|冷水|" + DayText(-10) + "|" + DayText(-10) + "|185|190",
                             "水表|热水||" + DayText(-30) + "||20",
                             "水表|热水|" + DayText(-30) + "|" + DayText(-5) + "|20|25",
                         }));
    });
}

TEST_F(CWaterChargeDlgTest, TotalsFollowEveryTickAndUntick)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CWaterChargeDlg& page = Water(desk);
        struct Step {
            std::function<void()> act;
            const char* total;
        };
        const Step steps[] = {
            {[&] { page.m_list.ClickCheckBox(1); }, "78"},
            {[&] { page.m_list.ClickCheckBox(0); }, "88"},
            {[&] { page.m_list.ClickCheckBox(1); }, "10"},
            {[&] { page.m_list.ClickCheckBox(1); }, "88"},
            {[&] { Click(page, ALL); }, "208"},
            {[&] { page.m_list.ClickCheckBox(2); }, "88"},
            {[&] { Click(page, NONE); }, "0"},
        };
        for (const Step& step : steps) {
            step.act();
            EXPECT_EQ(TextOf(page, PAGE_TOTAL), CString(step.total));
            EXPECT_EQ(TextOf(desk, kDeskTotal), CString(step.total));
            EXPECT_DOUBLE_EQ(page.m_total, CStringHelper::atold(step.total));
        }
    });
}

TEST_F(CWaterChargeDlgTest, CorrectedReadingsAndLateFees)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CWaterChargeDlg& page = Water(desk);
        struct Case {
            int row, column;
            const char* typed;
            const char* reading;  // column 6 afterwards
            const char* row_;     // usage|..|total, columns 7 to 12
            const char* pageTotal;
        };
        const Case cases[] = {
            // A new reading recomputes usage, fee and late fee; the row is ticked.
            {1, READING, "515", "515", "15|3|2.5|90|27|117", "117"},
            // Behind the previous reading: the previous one comes back.
            {1, READING, "490", "500", "0|3|2.5|0|0|0", "0"},
            {1, READING, "abc", "500", "0|3|2.5|0|0|0", "0"},
            {1, READING, "510", "510", "10|3|2.5|60|18|78", "78"},
            // A typed late fee stays while the reading is unchanged.
            {1, LATE, "5", "510", "10|3|2.5|60|5|65", "65"},
            {1, LATE, "x", "510", "10|3|2.5|60|0|60", "60"},
            // A meter that counts down takes readings at or below the previous one.
            {0, READING, "490", "490", "10|0.5|1|5|0|5", "65"},
            {0, READING, "510", "500", "0|0.5|1|0|0|0", "60"},
        };
        for (const Case& c : cases) {
            EditCell(page.m_list, c.row, c.column, c.typed);
            EXPECT_EQ(page.m_list.GetItemText(c.row, READING), CString(c.reading)) << c.typed;
            std::string tail;
            for (int column = 7; column <= 12; ++column)
                tail += (column > 7 ? "|" : "") + page.m_list.GetItemText(c.row, column).toStdString();
            EXPECT_EQ(tail, c.row_) << c.typed;
            EXPECT_TRUE(page.m_list.GetCheck(c.row)) << c.typed;
            EXPECT_EQ(TextOf(desk, kDeskTotal), CString(c.pageTotal)) << c.typed;
        }
    });
}

// Half a percent a day, 30 days: the listing and the recomputation after a
// corrected reading read the same rate.
TEST_F(CWaterChargeDlgTest, AFractionalRateListedAndAfterACorrection)
{
    Run("update waterchargeitem set latefee = '0.5' where id = 'W1'");
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CWaterChargeDlg& page = Water(desk);
        EXPECT_EQ(RowTexts(page.m_list)[1],
                  "水表|冷水|" + DayText(-90) + "|" + DayText(-40) + "|500|510|10|3|2.5|60|9|69");
        EditCell(page.m_list, 1, READING, "515");
        EXPECT_EQ(RowTexts(page.m_list)[1],
                  "水表|冷水|" + DayText(-90) + "|" + DayText(-40) + "|500|515|15|3|2.5|90|13.5|103.5");
    });
}

TEST_F(CWaterChargeDlgTest, CollectsTheTickedReadingsByTheirIds)
{
    // A second unpaid reading of the same meter at the same time as M1.
    Reading("M3", "水表", "冷水", -40, "510", "未收");
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CWaterChargeDlg& page = Water(desk);
        ASSERT_EQ(page.m_list.GetItemCount(), 4);
        EditCell(page.m_list, 1, READING, "512");
        Collect(desk);
        // The three readings left unpaid are listed again.
        EXPECT_EQ(page.m_list.GetItemCount(), 3);
    });
    // The row collected was read after the other one of its time: 2 more than its 510.
    EXPECT_EQ(Rows("select state, reading, enddata, begindata, amount, charge, opid from watandele "
                   "where id in ('M1', 'M3') order by state"),
              (std::vector<std::string>{"未收|510||510|||", "已收|512|512|510|2|15.6|12"}));
    EXPECT_EQ(Sql("select count(*) from watandele where state = '未收'"), "3");
    EXPECT_EQ(Sql("select chargetime from watandele where id = 'M1'"),
              Sql("select chargetime from [statistics] where roomid = 'A01-3-1-0101'"));
}

TEST_F(CWaterChargeDlgTest, AReadingPaidAtAnotherDeskMeanwhileRefusesTheWholeCollection)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        CWaterChargeDlg& page = Water(desk);
        Click(page, ALL);
        Run("update watandele set state = '已收' where id = 'M2'");
        seam.messageBoxes.clear();
        seam.AnswerMessageBox(IDOK);
        Click(desk, kCollect);
        ASSERT_EQ(Shown().size(), 2u);
        EXPECT_EQ(Shown()[1], CString("水电等费用中有读数已经收过费，本次收费没有保存，请重新核对。"));
        // What is still owed is listed again.
        EXPECT_EQ(page.m_list.GetItemCount(), 2);
    });
    EXPECT_EQ(Sql("select count(*) from watandele where state = '已收'"), "3");
    EXPECT_EQ(Sql("select count(*) from [statistics]"), "0");
}

}  // namespace c_water_charge_dlg_test
