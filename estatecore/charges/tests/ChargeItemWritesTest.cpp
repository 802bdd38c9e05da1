/*
 * Saves and deletes items, room holdings and warnings through the write functions, then reads the
 * tables back with SQL to see what was stored. A returned Notice that tests false stands for a
 * write that went through; a refusal is judged by its text and by a snapshot string that must be
 * equal before and after it. A change that is meant to succeed carries the row as it was listed,
 * so that listing has to match what the row holds when the write runs. The queue of rooms is
 * compared separately, because the snapshot does not include it.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/ChargeItemWrites.h"

namespace charge_item_writes_test {

// The item settings forms' writes without a window: charge items I1 (property
// fee) and I2 (periodic), meter items W1 (water) and W2 (electricity); room
// 0101 of cell A01-3-1 (holder O1, no move-in date) has I1 and a water meter.
class ChargeItemWritesTest : public ChargeAccountSet {
protected:
    void SetUp() override
    {
        // The base set comes first: it creates room A01-3-1-0101, to which the rows below refer,
        // and empties the queue.
        ChargeAccountSet::SetUp();
        // Plain inserts leave the queue untouched and the columns not named here null. The readers
        // show those as empty text, which is how a later change can be seen to fill a column or
        // leave it alone.
        Run("insert into chargeitem (id, name, chargetype, stop) values ('I1', '物业管理费', '物业费', 0);"
            "insert into chargeitem (id, name, chargetype, stop) values ('I2', '垃圾费', '周期性费用', 0);"
            "insert into waterchargeitem (id, chargename, type, stop) values ('W1', '水费', '水表', 0);"
            "insert into waterchargeitem (id, chargename, type, stop) values ('W2', '电费', '电表', 0);"
            "insert into usercharge (id, roomid, chargetype, style) values ('U1', 'A01-3-1-0101', '物业管理费', '物业费');"
            "insert into usermeter (id, roomid, chargename) values ('M1', 'A01-3-1-0101', '水费')");
    }

    // A complete new item that passes the checks when the category and cycle suit each other.
    // Tests break one field or fill in more; for a change they also set modify, savedName and
    // listed.
    static ChargeItemForm ChargeItem(const char* name, const char* category, const char* cycle)
    {
        ChargeItemForm form;
        form.name = name;
        form.type = "按面积";
        form.category = category;
        form.unit = "元/平方米";
        form.cycle = cycle;
        form.price = "1.5";
        form.basis = "建筑面积";
        form.latefee = "0.003";
        // The quote would end an SQL literal early if a write pasted the text in unescaped; the
        // stored rows are expected to show it unchanged.
        form.remark = "备'注";
        form.cdays = "10";
        return form;
    }
    // A complete new meter item. There is no modify flag to set in these tests: filling savedName
    // turns the save into a change of that item.
    static MeterItemForm MeterItem(const char* name)
    {
        MeterItemForm form;
        form.name = name;
        form.meter = "热水表";
        form.price = "4.2";
        form.type = "水表";
        form.latefee = "0";
        form.mul = "1";
        form.cdays = "5";
        return form;
    }

    static std::string ChargeItems()
    {
        // One null would make the whole concatenated row null and group_concat would skip it,
        // hence the ifnull on each column that may be empty. An empty column shows as an extra
        // space: "备'注   10" is the remark, no btime, no etime, then cdays 10. Names come in the
        // database's own order, not by code point: 电费 is expected before 垃圾费.
        return Count(
            "select group_concat(t, ' | ') from (select name || ' ' || ifnull(type, '') || ' ' || "
            "ifnull(chargetype, '') || ' ' || ifnull(unitprice, '') || ' ' || ifnull(chargecyc, '') || ' ' || "
            "ifnull(remark, '') || ' ' || ifnull(btime, '') || ' ' || ifnull(etime, '') || ' ' || "
            "ifnull(cdays, '') || ' ' || ifnull(bday, '') || ' ' || ifnull(eday, '') || ' ' || "
            "ifnull(cast(dis as varchar(10)), '') || ' ' || ifnull(cast(stop as varchar(10)), '') as t from chargeitem "
            "order by name)");
    }
    static std::string MeterItems()
    {
        // The item's name is in chargename, while the name column holds the meter, such as 热水表. A
        // row with nothing but a name and stop, like 电费 from SetUp, reads as the name, nine spaces
        // and 0.
        return Count("select group_concat(t, ' | ') from (select chargename || ' ' || ifnull(name, '') || ' ' || "
                     "ifnull(unitprice, '') || ' ' || ifnull(isapportion, '') || ' ' || ifnull(apportionstyle, '') "
                     "|| ' ' || ifnull(rorder, '') || ' ' || ifnull(cdays, '') || ' ' || ifnull(bday, '') || ' ' || "
                     "ifnull(eday, '') || ' ' || ifnull(stop, '') as t from waterchargeitem order by chargename)");
    }
    static std::string RoomRows()
    {
        // Charge rows and meter rows are merged into one sorted list. With union all, an item
        // stored twice would appear twice instead of being hidden.
        return Count("select group_concat(n) from (select chargetype n from usercharge where roomid = 'A01-3-1-0101' "
                     "union all select chargename from usermeter where roomid = 'A01-3-1-0101' order by n)");
    }
    // Every row of the tables the item forms write.
    static std::string Everything()
    {
        // The wdays columns and the queue are not part of this string, so a test that depends on
        // them must read them as well. The last two parts need ifnull because their tables start
        // empty, and group_concat over no rows gives null.
        return ChargeItems() + "/" + MeterItems() + "/" + RoomRows() + "/" +
               Count("select ifnull(group_concat(t), '') from (select id || name || stop as t from nbfeeitem order by "
                     "id)") +
               "/" + Count("select ifnull(group_concat(id), '') from warnset");
    }
};

TEST_F(ChargeItemWritesTest, ARoomGetsItsHeldItemsAndLosesTheOthersWithTheirMeters)
{
    std::vector<CString> withoutStart;
    // True means the room shall have the item, false that it shall not. The room already has 物业管理费
    // and 水费, so this one call covers keeping, adding and removing.
    EXPECT_FALSE(SaveRoomItems(
        {"A01-3-1-0101", {{"物业管理费", true}, {"垃圾费", true}, {"水费", false}, {"电费", true}}}, withoutStart));
    EXPECT_EQ(RoomRows(), "电费,垃圾费,物业管理费");
    // An item the room already holds is not added a second time.
    EXPECT_EQ(Count("select count(*) from usercharge where roomid = 'A01-3-1-0101' and chargetype = '物业管理费'"),
              "1");
    // The holder has no move-in date, yet nothing is reported: the property fee was already on the
    // room, and the list names rooms where a property fee is newly added without a start.
    EXPECT_TRUE(withoutStart.empty());
    EXPECT_EQ(Queue(), "A01-3-1-0101,");

    // A new property fee of a holder without a move-in date gets no start date.
    Run("insert into chargeitem (id, name, chargetype, stop) values ('I3', '二期物业费', '物业费', 0)");
    // Items left out of the list are not touched: the three from the first save are still there
    // afterwards.
    EXPECT_FALSE(SaveRoomItems({"A01-3-1-0101", {{"二期物业费", true}}}, withoutStart));
    EXPECT_EQ(withoutStart, std::vector<CString>{"A01-3-1-0101"});
    EXPECT_EQ(RoomRows(), "电费,二期物业费,垃圾费,物业管理费");
}

TEST_F(ChargeItemWritesTest, AChargeItemIsRefusedForAMissingOrWrongValueOrATakenName)
{
    struct Case {
        const char* name;
        ChargeItemForm form;
        const char* refusal;
    };
    // The refused forms are prepared before the snapshot. In the rename case the form's name is
    // 垃圾费 while savedName and listed belong to 物业管理费, so the clash is with a different item than
    // the one being changed.
    ChargeItemForm noPrice = ChargeItem("绿化费", "物业费", "1");
    noPrice.price = "";
    ChargeItemForm renamedOntoAnother = ChargeItem("垃圾费", "周期性费用", "1");
    renamedOntoAnother.modify = true;
    renamedOntoAnother.savedName = "物业管理费";
    renamedOntoAnother.listed = AsListed(ChargeItemColumns(), "name = '物业管理费'");
    // Names are compared across both item tables, as 水费 is a meter item, and 车位费 is taken although
    // no row inserted here bears it. The cycle check depends on the category: 其它费用 with an empty
    // cycle gets as far as the name check, while 物业费 is stopped by a cycle that is no number.
    const Case cases[] = {
        {"the car-space fee", ChargeItem("车位费", "物业费", "1"), "对不起，该费用已经存在，请加入新的费用。"},
        {"no name", ChargeItem("", "物业费", "1"), "对不起，费用名称不能为空。"},
        {"no price", noPrice, "对不起，费用单价不能为空。"},
        {"a periodic item without a cycle", ChargeItem("绿化费", "周期性费用", ""), "请输入收费周期"},
        {"a cycle of 0", ChargeItem("绿化费", "周期性费用", "0"), "收费周期必须大于0！"},
        {"a cycle that is no number", ChargeItem("绿化费", "物业费", "月"), "收费周期必须大于0！"},
        {"another charge item's name", ChargeItem("垃圾费", "周期性费用", "1"),
         "对不起，该费用已经加入，请加入新的费用。"},
        {"a meter item's name", ChargeItem("水费", "其它费用", ""), "对不起，该费用已经加入，请加入新的费用。"},
        {"renamed onto another item", renamedOntoAnother, "对不起，该费用已经加入，请加入新的费用。"},
    };
    // One snapshot serves the whole loop, since each refusal must leave the tables exactly as they
    // were.
    const std::string before = Everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Notice notice = SaveChargeItem(c.form);
        EXPECT_EQ(notice.text, CString(c.refusal));
        EXPECT_EQ(notice.icon, NoticeIcon::Warning);
        EXPECT_EQ(Everything(), before);
    }
    EXPECT_EQ(Queue(), "");
}

// The discount and season are kept for a heating item only, the days of the
// kind of term chosen only; a change keeps the item's name.
TEST_F(ChargeItemWritesTest, AChargeItemIsStoredWithTheTermsOfItsKind)
{
    // Month and day are accepted with or without their suffix and padded to two digits: "11月" and
    // "5" become 11-05, "3" and "15日" become 03-15. With floating off, days 1 to 20 are stored and
    // the form's cdays of 10 is dropped.
    ChargeItemForm heating = ChargeItem("暖气费", "采暖费", "");
    heating.startMonth = "11月";
    heating.startDay = "5";
    heating.endMonth = "3";
    heating.endDay = "15日";
    heating.floating = false;
    heating.bday = "1";
    heating.eday = "20";
    EXPECT_FALSE(SaveChargeItem(heating));
    // Not a heating item, so the discount of 80 is stored as 100 and the start month is lost. A
    // cycle of 0 is accepted for this category.
    ChargeItemForm other = ChargeItem("杂费", "其它费用", "0");
    other.discount = "80";
    other.startMonth = "11";
    other.stop = true;
    EXPECT_FALSE(SaveChargeItem(other));
    // Reads the unit, late fee and basis, which ChargeItems leaves out.
    EXPECT_EQ(Count("select group_concat(t, ' | ') from (select name || ' ' || ifnull(type, '') || ' ' || "
                    "ifnull(countunit, '') || ' ' || ifnull(latefee, '') || ' ' || ifnull(countstyle, '') as t "
                    "from chargeitem where name in ('暖气费', '杂费') order by name)"),
              "暖气费 按面积 元/平方米 0.003 建筑面积 | 杂费 按面积 元/平方米 0.003 建筑面积");

    // The new name is ignored, but the category does change from 物业费 to 采暖费. The discount of 90 is
    // therefore kept, and the season, with no month or day chosen, is stored as 00-00.
    ChargeItemForm changed = ChargeItem("另一个名字", "采暖费", "");
    changed.discount = "90";
    changed.price = "2";
    changed.modify = true;
    changed.savedName = "物业管理费";
    changed.listed = AsListed(ChargeItemColumns(), "name = '物业管理费'");
    EXPECT_FALSE(SaveChargeItem(changed));
    // Keeping its own name is no clash.
    ChargeItemForm same = ChargeItem("垃圾费", "周期性费用", "3");
    same.modify = true;
    same.savedName = "垃圾费";
    same.listed = AsListed(ChargeItemColumns(), "name = '垃圾费'");
    EXPECT_FALSE(SaveChargeItem(same));
    EXPECT_EQ(ChargeItems(), "垃圾费 按面积 周期性费用 1.5 3 备'注   10   100 0 | "
                             "暖气费 按面积 采暖费 1.5  备'注 11-05 03-15  1 20 100 0 | "
                             "物业管理费 按面积 采暖费 2  备'注 00-00 00-00 10   90 0 | "
                             "杂费 按面积 其它费用 1.5 0 备'注   10   100 1");
    // Each of the four saves adds its own %% entry; equal entries are not merged.
    EXPECT_EQ(Queue(), "%%,%%,%%,%%,");
}

TEST_F(ChargeItemWritesTest, AMeterItemIsRefusedForAMissingValueOrATakenName)
{
    struct Case {
        const char* name;
        // Each case alters a fresh valid form, so the refusal can come from nothing but that one
        // alteration.
        void (*change)(MeterItemForm&);
        const char* refusal;
    };
    // A fixed term needs both days: bday alone is refused. The last case sets savedName, which
    // makes it a change, and still meets the name check because 电费 is another item.
    const Case cases[] = {
        {"a fixed term without its days",
         [](MeterItemForm& f) {
             f.floating = false;
             f.bday = "1";
         },
         "收费起止时间不能为空！"},
        {"no name", [](MeterItemForm& f) { f.name = ""; }, "费用名称不能为空！"},
        {"no rate", [](MeterItemForm& f) { f.mul = ""; }, "倍率不能为空！"},
        {"no meter", [](MeterItemForm& f) { f.meter = ""; }, "表名不能为空！"},
        {"no price", [](MeterItemForm& f) { f.price = ""; }, "单价不能为空！"},
        {"the car-space fee", [](MeterItemForm& f) { f.name = "车位费"; }, "该费用已经存在！"},
        {"another meter item's name", [](MeterItemForm& f) { f.name = "电费"; }, "该费用已经存在！"},
        {"a charge item's name", [](MeterItemForm& f) { f.name = "垃圾费"; }, "该费用已经存在！"},
        {"renamed onto another item",
         [](MeterItemForm& f) {
             f.name = "电费";
             f.savedName = "水费";
         },
         "该费用已经存在！"},
    };
    const std::string before = Everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeterItemForm form = MeterItem("热水费");
        c.change(form);
        const Notice notice = SaveMeterItem(form);
        EXPECT_EQ(notice.text, CString(c.refusal));
        // A meter item's refusal carries the information icon, where a charge item's carries the
        // warning icon.
        EXPECT_EQ(notice.icon, NoticeIcon::Information);
        EXPECT_EQ(Everything(), before);
    }
    EXPECT_EQ(Queue(), "");
}

// The split style is kept for a shared meter only; a change keeps the name,
// the sharing and the direction.
TEST_F(ChargeItemWritesTest, AMeterItemIsStoredWithItsTerms)
{
    // For a fixed term the meter item's cdays becomes 0, whereas a charge item's becomes empty.
    MeterItemForm shared = MeterItem("公摊热水");
    shared.shared = true;
    shared.style = "单元/层";
    shared.countsDown = true;
    shared.floating = false;
    shared.bday = "1";
    shared.eday = "25";
    EXPECT_FALSE(SaveMeterItem(shared));
    MeterItemForm own = MeterItem("热水费");
    own.style = "区域分项";
    own.stop = true;
    EXPECT_FALSE(SaveMeterItem(own));

    // The sharing and direction columns stay empty, as SetUp left them, although the form sets
    // both. The split style is still written, because the form says the meter is shared.
    MeterItemForm changed = MeterItem("新名字");
    changed.savedName = "水费";
    changed.listed = AsListed(MeterItemColumns(), "chargename = '水费'");
    changed.shared = true;
    changed.style = "区域分项";
    changed.countsDown = true;
    changed.floating = false;
    changed.bday = "2";
    changed.eday = "9";
    EXPECT_FALSE(SaveMeterItem(changed));
    EXPECT_EQ(MeterItems(), "电费         0 | "
                            "公摊热水 热水表 4.2 1 单元/层 DOWN 0 1 25 0 | "
                            "热水费 热水表 4.2 0  UP 5   1 | "
                            "水费 热水表 4.2  区域分项  0 2 9 0");
    EXPECT_EQ(Queue(), "%%,%%,%%,");
}

TEST_F(ChargeItemWritesTest, ANonBusinessItemsNameIsFreeOnceTheOtherIsStopped)
{
    // Starts as true so that the first successful save has to set it to false itself.
    bool refused = true;
    // The second value tells a new item (true) from a change (false).
    EXPECT_FALSE(SaveNBFeeItem({"N1", true, "复印费", "0.5", "A4"}, refused));
    EXPECT_FALSE(refused);
    const Notice taken = SaveNBFeeItem({"N2", true, "复印费", "1", ""}, refused);
    EXPECT_TRUE(refused);
    EXPECT_EQ(taken.text, CString("此名称已存在，请重新输入！"));
    // An item keeps its own name.
    EXPECT_FALSE(
        SaveNBFeeItem({"N1", false, "复印费", "0.8", "A3", ListedNBFeeItem("N1", {"复印费", "0.5", "A4"})}, refused));
    EXPECT_FALSE(refused);
    // Deleting sets stop to 1 and keeps the row, which is why N1 is still listed below. The listed
    // values must be those of the last save, 0.8 and A3, or the delete would be refused.
    EXPECT_FALSE(DeleteNBFeeItems({ListedNBFeeItem("N1", {"复印费", "0.8", "A3"})}));
    EXPECT_FALSE(SaveNBFeeItem({"N2", true, "复印费", "1", ""}, refused));
    EXPECT_FALSE(refused);
    EXPECT_EQ(Count("select group_concat(t, ' | ') from (select id || ' ' || name || ' ' || unprice || ' ' || "
                    "remark || ' ' || stop as t from nbfeeitem order by id)"),
              "N1 复印费 0.8 A3 1 | N2 复印费 1  0");
    // Non-business items never queue a room here, unlike charge and meter items.
    EXPECT_EQ(Queue(), "");
}

// The warning type follows the item's kind; the days are mirrored into the
// item, except for the car-space fee, which has no item.
TEST_F(ChargeItemWritesTest, AWarningIsTypedByItsItemAndMirroredIntoIt)
{
    Run("insert into chargeitem (id, name, chargetype) values ('I4', '杂费', '其它费用')");
    const struct {
        const char* id;
        const char* name;
        const char* type;
    } cases[] = {{"W1", "水费", "1"},   {"W2", "电费", "2"}, {"I1", "物业管理费", "3"},
                 {"I2", "垃圾费", "4"}, {"I4", "杂费", "6"}, {"0", "车位费", "5"}};
    for (const auto& c : cases)
        EXPECT_FALSE(SaveWarning({c.id, c.name, "7"})) << c.id;
    EXPECT_EQ(Count("select group_concat(t) from (select id || ':' || name || ':' || days || ':' || type as t from "
                    "warnset order by id)"),
              "0:车位费:7:5,I1:物业管理费:7:3,I2:垃圾费:7:4,I4:杂费:7:6,W1:水费:7:1,W2:电费:7:2");
    EXPECT_EQ(Count("select group_concat(w) from (select id || '=' || ifnull(wdays, '') as w from chargeitem union "
                    "all select id || '=' || ifnull(wdays, '') from waterchargeitem order by 1)"),
              "I1=7,I2=7,I4=7,W1=7,W2=7");
    // A warning queues a single % each time, where an item save queues %%.
    EXPECT_EQ(Queue(), "%,%,%,%,%,%,");

    // A second setting for the same item is refused rather than overwriting the first, so the days
    // stay at 7.
    const Notice twice = SaveWarning({"W1", "水费", "9"});
    EXPECT_EQ(twice.text, CString("你已经设置了该费用！"));
    EXPECT_EQ(Count("select days from warnset where id = 'W1'"), "7");

    // Removing a warning also clears the days mirrored into the item, in whichever of the two item
    // tables it lives.
    EXPECT_FALSE(DeleteWarning({"W1", "水费", "7"}));
    EXPECT_FALSE(DeleteWarning({"I1", "物业管理费", "7"}));
    // A setting another desk changed since the list read it stays.
    EXPECT_EQ(
        DeleteWarning({"W2", "电费", "8"}).text,
        CString(
            "删除失败！\n费用“电费”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次删除没有生效，请重新查询。"));
    EXPECT_EQ(Count("select group_concat(id) from (select id from warnset order by id)"), "0,I2,I4,W2");
    EXPECT_EQ(Count("select ifnull(wdays, '') from waterchargeitem where id = 'W1'"), "");
    EXPECT_EQ(Count("select ifnull(wdays, '') from chargeitem where id = 'I1'"), "");
}

// The rooms' queue is written last: its refusal takes back all the rest.
TEST_F(ChargeItemWritesTest, AWriteRefusedAtTheQueueKeepsNothing)
{
    // The warning and its mirrored days must exist beforehand; otherwise the removal case would
    // have nothing to delete and nothing to restore.
    Run("insert into warnset (id, days, name, type) values ('I2', '3', '垃圾费', '4');"
        "update chargeitem set wdays = '3' where id = 'I2'");
    RefuseQueueing();
    // The wdays columns are added because the two warning cases write them and Everything does not
    // read them.
    const std::string before = Everything() + Count("select group_concat(wdays) from chargeitem");
    std::vector<CString> withoutStart;
    ChargeItemForm changed = ChargeItem("垃圾费", "周期性费用", "2");
    changed.modify = true;
    changed.savedName = "垃圾费";
    changed.listed = AsListed(ChargeItemColumns(), "name = '垃圾费'");
    MeterItemForm meter = MeterItem("水费");
    meter.savedName = "水费";
    meter.listed = AsListed(MeterItemColumns(), "chargename = '水费'");
    const struct {
        const char* name;
        std::function<Notice()> write;
        const char* failure;
    } cases[] = {
        {"room items",
         [&] {
             // Adds one item and removes another, so both an insert and a delete have to be taken
             // back.
             return SaveRoomItems({"A01-3-1-0101", {{"垃圾费", true}, {"水费", false}}}, withoutStart);
         },
         "保存失败！\n"},
        {"new charge item", [&] { return SaveChargeItem(ChargeItem("绿化费", "物业费", "1")); }, "保存失败！\n"},
        {"changed charge item", [&] { return SaveChargeItem(changed); }, "保存失败！\n"},
        {"new meter item", [&] { return SaveMeterItem(MeterItem("热水费")); }, "保存失败！\n"},
        {"changed meter item", [&] { return SaveMeterItem(meter); }, "保存失败！\n"},
        {"warning",
         [] {
             return SaveWarning({"I1", "物业管理费", "7"});
         },
         "保存失败！\n"},
        {"warning removal",
         [] {
             return DeleteWarning({"I2", "垃圾费", "3"});
         },
         "删除失败！\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Notice notice = c.write();
        // rfind from position 0 matches at the start or not at all, so this checks the prefix and
        // leaves the rest of the message open.
        EXPECT_EQ(notice.text.toStdString().rfind(c.failure, 0), 0u) << notice.text.toStdString();
        EXPECT_EQ(notice.caption, CString("失败"));
        EXPECT_EQ(Everything() + Count("select group_concat(wdays) from chargeitem"), before);
    }
    EXPECT_TRUE(withoutStart.empty());
    EXPECT_EQ(Queue(), "");
}

TEST_F(ChargeItemWritesTest, ARefusedNonBusinessItemWriteKeepsNothing)
{
    // The trigger blocks updates but not inserts. It stops a change as well as a delete, since
    // deleting is an update of stop, and still lets N2 be inserted below.
    Run("insert into nbfeeitem (id, pid, name, unprice, stop) values ('N1', '0', '复印费', '0.5', '0');"
        "create trigger refuse_stop before update on nbfeeitem begin select raise(abort, 'refused'); end");
    bool refused = true;
    const Notice changed =
        SaveNBFeeItem({"N1", false, "打印费", "1", "", ListedNBFeeItem("N1", {"复印费", "0.5", ""})}, refused);
    // The flag reports a name clash alone; a write that failed in the database is told through the
    // notice.
    EXPECT_FALSE(refused);
    EXPECT_EQ(changed.text.Left(5), CString("保存失败！"));
    Run("insert into nbfeeitem (id, pid, name, unprice, stop) values ('N2', '0', '传真费', '1', '0')");
    EXPECT_EQ(
        DeleteNBFeeItems({ListedNBFeeItem("N2", {"传真费", "1", ""}), ListedNBFeeItem("N1", {"复印费", "0.5", ""})})
            .text.Left(5),
        CString("删除失败！"));
    EXPECT_EQ(Count("select group_concat(t) from (select id || name || stop as t from nbfeeitem order by id)"),
              "N1复印费0,N2传真费0");
}

// An item another desk changed or deleted since the list read it is neither
// changed nor deleted: the whole write is refused, keeping nothing.
TEST_F(ChargeItemWritesTest, ANonBusinessItemChangedMeanwhileIsNeitherChangedNorDeleted)
{
    Run("insert into nbfeeitem (id, pid, name, unprice, remark, stop) values ('N1', '0', '复印费', '0.5', 'A4', '0');"
        "insert into nbfeeitem (id, pid, name, unprice, remark, stop) values ('N2', '0', '传真费', '1', '', '0')");
    // Both listings describe the rows as they are now; the update that follows makes n1 out of
    // date while n2 stays valid.
    const ListedRow n1 = ListedNBFeeItem("N1", {"复印费", "0.5", "A4"});
    const ListedRow n2 = ListedNBFeeItem("N2", {"传真费", "1", ""});
    Run("update nbfeeitem set unprice = '0.6' where id = 'N1'");
    bool refused = true;
    const Notice changed = SaveNBFeeItem({"N1", false, "复印费", "0.8", "A3", n1}, refused);
    EXPECT_FALSE(refused);
    EXPECT_EQ(changed.text, CString("保存失败！\n费用“复印费”已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                                    "本次保存没有生效，请重新查询。"));
    // The valid row goes first on purpose: N2 could be stopped before N1 is found changed, so its
    // stop of 0 at the end shows that the whole delete was taken back.
    EXPECT_EQ(DeleteNBFeeItems({n2, n1}).text.Left(5), CString("删除失败！"));
    // The next listing has the current price of 0.6, so it is the stop alone that makes the change
    // fail.
    Run("update nbfeeitem set stop = '1' where id = 'N1'");
    EXPECT_TRUE(
        SaveNBFeeItem({"N1", false, "复印费", "0.5", "A4", ListedNBFeeItem("N1", {"复印费", "0.6", "A4"})}, refused));
    // The values run together without separators: N1 ends in price 0.6, remark A4 and stop 1, N2
    // in price 1, an empty remark and stop 0.
    EXPECT_EQ(Count("select group_concat(t) from (select id || name || unprice || remark || stop as t from nbfeeitem "
                    "order by id)"),
              "N1复印费0.6A41,N2传真费10");
}

}  // namespace charge_item_writes_test
