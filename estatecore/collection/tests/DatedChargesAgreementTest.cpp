#include "PageFixture.h"

#include "dueswatch/COweOperation.h"
#include "estatecore/collection/CCycChargeDlg.h"
#include "estatecore/collection/COtherChargeDlg.h"
#include "estatecore/collection/CWaterChargeDlg.h"
#include "estatecore/collection/ChargePages.h"

#include <map>
#include <set>

namespace dated_charges_agreement_test {

// Meter readings, periodic and one-off charges of room 0101 (owner O1, 100
// square metres) as the desk lists them and as the arrears service owes them
// on the same day: every owed row is listed with the same total to the cent,
// and what is listed but not owed is exactly what is not yet due.
class DatedChargesAgreementTest : public PageFixture {
protected:
    static constexpr const char* kRoom = "A01-3-1-0101";

    void SetUp() override
    {
        PageFixture::SetUp();
        const CTime today(2008, 9, 20, 10, 0, 0);
        SetChargeClock([today] { return today; });
        m_clock = [today] { return today; };
    }

    // "name readtime total" of the owed rows of the types, read with the
    // record each row stands for.
    static std::set<std::string> Owed(const char* recordTable, const char* types)
    {
        CAdoRows rows;
        CAdoUtil::ReadRows(CString("select r.name, r.readtime, o.charge from oweinfo o, ") + recordTable +
                               " r where r.id = o.chargeid and o.type in (" + types + ")",
                           rows);
        std::set<std::string> owed;
        for (const auto& row : rows)
            owed.insert((row[0] + " " + row[1] + " " + row[2]).toStdString());
        return owed;
    }

    // "name time total" of every row the page lists.
    static std::set<std::string> Listed(CListCtrl& list, int name, int time, int total)
    {
        std::set<std::string> rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.insert(
                (list.GetItemText(row, name) + " " + list.GetItemText(row, time) + " " + list.GetItemText(row, total))
                    .toStdString());
        return rows;
    }

    // Every owed row is listed; the listed rows not owed are those of the
    // given "name time" not yet due.
    static void ExpectAgreement(const std::set<std::string>& owed, const std::set<std::string>& listed,
                                const std::set<std::string>& notYetDue)
    {
        EXPECT_FALSE(owed.empty());
        for (const std::string& row : owed)
            EXPECT_TRUE(listed.count(row)) << row << " owed, not listed";
        std::set<std::string> unowed;
        for (const std::string& row : listed)
            if (!owed.count(row))
                unowed.insert(row.substr(0, row.rfind(' ')));
        EXPECT_EQ(unowed, notYetDue);
    }

    // Recomputes the room's arrears on the desk's day, amounts to the digits.
    void ComputeArrears(int digit)
    {
        CPopedomMng::GetPopedomMng()->SetDigit(digit);
        Run("delete from oweinfo");
        COweOperation arrears(m_clock);
        arrears.m_nDigit = digit;
        ASSERT_TRUE(arrears.Compute(kRoom));
    }

    DuesClock m_clock;
};

TEST_F(DatedChargesAgreementTest, MeterReadings)
{
    // Water: charge and wait days, multiplier "2.5" counts 2. Electricity
    // counts down, late from the 5th of the month after its reading's month.
    Run("insert into waterchargeitem (id, chargename, type, unitprice, isapportion, latefee, cdays, wdays, bday, "
        "eday, mul, rorder, stop) values "
        "('W1', '冷水', '水表', '1.37', '0', '1', '3', '4', '', '', '2.5', 'UP', '0'), "
        "('W2', '照明电', '电表', '0.83', '0', '2', '', '7', '25', '5', '1', 'DOWN', '0');"
        "insert into usermeter (id, roomid, chargename) values ('M1', 'A01-3-1-0101', '冷水'), "
        "('M2', 'A01-3-1-0101', '照明电'), ('M3', 'A01-3-1-0101', '照明电')");
    struct Reading {
        const char* id;
        const char* type;
        const char* name;
        const char* time;
        const char* value;
        const char* state;
    };
    for (const Reading& r : {Reading{"R1", "水表", "冷水", "2008-06-01", "100", "已收"},
                             Reading{"R2", "水表", "冷水", "2008-07-01", "131.5", "未收"},
                             Reading{"R3", "水表", "冷水", "2008-08-01", "160.25", "未收"},
                             Reading{"R4", "水表", "冷水", "2008-09-15", "170", "未收"},
                             Reading{"R5", "电表", "照明电", "2008-06-10", "900", "已收"},
                             Reading{"R6", "电表", "照明电", "2008-07-28", "850.4", "未收"},
                             Reading{"R7", "电表", "照明电", "2008-09-03", "800", "未收"}})
        Run(std::string("insert into watandele (id, roomid, ownerid, type, name, readtime, reading, state, "
                        "isrefundment, isblank) values ('") +
            r.id + "', 'A01-3-1-0101', 'O1', '" + r.type + "', '" + r.name + "', '" + r.time + "', '" + r.value +
            "', '" + r.state + "', '未退', '0')");
    // Whole rates, then fractional ones, each at two and at no decimals.
    for (const char* rates : {"", "update waterchargeitem set latefee = '0.5' where id = 'W1';"
                                  "update waterchargeitem set latefee = '1.25' where id = 'W2'"}) {
        if (*rates)
            Run(rates);
        for (const int digit : {2, 0}) {
            SCOPED_TRACE(std::string(rates) + " " + std::to_string(digit));
            ComputeArrears(digit);
            const std::set<std::string> owed = Owed("watandele", "'水费', '电费'");
            Drive(kRoom, [&](CGetChargeDlg& desk) {
                // Water 09-15 falls due on 09-22, electricity 09-03 on 10-05.
                ExpectAgreement(owed, Listed(PageOf<CWaterChargeDlg>(desk, WATER_TAB).m_list, 2, 4, 12),
                                {"冷水 2008-09-15", "照明电 2008-09-03"});
            });
        }
    }
}

TEST_F(DatedChargesAgreementTest, OneOffChargesAndMeterShares)
{
    Run("insert into chargeitem (id, name, chargetype, unitprice, latefee, cdays, wdays, bday, eday, dis, stop) "
        "values ('I1', '维修费', '其它费用', '', '2', '2', '3', '', '', 100, '0'), "
        "('I2', '清洁费', '其它费用', '', '1', '', '9', '1', '15', 100, '0');"
        "insert into waterchargeitem (id, chargename, type, unitprice, isapportion, latefee, cdays, wdays, bday, "
        "eday, mul, stop) values ('W3', '公摊水', '水表', '2', '1', '3', '1', '1', '', '', '1', '0');"
        "insert into oncecharge (id, pid, roomid, name, charge, readtime, sign, amount) values "
        "('Q1', '0', 'A01-3-1-0101', '维修费', '212.37', '2008-08-30 09:30:00', '未收', '1'), "
        "('Q2', '0', 'A01-3-1-0101', '维修费', '50', '2008-09-17', '未收', '1'), "
        "('Q3', '0', 'A01-3-1-0101', '清洁费', '33.3', '2008-08-20', '未收', '1'), "
        "('Q4', '0', 'A01-3-1-0101', '清洁费', '33.3', '2008-09-18', '未收', '1'), "
        "('Q5', 'M9', 'A01-3-1-0101', '公摊水', '17.45', '2008-09-01', '未收', '1'), "
        "('Q6', '0', 'A01-3-1-0101', '维修费', '80', '2008-07-01', '已收', '1')");
    // Whole rates, then fractional ones, each at two and at no decimals.
    for (const char* rates : {"", "update chargeitem set latefee = '1.5' where id = 'I1';"
                                  "update chargeitem set latefee = '0.25' where id = 'I2';"
                                  "update waterchargeitem set latefee = '0.75'"}) {
        if (*rates)
            Run(rates);
        for (const int digit : {2, 0}) {
            SCOPED_TRACE(std::string(rates) + " " + std::to_string(digit));
            ComputeArrears(digit);
            const std::set<std::string> owed = Owed("oncecharge", "'其它费用'");
            Drive(kRoom, [&](CGetChargeDlg& desk) {
                // 09-17 falls due on 09-22; 09-18, after the 15th, on 10-16.
                ExpectAgreement(owed, Listed(PageOf<COtherChargeDlg>(desk, OTHER_TAB).m_list, 1, 3, 6),
                                {"维修费 2008-09-17", "清洁费 2008-09-18"});
            });
        }
    }
}

// A run of periods on the desk costs what the service owes for the same
// periods, each late from its own due date; a heating season is offered on
// the desk but is no arrears.
TEST_F(DatedChargesAgreementTest, PeriodicCharges)
{
    Run("insert into chargeitem (id, name, chargetype, countunit, chargecyc, unitprice, countstyle, latefee, cdays, "
        "wdays, bday, eday, dis, stop, btime, etime) values "
        "('I1', '卫生费', '周期性费用', '月', '1', '13.7', '建筑面积', '1', '5', '2', '', '', 90, '0', '', ''), "
        "('I2', '保安费', '周期性费用', '天', '30', '40', '按户', '2', '', '0', '20', '10', 100, '0', '', ''), "
        "('I3', '年检费', '周期性费用', '年', '1', '120', '按户', '1', '', '0', '', '', 100, '0', '', ''), "
        "('I4', '暖气费', '采暖费', '月', '1', '1.5', '套内面积', '1', '5', '0', '', '', 100, '0', '09-01', '03-15');"
        "insert into usercharge (id, roomid, chargetype, style) values "
        "('U1', 'A01-3-1-0101', '卫生费', '周期性费用'), ('U2', 'A01-3-1-0101', '保安费', '周期性费用'), "
        "('U3', 'A01-3-1-0101', '年检费', '周期性费用'), ('U4', 'A01-3-1-0101', '暖气费', '采暖费')");
    struct Start {
        const char* name;
        const char* paidTo;
        int periods;  // owed on 2008-09-20
    };
    const Start starts[] = {{"卫生费", "2008-05-20", 3},
                            {"保安费", "2008-06-25", 3},
                            {"年检费", "2006-08-01", 2},
                            {"暖气费", "2008-09-01", 0}};
    for (const Start& s : starts)
        Run(std::string("insert into othercharge (id, roomid, type, name, starttime, endtime, charge, chargetime, "
                        "ownerid, isrefundment, isblank) values ('S") +
            s.name + "', 'A01-3-1-0101', '收入', '" + s.name + "', '" + s.paidTo + "', '" + s.paidTo + "', '0', '" +
            s.paidTo + "', 'O1', '未退', '0')");
    // Whole rates, then fractional ones whose late fees stay in whole cents, so
    // that a run's total is still the sum of its periods' owed amounts.
    for (const char* rates : {"", "update chargeitem set latefee = '0.5' where id = 'I2';"
                                  "update chargeitem set latefee = '0.25' where id = 'I3'"}) {
        SCOPED_TRACE(rates);
        if (*rates)
            Run(rates);
        ComputeArrears(2);
        Drive(kRoom, [&](CGetChargeDlg& desk) {
            CCycChargeDlg& page = PageOf<CCycChargeDlg>(desk, CYC_TAB);
            for (const Start& s : starts) {
                SCOPED_TRACE(s.name);
                CAdoRows owed;
                CAdoUtil::ReadRows(CString("select charge from oweinfo where name = '") + s.name + "' order by endtime",
                                   owed);
                ASSERT_EQ(owed.size(), static_cast<size_t>(s.periods));
                int row = 0;
                while (row < page.m_list.GetItemCount() && page.m_list.GetItemText(row, 1) != s.name)
                    ++row;
                ASSERT_LT(row, page.m_list.GetItemCount()) << "not offered";
                if (s.periods == 0)
                    continue;
                // The first period alone, then the whole run.
                EXPECT_EQ(page.m_list.GetItemText(row, 9), owed[0][0]);
                EditCell(page.m_list, row, 4, CStringHelper::IntToString(s.periods));
                long double sum = 0;
                for (const auto& period : owed)
                    sum += CStringHelper::atold(period[0]);
                EXPECT_EQ(page.m_list.GetItemText(row, 9), CStringHelper::FormateFloat(static_cast<double>(sum), 2));
            }
        });
    }
}

}  // namespace dated_charges_agreement_test
