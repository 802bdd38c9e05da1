#include "dueswatch/COweOperation.h"
#include "dueswatch/tests/DuesFixture.h"

#include <gtest/gtest.h>

namespace {

using DateRules = DuesAccountSet;

struct DateCase {
    const char* date;
    const char* days;
    const char* fixedDay;
    const char* bday;   // the item's BDAY
    const char* wdays;  // the item's WDAYS
    const char* endTime;
    const char* lateStart;
};

TEST_F(DateRules, DueDateAndLateFeeStart)
{
    const DateCase cases[] = {
        {"2009-3-5", "10", "", "", "0", "2009-03-15", "2009-03-15"},
        {"2009-03-05", "10", "20", "20", "0", "2009-03-30", "2009-03-30"},
        {"2009-03-25", "10", "20", "20", "0", "2009-04-04", "2009-04-04"},
        {"2009-03-05", "5", "", "", "5", "2009-03-10", "2009-03-15"},
        // A fixed day past the end of a 30-day month runs on into the next.
        {"2009-04-01", "0", "31", "31", "0", "2009-05-01", "2009-05-01"},
        {"2009-04-01", "2", "31", "31", "0", "2009-05-03", "2009-05-03"},
        {"2008-12-30", "5", "", "", "0", "2009-01-04", "2009-01-04"},
    };
    COweOperation operation(ClockAt(Day(2009, 5, 15)));
    for (const DateCase& c : cases) {
        operation.m_strBDay = c.bday;
        operation.m_strWDays = c.wdays;
        EXPECT_EQ(operation.GetEndTime(c.date, c.days, c.fixedDay), CString(c.endTime)) << c.date << " " << c.fixedDay;
        EXPECT_EQ(operation.GetLateStartDate(c.date, c.days, c.fixedDay), CString(c.lateStart))
            << c.date << " " << c.fixedDay;
    }
}

TEST_F(DateRules, OwnerNameAndAreasComeFromOwnerOrCompany)
{
    Run("insert into companyinfo(id, name) values('c1', '某公司')");
    Run("insert into room(id, num, buildarea, usearea, ownerid) values('r2', 'A-102', '55.5', '40', 'c1')");
    Run("insert into room(id, num, buildarea, usearea, ownerid) values('r3', 'A-103', '70', '60', '')");
    COweOperation operation(ClockAt(Day(2009, 5, 15)));
    ASSERT_TRUE(operation.LoadRecords("%"));
    EXPECT_EQ(operation.GetRoomOwnerInfo("A-101"), CString("张三"));
    EXPECT_EQ(operation.m_dBuildArea, 100);
    EXPECT_EQ(operation.GetRoomOwnerInfo("A-102"), CString("某公司"));
    EXPECT_EQ(operation.m_dUseArea, 40);
    // A room without owner keeps the areas of the room looked up before.
    EXPECT_EQ(operation.GetRoomOwnerInfo("A-103"), CString(""));
    EXPECT_EQ(operation.m_dBuildArea, 55.5);
}

}  // namespace
