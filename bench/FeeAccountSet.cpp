/*
 * Opens the benchmark database on SQLite's own interface and fills it with a fixed account set of
 * 10,000 rooms, five years of paid fees and some arrears. Rows are computed from a room number i
 * and a month number k, so tables agree only while their formulas for ids and room numbers stay
 * the same. SeedFeeAccountSet writes the fees first and the arrears second, each in its own
 * transaction. The handle from OpenEngine has the SQL functions registered, and the caller closes
 * it.
 */
#include "bench/FeeAccountSet.h"

#include "bench/EngineStatements.h"
#include "platform/rowgate/SqlFunctions.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

namespace {

// Returns the first column of the first row, or -1 when the statement cannot be prepared or gives
// no row.
long long Count(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    long long value = -1;
    if (statement && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// The triggers of the fee tables, dropped while seeding: the seeded rows carry what they would write.
std::vector<std::string> DropFeeTriggers(sqlite3* db)
{
    std::vector<std::string> texts;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "select name, sql from sqlite_master where type = 'trigger' and lower(tbl_name) in "
                       "('propertyfee', 'watandele', 'othercharge', 'oncecharge')",
                       -1, &statement, nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        texts.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    }
    sqlite3_finalize(statement);
    // The names are collected and the query finalized first, because SQLite refuses to drop a
    // trigger while a read of the schema table is still open on the connection.
    for (const auto& name : names)
        Exec(db, "drop trigger " + name);
    return texts;
}

// Estates E1 and E2, ten buildings each of five cells of 100 rooms; every room
// owned (each 20th by a company), each tenth with a car space. From 2021 to
// 2025 every room pays its property fee and water monthly, its television
// quarterly, and each fourth room a repair twice a year; one property month in
// 50 is refunded a month later.
void SeedFees(sqlite3* db)
{
    // i runs from 0 to 9999 and integer division splits it into estate, building, cell and room.
    // For i = 5623 this gives 'E2-02-2-024', cell 'C56' and owner 'O5623'; the building and cell
    // inserts below reach 'E2-02' and 'E2-02-2' by the same split, and SeedArrears repeats the
    // formula.
    const std::string rooms = "with recursive n(i) as (select 0 union all select i + 1 from n where i < 9999), "
                              "r(i, num, cell, owner) as (select i, printf('E%d-%02d-%d-%03d', i / 5000 + 1, "
                              "i / 500 % 10 + 1, i / 100 % 5 + 1, i % 100 + 1), 'C' || (i / 100), "
                              "case when i % 20 = 0 then 'K' else 'O' end || i from n) ";
    // k runs from 0 to 59, the 60 months from 2021-01 to 2025-12.
    const std::string months = ", m(k, d) as (select 0, '2021-01-01' union all select k + 1, date(d, '+1 month') "
                               "from m where k < 59) ";
    // The drops take effect before the transaction begins; the texts are kept here to create the
    // triggers again just before the commit.
    const std::vector<std::string> triggers = DropFeeTriggers(db);
    Exec(db, "begin");
    Exec(db, "delete from chargeitem; delete from waterchargeitem; delete from carchargeitem");
    Exec(db, "insert into chargeitem (id, name, chargetype, unitprice, countstyle, chargecyc, dis, stop) values "
             "('I1', '物业管理费', '物业费', '1.5', '建筑面积', '1', 100, '0'), "
             "('I2', '电视费', '周期性费用', '20', '', '3', 100, '0'), "
             "('I3', '维修费', '其它费用', '', '', '', 100, '0')");
    Exec(db, "insert into waterchargeitem (id, chargename, type, unitprice, rorder, mul, stop) values "
             "('W1', '水费', '水表', '2.5', 'UP', '1', 0)");
    // Three operators, since the fee rows below choose theirs with 'OP' || (i % 3).
    Exec(db, "insert into operatorpopedom (id, name, username) values ('OP0', 'a', '张收费'), ('OP1', 'b', '李收费'), "
             "('OP2', 'c', '王收费')");
    Exec(db, "insert into estate (id, pid, number, name) values ('E1', '0', 'E1', '东苑'), ('E2', '0', 'E2', '西苑')");
    Exec(db,
         "with recursive n(i) as (select 0 union all select i + 1 from n where i < 19) insert into building (id, "
         "pid, num, number, name) select 'B' || i, 'E' || (i / 10 + 1), printf('E%d-%02d', i / 10 + 1, i % 10 + 1), "
         "i % 10 + 1, (i % 10 + 1) || '号楼' from n");
    Exec(db,
         "with recursive n(i) as (select 0 union all select i + 1 from n where i < 99) insert into cell (id, pid, "
         "num, name) select 'C' || i, 'B' || (i / 5), printf('E%d-%02d-%d', i / 50 + 1, i / 5 % 10 + 1, i % 5 + 1), "
         "(i % 5 + 1) || '单元' from n");
    Exec(db, "insert into cellpopedom (id, pid, opid, cellid, operat) select 'L' || id, '0', '12', id, 'L' from cell");
    Exec(db, rooms + "insert into room (id, pid, num, name, ownerid, buildarea, usearea) select 'R' || i, cell, num, "
                     "i % 100 + 1, owner, 60 + i % 50, 50 from r");
    // This filter and the one for companies must match the case in rooms that picks 'K' or 'O', or
    // a room would point to an owner with no row. They give 9,500 persons and 500 companies.
    Exec(db,
         rooms + "insert into ownerinfo (id, name, roomid) select owner, '业主' || i, num from r where i % 20 <> 0");
    Exec(db,
         rooms + "insert into companyinfo (id, name, roomid) select owner, '公司' || i, num from r where i % 20 = 0");
    // The number 'P' || i, not the id, is what the car charge item, the car fees' pid and the car
    // rows of usercharge refer to.
    Exec(db, rooms + "insert into carbarn (id, num, name, ownerid) select 'V' || i, 'P' || i, i || '号车位', owner "
                     "from r where i % 10 = 0");
    Exec(db, rooms + "insert into carchargeitem (id, carid, name, unprice, unit) select 'CC' || i, 'P' || i, '车位费', "
                     "'150', '个' from r where i % 10 = 0");
    // A payment time within month d, to be used where i and d are in scope. The day stays within 1
    // to 28 so that it exists in every month; i = 5623 pays on the 24th at 15:43.
    const std::string paid = "strftime('%Y-%m-', d) || printf('%02d', 1 + i % 28) || printf(' %02d:%02d:00', 8 + i "
                             "% 9, i % 60)";
    // Room i = 5623 has an area of 83 and pays 124.50 a month. Its refunded month is k = 27, April
    // 2023, where i + k = 5650 divides by 50.
    Exec(db, rooms + months +
                 "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, opid, "
                 "ownerid, style, amount, isrefundment) select 'P' || i || '-' || k, '0', '物业管理费', num, "
                 "strftime('%Y', d), strftime('%m', d), printf('%.2f', (60 + i % 50) * 1.5), " +
                 paid +
                 ", 'OP' || (i % 3), owner, '物业费', 60 + i % 50, case when (i + k) % 50 = 0 then '已退' else "
                 "'未退' end from r, m");
    Exec(db, rooms + months +
                 "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, opid, "
                 "ownerid, style, amount) select 'V' || i || '-' || k, 'P' || i, '车位费', num, strftime('%Y', d), "
                 "strftime('%m', d), '150', " +
                 paid + ", 'OP' || (i % 3), owner, '车位费', '1' from r, m where i % 10 = 0");
    // Each month uses 8 units, and begindata equals the reading of the month before: k = 2 goes
    // from 16 to 24 and costs 20.0.
    Exec(db, rooms + months +
                 "insert into watandele (id, roomid, type, name, readtime, reading, state, charge, chargetime, opid, "
                 "begindata, enddata, ownerid) select 'W' || i || '-' || k, num, '水表', '水费', d || ' 08:00:00', "
                 "k * 8 + 8, '已收', printf('%.1f', 8 * 2.5), " +
                 paid + ", 'OP' || (i % 3), k * 8, k * 8 + 8, owner from r, m");
    // Every third month starts a quarter whose endtime is the next one's starttime, so the paid
    // periods join without a gap.
    Exec(db, rooms + months +
                 "insert into othercharge (id, pid, roomid, type, name, starttime, endtime, charge, chargetime, opid, "
                 "ownerid) select 'T' || i || '-' || k, '0', num, '收入', '电视费', d, date(d, '+3 months'), '60', " +
                 paid + ", 'OP' || (i % 3), owner from r, m where k % 3 = 0");
    // k % 6 = 2 picks March and September. The charge varies with the room: i = 4 pays 20 + 4 *
    // 5.25 = 41.00.
    Exec(db, rooms + months +
                 "insert into oncecharge (id, pid, roomid, name, charge, readtime, sign, chargetime, opid, ownerid) "
                 "select 'X' || i || '-' || k, '0', num, '维修费', printf('%.2f', 20 + i % 7 * 5.25), d, '已收', " +
                 paid + ", 'OP' || (i % 3), owner from r, m where i % 4 = 0 and k % 6 = 2");
    Exec(db, rooms + "insert into usercharge (id, roomid, chargetype, style, bdate) select 'U' || i, num, "
                     "'物业管理费', '物业费', '2021-01-01' from r");
    Exec(db, rooms + "insert into usercharge (id, roomid, chargetype, style, bdate) select 'UV' || i, num, 'P' || i, "
                     "'车位费', '2021-01-01' from r where i % 10 = 0");
    // Each refunded month has its refund, a month after it was paid.
    Exec(db, "insert into refundment (id, opid, charge, redate, roomid, ownerid) select 'RF' || id, opid, charge, "
             "datetime(chargetime, '+1 month'), roomid, ownerid from propertyfee where isrefundment = '已退'");
    // The pid repeats the refund id built above, and chargeid points back to the refunded fee.
    // Both inserts select by isrefundment, so they must follow the property fees.
    Exec(db, "insert into refundmentc (id, pid, name, charge, remark, chargetime, belongdate, unprice, chargeid, "
             "amount) select 'RC' || id, 'RF' || id, name, charge, chargeyear || '-' || chargemonth, chargetime, "
             "chargeyear || '-' || chargemonth || '-01', '1.5', id, amount from propertyfee where isrefundment = "
             "'已退'");
    // Created again only after the last fee row, so that they do not fire for the seeded rows, and
    // inside the transaction, so that they return together with the data.
    for (const auto& trigger : triggers)
        Exec(db, trigger);
    Exec(db, "commit");
    Exec(db, "analyze");
}

// The arrears the service would have written: every room owes its property fee and water for the first
// three months of 2025, each tenth room its car space too.
void SeedArrears(sqlite3* db)
{
    Exec(db, "begin");
    // These rows are not derived from the fee tables, where the same months are paid. The endtime
    // is the last day of the month: m = 1 goes from 2025-02-01 to 2025-03-01 and back a day to
    // 2025-02-28. The name is part of the id because a room owes several items for the same month.
    // In all 63,000 rows are written.
    Exec(db,
         "with recursive n(i) as (select 0 union all select i + 1 from n where i < 9999), k(m) as (select 0 union "
         "all select 1 union all select 2), r(i, num, holder) as (select i, printf('E%d-%02d-%d-%03d', i / 5000 + "
         "1, i / 500 % 10 + 1, i / 100 % 5 + 1, i % 100 + 1), case when i % 20 = 0 then '公司' else '业主' end "
         "|| i from n), f(i, num, holder, m, name, charge, price, unit) as (select i, num, holder, m, "
         "'物业管理费', printf('%.2f', (60 + i % 50) * 1.5), '1.5', '平方米' from r, k union all select i, num, "
         "holder, m, '水费', '20', '2.5', '立方' from r, k union all select i, num, holder, m, i || '号车位车位费', "
         "'150', '150', '个' from r, k where i % 10 = 0) insert into oweinfo (id, roomid, ownername, name, "
         "charge, endtime, unitprice, unit) select 'OW' || i || '-' || m || '-' || name, num, holder, name, "
         "charge, date('2025-01-01', '+' || m || ' months', '+1 month', '-1 day'), price, unit from f");
    // Changes an existing setting; if config has no such row, nothing is written and no error is
    // raised.
    Exec(db, "update config set va = 'TRUE' where name = 'UpdateOwe'");
    Exec(db, "commit");
}

}  // namespace

// Opens the file relative to the current directory, which the caller must have set. Without the
// create flag a missing file is an error instead of a new empty database.
sqlite3* OpenEngine()
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2("data/bench.db", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "data/bench.db: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    // SQLite keeps functions per connection, so this handle needs its own registration before it
    // runs SQL that calls them.
    rowgate::RegisterSqlFunctions(db);
    sqlite3_busy_timeout(db, 30000);
    // A negative cache_size counts KiB, so this is a 64 MiB page cache, with up to 1 GiB of the
    // file memory-mapped.
    Exec(db, "pragma cache_size = -65536; pragma mmap_size = 1073741824");
    return db;
}

// The statistics are taken at the end of SeedFees, so they do not count the arrears rows added
// after it.
void SeedFeeAccountSet(sqlite3* db)
{
    SeedFees(db);
    SeedArrears(db);
}

// Adds up the four fee tables. If they were empty before seeding, the sum is 1,485,000: 660,000
// property and car fees, 600,000 readings, 200,000 television and 25,000 repair charges.
long long FeeRows(sqlite3* db)
{
    long long rows = 0;
    for (const char* table : {"propertyfee", "watandele", "othercharge", "oncecharge"})
        rows += Count(db, std::string("select count(*) from ") + table);
    return rows;
}

}  // namespace bench
