// The yearly statistics procedure behind the collection statistics, one
// result shape per fee kind, on a fixture whose sums are known.

#include "estatecore/collection/tests/RefundFixture.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "platform/rowgate/RowGate.h"

namespace charge_statistics_test {

// Year 2024 in rooms A01-3-1-0101 (owner O1, cell C1), A01-3-1-0102 (company
// K1, cell C1), A01-4-1-0101 (cell C2) and B02-5-1-0101 (cell C3, not chosen):
// property fees for March and April (April partly refunded) and a printed one
// for May, a car-space month, water and electricity with a water refund,
// a cyclic fee, a one-off fee and fitment money; void rows, rows of another
// year and rows of the unchosen cell count nowhere.
class ChargeStatisticsTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        Run("insert into usercharge (id, roomid, chargetype, style, bdate) values "
            "('U1', 'A01-3-1-0101', '物业管理费', '物业费', '2024-03-01'), "
            "('U2', 'A01-3-1-0102', '物业管理费', '物业费', '2023-01-01'), "
            "('U3', 'B02-5-1-0101', '物业管理费', '物业费', '2023-01-01'), "
            "('U4', 'A01-3-1-0101', 'P-01', '车位费', '2024-02-01');"
            "insert into propertyfee (id, name, roomid, chargeyear, chargemonth, charge, chargetime, ownerid, style, "
            "pid, isblank, isp) values "
            "('P1', '物业管理费', 'A01-3-1-0101', '2024', '03', '120', '2024-03-02 10:00:00', 'O1', '物业费', '', '0', "
            "'否'), "
            "('P2', '物业管理费', 'A01-3-1-0101', '2024', '04', '120', '2024-03-02 10:00:00', 'O1', '物业费', '', '0', "
            "'否'), "
            "('P3', '物业管理费', 'A01-3-1-0101', '2024', '05', '80', '2024-03-02 10:00:00', 'O1', '物业费', '', '0', "
            "'是'), "
            "('P4', '物业管理费', 'A01-3-1-0101', '2024', '06', '999', '2024-03-02 10:00:00', 'O1', '物业费', '', '1', "
            "'否'), "
            "('P5', '物业管理费', 'A01-3-1-0101', '2023', '12', '50', '2023-12-02 10:00:00', 'O1', '物业费', '', '0', "
            "'否'), "
            "('P6', '物业管理费', 'B02-5-1-0101', '2024', '03', '70', '2024-03-02 10:00:00', '', '物业费', '', '0', "
            "'否'), "
            "('P7', '车位费', 'A01-3-1-0101', '2024', '02', '100', '2024-02-02 10:00:00', 'O1', '车位费', 'P-01', '0', "
            "'否');"
            "insert into watandele (id, roomid, type, name, charge, chargetime, ownerid, isblank, isp) values "
            "('W1', 'A01-3-1-0101', '水表', '冷水', '25', '2024-05-03 10:00:00', 'O1', '0', '否'), "
            "('W2', 'A01-3-1-0101', '水表', '冷水', '5', '2024-05-20 10:00:00', 'O1', '0', '否'), "
            "('W3', 'A01-4-1-0101', '水表', '冷水', '10', '2024-06-01 10:00:00', '', '0', '否'), "
            "('W4', 'A01-3-1-0101', '电表', '照明电', '8', '2024-05-03 10:00:00', 'O1', '0', '否'), "
            "('W5', 'A01-3-1-0101', '水表', '冷水', '9', '2024-05-03 10:00:00', 'O1', '1', '否');"
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, ownerid, isblank, isp) "
            "values ('H1', 'A01-3-1-0101', '卫生费', '2024-01-01', '2024-12-31', '10', '2024-01-05 10:00:00', 'O1', "
            "'0', '否'), ('H2', 'A01-3-1-0101', '卫生费', '2024-06-01', '2024-06-01', '0', '2024-06-01', 'O1', '0', "
            "'否'), ('H3', 'A01-3-1-0101', '卫生费', '2023-01-01', '2023-12-31', '10', '2023-01-05 10:00:00', 'O1', "
            "'0', '否');"
            "insert into oncecharge (id, roomid, name, charge, chargetime, ownerid, isblank, isp) values "
            "('N1', 'A01-3-1-0102', '维修费', '15', '2024-07-01 10:00:00', 'K1', '0', '否');"
            "insert into fitmentapply (id, pid, chargedate, ownerensure, ownerensurepb, companyensure, [sum], fsum, "
            "sumpb, isblank, isp) values ('F1', 'R1', '2024-03-03 10:00:00', '1000', '400', '200', '1200', '1200', "
            "'400', '0', '否');"
            "insert into refundment (id, roomid, ownerid, redate, isp, isblank) values "
            "('RF1', 'A01-3-1-0101', 'O1', '2024-08-01 10:00:00', '否', '0');"
            "insert into refundmentc (id, pid, name, charge, belongdate, carnum) values "
            "('RC1', 'RF1', '物业管理费', '20', '2024-04-01', ''), ('RC2', 'RF1', '冷水', '3', '2024-05-01', '')");
        EXPECT_TRUE(FillTempTable("temptable", "'','C1','C2'"));
    }
    // The rows of the call, amounts written as the lists show them.
    static std::vector<CString> Rows(const char* name, const char* kind, const char* printed)
    {
        CAdoRows rows;
        EXPECT_TRUE(CAdoUtil::ReadRows(
            CString("exec CHARGESTATISTICS '2024', '2025', '") + name + "', '" + kind + "', '" + printed + "'", rows));
        std::vector<CString> texts;
        for (auto row : rows) {
            CString text;
            for (size_t i = 0; i < row.size(); ++i) {
                if (CStringHelper::IsNumber(row[i]) && !row[i].IsEmpty())
                    CStringHelper::FormateFloat(row[i], -1);
                text += (i ? "|" : "") + row[i];
            }
            texts.push_back(text);
        }
        return texts;
    }
};

TEST_F(ChargeStatisticsTest, GivesTheShapeOfEachKind)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* printed;
        std::vector<CString> rows;
    };
    const Case cases[] = {
        // room | month | owner | collected | refunded
        {"冷水", "水表", "%", {"A01-3-1-0101|5|O1|30|3", "A01-4-1-0101|6||10|0"}},
        {"照明电", "电表", "%", {"A01-3-1-0101|5|O1|8|0"}},
        {"水电混合费用", "水表", "%", {}},
        {"水电混合费用", "水电表", "%", {"A01-3-1-0101|5|O1|38|3", "A01-4-1-0101|6||10|0"}},
        // room | name | collected (empty: nothing) | month | charged from | | owner | refunded
        {"物业管理费",
         "物业费",
         "%",
         {"A01-3-1-0101|张三|120|3|2024-03-01||O1|0", "A01-3-1-0101|张三|120|4|2024-03-01||O1|20",
          "A01-3-1-0101|张三|80|5|2024-03-01||O1|0", "A01-3-1-0102|华星公司||0|2023-01-01||K1|0"}},
        {"物业管理费",
         "物业费",
         "否",
         {"A01-3-1-0101|张三|120|3|2024-03-01||O1|0", "A01-3-1-0101|张三|120|4|2024-03-01||O1|20",
          "A01-3-1-0102|华星公司||0|2023-01-01||K1|0"}},
        // room | name | collected | month | car space | charged from | owner | refunded
        {"车位费", "车位费", "%", {"A01-3-1-0101|张三|100|2|P-01|2024-02-01|O1|0"}},
        // room | collected | flag | owner
        {"卫生费", "周期性费用", "%", {"A01-3-1-0101|10|1|O1"}},
        {"维修费", "其它费用", "%", {"A01-3-1-0102|15|1|K1"}},
        {"暖气费", "采暖费", "%", {}},
        // room, name, areas, the eleven fitment amounts, receivable, received, balance, room id
        {"装修费用", "装修费用", "%", {"A01-3-1-0101|张三|80|60|1000|400|200|0|0|0|0|0|0|0|0|1200|1200|800|R1"}},
        {"押金", "押金", "%", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(c.name, c.kind, c.printed), c.rows) << c.kind << " " << c.name << " " << c.printed;
}

// Collections, refunds and assigned fees of room B02-5-1-0101, whose cell is not chosen, change no kind's rows.
TEST_F(ChargeStatisticsTest, LeavesOutTheRoomsOfUnchosenCells)
{
    const char* const kinds[][2] = {{"冷水", "水表"},     {"水电混合费用", "水电表"}, {"物业管理费", "物业费"},
                                    {"车位费", "车位费"}, {"卫生费", "周期性费用"},   {"维修费", "其它费用"}};
    std::vector<std::vector<CString>> chosen;
    for (const auto& kind : kinds)
        chosen.push_back(Rows(kind[0], kind[1], "%"));
    Run("insert into watandele (id, roomid, type, name, charge, chargetime, ownerid, isblank, isp) values "
        "('W6', 'B02-5-1-0101', '水表', '冷水', '40', '2024-05-03 10:00:00', '', '0', '否'), "
        "('W7', 'B02-5-1-0101', '电表', '照明电', '6', '2024-05-03 10:00:00', '', '0', '否');"
        "insert into propertyfee (id, name, roomid, chargeyear, chargemonth, charge, chargetime, ownerid, style, pid, "
        "isblank, isp) values ('P8', '车位费', 'B02-5-1-0101', '2024', '02', '90', '2024-02-02 10:00:00', '', "
        "'车位费', 'P-02', '0', '否');"
        "insert into usercharge (id, roomid, chargetype, style, bdate) values "
        "('U5', 'B02-5-1-0101', 'P-03', '车位费', '2024-01-01');"
        "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, ownerid, isblank, isp) "
        "values ('H4', 'B02-5-1-0101', '卫生费', '2024-01-01', '2024-12-31', '10', '2024-01-05 10:00:00', '', '0', "
        "'否');"
        "insert into oncecharge (id, roomid, name, charge, chargetime, ownerid, isblank, isp) values "
        "('N2', 'B02-5-1-0101', '维修费', '15', '2024-07-01 10:00:00', '', '0', '否');"
        "insert into refundment (id, roomid, ownerid, redate, isp, isblank) values "
        "('RF2', 'B02-5-1-0101', '', '2024-08-01 10:00:00', '否', '0');"
        "insert into refundmentc (id, pid, name, charge, belongdate, carnum) values "
        "('RC3', 'RF2', '物业管理费', '20', '2024-03-01', ''), ('RC4', 'RF2', '冷水', '3', '2024-05-01', ''), "
        "('RC5', 'RF2', '车位费', '30', '2024-02-01', 'P-02')");
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(Rows(kinds[i][0], kinds[i][1], "%"), chosen[i]) << kinds[i][1] << " " << kinds[i][0];
    // The same rows count once their cell is chosen.
    EXPECT_TRUE(FillTempTable("temptable", "'','C1','C2','C3'"));
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_GT(Rows(kinds[i][0], kinds[i][1], "%").size(), chosen[i].size()) << kinds[i][1] << " " << kinds[i][0];
}

// The monthly collections agree with the charge list of the same year and cells.
TEST_F(ChargeStatisticsTest, AgreesWithTheChargeList)
{
    Run("delete from refundmentc; insert into t2 values ('物业管理费')");
    CAdoRows records;
    ASSERT_TRUE(CAdoUtil::ReadRows(GetChargeListSql("2024-01-01", "2024-12-32", "%", "%", "%", "%", "%", "%", 0, 0, 0),
                                   records));
    long double listed = 0;
    for (const auto& row : records)
        listed += CStringHelper::atold(row[5]);
    CAdoRows rows;
    ASSERT_TRUE(CAdoUtil::ReadRows("exec CHARGESTATISTICS '2024', '2025', '物业管理费', '物业费', '%'", rows));
    long double counted = 0;
    for (const auto& row : rows)
        counted += CStringHelper::atold(row[2]);
    EXPECT_EQ(CStringHelper::FormateFloat(counted, -1), CStringHelper::FormateFloat(listed, -1));
    EXPECT_EQ(CStringHelper::FormateFloat(counted, -1), CString("320"));
}

}  // namespace charge_statistics_test
