#include "dueswatch/COweOperation.h"
#include "dueswatch/tests/DuesFixture.h"

#include <gtest/gtest.h>

namespace date_rules_test {

using DateRules = DuesAccountSet;

struct DateCase {
    const char* date;
    const char* cdays;
    const char* bday;
    const char* eday;
    const char* wdays;
    const char* due;
};

// The date a reading, a cycle or a one-off charge falls due and its late fee
// starts, by the item's settings, as the collection desk dates it.
TEST_F(DateRules, DueDateOfADatedCharge)
{
    const DateCase cases[] = {
        // Without a fixed day: the date plus the charge days and the wait days.
        {"2009-3-5", "10", "", "", "0", "2009-03-15"},
        {"2009-03-05", "5", "", "20", "5", "2009-03-15"},
        {"2009-05-02 09:30:00", "", "", "", "5", "2009-05-07"},
        {"2008-12-30", "5", "", "", "0", "2009-01-04"},
        // With one: the day after the end day of the charge's month, or of the
        // next month when the charge is dated after it; the wait days do not count.
        {"2009-03-05", "10", "1", "20", "7", "2009-03-21"},
        {"2009-03-25", "10", "1", "20", "7", "2009-04-21"},
        // An end day before the begin day lies in the next month.
        {"2009-03-05", "", "25", "5", "0", "2009-04-05"},
        {"2009-12-25", "", "1", "31", "0", "2010-01-01"},
    };
    COweOperation operation(ClockAt(Day(2009, 5, 15)));
    for (const DateCase& c : cases) {
        operation.m_strCDays = c.cdays;
        operation.m_strBDay = c.bday;
        operation.m_strEDay = c.eday;
        operation.m_strWDays = c.wdays;
        EXPECT_EQ(operation.DueDate(c.date), CString(c.due)) << c.date << " " << c.bday << "/" << c.eday;
    }
}

TEST_F(DateRules, OwnerNameAndAreasComeFromOwnerOrCompany)
{
    Run("insert into companyinfo(id, name) values('c1', '某公司')");
    Run("insert into room(id, num, buildarea, usearea, ownerid) values('r2', 'A-102', '55.5', '40', 'c1')");
    Run("insert into room(id, num, buildarea, usearea, ownerid) values('r3', 'A-103', '70', '60', '')");
    COweOperation operation(ClockAt(Day(2009, 5, 15)));
    ASSERT_TRUE(operation.LoadRecords({"A-101", "A-102", "A-103"}));
    EXPECT_EQ(operation.GetRoomOwnerInfo("A-101"), CString("张三"));
    EXPECT_EQ(operation.m_dBuildArea, 100);
    EXPECT_EQ(operation.GetRoomOwnerInfo("A-102"), CString("某公司"));
    EXPECT_EQ(operation.m_dUseArea, 40);
    // A room without owner keeps the areas of the room looked up before.
    EXPECT_EQ(operation.GetRoomOwnerInfo("A-103"), CString(""));
    EXPECT_EQ(operation.m_dBuildArea, 55.5);
}

}  // namespace date_rules_test
