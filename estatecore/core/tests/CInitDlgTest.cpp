// The system options dialog: what a save writes (the arrears switches against
// their values at opening, decimals, idle minutes, area basis, company name),
// the restart through the launcher, and the eight clearing buttons.
#include "DialogFixture.h"

#include "estatecore/core/CInitDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace c_init_dlg_test {

const char* kAdminRole = "40698C7A188B97BC4C32D8DD0B27B9E9";
const char* kClearQuestion = "确认要清空吗？\n 清空后数据将不可恢复！请慎重！";

class CInitDlgTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        LogInAdmin(kAdminRole);
    }

    // Each call makes a new dialog and destroys it on return, so the values at opening are read
    // afresh every time. A failed assertion here leaves this helper but not the calling test.
    void RunDialog(const std::function<void(CDialog&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CInitDlg"));
        ASSERT_NE(dynamic_cast<CInitDlg*>(made.get()), nullptr);
        seam.AnswerModal([&](CDialog& dialog) {
            drive(dialog);
            return IDCANCEL;
        });
        made->ShowDialog();
    }

    static CString Config(const char* name)
    {
        return Value(CString("select va from config where name = '") + name + "'");
    }

    // A click toggles the box, so it is sent only when the state differs. The caller can name the
    // state it wants without knowing how the dialog opened.
    static void Check(CDialog& dialog, int id, bool on)
    {
        if ((dialog.IsDlgButtonChecked(id) == BST_CHECKED) != on)
            Click(dialog, id);
    }

    // Saves with the restart question answered No.
    void Save(CDialog& dialog)
    {
        // The answer must be queued first, because the question appears while the click is still
        // being handled. Tests that expect a refusal click 16013 directly, as a refused save does
        // not get as far as the question.
        seam.AnswerMessageBox(IDNO);
        Click(dialog, 16013);
    }
};

TEST_F(CInitDlgTest, SwitchesMarkEveryRoomWhenTheyDifferFromTheirOpeningValues)
{
    // In the last row the stored "true" is not the exact text "TRUE", so the box opens clear.
    // Saving writes FALSE, which differs from the text found at opening, and the rooms are marked
    // although nobody touched the switch.
    const struct {
        const char* name;
        const char* weAtOpening;
        bool weChecked;
        bool otherChecked;
        const char* weSaved;
        bool marked;
    } cases[] = {
        {"neither changed", "TRUE", true, true, "TRUE", false},
        {"only the other switch", "TRUE", true, false, "TRUE", true},
        {"both", "TRUE", false, false, "FALSE", true},
        {"lower-case true shows clear and saves FALSE", "true", false, true, "FALSE", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(CString("update config set va = '") + c.weAtOpening +
            "' where name = 'WEWarn';"
            "update config set va = 'TRUE' where name = 'OtherChargeWarn';"
            "update config set va = 'A-1,' where name = 'ChargeRoomID'");
        RunDialog([&](CDialog& dialog) {
            EXPECT_EQ(dialog.IsDlgButtonChecked(19049) == BST_CHECKED, CString(c.weAtOpening) == "TRUE");
            EXPECT_EQ(dialog.IsDlgButtonChecked(19050), static_cast<UINT>(BST_CHECKED));
            Check(dialog, 19049, c.weChecked);
            Check(dialog, 19050, c.otherChecked);
            Save(dialog);
            EXPECT_EQ(Config("WEWarn"), CString(c.weSaved));
            EXPECT_EQ(Config("OtherChargeWarn"), CString(c.otherChecked ? "TRUE" : "FALSE"));
            // A mark replaces the waiting list with "%", which stands for every room, while an
            // unmarked save must leave "A-1," exactly as it was.
            EXPECT_EQ(Config("ChargeRoomID"), CString(c.marked ? "%" : "A-1,"));
            // A second save compares with the values at opening again.
            Run("update config set va = 'A-2,' where name = 'ChargeRoomID'");
            Save(dialog);
            EXPECT_EQ(Config("ChargeRoomID"), CString(c.marked ? "%" : "A-2,"));
        });
    }
}

// Other decimals round every arrears amount anew: every room is queued.
TEST_F(CInitDlgTest, NumbersAreReadFromTheirLeadingDigits)
{
    // The rows build on each other, because DIGIT keeps what the row before saved: 2 becomes 3,
    // stays 3, then 0, then 4. The second row therefore leaves the queue alone even though its
    // minutes change. Minutes are cut to whole numbers before they become seconds, so "1.5" gives
    // 1 * 60 = 60 and "45" gives 2700. Text without leading digits counts as 0, and a blank in
    // front of the digits is skipped.
    const struct {
        const char* digits;
        const char* minutes;
        const char* storedDigits;
        const char* storedSeconds;
        const char* queue;
    } cases[] = {
        {"3", "1.5", "3", "60", "%"},
        {"3.0", "30", "3", "1800", "A-1,"},
        {"x", "abc", "0", "0", "%"},
        {" 4 位", "45", "4", "2700", "%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        // Only the queue is put back here; resetting DIGIT as well would turn the second row into
        // a change and break its expected queue.
        Run("update config set va = 'A-1,' where name = 'ChargeRoomID'");
        RunDialog([&](CDialog& dialog) {
            Type(dialog, 19158, c.digits);
            Type(dialog, 19159, c.minutes);
            Save(dialog);
        });
        EXPECT_EQ(Config("DIGIT"), CString(c.storedDigits));
        EXPECT_EQ(Config("MAXSEC"), CString(c.storedSeconds));
        EXPECT_EQ(Config("ChargeRoomID"), CString(c.queue));
    }
}

TEST_F(CInitDlgTest, OpeningShowsTheSettingsAndSavingKeepsThemWithoutRestart)
{
    Run("update config set va = '10.0.0.8' where name = 'ip'");
    RunDialog([&](CDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, 19158), CString("2"));
        // The form shows minutes where MAXSEC holds seconds, so 1800 appears as 30.
        EXPECT_EQ(TextOf(dialog, 19159), CString("30"));
        EXPECT_EQ(dialog.IsDlgButtonChecked(19161), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(dialog.IsDlgButtonChecked(19160), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(TextOf(dialog, 19163), CString("10.0.0.8"));
        // The two area choices exclude each other: choosing this one moves FITSTYLE from BUILDAREA
        // to USEAREA.
        Click(dialog, 19160);
        // The apostrophe would end a quoted SQL text early, so the name arrives whole only if the
        // save passes it on properly.
        Type(dialog, 19162, "O'Neil 物业");
        Save(dialog);
        EXPECT_TRUE(dialog.IsWindowVisible());
        ExpectTidyLayout(dialog, "CInitDlg", true);
    });
    EXPECT_EQ(Config("FITSTYLE"), CString("USEAREA"));
    EXPECT_EQ(Config("propname"), CString("O'Neil 物业"));
    // The running session takes the new name at once, although the operator declined the restart.
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetPropName(), CString("O'Neil 物业"));
    EXPECT_EQ(seam.messageBoxes.back().text, CString("部分数据将在系统重新启动后生效，是否现在重启？"));
    EXPECT_TRUE(system.Calls().empty());

    RunDialog([&](CDialog& dialog) {
        seam.AnswerMessageBox(IDYES);
        Click(dialog, 16013);
    });
    // The launcher has to be started before this process ends, so the order of the two calls
    // matters as much as their number.
    const auto calls = system.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].target.toQString().endsWith("EstateLauncher"));
    EXPECT_EQ(calls[1].kind, SystemCall::Kind::EndOwnProcess);
}

TEST_F(CInitDlgTest, ARefusedSaveSaysSoAndKeepsTheSession)
{
    // The trigger refuses the propname row alone. The new decimals would be accepted by
    // themselves, so DIGIT still being 2 afterwards shows that the settings are saved together or
    // not at all.
    Run("create trigger refuse before update on config when new.name = 'propname' "
        "begin select raise(abort, 'refused'); end");
    RunDialog([&](CDialog& dialog) {
        Type(dialog, 19158, "5");
        Type(dialog, 19162, "新名");
        Click(dialog, 16013);
    });
    // Only the fixed beginning, five characters, is compared, because the reason from the database
    // follows it.
    EXPECT_EQ(Shown().back().Left(5), CString("保存失败！"));
    EXPECT_EQ(Config("DIGIT"), CString("2"));
    EXPECT_EQ(Config("ChargeRoomID"), CString(""));
    // The session must follow the database: had it taken 5 before the save was refused, amounts
    // would be rounded differently from the stored setting until the next login.
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetDigit(), 2);
}

// Another desk, a process of its own, turns the meter switch off while this
// form shows it on; this desk changes the company name alone: the switch
// stays as the other desk left it.
TEST_F(CInitDlgTest, ASwitchLeftAsItOpenedKeepsAnotherDesksChange)
{
    RunDialog([&](CDialog& dialog) {
        EXPECT_EQ(dialog.IsDlgButtonChecked(19049), static_cast<UINT>(BST_CHECKED));
        Type(dialog, 19162, "新物业");
        OtherDesk other(ConnectionText("estate"), {"update config set va = 'FALSE' where name = 'WEWarn';"
                                                   "update config set va = '%' where name = 'ChargeRoomID'"});
        ASSERT_EQ(other.Failure(), "");
        Save(dialog);
        EXPECT_EQ(other.Finish(), "");
    });
    // A form that wrote back all it shows would set WEWarn to TRUE again. The expected FALSE next
    // to the new name shows that the untouched switch was left out of the save.
    EXPECT_EQ(Config("WEWarn") + " " + Config("propname"), CString("FALSE 新物业"));
}

// Another desk, a process of its own, changes a setting or a switch while
// this form shows it. The form changes that one too, and turns the meter
// switch off: the whole save is refused, the other desk's value stays and
// nothing of this save is kept. The control row changes another setting than
// the other desk's: both are kept.
TEST_F(CInitDlgTest, AnotherDesksChangeOfASettingRefusesTheSave)
{
    // A conflict is judged against the value at opening, not against the value wanted. In the two
    // switch rows both desks turn the same switch off and would agree on FALSE, yet the save is
    // refused because the row is no longer what the form had read. In the last row the desks
    // change different settings, so 900 seconds and the new name both stand, and the meter switch
    // turned off here queues every room with "%".
    const struct {
        int control;
        const char* typed;     // "" for a click
        const char* row;       // the config row the other desk changes
        const char* value;     // and its value
        const char* stored;    // DIGIT, MAXSEC, FITSTYLE, propname afterwards
        const char* switches;  // WEWarn, OtherChargeWarn, ChargeRoomID afterwards
        const char* refused;   // the setting named, "" when saved
    } cases[] = {
        {19158, "3", "DIGIT", "4", "4 1800 BUILDAREA 旧物业", "TRUE TRUE A-1,", "金额小数位数"},
        {19159, "10", "MAXSEC", "900", "2 900 BUILDAREA 旧物业", "TRUE TRUE A-1,", "锁定等待"},
        {19160, "", "FITSTYLE", "USEAREA", "2 1800 USEAREA 旧物业", "TRUE TRUE A-1,", "装修费计算"},
        {19162, "新物业", "propname", "别家物业", "2 1800 BUILDAREA 别家物业", "TRUE TRUE A-1,", "物业公司名称"},
        {19158, "3", "WEWarn", "FALSE", "2 1800 BUILDAREA 旧物业", "FALSE TRUE A-1,", "水电费欠费提醒"},
        {19050, "", "OtherChargeWarn", "FALSE", "2 1800 BUILDAREA 旧物业", "TRUE FALSE A-1,", "其它费用欠费提醒"},
        {19162, "新物业", "MAXSEC", "900", "2 900 BUILDAREA 新物业", "FALSE TRUE %", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + c.row);
        // Both desks leave changes behind, so each row starts by restoring all the settings that
        // the two expected texts compare.
        Run("update config set va = '2' where name = 'DIGIT';update config set va = '1800' where name = 'MAXSEC';"
            "update config set va = 'BUILDAREA' where name = 'FITSTYLE';"
            "update config set va = '旧物业' where name = 'propname';"
            "update config set va = 'TRUE' where name = 'WEWarn';"
            "update config set va = 'TRUE' where name = 'OtherChargeWarn';"
            "update config set va = 'A-1,' where name = 'ChargeRoomID'");
        // The session carries its own copies of settings such as the decimals and the company
        // name, so it is opened anew once the rows are restored.
        LogInAdmin(kAdminRole);
        const bool refused = *c.refused != '\0';
        RunDialog([&](CDialog& dialog) {
            if (*c.typed)
                Type(dialog, c.control, c.typed);
            else
                Click(dialog, c.control);
            // Every row turns this switch off in addition to its own change. When the save is
            // refused, the switch serves as the witness: it must not have been stored, nor the
            // rooms queued, just because another setting was in conflict.
            Check(dialog, 19049, false);
            OtherDesk other(ConnectionText("estate"),
                            {std::string("update config set va = '") + c.value + "' where name = '" + c.row + "'"});
            ASSERT_EQ(other.Failure(), "");
            if (refused)
                Click(dialog, 16013);
            else
                Save(dialog);
            EXPECT_EQ(other.Finish(), "");
        });
        if (refused) {
            EXPECT_EQ(Shown().back(),
                      CString("保存失败！\n系统参数“") + c.refused +
                          "”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有生效，请重新查询。");
        }
        // The four settings are joined in one fixed order with blanks between them. For the first
        // row "4 1800 BUILDAREA 旧物业" means that the other desk's 4 stayed and this desk's 3 was
        // dropped.
        EXPECT_EQ(Config("DIGIT") + " " + Config("MAXSEC") + " " + Config("FITSTYLE") + " " + Config("propname"),
                  CString(c.stored));
        EXPECT_EQ(Config("WEWarn") + " " + Config("OtherChargeWarn") + " " + Config("ChargeRoomID"),
                  CString(c.switches));
    }
}

class CInitDlgClearTest : public CInitDlgTest {
protected:
    void SetUp() override
    {
        CInitDlgTest::SetUp();
        Seed();
    }

    // The same rows in every table the buttons empty.
    static void Seed()
    {
        // Emptying the tables first makes Seed repeatable: rows from the last round, and the rooms
        // the base fixture may have put there, would otherwise show up in the expected ids.
        for (const char* table : {"COUNCIL",    "COUNCILMEMBER", "EMPLOYEEINFO",    "ESTATE",         "BUILDING",
                                  "GRAPHCELL",  "chargeitem",    "waterchargeitem", "buildingcharge", "userchargeitem",
                                  "USERMETER",  "OWNERINFO",     "companyinfo",     "room",           "USERINFO",
                                  "usercharge", "CARBARN",       "propertyfee",     "othercharge",    "oncecharge",
                                  "watandele",  "[statistics]",  "fitmentapply",    "fithistory"})
            Run(CString("delete from ") + table);
        // Many rows come in pairs so that a button has something to take and something to spare:
        // received and not received, a charge and a zero charge, a property fee and a water fee.
        // O1 is an owner and K1 a company, and both are used as ownerid by rooms and parking
        // places. Room A-1-1-103, which p3 refers to, has neither an owner nor a company.
        Run("insert into COUNCIL (id) values ('c');insert into COUNCILMEMBER (id) values ('m');"
            "insert into EMPLOYEEINFO (id) values ('e');"
            "insert into ESTATE (id, pid, number, name) values ('E1', '0', 'A', '甲');"
            "insert into BUILDING (id, pid, num, name) values ('B1', 'E1', 'A-1', '一号楼');"
            "insert into GRAPHCELL (id, pid, entityid) values ('g', 'E1', 'B1');"
            "insert into chargeitem (id, name) values ('ci', '物业管理费');"
            "insert into waterchargeitem (id, chargename) values ('wi', '水费');"
            "insert into buildingcharge (id, chargename) values ('b1', '物业管理费');"
            "insert into buildingcharge (id, chargename) values ('b2', '水费');"
            "insert into buildingcharge (id, chargename) values ('b3', '其它');"
            "insert into userchargeitem (id) values ('u');"
            "insert into USERMETER (id) values ('um');"
            "insert into OWNERINFO (id, roomid, belongdate) values ('O1', 'A-1-1-101', '2020-01-01');"
            "insert into companyinfo (id, roomid, bpactdate) values ('K1', 'A-1-1-102', '2021-02-02');"
            "insert into room (id, pid, num, ownerid) values ('R1', 'C1', 'A-1-1-101', 'O1');"
            "insert into room (id, pid, num, ownerid) values ('R2', 'C1', 'A-1-1-102', 'K1');"
            "insert into USERINFO (id) values ('t');"
            "insert into CARBARN (id, num, ownerid, ownername) values ('P1', 'P-1', 'O1', '张三');"
            "insert into CARBARN (id, num, ownerid, ownername) values ('P2', 'P-2', 'K1', '某公司');"
            "insert into usercharge (id, roomid, style, bdate) values ('p1', 'A-1-1-101', '物业费', '2000-01-01');"
            "insert into usercharge (id, roomid, style, bdate) values ('p2', 'A-1-1-102', '物业费', '');"
            "insert into usercharge (id, roomid, style, bdate) values ('p3', 'A-1-1-103', '物业费', '1999-09-09');"
            "insert into usercharge (id, roomid, style, bdate) values ('w1', 'A-1-1-101', '水费', '2000-01-01');"
            "insert into propertyfee (id) values ('pf');"
            "insert into othercharge (id, charge) values ('oc1', '12.5');"
            "insert into othercharge (id, charge) values ('oc2', '0');"
            "insert into oncecharge (id, sign) values ('on1', '已收');"
            "insert into oncecharge (id, sign) values ('on2', '未收');"
            "insert into watandele (id, charge, state) values ('we1', '30', '已收');"
            "insert into watandele (id, charge, state) values ('we2', '0', '未收');"
            "insert into [statistics] (id) values ('s');"
            "insert into fitmentapply (id) values ('fa');insert into fithistory (id) values ('fh')");
    }

    // The ids of a table's rows, joined by ",".
    static CString Ids(const char* table)
    {
        // The inner select sorts the ids so that the joined text is stable. Over an empty table
        // group_concat gives null, which the tests compare as an empty text.
        return Value(CString("select group_concat(id, ',') from (select id from ") + table + " order by id)");
    }

    // Answers the confirming question with the given button; the message about the result, if one
    // follows, needs no answer from the test.
    void Press(int id, int answer)
    {
        RunDialog([&](CDialog& dialog) {
            seam.AnswerMessageBox(answer);
            Click(dialog, id);
        });
    }
};

// A group that what the rooms owe depends on (items, meters, owners, records)
// queues every room for the arrears service.
TEST_F(CInitDlgClearTest, EachButtonEmptiesItsGroupOnly)
{
    // Most rows also name a neighbouring table that has to survive. Buttons 16005 and 19048 share
    // buildingcharge and divide it by charge name: the first takes b1, whose name is in
    // chargeitem, the second takes b2, whose name is in waterchargeitem, and b3 matches neither
    // list and stays both times. Button 16006 takes the received and charged records and leaves
    // oc2, on2 and we2, which are at zero or not received; usercharge keeps all its rows there,
    // but not all their dates.
    const struct {
        int button;
        std::vector<std::pair<const char*, const char*>> after;  // table, remaining ids
        const char* queue;
    } cases[] = {
        {16008, {{"COUNCIL", ""}, {"COUNCILMEMBER", ""}, {"EMPLOYEEINFO", "e"}}, "A-1-1-101,"},
        {19047, {{"EMPLOYEEINFO", ""}, {"COUNCIL", "c"}}, "A-1-1-101,"},
        {16002, {{"ESTATE", ""}, {"GRAPHCELL", ""}, {"BUILDING", "B1"}, {"room", "R1,R2"}}, "A-1-1-101,"},
        {16005,
         {{"chargeitem", ""},
          {"buildingcharge", "b2,b3"},
          {"userchargeitem", ""},
          {"usercharge", ""},
          {"waterchargeitem", "wi"}},
         "%"},
        {19048, {{"waterchargeitem", ""}, {"buildingcharge", "b1,b3"}, {"USERMETER", ""}, {"chargeitem", "ci"}}, "%"},
        {19045, {{"USERINFO", ""}, {"OWNERINFO", "O1"}}, "A-1-1-101,"},
        {19046, {{"OWNERINFO", ""}, {"USERINFO", "t"}}, "%"},
        {16006,
         {{"propertyfee", ""},
          {"othercharge", "oc2"},
          {"oncecharge", "on2"},
          {"watandele", "we2"},
          {"[statistics]", ""},
          {"fitmentapply", ""},
          {"fithistory", ""},
          {"usercharge", "p1,p2,p3,w1"}},
         "%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The button before has emptied some tables, so the rows are put back before the next one
        // is pressed.
        Seed();
        // A known single room in the queue shows both outcomes: it stays as it is, or "%" takes
        // its place.
        Run("update config set va = 'A-1-1-101,' where name = 'ChargeRoomID'");
        seam.messageBoxes.clear();
        Press(c.button, IDOK);
        EXPECT_EQ(Shown(), (std::vector<CString>{kClearQuestion, "数据已成功清除！"}));
        for (const auto& [table, ids] : c.after)
            EXPECT_EQ(Ids(table), CString(ids)) << table;
        EXPECT_EQ(Config("ChargeRoomID"), CString(c.queue));
    }
}

TEST_F(CInitDlgClearTest, NoteClearingResetsPropertyFeeStartDates)
{
    // p1 belongs to room A-1-1-101, where O1 moved in on 2020-01-01, and p2 to A-1-1-102, where
    // K1's contract starts on 2021-02-02. p3 loses its 1999-09-09 because no owner or company is
    // recorded for A-1-1-103.
    Press(16006, IDOK);
    // The owner's move-in date, the company's contract start, or empty; other styles keep theirs.
    EXPECT_EQ(Rows("select id, bdate from usercharge order by id"),
              (std::vector<std::string>{"p1|2020-01-01", "p2|2021-02-02", "p3|", "w1|2000-01-01"}));
}

TEST_F(CInitDlgClearTest, OwnersGoWithTheirRoomsOwnership)
{
    Press(19046, IDOK);
    EXPECT_EQ(Ids("OWNERINFO"), CString(""));
    // A room's ownerid may point to an owner or to a company. Only the link to the deleted owner
    // is cut, so R2 keeps K1. Writing null out as text tells it apart from an empty string.
    EXPECT_EQ(Rows("select id, ifnull(ownerid, 'null') from room order by id"),
              (std::vector<std::string>{"R1|null", "R2|K1"}));
    // The parking place stores the holder's name beside the id, so both have to be cleared
    // together or a deleted owner would still be shown by name.
    EXPECT_EQ(Rows("select id, ifnull(ownerid, 'null'), ifnull(ownername, 'null') from CARBARN order by id"),
              (std::vector<std::string>{"P1|null|null", "P2|K1|某公司"}));
}

TEST_F(CInitDlgClearTest, CancelOrARefusalDeletesNothing)
{
    Press(19046, IDCANCEL);
    // One box means that the question was asked and no result was reported after the refusal to go
    // on.
    EXPECT_EQ(Shown(), (std::vector<CString>{kClearQuestion}));
    EXPECT_EQ(Ids("OWNERINFO"), CString("O1"));

    // The button empties COUNCIL and COUNCILMEMBER, and the trigger stops the second of them. An
    // abort raised in SQLite undoes just the statement that failed, so if COUNCIL was emptied
    // before it, that row comes back only through a rollback of the whole clearing.
    Run("create trigger refuse before delete on COUNCILMEMBER begin select raise(abort, 'refused'); end");
    seam.messageBoxes.clear();
    Press(16008, IDOK);
    // The assertion stops the test here if the result box is absent, since the next line reads the
    // second entry.
    ASSERT_EQ(seam.messageBoxes.size(), 2u);
    EXPECT_EQ(seam.messageBoxes[1].text.Left(7), CString("数据清除失败！"));
    EXPECT_EQ(Ids("COUNCIL"), CString("c"));
    EXPECT_EQ(Ids("COUNCILMEMBER"), CString("m"));
}

}  // namespace c_init_dlg_test
