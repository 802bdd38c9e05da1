/*
 * Holds tables of SQL batches with the answers expected of the business dialect, together with the
 * schema and rows those answers are worked out from. A test loads kSchema, runs a batch and
 * compares the printed result of its last select, or the column names for kColumnNames. Many
 * batches delete rows, change them or create tables, and several reuse names such as #t, #ttt and
 * spelled, so a case needs a freshly loaded schema and a connection without leftovers. ValueChange
 * pairs are the exception in form: two batches in a fixed order.
 */
#pragma once
// Statements as the business code writes them and the business dialect's
// answers, over a small schema: run on the embedded engine and on a server.

#include <ostream>
#include <string>

namespace dialect_cases {

// The rows are chosen for their awkward sides, and counts all through the tables depend on them.
// Charge is text and holds 'abc' for p2, so converting it fails unless that row is filtered out.
// Months appear as both '06' and '6'. Room A-01 has two owners in ownerinfo, which makes a scalar
// subquery on it fail, while B-01 has one. Room a-02 has a null ownerid, and cellpopedom holds
// both 'L' and 'l'. Adding or changing a row means working out the affected answers again.
const char* const kSchema = R"(
create table config (name nvarchar(50) COLLATE Chinese_PRC_CI_AS, va nvarchar(200) COLLATE Chinese_PRC_CI_AS);
create table propertyfee (id nvarchar(50) COLLATE Chinese_PRC_CI_AS, chargeyear nvarchar(4) COLLATE Chinese_PRC_CI_AS,
  chargemonth nvarchar(2) COLLATE Chinese_PRC_CI_AS, charge nvarchar(20) COLLATE Chinese_PRC_CI_AS, isblank int);
create table room (id nvarchar(50) COLLATE Chinese_PRC_CI_AS, num nvarchar(50) COLLATE Chinese_PRC_CI_AS,
  ownerid nvarchar(50) COLLATE Chinese_PRC_CI_AS, buildarea nvarchar(20) COLLATE Chinese_PRC_CI_AS);
create table ownerinfo (id nvarchar(50) COLLATE Chinese_PRC_CI_AS, name nvarchar(50) COLLATE Chinese_PRC_CI_AS,
  roomid nvarchar(50) COLLATE Chinese_PRC_CI_AS);
create table companyinfo (id nvarchar(50) COLLATE Chinese_PRC_CI_AS, name nvarchar(50) COLLATE Chinese_PRC_CI_AS);
create table cellpopedom (opid nvarchar(50) COLLATE Chinese_PRC_CI_AS, operat nvarchar(5) COLLATE Chinese_PRC_CI_AS);
insert into config values ('ChargeRoomID', '3,4,'), ('DIGIT', '2');
insert into propertyfee values ('p1', '2008', '06', '12.5', 0), ('p2', '2008', '11', 'abc', 1), ('p3', '2009', '6', '0', 0);
insert into room values ('r1', 'A-01', 'o1', '80'), ('r2', 'a-02', null, '90'), ('r3', 'B-01', 'c1', '70');
insert into ownerinfo values ('o1', '张三', 'A-01'), ('o2', '李四', 'A-01'), ('o3', '安然', 'B-01'), ('o4', '王五', 'x');
insert into companyinfo values ('c1', '物业公司');
insert into cellpopedom values ('u1', 'L'), ('u1', 'l'), ('u1', 'E');
)";

// One batch and its answer, kept as plain text so that the same case can be compared whichever
// engine produced the rows.
struct DialectCase {
    const char* batch;     // as the business code writes it
    // Columns are parted by "|" and rows by a line break. A null prints as NULL and an empty text
    // as nothing, as in "bc||0"; a select without rows gives an empty string.
    const char* expected;  // rows of the last select, or "error"
};

// GoogleTest finds this function through the argument's namespace, so it has to stay beside
// DialectCase; without it a failure would show the struct's raw bytes. It is inline because
// several sources may include the header.
inline void PrintTo(const DialectCase& c, std::ostream* os)
{
    *os << c.batch;
}

// The same sign joins or adds depending on its operands: two texts join, while a number on either
// side turns the other into a number. So 1 + '2' is 3, but 2 - 1 + 'x' fails because 'x' is no
// number. A null operand makes the result null. The type must also be known through columns,
// casts, case expressions and subqueries: for p1 the casts give 2008 * 12 + 6 = 24102, and for va
// = '2' the two case expressions give '21' and '2y', joined to 21-2y.
const DialectCase kPlus[] = {
    {"select '2008' + '-' + '06'", "2008-06"},
    {"SELECT P.CHARGEYEAR + '-' + P.CHARGEMONTH AS '描述' FROM PROPERTYFEE P with(nolock) WHERE ID = 'p1'", "2008-06"},
    {"select p.chargeyear+'-'+p.chargemonth+'-01' from propertyfee p where p.chargeyear+'-'+p.chargemonth+'-01' "
     "between '2008-06-01' and '2008-07-01'",
     "2008-06-01"},
    {"select cast(chargeyear as int)*12+cast(chargemonth as int) from propertyfee where id = 'p1'", "24102"},
    {"select 1 + '2', 1.5 + 1, 2 - 1 + 'x' + 3", "error"},
    {"select 1 + '2', 1.5 + 1, 'a' + 'b' + 'c'", "3|2.5|abc"},
    {"select va + 'x', null + 'x' from config where name = 'digit'", "2x|NULL"},
    {"select case when va = '2' then va + '1' else '0' end + '-' + case va when '3' then 'x' else va + 'y' end "
     "from config where name = 'digit'",
     "21-2y"},
    {"update config set va = va + '5,' where name = 'chargeroomid'; select va from config where name = 'CHARGEROOMID'",
     "3,4,5,"},
    {"select id from propertyfee where id+'业主保证金' in('p2业主保证金', 'P3业主保证金') order by id", "p2\np3"},
    {"select o.name from ownerinfo o where o.name like '%' + (select '三' where '车位费' in ('车位费'))", "张三"},
};

// A text that is no number fails the statement, so p2's 'abc' spoils the plain sum, while the
// isnumeric filter must take effect before the conversion and leaves 12.5 + 0. Blanks around a
// number are accepted and an empty text counts as 0, hence 12.5 + 7 + 2 + 1000 + 0 = 1021.5.
// Converting '1.5' straight to int fails, and so does one past the largest bigint, while too long
// a text is cut to nvarchar(3). The comparison with '9' is numeric: as texts, '12.5' would sort
// before it.
const DialectCase kConversions[] = {
    {"select convert(int, chargemonth) from propertyfee where id = 'p1'", "6"},
    {"SELECT ID FROM PROPERTYFEE with(nolock) WHERE CHARGEYEAR='2008' AND CONVERT(int, chargemonth) = '6'", "p1"},
    {"SELECT distinct CONVERT(int, CHARGEMONTH) FROM PROPERTYFEE ORDER BY CONVERT(int, CHARGEMONTH)", "6\n11"},
    {"select convert(int, charge) from propertyfee where id = 'p2'", "error"},
    {"select sum(convert(float, charge)) from propertyfee", "error"},
    {"select sum(convert(float, charge)) from propertyfee where isnumeric(charge) <> 0", "12.5"},
    {"select id from propertyfee where id <> 'p2' and convert(float, charge) > '9'", "p1"},
    {"select convert(nvarchar(50), sum(convert(float, chargemonth))), convert(nvarchar(50), sum(convert(float, "
     "charge))) from propertyfee where id <> 'p2'",
     "12|12.5"},
    {"select convert(float, '12.50') + convert(real, '007') + convert(float, ' 2 ') + convert(float, '1e3') + "
     "convert(float, '')",
     "1021.5"},
    {"select convert(decimal(19, 4), '12.34567'), CAST(CAST('13800138000' AS decimal(18, 0))as nvarchar(50))",
     "12.3457|13800138000"},
    {"select cast('1.5' as int)", "error"},
    {"select convert(int, ' 7 '), convert(int, ''), convert(nvarchar(3), 'abcdef')", "7|0|abc"},
    {"select convert(bigint, '9223372036854775807'), convert(int, ' -0000000000000000000042 ')",
     "9223372036854775807|-42"},
    {"select convert(bigint, '9223372036854775808')", "error"},
    {"select convert(nvarchar(50), '1990-05-04 08:09:10', 23), convert(nvarchar(20), '1990-05-04 08:09:10', 112), "
     "convert(nvarchar(20), '1990-05-04 08:09:10', 108), convert(nvarchar(19), '1990-5-4 8:09:10', 120)",
     "1990-05-04|19900504|08:09:10|1990-05-04 08:09:10"},
    {"select convert(datetime, 'not a date')", "error"},
};

// Trailing blanks do not count for len, but leading ones do. Substring counts positions from 1 and
// lets the range begin earlier: start 0 with length 2 covers positions 0 and 1, so only 'a'
// remains. The near-limit starts and lengths check that adding the two does not overflow. Left and
// right count characters, not bytes. Replace and charindex ignore case. Str pads on the left to a
// width of 10 by default and fills the field with stars when the number does not fit; a third
// argument of 1 makes round cut off, so 2.99 gives 2.9.
const DialectCase kFunctions[] = {
    {"select len('ab '), len(N'中文  '), len(''), len(null), len('   '), len(' a b ')", "2|2|0|NULL|0|4"},
    {"select substring('A-01-07', len('A-01')+2, 2), substring('abc', 0, 2), substring('abc', -1, 3)", "07|a|a"},
    {"select substring('abc', 1, -1)", "error"},
    {"select substring('abc', 2, 9223372036854775807), substring('abc', -9223372036854775807, 9223372036854775807), "
     "round(5, -400)",
     "bc||0"},
    {"select isnumeric('12.5'), isnumeric('abc'), isnumeric(''), isnumeric(' -3 '), isnumeric('1,000')", "1|0|0|1|1"},
    {"select len(replace(newid(),'-','')), replace(newid(),'-','') like '%[^0-9A-F]%'", "32|0"},
    {"select getdate() like '[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'", "1"},
    {"select isnull(ownerid, '无') from room order by num", "o1\n无\nc1"},
    {"select charindex('b', 'ABC'), charindex('x', 'abc'), charindex('a', 'abca', 2)", "2|0|4"},
    {"select replace('ABCabc', 'b', '-'), ltrim(rtrim('  x  ')), upper('abc'), lower('ÀB')", "A-Ca-c|x|ABC|àb"},
    {"select left('中文字', 2), right('abc', 2), left('ab', 5)", "中文|bc|ab"},
    {"select str(3.14159, 6, 2), str(42), str(123456, 3)", "  3.14|        42|***"},
    {"select round(2.675, 2), round(-2.5, 0), round(1234, -2), round(2.99, 1, 1)", "2.68|-3.0|1200|2.9"},
};

// Equality ignores letter case, trailing blanks and full or half width, and grouping follows it,
// so 'L' and 'l' form one group of 2. That group may be shown by either letter, hence the upper in
// the select. Chinese names sort by their reading: an, li, wang, zhang. In like patterns [ab] and
// [^2] are character sets, so '[ab]-0[^2]' takes A-01 and B-01 but not a-02, and [%] or an escape
// character makes a wildcard literal.
const DialectCase kCollation[] = {
    {"select 1 where 'a' = 'A '", "1"},
    {"select 1 where 'a' <> 'A'", ""},
    {"select va from config where name = 'chargeroomid'", "3,4,"},
    {"select name from ownerinfo order by name", "安然\n李四\n王五\n张三"},
    {"select upper(operat), count(*) from cellpopedom group by operat order by operat", "E|1\nL|2"},
    {"select num from room where num like 'a-%' order by num", "A-01\na-02"},
    {"select num from room where num like '[ab]-0[^2]' order by num", "A-01\nB-01"},
    {"select 1 where 'A_B' like 'a\\_b' escape '\\' and 'axb' not like 'a\\_b' escape '\\' and 'a%' like '%[%]'", "1"},
    {"select name from config where name in ('DIGIT', 'chargeroomid') order by name", "ChargeRoomID\nDIGIT"},
    {"select 1 where 'ＡＢ' = 'ab'", "1"},
};

// Covers forms SQLite does not take as written, such as delete without from, insert without into,
// top, select into and update through a join. Scalar subqueries fail only when a row really yields
// two values: the owner lookup works for b-01 but not over the whole of room, where A-01 has two.
// With top 1 and order by o.id desc the same lookup gives o2. Joining '1' to the areas gives 180,
// 190 and 170, whose sum is 540, so sum must read text as numbers. Semicolons inside comments and
// quoted texts do not end a statement.
const DialectCase kStatements[] = {
    {"DELETE ROOM WHERE NUM = 'a-02'; select count(*) from room", "2"},
    {"delete room; select count(*) from room", "0"},
    {"insert config values ('X', '1'); insert into [config] (name, va) values (N'Y', N'中'); "
     "select va from dbo.config where name in ('x', 'y') order by name",
     "1\n中"},
    {"select * from room where num in ()", "error"},
    {"SELECT TOP 1 num FROM room with(nolock) ORDER BY num DESC", "B-01"},
    {"select top (2) num from room order by num", "A-01\na-02"},
    {"update room set ownerid = (select top 1 o.id from ownerinfo o where o.roomid = room.num order by o.id desc) "
     "where ownerid is not null; select ownerid from room order by num",
     "o2\nNULL\no3"},
    {"select num, (select o.name from ownerinfo o where o.roomid = r.num) from room r where num = 'b-01'", "B-01|安然"},
    {"select num, (select o.name from ownerinfo o where o.roomid = r.num) from room r", "error"},
    {"select num from room r where (select o.name from ownerinfo o where o.id = r.ownerid) = '张三'", "A-01"},
    {"select r.num, ((SELECT O.NAME FROM OWNERINFO O WHERE O.ID=R.OWNERID) UNION ALL (SELECT C.NAME FROM "
     "COMPANYINFO C WHERE C.ID=R.OWNERID) UNION ALL (SELECT ' ' WHERE R.OWNERID IS NULL)) AS '名称' "
     "from room r order by r.num",
     "A-01|张三\na-02| \nB-01|物业公司"},
    {"select (select name from ownerinfo where roomid = 'A-01' union all select name from companyinfo)", "error"},
    {"(SELECT O.NAME, O.ID FROM OWNERINFO O WHERE O.ROOMID = 'A-01') union all (SELECT c.NAME, c.id FROM "
     "companyinfo c) order by 2",
     "物业公司|c1\n张三|o1\n李四|o2"},
    {"(select top 1 name from ownerinfo order by id) union all (select name from companyinfo)", "张三\n物业公司"},
    {"select name from companyinfo union all (select top 1 name from ownerinfo order by id desc)", "物业公司\n王五"},
    {"select ((select o.name from ownerinfo o where o.id = r.ownerid)union(select c.name from companyinfo c "
     "where c.id = r.ownerid)) from room r where r.num = 'b-01'",
     "物业公司"},
    {"select num as roomid, buildarea into #ttt from room where num like 'a%'; "
     "update r set r.buildarea = tt.buildarea + '0' from #ttt tt, room r where tt.roomid = r.num; "
     "select num, buildarea from room order by num",
     "A-01|800\na-02|900\nB-01|70"},
    {"select upper(num) as roomid, '1' + buildarea 'area' into #t from room; "
     "select count(*), sum(area) from #t tt, room r where tt.roomid = r.num",
     "3|540"},
    {"select * into #t from room; select count(*) from #t where num = 'A-02'", "1"},
    {"select r.id from (select 'a-01' as k) left join room r on r.num = k", "r1"},
    {"create table #ttt(ln nvarchar(1000), pn nvarchar(1000)); insert into #ttt values ('abc', '1'), ('digit', '2'); "
     "select ln from #TTT where ln = 'ABC '; drop table #ttt",
     "abc"},
    {"create table #ttt(ln nvarchar(1000), pn int); insert into #ttt values ('digit', 2); "
     "select c.name, t.pn from #ttt t, config c where t.ln = c.name",
     "DIGIT|2"},
    {"select id, name into ownercopy from ownerinfo where id in ('o1', 'o2'); select name from ownercopy order by id",
     "张三\n李四"},
    {"update room set room.buildarea = '1' from ownerinfo where ownerinfo.roomid = room.num and ownerinfo.id = 'o3';"
     " select num from room where buildarea = '1'",
     "B-01"},
    {"delete from ownerinfo /* all; of them */ where name = '张三' -- and ; more\n; select count(*) from ownerinfo",
     "3"},
    {"insert into config values ('a;b', 'it''s'); select va from config where name = 'A;B'", "it's"},
};

// A top belongs to its own member of the union, while SQLite allows a limit only after the whole
// compound, so each limited member has to be kept apart. In the first case one company is followed
// by two rows of u1. The order by at the end covers the combined rows, which puts u1 before c1
// when descending. In the last case 'a' and 'A' are equal under the collation, so union leaves a
// single row.
const DialectCase kCompoundMembers[] = {
    {"select top 1 name from companyinfo union all select top 2 opid from cellpopedom", "物业公司\nu1\nu1"},
    {"select top 1 opid from cellpopedom union all select top 1 name from companyinfo", "u1\n物业公司"},
    {"select id from companyinfo union all select top 1 opid from cellpopedom order by 1 desc", "u1\nc1"},
    {"select count(*) from (select top 1 'a' as k from room union select top 1 'A' from room) d", "1"},
};

// A number compared with a text: a literal becomes a number.
const DialectCase kNumbersAgainstTexts[] = {
    {"select count(*) from room where len(num) >= '4'", "3"},
    {"select count(*) from propertyfee where isnumeric(charge) = '1'", "2"},
    {"select num from room r where (select count(*) from ownerinfo o where o.roomid = r.num) = '2'", "A-01"},
    {"select 1 where 5.0 = '5'", "1"},
    {"select count(*) as n into #t from room; select n from #t where n = '3'", "3"},
    {"select isblank into #t from propertyfee; select count(*) from #t where isblank = '0'", "2"},
    {"select roomid from ownerinfo group by roomid having count(*) > '1'", "A-01"},
    {"select 1 where convert(datetime, '2008-2-5') = '2008-02-05'", "1"},
    {"select 1 where len('abc') = '3.5'", "error"},
    {"select count(*) from room where len(num) between '3' and '4'", "3"},
    {"select count(*) from room where len(num) in ('4', '9')", "3"},
    {"select count(*) from room where len(num) not in ('4')", "0"},
    // A text column against a number; a null on either side compares as neither equal nor unequal.
    {"select count(*) from room where ownerid <> 5", "2"},
    {"update propertyfee set isblank = null where id = 'p2'; select count(*) from propertyfee where isblank <> charge",
     "1"},
};

// SQLite by itself takes the first row of a scalar subquery and ignores the rest, whereas here a
// second row is an error, also behind group by, distinct, top 2 or order by. What counts is the
// number of rows produced and not the form: grouping all owners by roomid gives three rows and
// fails, but o1 and o2 share A-01, so the same query limited to them gives one row and passes.
const DialectCase kScalarSubqueries[] = {
    {"select (select roomid from ownerinfo group by roomid)", "error"},
    {"select (select distinct roomid from ownerinfo)", "error"},
    {"select (select top 2 name from ownerinfo order by id)", "error"},
    {"select (select name from ownerinfo order by id)", "error"},
    {"select (select roomid from ownerinfo where id in ('o1', 'o2') group by roomid), "
     "(select distinct roomid from ownerinfo where id in ('o1', 'o2')), "
     "(select top 1 id from ownerinfo order by id desc), (select id from ownerinfo where id = 'o3' order by name)",
     "A-01|A-01|o4|o3"},
};

// Every text value keeps the collation, wherever it comes from.
const DialectCase kCollationKept[] = {
    {"select count(*) from (select 'a' as k union select 'A') d", "1"},
    {"select count(*) from (select distinct left(num, 1) as k from room) d", "2"},
    {"select r.id from (select 'a-01' as k) d, room r where d.k = r.num", "r1"},
    {"select * into #t from config; select count(*) from #t t, config c where t.name = upper(c.name)", "2"},
    {"select name as k into #t from config; select count(*) from #t t, config c where t.k = upper(c.name)", "2"},
    {"select upper(name) as k into #t from config; select count(*) from #t where k = 'digit'", "1"},
};

// Digits come first, then Latin letters without regard to case, then Chinese by reading. Sorting
// by code point would put Zed before abc and 张三 before 李四, so this case shows whether the
// collation also reaches rows that come out of a union.
const DialectCase kOrder[] = {
    {"select name from ownerinfo union all select 'abc' union all select 'Zed' union all select '12' order by 1",
     "12\nabc\nZed\n安然\n李四\n王五\n张三"},
};

// Arithmetic fails where the business dialect's does, instead of giving NULL, 0 or a wrapped value.
const DialectCase kArithmetic[] = {
    {"select 1 / 0", "error"},
    {"select 1 % 0", "error"},
    {"select 1.5 / 0", "error"},
    {"select 2147483647 + 1", "error"},
    {"select 2147483647 * 2", "error"},
    {"select -2147483647 - 2", "error"},
    {"select convert(bigint, 1e19)", "error"},
    {"select convert(int, 3e9)", "error"},
    {"select round(9223372036854775807, -1)", "error"},
    {"select convert(decimal(3,1), '123.4')", "error"},
    {"select convert(nvarchar(5), 123456)", "error"},
    {"select convert(varchar(5), 1.5e10)", "error"},
    {"select 2 - 'a'", "error"},
    {"select 'a' * 2", "error"},
    {"select isblank / 0 from propertyfee", "error"},
    {"select 7 / 2, 7 % 3, 7.0 / 2, '6' * 2, 10 - '4', -7 / 2, 2147483646 + 1", "3|1|3.5|12|6|-3|2147483647"},
    {"select convert(varchar(5), 123456), convert(varchar(6), 123456), convert(decimal(3,1), '12.34'), "
     "convert(bigint, 3e9)",
     "*|123456|12.3|3000000000"},
};

// Statements that hold nothing once the hints and owners are gone.
const DialectCase kNothingLeft[] = {
    {"dbo.", "error"},
    {"with(nolock)", "error"},
    {"select 1; dbo.", "error"},
    {"(nolock)", "error"},
};

// The names of a result's columns ("|" between them): as the statement writes
// them, and a table's columns as the table declares them.
const DialectCase kColumnNames[] = {
    {"create table spelled (customerId nvarchar(50), billType int, Name nvarchar(9), primary key (customerId)); "
     "select * from spelled",
     "customerId|billType|Name"},
    {"create table spelled (customerId nvarchar(50), billType int); "
     "select s.CUSTOMERID, s.billtype, c.va as Total, count(*) as 'Rows', c.name from spelled s, config c "
     "group by s.customerid, s.billtype, c.va, c.name",
     "CUSTOMERID|billtype|Total|Rows|name"},
};

// Two batches that differ only in their literals' values, run one after the
// other through the cache: the second runs on the first one's translation.
struct ValueChange {
    // Runs first and puts its translation into the cache.
    const char* first;
    // Checked as well, in the format of DialectCase::expected, so that a wrong first run is not
    // mistaken for a cache fault.
    const char* firstRows;
    // Has the same shape as the first batch but other literals.
    const char* second;
    // Has to come from the second batch's own values; in nearly every pair it differs from
    // firstRows, so a value carried over from the first run shows.
    const char* secondRows;
};

// Names the pair by its first batch alone in GoogleTest's output, and has to stay in this
// namespace for the same reason as the overload above.
inline void PrintTo(const ValueChange& c, std::ostream* os)
{
    *os << c.first;
}

// Each pair would go wrong if the translation had kept something of the first literal. Compared
// with the integer isblank, '1' finds one row and '00' must be read anew as 0 and find two;
// against the text column buildarea, '80' matches but '80.0' does not. After isblank + '5' gives
// 5, 'x' in the same place must still fail. Lists of one and two literals need separate
// translations, and case and inner blanks of a literal must survive into the result. A quote
// inside a comment is not a literal and must not shift the others.
const ValueChange kValueChanges[] = {
    {"select num from room where num = 'a-01'", "A-01", "select num from room where num = 'b-01 '", "B-01"},
    {"select count(*) from propertyfee where convert(int, chargemonth) = '6'", "2",
     "select count(*) from propertyfee where convert(int, chargemonth) = '11'", "1"},
    {"select count(*) from room where buildarea = '80'", "1", "select count(*) from room where buildarea = '80.0'",
     "0"},
    {"select count(*) from propertyfee where isblank = '1'", "1",
     "select count(*) from propertyfee where isblank = '00'", "2"},
    {"select num from room where num like 'a%' order by num", "A-01\na-02",
     "select num from room where num like '[b]%' order by num", "B-01"},
    {"select isblank + '5' from propertyfee where id = 'p1'", "5",
     "select isblank + 'x' from propertyfee where id = 'p1'", "error"},
    {"select 1 where 'a' = 'A '", "1", "select 1 where 'a' = 'b'", ""},
    {"select count(*) from room where num in ('a-01', 'B-01')", "2",
     "select count(*) from room where num in ('x', 'y')", "0"},
    {"insert into config values (N'k1', 'it''s'); select va from config where name = 'K1'", "it's",
     "insert into config values (N'张', ''); select count(*) from config where name = '张' and va = ''", "1"},
    {"update room set ownerid = 'o9' where num = 'A-01'; select ownerid from room where num = 'a-01'", "o9",
     "update room set ownerid = '' where num = 'B-01'; select num from room where ownerid = ''", "B-01"},
    // Texts that differ only in a literal's letter case or blanks, kept or bound, or in its count of literals.
    {"select 'a' + num from room where id = 'r1'", "aA-01", "select 'A' + num from room where id = 'r1'", "AA-01"},
    {"select 'a' + num from room where id = 'r1'", "aA-01", "select 'b' + num from room where id = 'r3'", "bB-01"},
    {"select 'a b' + num from room where id = 'r1'", "a bA-01", "select 'a  b' + num from room where id = 'r1'",
     "a  bA-01"},
    {"update config set va = 'Ab' where name = 'DIGIT'; select va from config where name = 'DIGIT'", "Ab",
     "update config set va = 'aB' where name = 'DIGIT'; select va from config where name = 'DIGIT'", "aB"},
    {"update config set va = 'a b' where name = 'DIGIT'; select va from config where name = 'DIGIT'", "a b",
     "update config set va = 'a  b' where name = 'DIGIT'; select va from config where name = 'DIGIT'", "a  b"},
    {"select count(*) from room where num in ('a-01')", "1", "select count(*) from room where num in ('a-01', 'B-01')",
     "2"},
    {"select num from room where num = 'a-01  ' and 'A-01' = num", "A-01",
     "select num from room where num = 'b-01' and 'B-01 ' = num", "B-01"},
    // Quotes the lexer reads as no text literal.
    {"select num from room /* 'x' */ where num = 'a-01'", "A-01", "select num from room /* 'y' */ where num = 'b-01'",
     "B-01"},
    {"select num from room where num = 'a-01' and 'it''s' <> num", "A-01",
     "select num from room where num = 'b-01' and 'its' <> num", "B-01"},
};

}  // namespace dialect_cases
