/*
 * Fills the account set from SQLite's recursive series, so that a few set-based inserts take the
 * place of row loops. The room number i, and the month number k for monthly rows, drive the
 * values, so the same settings give the same data. Rows are tied by ids built from i and by room
 * text such as 'A-00001'. Exec ends the program on a failure, before the commit.
 */
#include "bench/DuesAccountSet.h"

namespace bench {

void SeedDuesAccountSet(sqlite3* db, const DuesAccountSet& set)
{
    // The prefix ends without a statement so that months can add a second series after it; i runs
    // from 1 to set.rooms.
    const std::string rooms =
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(set.rooms) + ") ";
    const std::string start = "'" + set.start + "'";
    // k runs from 0 to years * 12 inclusive, one month more than the full years: 5 years from
    // 2021-01-01 give 61 months, the last starting 2026-01-01.
    const std::string months = ", m(k, d) as (select 0, " + start +
                               " union all select k + 1, date(d, '+1 month') from m where k < " +
                               std::to_string(set.years * 12) + ") ";
    Exec(db, "begin");
    Exec(db, "delete from oweinfo");
    // The rows below use these item names either way, so without the set's own items the tables
    // must already hold items of the same names to match them.
    if (set.withItems) {
        Exec(db, "delete from chargeitem; delete from waterchargeitem");
        Exec(db, "insert into chargeitem (id, name, chargetype, unitprice, countstyle, countunit, chargecyc, latefee, "
                 "cdays, bday, eday, wdays, dis, stop) values "
                 "('I1', '物业管理费', '物业费', '1.5', '建筑面积', '', '1', '1', '', '', '', '10', 100, '0'), "
                 "('I2', '电视费', '周期性费用', '20', '', '月', '3', '0', '5', '', '', '5', 100, '0'), "
                 "('I3', '维修费', '其它费用', '', '', '', '', '0', '', '', '', '0', 100, '0')");
        Exec(db,
             "insert into waterchargeitem (id, chargename, type, unitprice, latefee, wdays, cdays, bday, eday, rorder, "
             "mul, isapportion, stop) values "
             "('W1', '水费', '水表', '2.5', '0', '10', '', '', '', 'UP', '1', '0', 0), "
             "('W2', '电费', '电表', '0.6', '0', '10', '', '', '', 'UP', '2.5', '0', 0), "
             "('W3', '公摊水', '水表', '2', '0', '3', '', '', '', 'UP', '1', '1', 0)");
    }
    Exec(db,
         rooms + "insert into ownerinfo (id, name, roomid) select 'O' || i, '业主' || i, printf('A-%05d', i) from n");
    Exec(db, rooms + "insert into room (id, pid, num, name, ownerid, buildarea, usearea, isbelong) select 'R' || i, "
                     "'C', printf('A-%05d', i), i, 'O' || i, 60 + i % 50, 50, '是' from n");
    Exec(db, rooms +
                 "insert into usercharge (id, roomid, chargetype, style, bdate) select 'UC' || i, "
                 "printf('A-%05d', i), '物业管理费', '物业费', " +
                 start + " from n");
    Exec(db, rooms + "insert into usercharge (id, roomid, chargetype, style, bdate) select 'UT' || i, "
                     "printf('A-%05d', i), '电视费', '周期性费用', '2025-06-01' from n");
    // A month is left out, and so unpaid, where i + k divides by 3: room 1 lacks k = 2, 5, 8 and
    // so on.
    Exec(db, rooms + months +
                 "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, ownerid, style) "
                 "select 'P' || i || '-' || k, '0', '物业管理费', printf('A-%05d', i), strftime('%Y', d), "
                 "cast(strftime('%m', d) as int), '90', 'O' || i, '物业费' from n, m where (i + k) % 3 <> 0");
    Exec(db, rooms + "insert into usermeter (id, roomid, chargename) select 'M' || i || t.name, printf('A-%05d', i), "
                     "t.name from n, (select '水费' as name union all select '电费') t");
    // Usage is the same every month, 10 + i % 7, so room 1 reads 11 more each time. With 5 years
    // the unpaid readings are k = 59 and 60.
    Exec(db, rooms + months +
                 "insert into watandele (id, roomid, type, name, readtime, reading, state, ownerid) "
                 "select 'D' || i || t.name || k, printf('A-%05d', i), t.type, t.name, d || ' 08:00:00', "
                 "k * (10 + i % 7), case when k >= " +
                 std::to_string(set.years * 12 - 1) +
                 " then '未收' else '已收' end, 'O' || i from n, m, "
                 "(select '水费' as name, '水表' as type union all select '电费', '电表') t");
    Exec(db, rooms + "insert into othercharge (id, pid, roomid, type, name, starttime, endtime, chargetime, charge, "
                     "ownerid) select 'S' || i, '0', printf('A-%05d', i), '收入', '电视费', '2025-06-01', "
                     "'2025-06-01', '2025-06-01', '0', 'O' || i from n");
    // In each fourth room this later endtime takes over from 2025-06-01 as the latest paid-to
    // date.
    Exec(db, rooms + "insert into othercharge (id, pid, roomid, type, name, starttime, endtime, chargetime, charge, "
                     "ownerid) select 'T' || i, '0', printf('A-%05d', i), '收入', '电视费', '2025-06-01', "
                     "'2025-09-01', '2025-09-01', '60', 'O' || i from n where i % 4 = 0");
    Exec(db, rooms + "insert into oncecharge (id, pid, roomid, name, charge, readtime) select 'X' || i, '0', "
                     "printf('A-%05d', i), '维修费', '35.5', '2025-12-01 09:00:00' from n where i % 10 = 0");
    // The pid other than '0' sets these apart from the one-off charges above; room 20 gets one of
    // each.
    Exec(db, rooms + "insert into oncecharge (id, pid, roomid, name, charge, readtime) select 'Y' || i, 'AP1', "
                     "printf('A-%05d', i), '公摊水', '12.34', '2025-12-20 09:00:00' from n where i % 20 = 0");
    Exec(db, "commit");
    // Runs after the inserts so that the planner's statistics count the seeded rows.
    Exec(db, "analyze");
}

}  // namespace bench
