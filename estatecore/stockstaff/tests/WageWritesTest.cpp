#include "estatecore/stockstaff/WageWrites.h"

#include "estatecore/core/tests/AccountSetFixture.h"

namespace {

// Wage rows of March 2024 for employees E1 and E3 and of February for E1.
class WageWritesTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Run("insert into wagecharge (id, pid, ownerid, name, nameid, cyear, cmonth, charge) values "
            "('W1', '0', 'E1', '基本工资', 'N1', '2024', '03', '3000'), "
            "('W2', '0', 'E1', '奖金', 'N2', '2024', '03', '500'), "
            "('W3', '0', 'E3', '基本工资', 'N1', '2024', '03', '2800'), "
            "('W4', '0', 'E1', '基本工资', 'N1', '2024', '02', '2900')");
    }
    static std::vector<std::string> Wages()
    {
        return Rows("select ownerid, cyear, cmonth, nameid, name, charge from wagecharge order by ownerid, cmonth, "
                    "nameid");
    }
    static std::vector<EmployeeWages> Sheet()
    {
        return {{"E1", {{"N1", "基本工资", "3100"}, {"N3", "扣'款", "-50"}}}, {"E2", {{"N1", "基本工资", "2500"}}}};
    }
};

TEST_F(WageWritesTest, TheListedEmployeesMonthIsReplacedAndOtherRowsStay)
{
    EXPECT_FALSE(SaveWageSheet("2024", "03", Sheet()));
    EXPECT_EQ(Wages(), (std::vector<std::string>{"E1|2024|02|N1|基本工资|2900", "E1|2024|03|N1|基本工资|3100",
                                                 "E1|2024|03|N3|扣'款|-50", "E2|2024|03|N1|基本工资|2500",
                                                 "E3|2024|03|N1|基本工资|2800"}));
}

TEST_F(WageWritesTest, ARefusedRowKeepsTheWholeSheetAsItWas)
{
    const std::vector<std::string> before = Wages();
    Run("create trigger refuse before insert on wagecharge when new.ownerid = 'E2' begin select raise(abort, "
        "'refused'); end");
    const Notice notice = SaveWageSheet("2024", "03", Sheet());
    EXPECT_EQ(notice.text.toStdString().rfind("保存失败！\n", 0), 0u) << notice.text.toStdString();
    EXPECT_EQ(Wages(), before);
}

}  // namespace
