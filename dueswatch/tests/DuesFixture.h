#pragma once
// An account set with one owner's room "A-101" (building area 100, inner
// area 80), computed on a fixed day.

#include "dueswatch/COweOperation.h"
#include "testsupport/AccountSetFixture.h"

#include <string>
#include <vector>

inline CTime Day(int year, int month, int day)
{
    return CTime(year, month, day, 10, 0, 0);
}

class DuesAccountSet : public NewAccountSet {
protected:
    void SetUp() override
    {
        NewAccountSet::SetUp();
        Run("insert into ownerinfo(id, name) values('o1', '张三')");
        Run("insert into room(id, num, buildarea, usearea, ownerid) values('r1', 'A-101', '100', '80', 'o1')");
    }

    DuesClock ClockAt(CTime day) const
    {
        return [day] { return day; };
    }

    // The room's arrears rows of a type: remark|charge|endtime|amount|unit|chargeid|pid.
    static std::vector<std::string> Owed(const std::string& type, const std::string& room = "A-101")
    {
        return Rows("select remark, charge, endtime, amount, unit, chargeid, pid from oweinfo where roomid = '" + room +
                    "' and type = '" + type + "' order by endtime, remark, chargeid");
    }

    static void Compute(CTime day, const std::string& pattern = "%")
    {
        COweOperation operation([day] { return day; });
        ASSERT_TRUE(operation.Compute(CString(pattern)));
    }
};
