/*
 * Checks the upload mapping end to end: a small office is written to a local database, one upload
 * pass runs, and the head office's tables are compared with fixed rows. kOffice, kArrivals and the
 * flags in ExpectWholePass belong together, so a row changed in one needs its counterpart changed
 * in the others. The tests repeat the same pass over different connections and expect the same
 * result: the fixture's engine, an engine given the head office's own connection, and an embedded
 * database at one end or the other.
 */
#include "UploadFixture.h"

namespace upload_mapping_test {

// A small office: every local table the uploads read, with rows that take
// each branch of the mapping.
const char* const kOffice[] = {
    "insert into ESTATE (ID, PID, NUMBER, NAME, TYPE) values ('e1', '0', 'E01', '东苑', '小区')",
    "insert into BUILDING (ID, PID, NUM, NAME) values ('b1', 'e1', 'B01', '1号楼')",
    "insert into CELL (ID, PID, NUM, NAME) values ('c1', 'b1', 'C1', '一单元')",
    "insert into ROOM (id, pid, num, name, isbelong, withasunny, buildarea, usearea, hamount, camount, tamount, "
    "damount, vamount, remark, ownerid) values "
    "('r1', 'c1', '0101', '101室', '是', '南', '120.5', '100', '2', '1', '1', '3', '1', 'O''Neil', 'o1'), "
    "('r2', 'c1', '0102', '102室', '否', '北', '80', '70', '1', '1', '1', '2', '0', '', 'm1'), "
    "('r3', 'c1', '0103', '103室', '是', '北', '80', '70', '1', '1', '1', '2', '0', '', 'm1')",
    "insert into OWNERINFO (ID, NAME, SEX, NATIVEPLACE, FOLK, IDCARDNUMBER, BIRTHDAY, MARRIAGESTATUS, DEGREE, "
    "TELEPHONE, HANDSET, COMPANY, EMAIL, DWELLINGPLACE, HOUSENUMBER, HOUSEPACTNUMBER, RECEIVEDATE, BELONGDATE, "
    "REMARK, CUSEDATE) values ('o1', '张三', '男', '江苏', '汉', '320101', '1970-01-02', '已婚', '本科', '8801', "
    "'139', '甲厂', 'z@a.cn', '东路1号', 'F1', 'H1', '2008-01-01', '2008-02-01', '业主', '2008-03-01')",
    "insert into companyinfo (id, NAME, kind, trade, corporation, loginfund, employeecount, bpactdate, epactdate, "
    "cusedate, phone, fax, web, REMARK) values ('m1', '乙公司', '有限', '商业', '李四', '100万', '30', "
    "'2008-01-01', '2010-01-01', '2008-04-01', '8802', '8803', 'www.b.cn', '租户')",
    "insert into CLIENTINFO (id, num, name, linkman, tel, kind, address, postalcode, remark) values "
    "('l1', 'K01', '丙店', '王五', '8804', '商户', '西路2号', '210000', '客户')",
    "insert into PARKS (id, pid, name, num) values ('p1', 'e1', '停车场', 'P1')",
    "insert into PARK (ID, PID, NUM, NAME) values ('pp1', 'p1', 'PP1', '东区')",
    "insert into CARBARN (ID, PID, NUM, NAME, AREA, TYPE, POSITION, ISCHARGE, OWNERID, REMARK, udate) values "
    "('cb1', 'pp1', 'K1', '车位1', '12', '地下', '东', '是', 'o1', '有车', '2008-05-01'), "
    "('cb2', 'pp1', 'K2', '车位2', '12', '地上', '西', '否', '', '', '')",
    "insert into oweinfo (id, pid, name, roomid, charge, endtime, type, unitprice, amount, unit, remark) values "
    "('w1', 'K1', '物业费', '0101', '120', '2008-06-30', '物业', '1.2', '100', '平方米', '欠')",
    "insert into CHARGEITEM (ID, NAME, UNITPRICE, CHARGETYPE, TYPE) values "
    "('ci1', '物业费', '1.2', '物业类', '月'), ('ci2', '采暖费', '20', '采暖费', '周期'), "
    "('ci3', '卫生费', '5', '杂费', '周期')",
    "insert into WATERCHARGEITEM (ID, CHARGENAME, UNITPRICE, TYPE, NAME) values "
    "('wi1', '自来水', '3.5', '水表', '水'), ('wi2', '照明电', '0.5', '电表', '电')",
    "insert into PROPERTYFEE (id, pid, name, roomid, chargeyear, chargemonth, discount, charge, chargetime, opid, "
    "ownerid, amount, isrefundment, isblank) values ('pf1', 'K1', '物业费', '0101', '2008', '6', '95', '114', "
    "'2008-06-01 10:00:00', 'op1', 'o1', '100', '未退', '0')",
    "insert into BUYCHARGE (id, roomid, type, name, charge, reading, chargetime, reopid, ownerid, isrefundment, "
    "isblank) values ('bc1', '0101', '电表', '照明电', '50', '100', '2008-06-02', 'op1', 'o1', '已退', '0')",
    "insert into FOREGIFTMNG (id, name, paysum, paydate, companyid, opid, qsum, qdate, qopid, qremark, isblank) "
    "values ('fg1', '装修押金', '1000', '2008-06-03', 'm1', 'op1', '1000', '2008-07-03', 'op2', '退还', '1')",
    "insert into REFUNDMENT (id, opid, charge, redate, roomid, ownerid, isnb, isblank) values "
    "('t1', 'op1', '10', '2008-06-04', '0101', 'l1', '1', '0'), "
    "('t2', 'op1', '20', '2008-06-05', '0101', 'o1', '0', '0')",
    "insert into REFUNDMENTC (id, pid, name, charge, remark, belongdate, unprice, carnum, amount) values "
    "('u1', 't1', '场地费', '10', '退场地', '2008-05', '10', '', '1'), "
    "('u2', 't2', '卫生费', '5', '退卫生', '2008-05', '5', '', '1'), "
    "('u3', 't2', '自来水', '7', '退水', '2008-05', '3.5', '', '2'), "
    "('u4', 't2', '地下车位费', '8', '退车位', '2008-05', '8', 'K1', '1')",
    "insert into NBFEE (id, cid, name, unprice, amount, charge, remark, chargetime, opid, isrefundment, isblank) "
    "values ('n1', 'l1', '场地费', '10', '2', '20', '场地', '2008-06-06', 'op1', '未退', '0'), "
    "('n2', 'l1', '场地费', '10', '2', '20', '未收', '', 'op1', '未退', '0')",
    "insert into WATANDELE (ID, ROOMID, NAME, STATE, CHARGE, CHARGETIME, OPID, ENDDATA, AMOUNT, BEGINDATA, "
    "OWNERID, ISREFUNDMENT, ISBLANK) values ('wd1', '0101', '自来水', '已收', '35', '2008-06-07', 'op1', '110', "
    "'10', '100', 'o1', '未退', '0'), ('wd2', '0101', '自来水', '未收', '35', '', '', '120', '10', '110', 'o1', "
    "'未退', '0')",
    "insert into OTHERCHARGE (ID, ROOMID, NAME, STARTTIME, ENDTIME, CHARGE, CHARGETIME, opid, ownerid, amount, "
    "isrefundment, isblank) values ('oc1', '0101', '采暖费', '2008-11', '2009-03', '200', '2008-06-08', 'op1', "
    "'o1', '10', '未退', '0'), ('oc2', '0101', '卫生费', '2008-11', '2009-03', '0', '', 'op1', 'o1', '1', '未退', "
    "'0')",
    "insert into ONCECHARGE (id, roomid, name, charge, remark, sign, amount, chargetime, opid, ownerid, "
    "isrefundment, isblank) values ('on1', '0101', '卫生费', '5', '一次', '已收', '1', '2008-06-09', 'op1', 'o1', "
    "'未退', '0'), ('on2', '0101', '卫生费', '5', '', '未收', '1', '', '', 'o1', '未退', '0')",
    "insert into feebill (id, billnum, roomid, name, chargetime, remark, state, type, isnb, popid) values "
    "('fb1', 'N001', '0101', '张三', '2008-06-01 10:00:00', '', '1', '0', '0', 'op1'), "
    "('fb2', 'N002', '0101', '张三', '2008-06-05', '退', '0', '2', '0', 'op1'), "
    "('fb3', 'N003', '', '丙店', '2008-06-06', '', '1', '5', '1', 'op1')",
    "insert into feebillitem (id, pid, entityid) values ('i1', 'fb1', 'pf1'), ('i2', 'fb2', 'u2'), "
    "('i3', 'fb3', 'u1')",
};

// What the head office holds after one pass, table by table.
struct Arrival {
    const char* table;
    // Columns in the table's own order, joined by "|", with rows in order of id; an empty column
    // leaves nothing between two bars.
    std::vector<std::string> rows;
};

// References are resolved on the way: w1 names room 0101 and car space K1 by number and arrives
// with r1, o1 and cb1. Words become codes, as 是 and 否 become 1 and 0 for r1 and r2. People and
// companies share ZVPA_PM_OWNER, told apart by 个人 and 公司, and six local tables feed
// ZVPA_PM_CHARGE. There wd1 has its price of 3.5 from WATERCHARGEITEM and its remark 100-110 from
// its two readings, and pf1 has fb1 through the bill line i1.
const Arrival kArrivals[] = {
    {"ZVPA_PM_AREA", {"e1|小区|东苑|E01|S1"}},
    {"ZVPA_PM_BUILDING", {"b1|1号楼|B01|e1"}},
    {"ZVPA_PM_CELL", {"c1|一单元|C1|b1"}},
    {"ZVPA_PM_APARTMENT",
     {"r1|c1|101室|0101|100|120.5|1|南|1|O'Neil|2|1|3|1|o1", "r2|c1|102室|0102|70|80|1|北|0||1|1|2|0|m1",
      "r3|c1|103室|0103|70|80|1|北|1||1|1|2|0|m1"}},
    {"ZVPA_PM_OWNER",
     {"m1|30|100万|公司|乙公司|商业|||租户|www.b.cn|||李四|2008-01-01|8802|||2010-01-01|有限||8803||",
      "o1|0|0|个人|张三|1970-01-02|甲厂|东路1号|业主|z@a.cn|F1|已婚|320101|2008-01-01|139|汉|江苏|2008-02-01|男|本科|"
      "8801|H1|"}},
    {"ZVPA_PM_CLIENT", {"l1|丙店|西路2号|客户|王五|商户|8804|K01|210000|S1"}},
    {"ZVPA_PM_PARK", {"p1|停车场|P1|e1"}},
    {"ZVPA_PM_PARKPART", {"pp1|东区|PP1|p1"}},
    {"ZVPA_PM_CARBARN",
     {"cb1|车位1|K1|12|东|地下|有车|pp1|1|1|2008-03-01|2008-05-01|o1", "cb2|车位2|K2|12|西|地上||pp1|0|0|||"}},
    {"ZVPA_PM_ARREARAGE", {"w1|物业费|1.2|120|2008-06-30|物业|欠|S1|r1|o1|cb1|100|平方米"}},
    {"ZVPA_PM_CHARGE",
     {"bc1|照明电|0.5|100|50|50|2008-06-02|2008-06-02|1|0|买卡费用|100|r1|op1|o1|||100|度",
      "fg1|装修押金|1000|100|1000|1000|2008-06-03|2008-06-03|0|0|押金|押金|r2|op1|m1|||1|次",
      "oc1|采暖费|20|100|200|200|2008-06-08|2008-06-08|0|0|采暖费|2008-11至2009-03|r1|op1|o1|||10|平方米",
      "on1|卫生费|5|100|5|5|2008-06-09|2008-06-09|0|0|其它费用|一次|r1|op1|o1|||1|次",
      "pf1|物业费|1.2|95|114|114|2008-06-01 10:00:00|2008-6|0|0|物业费|2008-6|r1|op1|o1|cb1|fb1|100|平方米",
      "wd1|自来水|3.5|100|35|35|2008-06-07|2008-06-07|0|0|水费|100-110|r1|op1|o1|||10|立方"}},
    {"ZVPA_PM_NBCHARGE", {"n1|场地费|10|100|20|2008-06-06|0|0|场地|l1|op1||2|"}},
    {"zvpa_pm_nbbackcharge", {"u1|场地费|10|10|l1|0|退场地|2008-06-04|op1|fb3|1|个"}},
    {"zvpa_pm_sendbackcharge",
     {"fg1|装修押金|1000|1000|2008-07-03|2008-06-03|0|押金|退还|r2|op2|m1|||1000|次",
      "u2|卫生费|5|5|2008-06-05|2008-05|0|杂费|退卫生|r1|op1|o1||fb2|1|次",
      "u3|自来水|3.5|7|2008-06-05|2008-05|0|水费|退水|r1|op1|o1|||1|次",
      "u4|地下车位费|8|8|2008-06-05|2008-05|0|车位费|退车位|r1|op1|o1|cb1||1|次"}},
    {"ZVPA_PM_CHARGEBILL",
     {"fb1|N001|0101|张三|2008-06-01 10:00:00||有用|收费单据|0|S1|op1",
      "fb2|N002|0101|张三|2008-06-05|退|作废|退费单据|0|S1|op1", "fb3|N003||丙店|2008-06-06||有用||1|S1|op1"}},
};

class UploadMappingTest : public UploadFixture {
protected:
    // One pass of the engine from the office on work, then every head-office
    // table and every flag as the mapping leaves them.
    void ExpectWholePass(CUploadEngine& engine, CAdoConnection* work, CAdoConnection* headOffice = nullptr)
    {
        // The rows go in on the given connection, which need not lead to the fixture's account
        // set. A failed insert ends the check here, since all later comparisons rest on these
        // rows.
        for (const char* sql : kOffice)
            ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql, work)) << sql;
        // The work database must already hold MRID S1: the pass writes the site id into areas,
        // clients, arrears and bills, and the expected rows contain S1.
        engine.RunUploadPass(work);
        // Refund lines part by their parent's isnb: u1 under t1 goes to zvpa_pm_nbbackcharge, u2
        // to u4 under t2 go to zvpa_pm_sendbackcharge. The deposit fg1 arrives twice, once as a
        // charge and once as a refund; its company m1 owns both r2 and r3, yet each of the two
        // rows names r2 alone.
        for (const Arrival& arrival : kArrivals)
            EXPECT_EQ(Rows("select * from " + std::string(arrival.table) + " order by 1",
                           headOffice ? headOffice : &m_office),
                      arrival.rows)
                << arrival.table;
        EXPECT_EQ(engine.GetErrorCount(), 0);
        // Rows the mapping leaves out keep waiting; everything sent is flagged.
        const std::pair<const char*, std::vector<std::string>> flags[] = {
            {"select id, isup from nbfee order by id", {"n1|1", "n2|2"}},
            {"select id, isup from watandele order by id", {"wd1|1", "wd2|2"}},
            {"select id, isup from othercharge order by id", {"oc1|1", "oc2|2"}},
            {"select id, isup from oncecharge order by id", {"on1|1", "on2|2"}},
            {"select id, isup from refundmentc order by id", {"u1|1", "u2|1", "u3|1", "u4|1"}},
            {"select id, isup, risup from foregiftmng", {"fg1|1|1"}},
            {"select id, isup from feebill order by id", {"fb1|1", "fb2|1", "fb3|1"}},
            {"select count(*) from room where isup = 1", {"3"}},
        };
        // 1 marks a row as sent, 2 one that was taken but not sent: n2 and oc2 have no charge
        // time, wd2 and on2 are still 未收. fg1 has a second flag, risup, because its payment and
        // its refund are sent separately.
        for (const auto& [sql, rows] : flags)
            EXPECT_EQ(Rows(sql, work), rows) << sql;
    }
};

// The fixture's engine gets no head-office connection if the settings find the head office
// reachable through the account set's connection, and m_office otherwise; the expected rows are
// the same either way.
TEST_F(UploadMappingTest, EveryMappingSendsItsRowsWithTheirColumns)
{
    ExpectWholePass(*m_engine, &m_work);
}

// The rows read from the office and written on the head office's own
// connection arrive as they do when one statement copies them.
TEST_F(UploadMappingTest, TheHeadOfficesOwnConnectionReceivesTheSameRows)
{
    // Passing m_office gives the engine a second connection even where the fixture's engine does
    // without one.
    CUploadEngine engine(m_settings, &m_office);
    ExpectWholePass(engine, &m_work);
}

// A database of the embedded engine made from the scripts beside the
// server's databases of the test run.
CString EmbeddedDatabase(const std::string& name, const std::vector<std::string>& scripts, CAdoConnection& connection)
{
    // The catalog and the file under data/ share one name. The tests use branch and hqfile, which
    // differ from the fixture's estate and hq.
    const CString text = CString("Provider=SQLOLEDB.1;Initial Catalog=" + name + ";Data Source=(local)");
    rowgate::CreateDatabaseFile("data/" + name + ".db");
    EXPECT_TRUE(CAdoUtil::Connect(connection, text));
    // The scripts run in the order given on the one open connection. Failures are reported with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    for (const std::string& script : scripts)
        EXPECT_TRUE(RunScript(CString(ReadScript(script)), &connection)) << script;
    return text;
}

TEST_F(UploadMappingTest, AnOfficeOnTheEmbeddedEngineSendsToAHeadOfficeOnTheServer)
{
    // The two ends are on different engines only if the fixture's databases are on a server;
    // without one the test is reported as skipped, not as passed.
    if (TestServer().empty())
        GTEST_SKIP() << "needs ESTATE_TEST_SERVER";
    CAdoConnection branch;
    const CString text = EmbeddedDatabase("branch", {"CreateDB.txt", "insertdata.txt"}, branch);
    // Repeats what the fixture does for its own account set. Without MRID the pass would register
    // the branch under a new id, and S1 would be missing from the rows that arrive.
    ASSERT_TRUE(
        CAdoUtil::ExecuteNonQuerySql("insert into config (id, pid, name, va) values ('mrid', '0', 'MRID', 'S1'); "
                                     "update config set va = '1' where name = 'isup'",
                                     &branch));
    // The premise of the test: the branch's connection does not lead to the head office, so the
    // engine needs m_office to write on.
    ASSERT_FALSE(m_settings.ReachedThrough(text));
    CUploadEngine engine(m_settings, &m_office);
    ExpectWholePass(engine, &branch);
}

TEST_F(UploadMappingTest, AnOfficeOnTheServerSendsToAHeadOfficeOnTheEmbeddedEngine)
{
    if (TestServer().empty())
        GTEST_SKIP() << "needs ESTATE_TEST_SERVER";
    CAdoConnection headOffice;
    EmbeddedDatabase("hqfile", {"headoffice.txt"}, headOffice);
    CUploadEngine engine(m_settings, &headOffice);
    // The third argument makes the comparison read the embedded head office instead of m_office,
    // which this engine was not given.
    ExpectWholePass(engine, &m_work, &headOffice);
}

}  // namespace upload_mapping_test
