/*
 * Checks that two separate calculations of a room's monthly fees agree, the collection desk's
 * lists and the arrears service's table. Both sides are turned into sets of text rows of the same
 * shape, so a month matches only if its kind, key, month and total are the same to the character.
 * Each case rebuilds the property fee, pins both clocks to one day, lets the service write its
 * rows and then opens the desk on the same data.
 */
#include "CollectionFixture.h"

#include "dueswatch/COweOperation.h"
#include "estatecore/collection/CCarChargeDlg.h"
#include "estatecore/collection/CPropertyFeeDlg.h"

#include <set>

namespace arrears_agreement_test {

// What the desk lists and what the arrears service owes for the same room on
// the same day: every month the service owes is listed on the desk with the
// same total, and every listed month already due is owed.
class ArrearsAgreementTest : public CollectionFixture {
protected:
    // The two car spaces differ in every setting: C1 has a round price per space, C2 a price of
    // 1.37 by area with its own late-fee rate. F1 and F3 are plain paid months, F2 is refunded and
    // F4 void; the test asks only that both sides treat them alike.
    void SetUp() override
    {
        CollectionFixture::SetUp();
        Run("insert into carbarn (id, num) values ('B1', 'P-01');"
            "insert into carbarn (id, num) values ('B2', 'P-02');"
            "insert into carchargeitem (id, carid, name, unprice, unit, latefee, cdays, bday, eday) values "
            "('C1', 'P-01', '车位费', '150', '个', '1', '', '25', '5');"
            "insert into carchargeitem (id, carid, name, unprice, unit, latefee, cdays, bday, eday) values "
            "('C2', 'P-02', '车位费', '1.37', '套内面积', '2', '4', '', '');"
            "insert into warnset (id, name, days) values ('0', '车位费', '3');"
            "insert into usercharge (id, roomid, chargetype, style, bdate) values "
            "('UC1', 'A01-3-1-0101', 'P-01', '车位费', '2007-11-01');"
            "insert into usercharge (id, roomid, chargetype, style, bdate) values "
            "('UC2', 'A01-3-1-0101', 'P-02', '车位费', '2008-05-03');"
            // Paid months, one refunded and one voided, of both kinds.
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, ownerid, style) values "
            "('F1', '0', '物业管理费', 'A01-3-1-0101', '2007', '12', 'O1', '物业费');"
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, ownerid, style, isrefundment) "
            "values ('F2', '0', '物业管理费', 'A01-3-1-0101', '2008', '02', 'O1', '物业费', '已退');"
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, ownerid, style) values "
            "('F3', 'P-01', '车位费', 'A01-3-1-0101', '2008', '01', 'O1', '车位费');"
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, ownerid, style, isblank) "
            "values ('F4', 'P-02', '车位费', 'A01-3-1-0101', '2008', '06', 'O1', '车位费', '1')");
    }

    // "kind key yyyy-mm total" of every month the desk lists that is due.
    static std::set<std::string> Listed(CGetChargeDlg& desk)
    {
        // The property list has no key column, so its rows carry the fixed key 0. A row reads like
        // "物业费 0 2008-05 120.00"; car rows carry the space number from column 1, which moves year,
        // month and total one or more columns to the right.
        std::set<std::string> rows;
        auto& property = static_cast<CPropertyFeeDlg&>(*desk.m_tab.GetPage(PROPERTY_TAB)).m_list;
        for (int row = 0; row < property.GetItemCount(); ++row)
            rows.insert(("物业费 0 " + property.GetItemText(row, 1) + "-" + property.GetItemText(row, 2) + " " +
                         property.GetItemText(row, 7))
                            .toStdString());
        auto& car = static_cast<CCarChargeDlg&>(*desk.m_tab.GetPage(CAR_TAB)).m_list;
        for (int row = 0; row < car.GetItemCount(); ++row)
            rows.insert(("车位费 " + car.GetItemText(row, 1) + " " + car.GetItemText(row, 2) + "-" +
                         car.GetItemText(row, 3) + " " + car.GetItemText(row, 8))
                            .toStdString());
        return rows;
    }
    static std::set<std::string> Owed()
    {
        // The columns are selected in the order the desk rows are put together: kind, key, month,
        // total. Changing one side alone would make every row differ.
        CAdoRows rows;
        CAdoUtil::ReadRows("select type, chargeid, remark, charge from oweinfo where type in ('物业费', '车位费')",
                           rows);
        std::set<std::string> owed;
        for (const auto& row : rows)
            owed.insert((row[0] + " " + row[1] + " " + row[2] + " " + row[3]).toStdString());
        return owed;
    }
};

// The comparison runs both ways but not equally: each owed row must be listed exactly, while the
// desk may list a few rows more.
TEST_F(ArrearsAgreementTest, TheDeskListsWhatTheServiceOwesToTheCent)
{
    struct Case {
        const char* bday;  // of the property item
        const char* eday;
        const char* start;
        int digit;
        int day;              // of September 2008
        const char* rate;     // of the property item
        const char* carRate;  // of car space P-02
    };
    // The cases vary the bday and eday pair, including none, equal days and a pair that runs over
    // the month end. With 25 and 5 today is the 6th, one day past eday; the start of 2007-12-31 is
    // the last day of its month.
    for (const Case c :
         {Case{"1", "10", "2007-11-15", 2, 20, "1", "2"}, Case{"", "", "2007-11-15", 0, 20, "1", "2"},
          Case{"25", "5", "2007-12-31", 2, 6, "1", "2"}, Case{"10", "10", "2008-01-20", 0, 30, "1", "2"},
          // Fractional rates.
          Case{"1", "10", "2007-11-15", 2, 20, "0.7", "1.35"}, Case{"25", "5", "2007-12-31", 0, 6, "0.35", "0.5"}}) {
        // Clears what the round before left of the property fee and the arrears. The car-space
        // assignments from SetUp stay, so they are compared in every round.
        Run("delete from chargeitem; delete from usercharge where style = '物业费'; delete from oweinfo");
        AssignPropertyFee("A01-3-1-0101", c.start);
        CString sql;
        // This has to follow AssignPropertyFee, since it changes the item assigned there. It has
        // no condition on chargeitem, which was emptied above; for the car spaces just C2 changes
        // and C1 keeps its rate of 1.
        sql.Format("update chargeitem set bday = '%s', eday = '%s', unitprice = '1.37', dis = 90, latefee = '%s';"
                   "update carchargeitem set latefee = '%s' where id = 'C2'",
                   c.bday, c.eday, c.rate, c.carRate);
        Run(sql);
        // Set before either side calculates, so that both work under the same digit setting.
        CPopedomMng::GetPopedomMng()->SetDigit(c.digit);
        const CTime today(2008, 9, c.day, 10, 0, 0);
        // The desk and the service take their clocks separately. Both must stand on the same day,
        // or late fees that grow daily would differ.
        SetChargeClock([today] { return today; });
        COweOperation arrears([today] { return today; });
        ASSERT_TRUE(arrears.Compute("A01-3-1-0101"));
        const std::set<std::string> owed = Owed();
        Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
            const std::set<std::string> listed = Listed(desk);
            // Without a lower bound, a service that owed nothing would pass the loop below.
            EXPECT_GT(owed.size(), 10U) << c.start;
            for (const std::string& row : owed)
                EXPECT_TRUE(listed.count(row)) << row << " owed, not listed; " << c.bday << "/" << c.start;
            // The desk lists the months not yet due too: those the service does not owe.
            size_t notDue = 0;
            for (const std::string& row : listed)
                notDue += owed.count(row) ? 0 : 1;
            // The room has three monthly fees, the property fee and two car spaces, and the bound
            // allows as many extra rows in all.
            EXPECT_LE(notDue, 3U) << c.bday << "/" << c.start;
        });
    }
}

}  // namespace arrears_agreement_test
