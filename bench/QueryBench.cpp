// The fee queries over an account set of 10,000 rooms in two estates with five
// years of collections (about 1.5 million fee rows): the charge records of one
// estate for one year, the property-fee statistics of that estate and year, the
// charge lists of every estate for one month, the fee statistics of one estate
// for that month and the arrears list and summary of one estate, each room
// owing three months. Each dialog's fill is
// reported against the time of its own statements and procedures, run by
// themselves through CAdoUtil, and against a hand-written query on the
// engine's own interface that gives the same rows (the floor). The statements
// run once more without the indexes the queries use, to show what those give.
#include "basekit/CStringHelper.h"
#include "bench/BenchSupport.h"
#include "bench/ChargeRecordsQuery.h"
#include "bench/EngineStatements.h"
#include "bench/FeeAccountSet.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/queries/CChargeQueryDlg.h"
#include "estatecore/queries/COweQueryDlg.h"
#include "estatecore/queries/CQueryChargeListDlg.h"
#include "estatecore/queries/CStatChargeDlg.h"
#include "estatecore/queries/CStatisticsDlg.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/rowgate/RowGate.h"

#include <QCoreApplication>
#include <sqlite3.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using bench::Exec;
using bench::PickFirstEstate;

namespace {

// Each query is measured this many times. With an odd count, Median returns the true middle value;
// for 5 runs that is index 2 of the sorted times.
constexpr int kRuns = 5;
// The bounds are pasted as text into "between", which includes both ends, so the closing bounds
// name the last second of the day instead of the next midnight. The year and month are also
// written out in the dialog fills and in the statistics queries, and all of them must be changed
// together.
const char* const kYearStart = "2024-01-01 00:00:00";
const char* const kYearEnd = "2024-12-31 23:59:59";
const char* const kMonthStart = "2024-03-01 00:00:00";
const char* const kMonthEnd = "2024-03-31 23:59:59";
// The indexes the queries use, dropped for the comparison run.
const char* const kQueryIndexes[] = {"ix_temptable_info", "ix_t2_vdf"};

// The processor time of the process, in ms: other work on the machine does not count.
double ProcessorMs()
{
    // This clock adds up the processor time of all threads of the process. Time spent waiting, for
    // example on the disk, is not in it, so the figures can be smaller than the elapsed time.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds are both turned into milliseconds: 2 s and 500,000,000 ns give 2000
    // + 500 = 2500.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs the step once, on the calling thread, and returns the milliseconds it used. The step hands
// its own results back through its captures. Work that the step merely queues for the event loop
// falls outside the figure.
double Time(const std::function<void()>& step)
{
    const double start = ProcessorMs();
    step();
    return ProcessorMs() - start;
}

// The values are taken by copy because sorting must not disturb the caller's order: Report pairs
// the times of different vectors by their run index. The vector must hold at least one value; for
// an even count the upper of the two middle values is returned.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A hand-written query's rows and the sum of their amounts.
struct Floor {
    long long rows = 0;
    double sum = 0;
};

// Runs the query through to its last row and returns the row count and the sum of one column.
// amountColumn counts from zero and must follow the select list of the query text, so a column
// added before the amount means changing the number passed in main.
Floor ReadFloor(sqlite3* db, const std::string& sql, int amountColumn)
{
    Floor floor;
    sqlite3_stmt* statement = nullptr;
    // Without a compiled statement there is no floor to compare with, so the benchmark ends here
    // with a failing exit status and the engine's message.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Every cell is fetched as text although the value is dropped, so that the floor includes
        // the cost of delivering the rows and not just of stepping over them.
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            sqlite3_column_text(statement, column);
        // A null amount reads as 0.0, so a row without a collection, such as the unpaid rooms of
        // StatisticsFloor, counts as a row but adds nothing to the sum.
        floor.sum += sqlite3_column_double(statement, amountColumn);
        ++floor.rows;
    }
    sqlite3_finalize(statement);
    return floor;
}

// The charge records of estate E1 collected in 2024, as the charge-records query lists them: rows equal in
// every listed column (a fee item entered twice) make one, as there.
std::string ChargeRecordsFloor()
{
    // The spaces at both ends matter: the text is glued directly after "f.chargetime" and before
    // the next "and" or the closing bracket.
    const std::string window = std::string(" between '") + kYearStart + "' and '" + kYearEnd + "' ";
    // The holder is looked up with scalar subqueries, the owner first and then the company. Unlike
    // inner joins, these keep a fee row whose holder is in neither table, with a null name.
    const std::string holder = "coalesce((select o.name from ownerinfo o where o.id = f.ownerid), (select c.name from "
                               "companyinfo c where c.id = f.ownerid))";
    // An inner join, so it also serves as the estate filter: a fee row stays only if its room lies
    // in a cell of one of the buildings of E1.
    const std::string rooms = "join room r on r.num = f.roomid and r.pid in (select c.id from cell c, building b "
                              "where c.pid = b.id and b.pid = 'E1') ";
    // The same list groups and orders the rows. Length comes before the room number so that
    // numbers kept as text sort by size: "2" comes before "10", where plain text order would put
    // "10" first. The amount is left out because it is summed; since the price is a key, two items
    // of one name but different prices still give two rows.
    const std::string keys = "length(room), room, time, fee, holder, description, opid, price, name, isp, refunded, id";
    // Five selects are joined by "union all": property fees, parking fees, other charges, meter
    // charges and one-time charges. The first names the columns and the others match them by
    // position, so a column must be added to all five in the same place. A fee of 50 that matches
    // two equal items comes out of the join twice and is grouped into one row of 100. The sum is
    // column 5, the one main passes to ReadFloor.
    return "select room, holder, time, fee, price, sum(amount), (select username from operatorpopedom where id = "
           "opid), description, isp, refunded, id from (select f.roomid as room, " +
           holder +
           " as holder, f.chargetime as time, f.name as fee, i.unitprice as price, cast(f.charge as real) "
           "as amount, f.opid as opid, f.chargeyear || '-' || f.chargemonth as description, f.name as name, "
           "f.isp as isp, f.isrefundment as refunded, f.id as id from propertyfee f " +
           rooms + "join chargeitem i on i.name = f.name and i.chargetype = '物业费' where f.chargetime" + window +
           "and f.style = '物业费' and f.isblank = '0' union all select f.roomid, " + holder +
           ", f.chargetime, v.name || f.name, i.unprice, cast(f.charge as real), f.opid, f.chargeyear || '-' || "
           "f.chargemonth, f.name, f.isp, f.isrefundment, f.id from propertyfee f " +
           rooms + "join carchargeitem i on i.carid = f.pid join carbarn v on v.num = i.carid where f.chargetime" +
           window + "and f.style = '车位费' and f.isblank = '0' union all select f.roomid, " + holder +
           ", f.chargetime, f.name, i.unitprice, cast(f.charge as real), f.opid, f.starttime || '至' || f.endtime, "
           "f.name, f.isp, f.isrefundment, f.id from othercharge f " +
           rooms +
           "join chargeitem i on i.name = f.name and i.chargetype in ('周期性费用', '采暖费') where f.chargetime" +
           window + "and f.charge > '0' and f.isblank = '0' union all select f.roomid, " + holder +
           ", f.chargetime, f.name, i.unitprice, cast(f.charge as real), f.opid, f.begindata || '－' || f.enddata, "
           "f.name, f.isp, f.isrefundment, f.id from watandele f " +
           rooms + "join waterchargeitem i on i.chargename = f.name and i.type in ('水表', '电表') where f.chargetime" +
           window + "and f.charge > '0' and f.isblank = '0' union all select f.roomid, " + holder +
           ", f.chargetime, f.name, '', cast(f.charge as real), f.opid, '', f.name, f.isp, f.isrefundment, f.id "
           "from oncecharge f " +
           rooms + "where f.chargetime" + window + "and f.isblank = '0') group by " + keys + " order by " + keys;
}

// The charge rows of every estate collected in March 2024, as the charge lists sum them.
std::string ChargeListFloor()
{
    const std::string window = std::string(" between '") + kMonthStart + "' and '" + kMonthEnd + "' ";
    // The same five sources as in ChargeRecordsFloor, but the room join has no estate condition
    // and merely drops fees whose room is missing. Neither price nor id is a key here, so two fees
    // of one room, holder, name, operator, time and printed state become one row with their sum.
    // Thus 30 and 20 give a single row of 50. The sum is column 4.
    return "select f.chargetime, f.roomid, coalesce((select o.name from ownerinfo o where o.id = f.ownerid), "
           "(select c.name from companyinfo c where c.id = f.ownerid)), f.name, sum(f.amount), (select username "
           "from operatorpopedom where id = f.opid), f.isp from (select f.chargetime, f.roomid, f.ownerid, f.name, "
           "cast(f.charge as real) as amount, f.opid, f.isp from propertyfee f join room r on r.num = f.roomid "
           "join chargeitem i on i.name = f.name and i.chargetype = '物业费' where f.chargetime" +
           window +
           "and f.style = '物业费' and f.isblank = '0' union all select f.chargetime, f.roomid, f.ownerid, f.name, "
           "cast(f.charge as real), f.opid, f.isp from propertyfee f join room r on r.num = f.roomid join "
           "carchargeitem i on i.carid = f.pid join carbarn v on v.num = i.carid where f.chargetime" +
           window +
           "and f.style = '车位费' and f.isblank = '0' union all select f.chargetime, f.roomid, f.ownerid, f.name, "
           "cast(f.charge as real), f.opid, f.isp from othercharge f join room r on r.num = f.roomid join "
           "chargeitem i on i.name = f.name and i.chargetype in ('周期性费用', '采暖费') where f.chargetime" +
           window +
           "and f.charge > '0' and f.isblank = '0' union all select f.chargetime, f.roomid, f.ownerid, f.name, "
           "cast(f.charge as real), f.opid, f.isp from watandele f join room r on r.num = f.roomid join "
           "waterchargeitem i on i.chargename = f.name and i.type in ('水表', '电表') where f.chargetime" +
           window +
           "and f.charge > '0' and f.isblank = '0' union all select f.chargetime, f.roomid, f.ownerid, f.name, "
           "cast(f.charge as real), f.opid, f.isp from oncecharge f join room r on r.num = f.roomid where "
           "f.chargetime" +
           window +
           "and f.isblank = '0') f group by f.chargetime, f.roomid, f.ownerid, f.name, "
           "f.opid, f.isp order by f.chargetime, length(f.roomid), f.roomid, f.isp, f.name";
}

// Returns the cell ids joined by commas without quotes, such as "C1,C2", or an empty string if
// there are none. The argument is a "like" pattern: "E1" gives one estate and "%" gives them all.
CString CellsOf(const char* estate)
{
    CAdoRows rows;
    CString sql;
    sql.Format("select c.id from cell c, building b where c.pid = b.id and b.pid like '%s'", estate);
    CAdoUtil::ReadRows(sql, rows);
    CString cells;
    for (const auto& row : rows)
        cells += (cells.IsEmpty() ? "" : ",") + row[0];
    return cells;
}

// The cells as the dialogs list them in SQL: "'','C1','C2'".
CString QuotedCells(const CString& cells)
{
    // Quotes go around the whole string first and then around each comma: "C1,C2" becomes
    // "'C1,C2'" and then "'C1','C2'". The empty entry put in front does no harm in an "in" list,
    // and empty input still gives valid SQL, "'',''". The ids themselves must hold no comma or
    // quote.
    CString quoted = "'" + cells + "'";
    quoted.Replace(",", "','");
    return "''," + quoted;
}

// The statements the charge-records query runs for the estate's cells and every fee name.
int ChargeRecordsStatements(const CString& cells)
{
    CAdoRows names;
    CAdoUtil::ReadRows("SELECT NAME FROM CHARGEITEM UNION ALL SELECT CHARGENAME FROM WATERCHARGEITEM", names);
    // The parking fee is put in by hand because the query above reads names from just the two item
    // tables, while parking fees are matched through their own tables.
    CString feeNames = "车位费,";
    for (const auto& name : names)
        feeNames += name[0] + ",";
    // The call of QueryCharge below carries neither cells nor fee names. They travel in these two
    // tables, which therefore have to be filled before it.
    FillTempTable("temptable", cells);
    FillTempTable("t2", feeNames);
    CString sql;
    // Format turns each "%%" into a single "%", the pattern that matches everything, so these
    // arguments leave the result unrestricted and the two times set the period.
    sql.Format("exec QueryCharge '%s', '%s', '%%', '%%', '%%', '%%', '%%', '%%', '1'", kYearStart, kYearEnd);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    return static_cast<int>(rows.size());
}

// What one fill of a dialog gave: the time of the button's click alone, the number of list rows
// and the total the dialog shows.
struct Fill {
    double ms = 0;
    int rows = 0;
    // Kept as the dialog's text, because Report compares it with the floor's sum turned into text;
    // a difference in the number of decimals would count as a different total.
    CString total;
};

Fill ChargeRecordsFill(UiSeam& seam)
{
    Fill fill;
    bench::ShowChargeRecords(seam, 2024, [&](CChargeQueryDlg& dialog, CButton& query) {
        // Just the click is timed. Opening the dialog and setting its conditions happen outside,
        // so that the figure can be set against the statements alone.
        fill.ms = Time([&] { query.Click(); });
        // Four lines of the list are not counted as charge rows. This count is merely printed; the
        // check in Report uses the rows of the statements.
        fill.rows = dialog.m_list.GetItemCount() - 4;
        dialog.GetDlgItemText(19025, fill.total);
    });
    return fill;
}

// The statements the charge lists run for every cell and fee name.
int ChargeListStatements()
{
    CAdoRows names;
    CAdoUtil::ReadRows("SELECT NAME FROM CHARGEITEM UNION ALL SELECT CHARGENAME FROM WATERCHARGEITEM", names);
    // The fee names are sent as one batch instead of through FillTempTable. It starts with the
    // delete, so that names left in t2 by an earlier query or run do not widen this one.
    CString fees = "delete from t2;insert into t2 values ('车位费')";
    for (const auto& name : names)
        fees += ";insert into t2 values ('" + DoubleQuotes(name[0]) + "')";
    // The cells of all estates are looked up here, inside the timed step, whereas the statements
    // for one estate get theirs ready-made from main.
    FillTempTable("temptable", CellsOf("%"));
    CAdoUtil::ExecuteNonQuerySql(fees);
    CString sql;
    sql.Format("exec QueryChargeList '%s', '%s', '%%', '%%', '%%', '%%', '%%'", kMonthStart, kMonthEnd);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    return static_cast<int>(rows.size());
}

Fill ChargeListFill(UiSeam& seam)
{
    Fill fill;
    CQueryChargeListDlg dialog;
    dialog.SendMessageA(14101, nullptr);
    // The answer has to be set up before DoModal is called below. It works on the dialog while
    // that is open and passes its findings out through the captured fill, which is why fill is
    // complete only after DoModal returns.
    seam.AnswerModal([&](CDialog&) {
        // The controls together must give the period of kMonthStart and kMonthEnd, from March 1 at
        // 00:00:00 to March 31 at 23:59:59. Otherwise the dialog's total covers other fees than
        // the floor's and the query is reported as different.
        for (int id : {4019, 19127})
            static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->SetTime(CTime(2024, 3, 1, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(4020))->SetTime(CTime(2024, 3, 31, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(19088))->SetTime(CTime(2024, 3, 31, 23, 59, 59));
        fill.ms = Time([&] { static_cast<CButton*>(dialog.GetDlgItem(3148))->Click(); });
        // The totals row is included in this count. It is the last row, so its index is one less
        // than the count.
        fill.rows = dialog.m_list.GetItemCount();
        // The totals row's sum of every fee, three columns from the right.
        fill.total = dialog.m_list.GetItemText(fill.rows - 1, dialog.m_list.GetHeaderCtrl()->GetItemCount() - 3);
        return IDOK;
    });
    dialog.DoModal();
    return fill;
}

// The property-fee statistics of estate E1 for 2024, as the collection statistics group them, with each
// room's areas and its holder's telephone.
std::string StatisticsFloor()
{
    // The first inner select gives the collections by month, the second the refunds, whose year
    // and month are cut out of the date text: "2024-03-15" gives 2024 and 3. The third adds a row
    // with month 0 and no amount for a room that has the charge but no such payment in 2024, so
    // that unpaid rooms are listed too. Refunds are summed in their own column and are not taken
    // off the collected sum, column 2. In the ordering, "2" means the second result column, the
    // holder's name.
    return "select t.roomid, coalesce(o.name, c.name, ' '), sum(t.collected), t.month, (select max(u.bdate) from "
           "usercharge u where u.roomid = t.roomid and u.style = '物业费' and u.chargetype = '物业管理费'), '', "
           "t.ownerid, sum(t.refunded), r.buildarea, r.usearea, coalesce(o.telephone, c.phone) from (select "
           "roomid, ownerid, cast(chargemonth as int) as month, cast(charge as real) as collected, 0 as refunded "
           "from propertyfee where style = '物业费' and name = '物业管理费' and chargeyear = '2024' and isblank = '0' "
           "union all select re.roomid, re.ownerid, cast(substr(rec.belongdate, 6, 2) as int), null, "
           "cast(rec.charge as real) from refundment re join refundmentc rec on rec.pid = re.id where rec.name = "
           "'物业管理费' and substr(rec.belongdate, 1, 4) = '2024' and re.isblank = '0' union all select u.roomid, "
           "r.ownerid, 0, null, 0 from usercharge u join room r on r.num = u.roomid where u.style = '物业费' and "
           "u.chargetype = '物业管理费' and not exists (select 1 from propertyfee p where p.roomid = u.roomid and "
           "p.style = '物业费' and p.name = '物业管理费' and p.chargeyear = '2024' and p.isblank = '0')) t join room r "
           "on r.num = t.roomid and r.pid in (select c.id from cell c, building b where c.pid = b.id and b.pid = "
           "'E1') left join ownerinfo o on o.id = t.ownerid left join companyinfo c on c.id = t.ownerid group by "
           "r.pid, t.roomid, t.ownerid, t.month order by r.pid, length(t.roomid), t.roomid, 2, t.month";
}

// The statements the collection statistics run for the property fee: the areas and holders of the chosen rooms,
// then the procedure.
int StatisticsStatements(const CString& cells)
{
    CAdoRows rooms;
    // These rows are read for their cost alone, as part of what the dialog has to fetch; nothing
    // below uses them.
    CAdoUtil::ReadRows("select r.num, r.buildarea, r.usearea, r.ownerid, r.usetype, (select count(*) from room d where "
                       "d.num = r.num), case when c.id is null then 0 else 1 end, c.name, c.phone, case when o.id is "
                       "null then 0 else 1 end, o.name, o.telephone, case when u.id is null then 0 else 1 end, u.name, "
                       "u.telephone from room r left join companyinfo c on c.id = r.ownerid left join ownerinfo o on "
                       "o.id = r.ownerid left join userinfo u on u.id = r.residentid where r.num in (select rr.num "
                       "from room rr where rr.pid in (" +
                           QuotedCells(cells) + "))",
                       rooms);
    FillTempTable("TEMPTABLE", cells);
    CAdoRows rows;
    CAdoUtil::ReadRows("EXEC CHARGESTATISTICS '2024', '2025', '物业管理费', '物业费', '%'", rows);
    // The count is that of the procedure's rows, which is what Report holds against the floor. The
    // rooms read first are not in it.
    return static_cast<int>(rows.size());
}

Fill StatisticsFill(UiSeam& seam)
{
    Fill fill;
    CStatisticsDlg dialog;
    seam.AnswerModal([&](CDialog&) {
        PickFirstEstate(dialog.m_estateTree);
        // Estate, year and fee must be the ones written into StatisticsFloor and
        // StatisticsStatements, and they have to be set before the click that is timed.
        dialog.SetDlgItemText(3141, "2024");
        dialog.m_fee.SelectString(-1, "物业管理费");
        fill.ms = Time([&] { static_cast<CButton*>(dialog.GetDlgItem(3148))->Click(); });
        fill.rows = dialog.m_list.GetItemCount();
        dialog.GetDlgItemText(19017, fill.total);
        return IDOK;
    });
    dialog.DoModal();
    return fill;
}

// The collections of estate E1 in March 2024 per fee name, operator and printed state, as the fee statistics
// sum them, followed by the refunds and the four refunded deposits of the same rooms and month.
std::string FeeStatisticsFloor()
{
    // The window stands in all six selects below. SQLite does not reorder a cross join, so the fee
    // table stays the outer loop and the window narrows it before the rooms are looked up. A plain
    // join would leave that choice to the planner.
    const std::string window = std::string(" between '") + kMonthStart + "' and '" + kMonthEnd + "' ";
    // The month's rows first, through the collection-time indexes, then their rooms.
    const std::string rooms = "cross join room r on r.num = f.roomid and r.pid in (select c.id from cell c, "
                              "building b where c.pid = b.id and b.pid = 'E1') ";
    // Parking fees are grouped under the car barn's name followed by the fee's name, so each barn
    // has its own rows. The buycharge rows take their operator from reopid instead of opid. The
    // left join keeps fees whose operator is not in the table, under a null name, so they still
    // count in the sum, which is column 1.
    return "select f.name, sum(f.amount), o.username, f.isp from (select f.name, cast(f.charge as real) as amount, "
           "f.opid, f.isp from propertyfee f " +
           rooms + "join chargeitem i on i.name = f.name and i.chargetype = '物业费' where f.chargetime" + window +
           "and f.style = '物业费' and f.isblank = '0' union all select v.name || f.name, cast(f.charge as real), "
           "f.opid, f.isp from propertyfee f " +
           rooms + "join carchargeitem i on i.carid = f.pid join carbarn v on v.num = i.carid where f.chargetime" +
           window +
           "and f.style = '车位费' and f.isblank = '0' union all select f.name, cast(f.charge as real), f.opid, "
           "f.isp from othercharge f " +
           rooms +
           "join chargeitem i on i.name = f.name and i.chargetype in ('周期性费用', '采暖费') where "
           "f.chargetime" +
           window +
           "and f.charge > '0' and f.isblank = '0' union all select f.name, cast(f.charge as real), f.opid, f.isp "
           "from watandele f " +
           rooms + "join waterchargeitem i on i.chargename = f.name and i.type in ('水表', '电表') where f.chargetime" +
           window +
           "and f.charge > '0' and f.isblank = '0' union all select f.name, cast(f.charge as real), f.opid, f.isp "
           "from oncecharge f " +
           rooms + "where f.chargetime" + window +
           "and f.isblank = '0' union all select f.name, cast(f.charge as real), f.reopid, f.isp from buycharge f " +
           rooms + "join waterchargeitem i on i.chargename = f.name where f.chargetime" + window +
           "and f.isblank = '0') f left join operatorpopedom o on o.id = f.opid group by f.name, o.username, f.isp "
           "order by f.name, o.username, f.isp";
}

std::string FeeStatisticsRefundsFloor()
{
    const std::string window = std::string(" between '") + kMonthStart + "' and '" + kMonthEnd + "' ";
    // Written as a complete "in (...)" condition on room numbers, so it can follow both the
    // refund's roomid and the num of the room table. The deposits store the room's id instead,
    // hence the extra step through room at the end of the query.
    const std::string rooms = "in (select r.num from room r where r.pid in (select c.id from cell c, building b where "
                              "c.pid = b.id and b.pid = 'E1'))";
    const std::string deposits = "select pid, isblank, oedate, cedate, ioedate, wedate, ownerensurepb, "
                                 "companyensurepb, iocardensurepb, wastateensurepb";
    // The result is a single row. Each deposit has its own date, and a "case" without "else" gives
    // null, which sum skips. A row with oedate in March and wedate in May thus adds its
    // ownerensurepb and leaves out its wastateensurepb. This way one pass over the two tables
    // yields all four sums.
    return "select (select sum(cast(rec.charge as real)) from refundment re join refundmentc rec on rec.pid = re.id "
           "where re.redate" +
           window + "and re.isblank = '0' and re.roomid " + rooms + "), sum(case when f.oedate" + window +
           "then cast(f.ownerensurepb as real) end), sum(case when f.cedate" + window +
           "then cast(f.companyensurepb as real) end), sum(case when f.ioedate" + window +
           "then cast(f.iocardensurepb as real) end), sum(case when f.wedate" + window +
           "then cast(f.wastateensurepb as real) end) from (" + deposits + " from fitmentapply union all " + deposits +
           " from fithistory) f where f.isblank = '0' and f.pid in (select id from room where num " + rooms + ")";
}

Floor ReadFeeStatisticsFloor(sqlite3* db)
{
    const Floor floor = ReadFloor(db, FeeStatisticsFloor(), 1);
    // Run so that the floor's time covers the same work as the dialog. Its result is dropped,
    // since the total that is compared holds the collections alone.
    ReadFloor(db, FeeStatisticsRefundsFloor(), 0);
    return floor;
}

// The statements the fee statistics run: the procedure, the refunds and the four refunded deposits.
int FeeStatisticsStatements(const CString& cells)
{
    FillTempTable("temptable", cells);
    CAdoRows rows;
    CString sql;
    sql.Format("exec stat '%s', '%s', '%%', '%%'", kMonthStart, kMonthEnd);
    CAdoUtil::ReadRows(sql, rows);
    const CString when = CString("between '") + kMonthStart + "' and '" + kMonthEnd + "'";
    // This text has a single "%" because it goes into the statements as an argument, which Format
    // copies unchanged. Patterns written in the format string itself need "%%".
    const CString byOperator = "in (select id from operatorpopedom where username like '%' escape '\\')";
    sql.Format("select sum(convert(float, rec.charge)) from refundment re, refundmentc rec where rec.pid = re.id and "
               "re.redate %s and re.isp like '%%' and re.isblank = '0' and re.opid %s and re.roomid in (select r.num "
               "from room r where r.pid in(%s))",
               when, byOperator, QuotedCells(cells));
    CAdoUtil::ExecuteString(sql);
    // Each pair names a deposit's amount column and the column with its refund date. The pair goes
    // into the statement twice, once for fitmentapply and once for fithistory.
    const char* const deposits[][2] = {{"OWNERENSUREPB", "OEDATE"},
                                       {"COMPANYENSUREPB", "cedate"},
                                       {"IOCARDENSUREPB", "ioedate"},
                                       {"WASTATEENSUREPB", "wedate"}};
    for (const auto& deposit : deposits) {
        // One statement is run per deposit, four in all, where the floor gets the same sums in one
        // pass. The arguments must keep the order of the placeholders: both column pairs, the
        // period, the operators and the cells.
        sql.Format("select sum(convert(float, f.amount)) from (select %s as amount, %s as redate, pid, isp, isblank, "
                   "opid from fitmentapply union all select %s, %s, pid, isp, isblank, opid from fithistory) f where "
                   "f.redate %s and f.isblank = '0' and f.isp like '%%' and f.opid %s and f.pid in (select room.id "
                   "from room where room.pid in(%s))",
                   deposit[0], deposit[1], deposit[0], deposit[1], when, byOperator, QuotedCells(cells));
        CAdoUtil::ExecuteString(sql);
    }
    // Only the procedure's rows are counted, matching the floor, which also leaves the refund sums
    // out of its rows.
    return static_cast<int>(rows.size());
}

Fill FeeStatisticsFill(UiSeam& seam)
{
    Fill fill;
    CStatChargeDlg dialog;
    seam.AnswerModal([&](CDialog&) {
        PickFirstEstate(dialog.m_tree);
        // The start and the end are each set in two controls, to the same bounds as kMonthStart
        // and kMonthEnd, which the statements and the floor use.
        for (int id : {3056, 19127})
            static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->SetTime(CTime(2024, 3, 1, 0, 0, 0));
        for (int id : {4020, 19088})
            static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->SetTime(CTime(2024, 3, 31, 23, 59, 59));
        fill.ms = Time([&] { static_cast<CButton*>(dialog.GetDlgItem(19044))->Click(); });
        // Below the rows: a blank row, then the collected total and six more sums.
        fill.rows = dialog.m_list.GetItemCount() - 8;
        fill.total = dialog.m_list.GetItemText(fill.rows + 1, 2);
        return IDOK;
    });
    dialog.DoModal();
    return fill;
}

// The arrears of estate E1 in every fee item, as the arrears query lists them (or sums them per room, holder and
// fee).
std::string ArrearsFloor(bool summary)
{
    // Both forms share this condition, so list and summary cover the same arrears. Items are
    // matched by name in the two item tables; a parking fee is matched by the end of its name,
    // whatever stands before it.
    const std::string from = " from oweinfo o where o.roomid in (select r.num from room r where r.pid in (select "
                             "c.id from cell c, building b where c.pid = b.id and b.pid = 'E1')) and (o.name in "
                             "(select name from chargeitem union all select chargename from waterchargeitem) or "
                             "o.name like '%车位费') ";
    // Both forms keep the charge in column 3, so main can pass the same column number for the list
    // and for the summary.
    if (summary)
        return "select o.roomid, o.ownername, o.name, sum(cast(o.charge as real))" + from +
               "group by o.roomid, o.ownername, o.name order by length(o.roomid), o.roomid, o.name";
    return "select o.roomid, o.ownername, o.name, cast(o.charge as real), o.endtime" + from +
           "order by length(o.roomid), o.roomid, o.endtime, o.name";
}

// The statement the arrears query runs for the estate's cells and every fee item.
int ArrearsStatements(const CString& cells, bool summary)
{
    const CString quoted = QuotedCells(cells);
    // These ids must cover the items of the account set. The floor takes all names from the item
    // tables without looking at ids, so arrears of an item missing here would appear in the floor
    // alone and the row counts would differ.
    const CString fees = "'','I1','I2','I3','W1','车位费'";
    CString condition;
    // The parking fee has no id to look up. Its inner select gives the name only if it is among
    // the chosen fees; otherwise it gives null, the pattern becomes null and "like" matches
    // nothing. The fee list is therefore passed three times, before the cells.
    condition.Format("(o.name in (select c.name from chargeitem c where c.id in (%s) union all select w.chargename "
                     "from waterchargeitem w where w.id in (%s)) or o.name like '%%' + (select '车位费' where '车位费' "
                     "in (%s))) and roomid in(select room.num from room where room.pid in (%s)) and ownername is "
                     "not null",
                     fees, fees, fees, quoted);
    // The condition is already formatted, so its "%" stands alone. It goes in as an argument below
    // and must not become part of a format string.
    CString sql;
    if (summary)
        sql.Format("select roomid as '房间号', ownername as '名称', name as '费用名称', sum(convert(decimal(19, 4), "
                   "charge)) as '费用金额' from oweinfo o where %s group by len(roomid), roomid, name, ownername "
                   "order by len(roomid), roomid, 费用名称, ownername",
                   condition);
    else
        sql.Format("select roomid as '房间号', ownername as '名称', name as '费用名称', charge as '费用金额', endtime "
                   "as '费用到期日' from oweinfo o where %s order by len(roomid), roomid, endtime, 费用名称",
                   condition);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    return static_cast<int>(rows.size());
}

// The arrears list or, after it, the summary of estate E1.
Fill ArrearsFill(UiSeam& seam, bool summary)
{
    Fill fill;
    COweQueryDlg dialog;
    seam.AnswerModal([&](CDialog&) {
        PickFirstEstate(dialog.m_estateTree);
        // The summary is taken from a dialog that has already listed the arrears. That first click
        // is left untimed, so the figure is the summary's own.
        if (summary)
            static_cast<CButton*>(dialog.GetDlgItem(3148))->Click();
        fill.ms = Time([&] { static_cast<CButton*>(dialog.GetDlgItem(summary ? 3140 : 3148))->Click(); });
        fill.rows = (summary ? dialog.m_summary : dialog.m_detail).GetItemCount();
        dialog.GetDlgItemText(19019, fill.total);
        return IDOK;
    });
    dialog.DoModal();
    return fill;
}

// One query as measured: the dialog's fill, its statements alone and the floor.
struct Query {
    // Serves both as the heading in the report and as the text the command-line argument is
    // searched in.
    const char* what;
    // The functions capture the locals of main by reference, so a Query must not outlive them.
    std::function<Fill()> fill;
    std::function<int()> statements;  // the rows the statements give
    std::function<Floor()> floor;
};

struct Measured {
    // One entry per run in each vector. The same index means the same run, which the ratios in
    // Report depend on.
    std::vector<double> fill, statements, floor;
    // This and the two members below are overwritten by each run, so the report shows the last
    // run's rows and totals.
    Fill shown;
    int rows = 0;
    Floor expected;
};

Measured Measure(const Query& query)
{
    Measured measured;
    // Statements, floor and fill take turns within a run instead of each being repeated in a
    // block, so a slow spell of the machine tends to touch all three sides of a ratio.
    for (int run = 0; run < kRuns; ++run) {
        measured.statements.push_back(Time([&] { measured.rows = query.statements(); }));
        measured.floor.push_back(Time([&] { measured.expected = query.floor(); }));
        // Not wrapped in Time, because the fill measures its own click and leaves out building the
        // dialog and choosing the conditions.
        measured.shown = query.fill();
        measured.fill.push_back(measured.shown.ms);
        // Pending events are handled here, outside any timing, so they are not left over for the
        // next run's figures.
        QCoreApplication::processEvents();
    }
    return measured;
}

// FALSE when the statements or the dialog's total differ from the floor.
bool Report(const Query& query, const Measured& measured, double unindexed)
{
    std::vector<double> toStatements, toFloor;
    for (size_t run = 0; run < measured.fill.size(); ++run) {
        // The ratio is taken run by run and its median printed, so it need not equal the quotient
        // of the printed medians. Fills of 10, 20 and 30 over 10, 5 and 20 give 1, 4 and 1.5, so
        // 1.5, while the medians 20 and 10 would give 2.
        toStatements.push_back(measured.fill[run] / measured.statements[run]);
        toFloor.push_back(measured.fill[run] / measured.floor[run]);
    }
    const CString floorTotal = CStringHelper::FormateFloat(measured.expected.sum, -1);
    // Two separate things are checked against the floor: the row count of the statements and the
    // total shown by the dialog. The dialog's own row count is not compared, since its list also
    // holds lines that are not fee rows.
    const bool same = measured.rows == measured.expected.rows && measured.shown.total == floorTotal;
    std::printf("%s: %d list rows; statements %d rows, total %s; floor %lld rows, total %s%s\n", query.what,
                measured.shown.rows, measured.rows, measured.shown.total.toStdString().c_str(), measured.expected.rows,
                floorTotal.toStdString().c_str(), same ? "" : "  DIFFERENT");
    std::printf("  fill %9.1f ms   statements %9.1f ms (%.2f x)   floor %9.1f ms (%.2f x)\n", Median(measured.fill),
                Median(measured.statements), Median(toStatements), Median(measured.floor), Median(toFloor));
    // The time without the indexes comes from a single run, set against the median of the indexed
    // runs.
    std::printf("  statements without the query indexes %9.1f ms (%.2f x the indexed)\n", unindexed,
                unindexed / Median(measured.statements));
    return same;
}

}  // namespace

// With an argument, only the queries whose description holds it are measured (for a profiler's run).
int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    // A platform chosen by the caller is kept. Otherwise Qt draws offscreen, so no display is
    // needed. Qt reads the variable when the application object is created, so it has to be set
    // before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AfxEnsureApplication();
    const std::filesystem::path folder = bench::OpenAccountSet("query-bench", true);
    sqlite3* db = bench::OpenEngine();
    const double seeding = Time([&] { bench::SeedFeeAccountSet(db); });
    // An office's log is folded back into the file as it goes; the seeding's one large log is folded here.
    Exec(db, "pragma wal_checkpoint(truncate)");
    // The seeding time is processor time as well, here in seconds, so the wait at the console can
    // be longer.
    std::printf("seeded 10000 rooms and %lld fee rows in %.1f s\n", bench::FeeRows(db), seeding / 1000);
    // Under callgrind --instr-atstart=no, only the measuring is counted.
    CALLGRIND_START_INSTRUMENTATION;
    CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "", "", nullptr);
    CPopedomMng::GetPopedomMng()->SetDigit(2);

    UiSeam seam;
    // Looked up once, outside the timings. The estate must be the one written into the floor
    // queries and the one PickFirstEstate selects in the dialogs; otherwise the three sides
    // measure different rooms.
    const CString cells = CellsOf("E1");
    // The number at the end of each ReadFloor call is the zero-based column of the amount in that
    // query's select list.
    const Query queries[] = {
        {"charge records of one estate for 2024", [&] { return ChargeRecordsFill(seam); },
         [&] { return ChargeRecordsStatements(cells); }, [&] { return ReadFloor(db, ChargeRecordsFloor(), 5); }},
        {"property-fee statistics of one estate for 2024", [&] { return StatisticsFill(seam); },
         [&] { return StatisticsStatements(cells); }, [&] { return ReadFloor(db, StatisticsFloor(), 2); }},
        {"charge list of every estate for March 2024", [&] { return ChargeListFill(seam); }, ChargeListStatements,
         [&] { return ReadFloor(db, ChargeListFloor(), 4); }},
        {"fee statistics of one estate for March 2024", [&] { return FeeStatisticsFill(seam); },
         [&] { return FeeStatisticsStatements(cells); }, [&] { return ReadFeeStatisticsFloor(db); }},
        {"arrears of one estate", [&] { return ArrearsFill(seam, false); },
         [&] { return ArrearsStatements(cells, false); }, [&] { return ReadFloor(db, ArrearsFloor(false), 3); }},
        {"arrears summary of one estate", [&] { return ArrearsFill(seam, true); },
         [&] { return ArrearsStatements(cells, true); }, [&] { return ReadFloor(db, ArrearsFloor(true), 3); }},
    };
    // The pointers refer to the array above, which lives until main ends.
    std::vector<const Query*> chosen;
    for (const Query& query : queries) {
        // An empty text is found at position 0 of any description, so without an argument all
        // queries are chosen. "arrears" picks both the list and the summary.
        if (std::string(query.what).find(only) != std::string::npos)
            chosen.push_back(&query);
    }
    std::vector<Measured> measured;
    for (const Query* query : chosen)
        measured.push_back(Measure(*query));
    // This has to wait until all chosen queries are measured, because the indexes are not built
    // again. After this, just the statements are run once more, inside the loop below.
    for (const char* index : kQueryIndexes)
        Exec(db, std::string("drop index ") + index);
    std::printf("processor time, medians of %d runs; a ratio is the fill's time over the other's\n", kRuns);
    bool same = true;
    // Report stands to the left of "&&" so that it is called for each query; the other way round,
    // the first difference would suppress the reports after it.
    for (size_t i = 0; i < measured.size(); ++i)
        same = Report(*chosen[i], measured[i], Time([&] { chosen[i]->statements(); })) && same;

    // The direct connection is closed before the folder with the account set is handed over for
    // closing.
    sqlite3_close(db);
    bench::CloseAccountSet(folder);
    // The exit status tells a calling script whether all totals and row counts agreed with their
    // floors. The timings do not affect it.
    return same ? 0 : 1;
}
