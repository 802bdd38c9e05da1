// The car-space forms' writes without a window: the sheet with its fee
// settings, the refund of months paid ahead and the release of a car space.

#include "estatecore/core/tests/AccountSetFixture.h"
#include "estatecore/parking/CarSpaceWrites.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "testsupport/OtherProgram.h"

#include <string>
#include <vector>

namespace car_space_writes_test {

// Car space "P-001" held by 张三 of room A01-0101 since 2024-05-05; car space
// "P-002" held by the company 天成 of room A01-0505; car space "P-003" held by
// nobody. An earlier holder's room A09-0909 still carries P-001 and P-003.
class CarSpaceWritesTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // The role has to exist before the next line logs in with its id.
        Run("insert into popedom (id, pid, name, menuID, estateid, graphID) values ('role', '0', 'r', '', '', '')");
        LogInAdmin("role");
        // Holders are found by ownerid: O1 in ownerinfo, M1 in companyinfo, each with one room of
        // the same ownerid. U0 and U3 are the fee rows left from earlier, and the queue in config
        // starts out empty.
        Run("insert into carbarn (id, pid, num, name, ownerid, udate) values "
            "('C1', 'K1', 'P-001', '001', 'O1', '2024-05-05'), ('C2', 'K1', 'P-002', '002', 'M1', '2024-06-06'), "
            "('C3', 'K1', 'P-003', '003', '', '');"
            "insert into ownerinfo (id, pid, name) values ('O1', '0', '张三');"
            "insert into companyinfo (id, pid, name) values ('M1', '0', '天成');"
            "insert into room (id, pid, num, name, ownerid) values ('R1', 'L1', 'A01-0101', '0101', 'O1'), "
            "('R5', 'L1', 'A01-0505', '0505', 'M1');"
            "insert into usercharge (id, roomid, chargetype, style) values ('U0', 'A09-0909', 'P-001', '车位费'), "
            "('U3', 'A09-0909', 'P-003', '车位费');"
            "update config set va = '' where name = 'chargeroomid'");
    }

    // Settings that pass every check, so a test can spoil one field and know what caused the
    // refusal. The day window is left off, so dayCount applies.
    static CarFee Fee(const char* num)
    {
        CarFee fee;
        fee.carNum = num;
        // The id follows from the number, I-P-001 for P-001, so a second save for the same car
        // space uses the same id.
        fee.itemId = CString("I-") + num;
        fee.lateFee = "0.5";
        fee.cycle = "1";
        fee.unit = "月";
        fee.unitPrice = "120";
        fee.dayCount = "3";
        return fee;
    }
    // Rooms waiting to be charged again, each followed by a comma, as in "A01-0101,"; empty when
    // nothing was queued.
    static CString Queue() { return Value("select va from config where name = 'chargeroomid'"); }
    // Reads the item only if some car space's carfeeid points to it, so an item written without
    // that link reads as missing. The ifnull calls matter because a single NULL would blank the
    // whole joined text.
    static CString Item(const char* num)
    {
        return Value(CString("select i.latefee || '|' || i.unprice || '|' || ifnull(i.bday, '') || '|' || "
                             "ifnull(i.eday, '') || '|' || ifnull(i.cdays, '') || '|' || ifnull(i.bdate, '') || '|' "
                             "|| i.remark from carchargeitem i, carbarn c where c.carfeeid = i.id and i.carid = '") +
                     num + "'");
    }
    // One "room|date" entry for each fee row of the car space, separated by commas, so a leftover
    // second row shows up in the comparison. A row without a date reads "A09-0909|".
    static CString HolderRows(const char* num)
    {
        return Value(
            CString("select group_concat(roomid || '|' || ifnull(bdate, '')) from usercharge where chargetype = '") +
            num + "'");
    }
};

TEST_F(CarSpaceWritesTest, TheFeeSettingsAreRefusedWithTheirReasonAndWriteNothing)
{
    struct Case {
        const char* what;
        CarFee fee;
        const char* text;
        CarFeeAmount wrong;
    };
    CarFee quoted = Fee("P-001");
    quoted.remark = "月'底";
    CarFee noCycle = Fee("P-001");
    noCycle.cycle = "";
    // With the day window on, both days are needed; here only the first is given.
    CarFee noLastDay = Fee("P-001");
    noLastDay.dayWindow = true;
    noLastDay.firstDay = "1";
    CarFee lateFee = Fee("P-001");
    lateFee.lateFee = "5'x";
    CarFee price = Fee("P-001");
    price.unitPrice = "一百";
    // The last column says which amount is to blame. Only the two number checks name one; the
    // other refusals leave it at None.
    const Case cases[] = {
        {"a quote in the remark", quoted, "对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", CarFeeAmount::None},
        {"no cycle", noCycle, "请输入收费周期。", CarFeeAmount::None},
        {"a day window without its last day", noLastDay, "请输入起始时间！", CarFeeAmount::None},
        {"a late fee that is no number", lateFee, "请输入正确的数值!", CarFeeAmount::LateFee},
        {"a unit price that is no number", price, "请输入正确的数值!", CarFeeAmount::UnitPrice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, so a field named by the case before cannot pass for this one's.
        CarFeeAmount wrong = CarFeeAmount::None;
        EXPECT_EQ(CheckCarFee(c.fee, &wrong).text, CString(c.text));
        EXPECT_EQ(wrong, c.wrong);
        // The save has to give the same reason as the check alone, so a caller that skips
        // CheckCarFee is refused just the same.
        EXPECT_EQ(SaveCarFee(c.fee).text, CString(c.text));
    }
    EXPECT_EQ(Value("select count(*) from carchargeitem"), CString("0"));
    // The earlier holder's row U0 is still there, undated: a refused save does not get as far as
    // moving the fee row.
    EXPECT_EQ(HolderRows("P-001"), CString("A09-0909|"));
    EXPECT_EQ(Queue(), CString(""));
}

// The holder's room and every room whose fee row named the car space until
// then are queued: the settings and the rows decide what they owe.
TEST_F(CarSpaceWritesTest, TheFeeSettingsGiveTheHoldersRoomItsOnlyFeeRow)
{
    struct Case {
        const char* what;
        const char* num;
        bool dayWindow;
        const char* chosenDate;
        const char* item;     // late fee, price, first and last day, day count, first date, remark
        const char* holders;  // the car space's fee rows: room and first date
        const char* queue;
    };
    // The cases build on each other. The first moves P-001's fee row from A09-0909 to A01-0101 and
    // queues both; the second finds the row already at A01-0101 and queues that room alone. P-003
    // has no holder, so its old row stays where it is, yet that room is queued because the price
    // it pays has changed.
    const Case cases[] = {
        {"an owner from the day he took it", "P-001", false, "", "0.5|120|||3||", "A01-0101|2024-05-05",
         "A01-0101,A09-0909,"},
        {"an owner from a chosen day, in a day window", "P-001", true, "2024-07-01", "0.5|120|5|20||2024-07-01|",
         "A01-0101|2024-07-01", "A01-0101,"},
        {"a company", "P-002", false, "", "0.5|120|||3||", "A01-0505|2024-06-06", "A01-0505,"},
        {"nobody: the item alone", "P-003", false, "", "0.5|120|||3||", "A09-0909|", "A09-0909,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The save adds to the queue, so it is emptied for each case to show that case's rooms
        // only.
        Run("update config set va = '' where name = 'chargeroomid'");
        CarFee fee = Fee(c.num);
        // The window decides which days are kept: switched on, the item gets 5 and 20 and no day
        // count; switched off, it gets the count 3 and neither day, although all three are filled
        // in.
        fee.dayWindow = c.dayWindow;
        fee.firstDay = "5";
        // Stored as 20: the digits in front count and the rest is dropped.
        fee.lastDay = "20x";
        fee.chosenDate = c.chosenDate;
        // A Notice is false when there is nothing to report, so false means saved here and in the
        // tests below.
        EXPECT_FALSE(SaveCarFee(fee));
        EXPECT_EQ(Item(c.num), CString(c.item));
        EXPECT_EQ(HolderRows(c.num), CString(c.holders));
        EXPECT_EQ(Queue(), CString(c.queue));
    }
    // Saved again under its id, the item is replaced, not doubled.
    CarFee again = Fee("P-001");
    again.remark = "新价";
    EXPECT_FALSE(SaveCarFee(again));
    // The third save for P-001 under the id I-P-001.
    EXPECT_EQ(Value("select count(*) from carchargeitem where carid = 'P-001'"), CString("1"));
    // The day window and chosen date of the second case are gone as well: the item is written
    // whole, not merged with the stored one.
    EXPECT_EQ(Item("P-001"), CString("0.5|120|||3||新价"));
}

// The car-space sheet saves the fee settings inside its own transaction,
// after the car space and its holder.
TEST_F(CarSpaceWritesTest, FeeSettingsNotSavedUndoTheWholeTransaction)
{
    CarFee refused = Fee("P-001");
    refused.cycle = "";
    {
        // The outer transaction stands for the sheet's own; SaveCarFee joins it instead of
        // committing by itself.
        CTransactionGuard guard;
        Run("update carbarn set name = '改名' where id = 'C1'");
        EXPECT_TRUE(SaveCarFee(refused));
        // The update of the name succeeded, but the refusal inside has spoiled the transaction, so
        // Commit reports failure and the name goes back too.
        EXPECT_FALSE(guard.Commit());
    }
    // Now SaveCarFee runs on its own, and the holder's fee row is the statement that fails.
    Run("create trigger refuse before insert on usercharge begin select raise(abort, 'refused'); end");
    const Notice failed = SaveCarFee(Fee("P-001"));
    EXPECT_EQ(failed.text.Find("保存失败！"), 0) << failed.text.toStdString();
    // Still the name from SetUp, so the first block's update was undone.
    EXPECT_EQ(Value("select name from carbarn where id = 'C1'"), CString("001"));
    // The item's own insert was not blocked; it is missing because it shares the transaction with
    // the fee row.
    EXPECT_EQ(Value("select count(*) from carchargeitem"), CString("0"));
    EXPECT_EQ(Queue(), CString(""));
}

// The car-space sheet's save: car spaces P-001 to P-003 of park "P".
class CarSpaceSaveTest : public CarSpaceWritesTest {
protected:
    void SetUp() override
    {
        CarSpaceWritesTest::SetUp();
        // The park's id K1 is the pid of the three car spaces, and cbamount 3 agrees with their
        // number, so a new one has to make it 4.
        Run("insert into park (id, pid, num, cbamount) values ('K1', '0', 'P', '3')");
    }
    static CarSpaceData Data(const char* own, bool isNew = false)
    {
        CarSpaceData data;
        data.num = CString("P-") + own;
        // An existing car space brings its id from the database, so its row must be there when
        // Data is called; a new one has none yet.
        data.id = isNew ? CString() : Value("select id from carbarn where num = '" + data.num + "'");
        data.isNew = isNew;
        data.parkNum = "P";
        data.own = own;
        data.name = CString("车位") + own;
        data.charged = "是";
        data.area = "12.5";
        data.type = "小型";
        data.position = "B1层";
        // The quote is meant to be saved here, unlike in the fee remark, where it is refused.
        data.remark = "靠'墙";
        data.color = "1,2,3";
        // Use kind 1 is written as 商用, but only for a new car space; an existing one keeps the use
        // type it has.
        data.useKind = 1;
        // The row as it is at the time of the call, column by column. The save compares against
        // it, so a test that wants a conflict changes the row after calling Data.
        for (const char* column : {"name", "ischarge", "area", "type", "position", "remark", "color"}) {
            if (!isNew)
                data.stored.push_back(
                    Value(CString("select ifnull(") + column + ", '') from carbarn where num = '" + data.num + "'"));
        }
        return data;
    }
    // The holder part stays empty, so saving this sheet leaves the holder as he is; tests that
    // change him fill it with GivenToO1.
    static CarSpaceSheet Sheet(const char* own, bool isNew = false)
    {
        return {Data(own, isNew), {}, Fee((CString("P-") + own).toStdString().c_str())};
    }
    // The holder pages, filled now, giving the car space to 张三 (O1) from the date.
    static CarSpaceHolder GivenToO1(const char* num, const char* date)
    {
        CarSpaceHolder holder;
        holder.owner.num = holder.company.num = num;
        holder.owner.carSpace = holder.company.carSpace = true;
        // The holder at this moment, empty for P-003. A car space released after this call no
        // longer matches and is refused.
        holder.owner.listedHolder = holder.company.listedHolder =
            Value(CString("select ownerid from carbarn where num = '") + num + "'");
        // The name as the page read it; renaming O1 afterwards makes the save refuse.
        holder.owner.listed[0] = "张三";
        // Only the individual's page gets a holder. The company page carries the car space's
        // number but no company, so it has nothing to save.
        holder.owner.id = "O1";
        holder.owner.name = "张三";
        holder.owner.receiveDate = date;
        return holder;
    }
    // Shows the columns Everything leaves out, such as position and remark. The last three may be
    // NULL and are read as empty, so P-003 without a holder ends in "||" instead of blanking the
    // whole text.
    static CString CarSpace(const char* num)
    {
        return Value(CString("select pid || '|' || name || '|' || ischarge || '|' || area || '|' || type || '|' || "
                             "position || '|' || remark || '|' || color || '|' || ifnull(usetype, '') || '|' || "
                             "ifnull(ownerid, '') || '|' || ifnull(udate, '') from carbarn where num = '") +
                     num + "'");
    }
    // Every row the sheet writes.
    static CString Everything()
    {
        // Five parts divided by slashes: car spaces, number of fee items, fee rows, the park's
        // count and the queue. The rows are sorted, so two readings of the same data compare
        // equal. Holder names and a car space's position are not included; tests that depend on
        // them add them.
        return Value(
                   "select group_concat(x, ';') from (select num || '|' || name || '|' || ifnull(color, '') || "
                   "'|' || ifnull(ownerid, '') || '|' || ifnull(udate, '') || '|' || ifnull(carfeeid, '') as x from carbarn "
                   "order by num)") +
               "/" + Value("select count(*) from carchargeitem") + "/" +
               Value("select group_concat(x) from (select roomid || chargetype || ifnull(bdate, '') as x from "
                     "usercharge order by 1)") +
               "/" + Value("select cbamount from park") + "/" + Queue();
    }
};

// The holder page gives P-003 to 张三 of A01-0101: his room gets the fee row
// from his date and is queued with the room the fee row named before.
TEST_F(CarSpaceSaveTest, AnExistingCarSpaceIsSavedWithItsHolderAndItsFeeAndTheirRoomsQueued)
{
    CarSpaceSheet sheet = Sheet("003");
    sheet.holder = GivenToO1("P-003", "2025-01-02");
    EXPECT_FALSE(SaveCarSpace(sheet));
    // The use type stays empty although Data asks for kind 1, because this car space already
    // exists. Holder and date come from the holder page.
    EXPECT_EQ(CarSpace("P-003"), CString("K1|车位003|是|12.5|小型|B1层|靠'墙|1,2,3||O1|2025-01-02"));
    EXPECT_EQ(Item("P-003"), CString("0.5|120|||3||"));
    // The date is the one the same save has just written to the car space, so the fee row is made
    // after the holder.
    EXPECT_EQ(HolderRows("P-003"), CString("A01-0101|2025-01-02"));
    EXPECT_EQ(Queue(), CString("A01-0101,A09-0909,"));
}

TEST_F(CarSpaceSaveTest, ANewCarSpaceIsCountedByItsParkWithItsFeeItemAndNoHolder)
{
    EXPECT_FALSE(SaveCarSpace(Sheet("004", true)));
    // The pid K1 was looked up from the park number P, and use kind 1 became 商用.
    EXPECT_EQ(CarSpace("P-004"), CString("K1|车位004|是|12.5|小型|B1层|靠'墙|1,2,3|商用||"));
    EXPECT_EQ(Value("select cbamount from park"), CString("4"));
    EXPECT_EQ(Item("P-004"), CString("0.5|120|||3||"));
    // A new car space has no holder, so there is no room to give a fee row to or to queue.
    EXPECT_EQ(HolderRows("P-004"), CString(""));
    EXPECT_EQ(Queue(), CString(""));

    // The data page saves its data alone the same way.
    CarSpaceData data = Data("005", true);
    // Kind 2 is written as 商铺用.
    data.useKind = 2;
    EXPECT_FALSE(SaveCarSpaceData(data));
    EXPECT_EQ(CarSpace("P-005"), CString("K1|车位005|是|12.5|小型|B1层|靠'墙|1,2,3|商铺用||"));
    // Counted up once for each new car space: 3 at the start, 4 after P-004 and 5 after P-005.
    EXPECT_EQ(Value("select cbamount from park"), CString("5"));
}

TEST_F(CarSpaceSaveTest, ARefusedSheetKeepsNothing)
{
    struct Case {
        const char* what;
        CarSpaceSheet sheet;
        const char* text;
        bool dataRefused;  // SaveCarSpaceData refuses it too
    };
    CarSpaceSheet taken = Sheet("004", true);
    // The typed own number makes P-002, which exists, although the sheet was opened for the free
    // P-004.
    taken.data.own = "002";
    CarSpaceSheet noPark = Sheet("004", true);
    noPark.data.parkNum = "Q";
    CarSpaceSheet noCycle = Sheet("001");
    noCycle.fee.cycle = "";
    CarSpaceSheet feeGone = Sheet("001");
    // Data and holder belong to P-001 and are valid; only the fee settings name a missing car
    // space. The refusal thus comes at the last step, when the earlier ones have to be undone.
    feeGone.fee.carNum = "P-009";
    const Case cases[] = {
        {"a number another car space has", taken, "此编号已经存在，请选择其它的编号。", true},
        {"a park number that names no park", noPark, "对不起，编号为“Q”的停车场不存在！", true},
        {"fee settings without a cycle", noCycle, "请输入收费周期。", false},
        {"fee settings of a car space that is gone", feeGone,
         "车位“P-009”已不存在，可能是其他用户刚刚删除了它。\n本次保存没有生效。", false},
    };
    // Building the sheets above only read the database, so this is the state each refusal has to
    // leave.
    const CString before = Everything();
    // Copied, because the holder is filled in below and the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        // Existing car spaces also get a changed holder, so a refusal over the fee has more than
        // the car space's data to undo. A new one has no holder to change.
        if (!c.sheet.data.isNew)
            c.sheet.holder = GivenToO1(c.sheet.data.num.toStdString().c_str(), "2025-01-02");
        EXPECT_EQ(SaveCarSpace(c.sheet).text, CString(c.text));
        // The data page knows nothing of the fee, so for the fee cases its save would succeed and
        // change the rows compared next.
        if (c.dataRefused) {
            EXPECT_EQ(SaveCarSpaceData(c.sheet.data).text, CString(c.text));
        }
        EXPECT_EQ(Everything(), before);
    }
}

// Another desk deleted the car space after its sheet was loaded: the save
// neither brings it back nor gives a fee item to a number nobody has.
TEST_F(CarSpaceSaveTest, ACarSpaceDeletedMeanwhileIsRefused)
{
    // Loaded before the deletion, since Data reads the id and the stored columns from the row.
    const CarSpaceSheet loaded = Sheet("003");
    ASSERT_TRUE(RunAsOtherProgram("delete from carbarn where num = 'P-003'"));
    const CString before = Everything();
    const CString gone = "车位“P-003”已不存在，可能是其他用户刚刚删除了它。\n本次保存没有生效。";
    EXPECT_EQ(SaveCarSpace(loaded).text, gone);
    EXPECT_EQ(SaveCarSpaceData(loaded.data).text, gone);
    // Taken after the deletion, so this shows that neither save put the row back or added a fee
    // item.
    EXPECT_EQ(Everything(), before);
}

// Another desk released the car space, or changed its holder's row, after the
// sheet was loaded: the save puts nothing back and names the car space.
TEST_F(CarSpaceSaveTest, AHolderChangedMeanwhileIsRefused)
{
    const struct {
        const char* what;
        const char* other;
        const char* message;
    } cases[] = {
        {"the holder released", "update carbarn set ownerid = '' where num = 'P-001'",
         "车位“P-001”的业主已经变更，可能是其他用户刚刚处理过。\n本次保存没有生效。"},
        {"the holder renamed", "update ownerinfo set name = '张三丰' where id = 'O1'",
         "车位“P-001”的业主资料已经被修改或删除，可能是其他用户刚刚处理过。\n本次保存没有生效。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the case before, so each starts with O1 as holder under his old name.
        Run("update carbarn set ownerid = 'O1' where num = 'P-001'; update ownerinfo set name = '张三' where id = 'O1'");
        CarSpaceSheet sheet = Sheet("001");
        sheet.holder = GivenToO1("P-001", "2025-01-02");
        // Has to follow the loading: the sheet still lists holder O1 named 张三, and either change
        // makes one of the two untrue.
        ASSERT_TRUE(RunAsOtherProgram(c.other));
        // Everything has no holder names, so the name is added to show that the other desk's
        // renaming survives.
        const CString before = Everything() + Value("select name from ownerinfo where id = 'O1'");
        EXPECT_EQ(SaveCarSpace(sheet).text, CString(c.message));
        EXPECT_EQ(Everything() + Value("select name from ownerinfo where id = 'O1'"), before);
    }
}

// Another desk changed the car space after its sheet was loaded: neither
// save writes over it.
TEST_F(CarSpaceSaveTest, ACarSpaceChangedMeanwhileIsRefused)
{
    // The position is among the seven columns Data remembers, so the change made next is noticed.
    const CarSpaceSheet loaded = Sheet("003");
    ASSERT_TRUE(RunAsOtherProgram("update carbarn set position = 'B2层' where num = 'P-003'"));
    // Everything does not show the position, so the car space's own columns are added.
    const CString before = Everything() + CarSpace("P-003");
    const CString changed = "车位“P-003”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有生效，请重新查询。";
    // Both saves give the same reason but begin differently: the sheet's first line ends in an
    // exclamation mark, the data page's does not.
    EXPECT_EQ(SaveCarSpace(loaded).text, "保存失败！\n" + changed);
    EXPECT_EQ(SaveCarSpaceData(loaded.data).text, "保存失败\n" + changed);
    EXPECT_EQ(Everything() + CarSpace("P-003"), before);
}

TEST_F(CarSpaceSaveTest, AFailedHolderStatementOrQueueKeepsNothing)
{
    const CString before = Everything();
    CarSpaceSheet badHolder = Sheet("001");
    badHolder.holder = GivenToO1("P-001", "2025-01-02");
    // Lets the car space's own update through and fails at the holder's row, so the first has to
    // be undone.
    Run("create trigger refuse_owner before update on ownerinfo begin select raise(abort, 'refused'); end");
    const Notice failed = SaveCarSpace(badHolder);
    EXPECT_EQ(failed.text.Find("保存失败！"), 0) << failed.text.toStdString();
    EXPECT_EQ(Everything(), before);
    // Dropped so that the next failure can come only from the queue.
    Run("drop trigger refuse_owner");

    Run("create trigger refuse before update on config begin select raise(abort, 'refused'); end");
    // No holder is changed this time. The car space, the fee item and the fee row are all
    // accepted, and the queue's failure alone takes them back.
    const Notice unqueued = SaveCarSpace(Sheet("001"));
    EXPECT_EQ(unqueued.text.Find("保存失败！"), 0) << unqueued.text.toStdString();
    EXPECT_EQ(Everything(), before);
}

class CarSpaceMonthsTest : public CarSpaceWritesTest {
protected:
    void SetUp() override
    {
        CarSpaceWritesTest::SetUp();
        // March and April 2030 are both paid and neither is voided (isblank 0) nor refunded. The
        // item's price of 100 is what the refund lines later quote as unit price.
        Run("insert into carchargeitem (id, carid, unprice, name) values ('I1', 'P-001', '100', '车位费');"
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style, "
            "isblank) values ('A1', 'P-001', '车位费', 'A01-0101', '2030', '3', '100', '2024-01-05 09:00:00', "
            "'车位费', '0'), ('A2', 'P-001', '车位费', 'A01-0101', '2030', '4', '1250.5', '2024-01-05 09:00:00', "
            "'车位费', '0')");
    }
    static CarSpaceRefund Refund()
    {
        // The total is the sum of the lines, 60 + 1250.5 = 1310.5. March gives back only part of
        // the 100 paid, and April's amount is typed with a thousands separator.
        return {"P-001",
                "A01-0101",
                "O1",
                "12",
                "2030-02-10 10:00:00",
                1310.5,
                {{"A1", "2030", "3", "2024-01-05 09:00:00", "2030-3", "60"},
                 {"A2", "2030", "4", "2024-01-05 09:00:00", "2030-4", "1,250.5"}}};
    }
    // Number of refunds, number of their lines and the ids of the months marked refunded, so one
    // comparison covers all three; "0|0|" means nothing was written.
    static CString Refunds()
    {
        return Value("select count(*) from refundment") + "|" + Value("select count(*) from refundmentc") + "|" +
               Value("select ifnull(group_concat(id), '') from propertyfee where isrefundment = '已退'");
    }
};

TEST_F(CarSpaceMonthsTest, ARefundWritesItsLinesAndMarksEachMonth)
{
    // The room was collected in the refund's second: the refund takes the next one.
    Run("insert into [statistics] (id, pid, smoney, fmoney, chargetime, roomid) values ('S1', '0', '5', '5', "
        "'2030-02-10 10:00:00', 'A01-0101')");
    CString time;
    EXPECT_FALSE(RefundCarSpaceMonths(Refund(), time));
    // 10:00:00 was taken by the collection S1, so the refund moves to 10:00:01 and hands that time
    // back through the parameter.
    EXPECT_EQ(time, CString("2030-02-10 10:00:01"));
    EXPECT_EQ(Value("select charge || '|' || roomid || '|' || ownerid || '|' || opid || '|' || redate from "
                    "refundment"),
              CString("1310.5|A01-0101|O1|12|2030-02-10 10:00:01"));
    // A line's name joins the car space's name 001 with the fee's, the month 2030-3 becomes the
    // date 2030-03-01, and 1,250.5 is stored without its separator. Each chargeid leads back to
    // the month refunded.
    EXPECT_EQ(Value("select group_concat(x, ';') from (select name || '|' || charge || '|' || belongdate || '|' || "
                    "unprice || '|' || carnum || '|' || chargeid as x from refundmentc order by chargeid)"),
              CString("001车位费|60|2030-03-01|100.000000|P-001|A1;001车位费|1250.5|2030-04-01|100.000000|P-001|A2"));
    EXPECT_EQ(Refunds(), CString("1|2|A1,A2"));
    EXPECT_EQ(Queue(), CString("A01-0101,"));
}

// Another desk refunded or voided the second month after the listing.
TEST_F(CarSpaceMonthsTest, AMonthDealtWithElsewhereRefusesTheWholeRefund)
{
    struct Case {
        const char* what;
        const char* otherDesk;
        const char* marked;
    };
    // Only April is touched, so March could still be refunded by itself. A voided month carries no
    // refund mark, which is why the second case expects none.
    const Case cases[] = {
        {"refunded", "update propertyfee set isrefundment = '已退' where id = 'A2'", "A2"},
        {"voided", "update propertyfee set isblank = '1' where id = 'A2'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes both months refundable again after the case before.
        Run("update propertyfee set isrefundment = '', isblank = '0'");
        // Refund() is fixed data, so it acts as the listing made before this change.
        ASSERT_TRUE(RunAsOtherProgram(c.otherDesk));
        CString time;
        const Notice refusal = RefundCarSpaceMonths(Refund(), time);
        EXPECT_EQ(refusal.text,
                  CString("2030年4月的车位费已经退款或作废，可能是其他收费台刚刚处理过。\n本次退款没有保存。"));
        // March is not marked either: one month dealt with elsewhere stops the whole refund. The
        // mark on A2 in the first case is the other desk's.
        EXPECT_EQ(Refunds(), CString("0|0|") + c.marked);
        EXPECT_EQ(Queue(), CString(""));
    }
}

TEST_F(CarSpaceMonthsTest, AReleaseFreesTheCarSpaceAndMarksTheMonthsAhead)
{
    struct Case {
        bool forced;
        const char* marked;
    };
    // V1 lies ahead but is voided, and B1 is valid but long past, so each differs from A1 and A2
    // in one respect.
    Run("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, style, isblank) values "
        "('V1', 'P-001', '车位费', 'A01-0101', '2030', '5', '100', '车位费', '1'), "
        "('B1', 'P-001', '车位费', 'A01-0101', '2020', '5', '100', '车位费', '0')");
    // A plain release marks the valid months ahead; a forced one marks the voided V1 too. B1 stays
    // unmarked in both.
    for (const Case& c : {Case{false, "A1,A2"}, Case{true, "A1,A2,V1"}}) {
        SCOPED_TRACE(c.forced);
        // Puts back the marks, the queue and the holder, and clears carvary, since the second
        // round needs a held car space and expects one entry only.
        Run("update propertyfee set isrefundment = ''; delete from carvary;"
            "update config set va = '' where name = 'chargeroomid';"
            "update carbarn set ownerid = 'O1', udate = '2024-05-05' where id = 'C1'");
        EXPECT_FALSE(ReleaseCarSpace({"P-001", "A01-0101", "O1", "12", c.forced}));
        // Both are emptied, not set to NULL, which would blank the joined text and lose the bar.
        EXPECT_EQ(Value("select ownerid || '|' || udate from carbarn where id = 'C1'"), CString("|"));
        // The former holder and his room are kept here, because the car space itself no longer
        // names them.
        EXPECT_EQ(Value("select roomid || '|' || carid || '|' || ownerid || '|' || opid from carvary"),
                  CString("A01-0101|P-001|O1|12"));
        EXPECT_EQ(Value("select count(*) from usercharge where chargetype = 'P-001'"), CString("0"));
        EXPECT_EQ(Value("select group_concat(id) from (select id from propertyfee where isrefundment = '已退' "
                        "order by id)"),
                  CString(c.marked));
        // The room passed to the release is queued, since it no longer pays for the car space.
        EXPECT_EQ(Queue(), CString("A01-0101,"));
    }
}

}  // namespace car_space_writes_test
