// Inserts that name only the columns their writers name leave the rest to the
// tables: those defaults are what the readers select on. Keys and rights
// compare without regard to letter case.

#include "testsupport/AccountSetFixture.h"

namespace table_defaults_test {

// One insert and the check that follows it. The select must pick the row by the id the insert
// gives it, so that exactly one row comes back.
struct DefaultCase {
    const char* insert;  // as the writer words it
    const char* select;  // the columns the insert leaves out
    // The selected columns joined with '|', in the order of the select and not of the table.
    const char* expected;
};

// The cases run from top to bottom in one account set, so two inserts into the same table need
// different ids, as OC and OS have for othercharge. The column order differs between selects:
// propertyfee asks for isp before isblank and expects "未退|否|0|0", while othercharge asks for
// isblank first and expects "未退|0|否|0". The OS case checks that opid has no default; its select
// turns null into the word null, so that a null cannot pass for an empty string. Not every flag
// starts at 0: feebill.state and wagename.isuse start at 1.
const DefaultCase kDefaults[] = {
    {"insert into propertyfee(id, pid, name,roomid, chargeyear, chargemonth, discount, charge, chargetime, opid, "
     "ownerid, style,amount) values ('PF','0', '物业费', '01-1-1-01', '2024', '03', '100', '80', '2024-03-01 09:00:00', "
     "'op', 'O1', '物业费', '80')",
     "select isrefundment, isp, isblank, isup from propertyfee where id = 'PF'", "未退|否|0|0"},
    {"INSERT INTO OTHERCHARGE (ID, PID, ROOMID,STARTTIME, ENDTIME, CHARGETIME, CHARGE,NAME, OPID, OWNERID) "
     "values ('OC', '0', '01-1-1-01', '2024-01-01', '2024-04-01', '2024-01-01 09:00:00', '30', '暖气费', 'op', 'O1')",
     "select isrefundment, isblank, isp, isup from othercharge where id = 'OC'", "未退|0|否|0"},
    {"insert into othercharge (id, pid, roomid, type, name, starttime, endtime, charge, ownerid) "
     "values ('OS', '0', '01-1-1-01', '收入', '暖气费', '2024-01-01', '2024-01-01', '0', 'O1')",
     "select case when opid is null then 'null' else opid end from othercharge where id = 'OS'", "null"},
    {"INSERT INTO ONCECHARGE(ID, PID, NAME, ROOMID, CHARGE,READTIME,REOPID,REMARK,amount) "
     "values ('ON', 'A1', '公摊水费', '01-1-1-01', '12.5', '2024-03-01 09:00:00', 'op', '', '100-120')",
     "select sign, isblank, isp, isrefundment, isup from oncecharge where id = 'ON'", "未收|0|否|未退|0"},
    {"INSERT INTO WATANDELE(ID, PID, ROOMID,TYPE,NAME,READTIME,READING,STATE, reopid) "
     "values ('WE', '0', '01-1-1-01', '水表', '水费', '2024-03-01 09:00:00', '120', '未收', 'op')",
     "select ISREFUNDMENT, ISBLANK, ISP, ISUP from watandele where id = 'WE'", "未退|0|否|0"},
    {"INSERT INTO BUYCHARGE(ID, PID, ROOMID,TYPE,NAME, CHARGE,reading, CHARGETIME, reopid) "
     "values ('BC', '0', '01-1-1-01', '水表', '水费', '30', '10', '2024-03-01 09:00:00', 'op')",
     "select isrefundment, isblank, isp, isup from buycharge where id = 'BC'", "未退|0|否|0"},
    {"insert into nbfee(id,pid,reopid,style, cnum,cid,name,unprice,amount,charge,remark, chargetime, itemid) "
     "values ('NB', '0', 'op', '现金', 'K1', 'CL', '场地费', '10', '2', '20', '', '', 'NI')",
     "select isrefundment, isblank, isp, isup from nbfee where id = 'NB'", "未退|0|否|0"},
    {"insert into feebill(id, pid, name, type, chargetime, roomid, groupid, billnum, pstyle, remark,model, fmoney, "
     "smoney, opid, popid, isnb) values ('FB', '0', '张三', '0', '2024-03-01 09:00:00', '01-1-1-01', 'G', '', "
     "'现金', '', '明细', '80', '80', 'op', 'op', '0')",
     "select state, isup from feebill where id = 'FB'", "1|0"},
    {"insert into ownerinfo (id, pid, name, roomid, sex,nativeplace, idcardnumber, telephone,company, birthday, "
     "belongdate,receivedate,housenumber,remark) values ('OW', '0', '张三', '01-1-1-01', '男', '', '', '', '', "
     "'1970-01-01', '2024-01-01', '2024-01-01', '', '')",
     "select ISROOMNAME, isup from ownerinfo where id = 'OW'", "否|0"},
    {"insert into companyinfo (id, pid, name, roomid, corporation,kind, trade, employeecount, phone,web, fax,"
     "loginfund,bpactdate,epactdate,remark) values ('CO', '0', '东方公司', '01-1-1-02', '', '', '', '', '', '', '', "
     "'', '2024-01-01', '2025-01-01', '')",
     "select isroomname, isup from companyinfo where id = 'CO'", "否|0"},
    {"insert into clientinfo(id,pid,num,name,linkman,tel, kind,address,postalcode,remark) "
     "values ('CL', '0', 'K1', '客户甲', '', '', '', '', '', '')",
     "select isup from clientinfo where id = 'CL'", "0"},
    {"INSERT INTO FITMENTAPPLY(ID, PID, ownerid) values ('FA', 'R1', 'O1')",
     "select isblank, isp, isup, risup from fitmentapply where id = 'FA'", "0|否|0|0"},
    {"insert into foregiftmng (id, pid, name, paysum, paydate, state, remark, companyid, opid) "
     "values ('FG', '0', '押金', '500', '2024-03-01 09:00:00', '0', '', 'CO', 'op')",
     "select isblank, isp, qisp, isup, risup from foregiftmng where id = 'FG'", "0|否|否|0|0"},
    {"insert into refundment (id, pid, opid, charge, redate, roomid, ownerid) "
     "values ('RF', '0', 'op', '80', '2024-03-02 09:00:00', '01-1-1-01', 'O1')",
     "select isnb, isp, isblank from refundment where id = 'RF'", "0|否|0"},
    {"insert into refundmentc (id, pid, name, charge, remark, chargetime, belongdate, unprice, carnum, chargeid, amount) "
     "values ('RC', 'RF', '物业费', '80', '', '2024-03-01 09:00:00', '2024-03-01', '1', '', 'PF', '80')",
     "select isup from refundmentc where id = 'RC'", "0"},
    {"insert into oweinfo (id, pid, name, roomid, charge, endtime, type, ownername, unitprice, amount, unit, chargeid, "
     "remark) values ('OI', '0', '物业费', '01-1-1-01', '80', '2024-04-05', '物业费', '张三', '1', '80', '平方米', "
     "'0', '2024-04')",
     "select isup from oweinfo where id = 'OI'", "0"},
    {"insert into nbfeeitem(id,pid,name,remark,unprice) values ('NI', '0', '场地费', '', '10')",
     "select stop from nbfeeitem where id = 'NI'", "0"},
    {"insert into wagename (id, pid, name, type, charge, odr) values ('WN', '0', '基本工资', '收入', '1000', 1)",
     "select isuse from wagename where id = 'WN'", "1"},
    {"insert into PARKS (id, pid, name, parkamount, caramount, remark, num, type) "
     "values ('PK', 'E1', '一号停车场', '1', '20', '', '01-P', '停车场')",
     "select isup from parks where id = 'PK'", "0"},
};

// To cover another table, add a case to kDefaults; the loop needs no change. A changed default in
// the schema shows up here as a changed expected text.
TEST_F(NewAccountSet, InsertsGetTheDefaultsTheirReadersSelectOn)
{
    for (const DefaultCase& row : kDefaults) {
        Run(row.insert);
        // Comparing the whole list demands exactly one row, so an insert that left nothing behind
        // fails as well as one with a wrong default. The insert text is printed on failure because
        // it is what tells the cases apart.
        EXPECT_EQ(Rows(row.select), std::vector<std::string>{row.expected}) << row.insert;
    }
}

// Covers lookup, uniqueness and rights in turn. Each check uses a spelling that differs from the
// stored one, except the first refused insert, which repeats the stored DIGIT exactly.
TEST_F(NewAccountSet, KeysAndRightsCompareWithoutLetterCase)
{
    // The comparison ignores letter case, but the stored spelling is what comes back: chargeroomid
    // finds ChargeRoomID.
    EXPECT_EQ(Value("select name from config where name = 'chargeroomid'"), "ChargeRoomID");
    EXPECT_EQ(Value("select name from config where name = 'PROPNAME'"), "PropName");
    // each key once, whatever its letter case
    EXPECT_FALSE(
        CAdoUtil::ExecuteNonQuerySql("insert into config (id, pid, name, va) values ('K', '0', 'DIGIT', '3')"));
    // The id K is still free here because the insert before was refused, so it is the name that
    // clashes: digit counts as the same key as DIGIT.
    EXPECT_FALSE(
        CAdoUtil::ExecuteNonQuerySql("insert into config (id, pid, name, va) values ('K', '0', 'digit', '3')"));
    // Read with a third spelling, the setting still has its seeded value, so neither refused
    // insert replaced it with 3.
    EXPECT_EQ(Value("select va from config where name = 'Digit'"), "2");

    // The right is stored as a small e and asked for as a capital E. A comparison that minded
    // letter case would find no row, and the operator would seem to lack a right that was granted.
    Run("insert into cellpopedom (id, pid, opid, cellid, operat) values ('CP', '0', '12', 'C1', 'e')");
    EXPECT_EQ(Value("select cellid from cellpopedom where opid = '12' and operat = 'E'"), "C1");
}

}  // namespace table_defaults_test
