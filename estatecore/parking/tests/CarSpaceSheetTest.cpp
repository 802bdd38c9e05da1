/*
 * Drives the car-space sheet through its buttons and page fields and judges each save by the
 * messages shown and the rows left in the database. RunSheet registers a driver, opens the sheet
 * and lets the driver run while it is modal, so checks inside the driver see the open sheet and
 * those after RunSheet see what remains once it has closed. SetUp supplies one park with one held
 * car space and the right to edit it; tests that need a refusal add a trigger, remove the right or
 * change rows from a second program.
 */
#include "estatecore/estate/tests/StructureFixture.h"
#include "estatecore/parking/CCarBarnInfoDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherProgram.h"

#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

namespace car_space_sheet_test {

// Button ids on the sheet itself. OWNER and FEE bring up the holder and fee pages; CLONE and VARY
// are checked only for being enabled.
enum : int { SAVE = 3147, CLONE = 4148, OWNER = 4120, FEE = 4121, VARY = 4125 };

// Park "A01-P-1" holding car space "A01-P-1-001", which 张三 of room
// A01-3-1-0101 holds since 2024-05-05.
class CarSpaceSheetTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        // Room and car space meet through their common ownerid O1, which is how a fee row finds
        // its room. The last row grants operator 12 the right E on park K1; without it the sheet
        // only shows.
        Run("insert into estate (id, pid, number, name) values ('E1', '0', 'A01', '花园小区');"
            "insert into parks (id, pid, num, name, type) values ('G1', 'E1', 'A01-P', '南停车场', '停车场');"
            "insert into park (id, pid, number, num, name) values ('K1', 'G1', '1', 'A01-P-1', '一区');"
            "insert into carbarn (id, pid, num, name, ischarge, ownerid, udate, color) values "
            "('C1', 'K1', 'A01-P-1-001', '001', '是', 'O1', '2024-05-05', '255,0,0');"
            "insert into ownerinfo (id, pid, name, cusedate) values ('O1', '0', '张三', '2024-05-05');"
            "insert into room (id, pid, num, name, ownerid) values ('R1', 'C1', 'A01-3-1-0101', '0101', 'O1');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('K1-e', '0', '12', 'K1', 'E')");
    }

    // A newFlag of 1 opens the sheet for a number not stored yet, 0 for an existing car space.
    // Kind 1 makes OWNER lead to the company page instead of the individual holder's page.
    void RunSheet(const CString& num, int newFlag, const std::function<void(CCarBarnInfoDlg&)>& drive, int kind = 0)
    {
        CCarBarnInfoDlg sheet;
        sheet.SetCarBarn(num, kind, newFlag);
        // Must come before DoModal, which does not return until the sheet is answered. The driver
        // gets the sheet by its own type, so it can reach the pages as members.
        seam.AnswerModal([&](CDialog&) {
            drive(sheet);
            return IDOK;
        });
        sheet.DoModal();
    }
    // The id has to exist on the dialog passed in, since the result of GetDlgItem is used
    // unchecked: page fields are looked up on the page, not on the sheet.
    static bool Enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static void PickDate(CDialog& dialog, int id, int year, int month, int day)
    {
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))
            ->PickDateTime(QDateTime(QDate(year, month, day), QTime(0, 0)));
    }
    // Sends the page the notification an edit gives when it loses the focus: id in the low word,
    // EN_KILLFOCUS in the high word, the control's handle in lParam. The page's handler thus runs
    // without a real change of focus.
    static void LeaveEdit(CDialog& page, int id)
    {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                         reinterpret_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
    }
};

TEST_F(CarSpaceSheetTest, ANewCarSpaceIsSavedWithItsDefaultFeeItemAndThenUpdated)
{
    RunSheet("A01-P-1-002", 1, [&](CCarBarnInfoDlg& sheet) {
        // Before the first save there is no row for these buttons to work on.
        for (int id : {CLONE, OWNER, FEE, VARY})
            EXPECT_FALSE(Enabled(sheet, id)) << id;
        // The number A01-P-1-002 falls into the park's A01-P-1 and the car space's own 002.
        EXPECT_EQ(TextOf(sheet.m_dataPage, 19111), CString("A01-P-1"));
        EXPECT_EQ(TextOf(sheet.m_dataPage, 3006), CString("002"));
        EXPECT_EQ(TextOf(sheet.m_dataPage, 19112), CString("否"));
        ExpectTidyLayout(sheet, "CCarBarnInfoDlg", false);
        ExpectTidyLayout(sheet.m_dataPage, "CCarBarnDataDlg", true);
        Click(sheet, SAVE);
        EXPECT_EQ(Shown(), std::vector<CString>{"你的记录已成功保存。"});
        // The first save turns the sheet from new to existing. VARY is not in this list, so its
        // state after the save is left unchecked.
        for (int id : {CLONE, OWNER, FEE})
            EXPECT_TRUE(Enabled(sheet, id)) << id;
        // Once stored, the number can no longer be edited; the second save therefore meets the
        // same row and updates it.
        EXPECT_FALSE(Enabled(sheet.m_dataPage, 4001));
        Type(sheet.m_dataPage, 4003, "B2层");
        Click(sheet, SAVE);
    });
    // Only the position was typed, and only before the second save; colour and use type are the
    // sheet's own defaults.
    EXPECT_EQ(Value("select pid || '|' || name || '|' || color || '|' || usetype || '|' || position "
                    "from carbarn where num = 'A01-P-1-002'"),
              CString("K1|002|0,255,0|自用|B2层"));
    // The default item is a price of 0 per one month, days 1 to 27, with no day count or first
    // date. In SQLite one NULL turns a whole || chain into NULL, so the match also shows that
    // those two are stored as empty text.
    EXPECT_EQ(Value("select latefee || '|' || cyc || '|' || unit || '|' || unprice || '|' || bday || '|' || eday || "
                    "'|' || cdays || '|' || bdate || '|' || name from carchargeitem where carid = 'A01-P-1-002'"),
              CString("0|1|月|0|1|27|||车位费"));
    // The link has to hold both ways, carfeeid to the item and carid to the car space, and two
    // saves must still leave a single pair.
    EXPECT_EQ(Value("select count(*) from carchargeitem i, carbarn c where c.carfeeid = i.id and c.num = i.carid"),
              CString("1"));
    EXPECT_EQ(Value("select count(*) from carbarn where num = 'A01-P-1-002'"), CString("1"));
}

TEST_F(CarSpaceSheetTest, ARefusedPageLeavesNothingSaved)
{
    struct Case {
        const char* own;
        const char* message;
    };
    // 001 is the own number of C1 from SetUp, so together with the park it names a car space that
    // exists.
    const Case cases[] = {
        {"", "编号不能为空。"},
        {"001", "此编号已经存在，请选择其它的编号。"},
    };
    RunSheet("A01-P-1-002", 1, [&](CCarBarnInfoDlg& sheet) {
        for (const Case& c : cases) {
            // Each round compares the whole list of messages, so those of the round before have to
            // go.
            seam.messageBoxes.clear();
            Type(sheet.m_dataPage, 4001, c.own);
            Click(sheet, SAVE);
            EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.own;
        }
        // The fee item is written last: its refusal by the database undoes the car space.
        Run("create trigger refuse before insert on carchargeitem begin select raise(abort, 'refused'); end");
        seam.messageBoxes.clear();
        // A free number again, so that the trigger alone can refuse this save.
        Type(sheet.m_dataPage, 4001, "002");
        Click(sheet, SAVE);
        ASSERT_EQ(Shown().size(), 1u);
        // Only the beginning is compared, because the database's own error text may follow it.
        EXPECT_TRUE(Shown()[0].Find("保存失败！") == 0) << Shown()[0].toStdString();
        // The button stays disabled: after the undone save the sheet still treats the car space as
        // not stored.
        EXPECT_FALSE(Enabled(sheet, FEE));
    });
    // The one left is C1 from SetUp.
    EXPECT_EQ(Value("select count(*) from carbarn"), CString("1"));
}

TEST_F(CarSpaceSheetTest, TheFeePageKeepsOneHolderRowPerCarSpace)
{
    // An earlier holder's room still carries the car space.
    Run("insert into usercharge (id, roomid, chargetype, style) values ('U0', 'A01-9-9-0909', 'A01-P-1-001', '车位费')");
    RunSheet("A01-P-1-001", 0, [&](CCarBarnInfoDlg& sheet) {
        EXPECT_EQ(TextOf(sheet.m_dataPage, 19112), CString("是"));
        Click(sheet, FEE);
        CDialog& fee = sheet.m_feePage;
        Type(fee, 19123, "120");
        ExpectTidyLayout(sheet, "CCarBarnInfoDlg-fee", false);
        ExpectTidyLayout(fee, "CCarFeeDlg", true);
        // Emptied just before the save, so the queue read next holds that save's rooms alone.
        Run("update config set va = '' where name = 'chargeroomid'");
        Click(sheet, SAVE);
        // The earlier holder's room loses the car space's arrears with its fee row.
        EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString("A01-3-1-0101,A01-9-9-0909,"));
        // Saving again with nothing changed must neither double the fee item nor add a second
        // holder row; the counts after the sheet closes show it.
        Click(sheet, SAVE);
        EXPECT_EQ(seam.messageBoxes.back().text, CString("你的记录已成功保存。"));
    });
    // The room comes from holder O1 and the date from the car space's udate. Row U0 of room
    // A01-9-9-0909 is gone, or group_concat would list it too.
    EXPECT_EQ(Value("select group_concat(roomid || '|' || style || '|' || bdate) from usercharge "
                    "where chargetype = 'A01-P-1-001'"),
              CString("A01-3-1-0101|车位费|2024-05-05"));
    EXPECT_EQ(Value("select count(*) || '|' || max(unprice) from carchargeitem"), CString("1|120"));
}

// The holder stays as he was: the new price alone changes what his room owes.
TEST_F(CarSpaceSheetTest, SavingTheFeeSettingsQueuesTheHoldersRoomInTheSameTransaction)
{
    Run("update config set va = '' where name = 'chargeroomid'");
    RunSheet("A01-P-1-001", 0, [&](CCarBarnInfoDlg& sheet) {
        Click(sheet, FEE);
        Type(sheet.m_feePage, 19123, "150");
        Click(sheet, SAVE);
        EXPECT_EQ(Shown(), std::vector<CString>{"你的记录已成功保存。"});
        // No fee row named the car space before, so the holder's room is queued alone.
        EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString("A01-3-1-0101,"));

        // A queue that cannot be written undoes the fee settings with it.
        Run("create trigger refuse before update on config begin select raise(abort, 'refused'); end");
        seam.messageBoxes.clear();
        Type(sheet.m_feePage, 19123, "200");
        Click(sheet, SAVE);
        // An ASSERT inside a lambda leaves only the lambda: the sheet still closes and the checks
        // after RunSheet still run.
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].Find("保存失败！"), 0) << Shown()[0].toStdString();
    });
    // 150 is from the first save; the 200 went back together with the refused queue.
    EXPECT_EQ(Value("select unprice from carchargeitem where carid = 'A01-P-1-001'"), CString("150"));
}

// The holder's pages of a car space show its use date, and the sheet saves
// them with the car space: the individual holder's date, or a new company
// holding it from the date picked.
TEST_F(CarSpaceSheetTest, TheHolderPagesShowAndSaveTheCarSpacesUse)
{
    // The holder's receivedate is set apart from the car space's date, so a page showing or saving
    // the wrong one is caught. C2 has no holder and is the one given to a company.
    Run("update ownerinfo set receivedate = '2000-01-01' where id = 'O1';"
        "insert into carbarn (id, pid, num, name) values ('C2', 'K1', 'A01-P-1-002', '002')");
    RunSheet("A01-P-1-001", 0, [&](CCarBarnInfoDlg& sheet) {
        Click(sheet, OWNER);
        CDialog& owner = sheet.m_ownerPage;
        EXPECT_TRUE(owner.IsWindowVisible());
        EXPECT_EQ(TextOf(owner, 19118), CString("使用日期:"));
        EXPECT_EQ(TextOf(owner, 4140), CString("2024-05-05"));
        // The holder's 3006 is locked here, while the company page below takes a typed name in its
        // own 3006.
        EXPECT_FALSE(Enabled(owner, 3006));
        PickDate(owner, 4140, 2025, 1, 2);
        Click(sheet, SAVE);
    });
    RunSheet(
        "A01-P-1-002", 0,
        [&](CCarBarnInfoDlg& sheet) {
            Click(sheet, OWNER);
            CDialog& company = sheet.m_companyPage;
            EXPECT_TRUE(company.IsWindowVisible());
            EXPECT_EQ(TextOf(company, 19119), CString("车位使用日:"));
            Type(company, 3006, "丙公司");
            PickDate(company, 3057, 2025, 3, 4);
            Click(sheet, SAVE);
        },
        1);
    // The messages were not cleared between the two sheets, so one entry stands for each save.
    EXPECT_EQ(Shown(), (std::vector<CString>{"你的记录已成功保存。", "你的记录已成功保存。"}));
    // The picked date goes to cusedate and leaves receivedate at 2000-01-01.
    EXPECT_EQ(Value("select cusedate || '|' || receivedate from ownerinfo where id = 'O1'"),
              CString("2025-01-02|2000-01-01"));
    EXPECT_EQ(Value("select udate from carbarn where id = 'C1'"), CString("2025-01-02"));
    // The join through ownerid shows that the new company received an id and that C2 points to it,
    // with the one picked date on both rows.
    EXPECT_EQ(Value("select c.name || '|' || c.cusedate || '|' || b.udate from carbarn b, companyinfo c "
                    "where b.ownerid = c.id and b.id = 'C2'"),
              CString("丙公司|2025-03-04|2025-03-04"));
}

TEST_F(CarSpaceSheetTest, LeavingTheFeeFieldsNormalisesTheirNumbers)
{
    RunSheet("A01-P-1-001", 0, [&](CCarBarnInfoDlg& sheet) {
        CDialog& fee = sheet.m_feePage;
        struct Case {
            int id;
            const char* typed;
            const char* kept;
        };
        // A day that is empty, no number or outside 1 to 31 becomes 31, so 32 turns into 31 and 15
        // stays. Field 3122 accepts 0, and 3119 turns empty into 0.
        const Case cases[] = {
            {3120, "", "31"},  {3120, "0", "31"}, {3120, "32", "31"}, {3120, "15", "15"},
            {3121, "x", "31"}, {3122, "0", "0"},  {3122, "7", "7"},   {3119, "", "0"},
        };
        for (const Case& c : cases) {
            Type(fee, c.id, c.typed);
            // Type only sets the text; the correction happens when the field loses the focus.
            LeaveEdit(fee, c.id);
            EXPECT_EQ(TextOf(fee, c.id), CString(c.kept)) << c.id << " " << c.typed;
        }
        // A typed price that is no number never reaches the item.
        Type(fee, 19123, "5'x");
        seam.messageBoxes.clear();
        // FEE was never clicked, yet the save still checks the fee page.
        Click(sheet, SAVE);
        EXPECT_FALSE(Shown().empty());
    });
    EXPECT_EQ(Value("select count(*) from carchargeitem"), CString("0"));
}

// Another desk deleted the car space while its sheet was open: the save
// writes no fee item or fee row for it and says why.
TEST_F(CarSpaceSheetTest, ACarSpaceDeletedByAnotherDeskIsNotSaved)
{
    Run("update config set va = '' where name = 'chargeroomid'");
    RunSheet("A01-P-1-001", 0, [&](CCarBarnInfoDlg& sheet) {
        // Runs while the sheet is open, so the sheet has loaded a car space that is gone by the
        // time of the save.
        ASSERT_TRUE(RunAsOtherProgram("delete from carbarn where num = 'A01-P-1-001'"));
        Click(sheet, SAVE);
        EXPECT_EQ(Shown(),
                  std::vector<CString>{"车位“A01-P-1-001”已不存在，可能是其他用户刚刚删除了它。\n本次保存没有生效。"});
    });
    EXPECT_EQ(Value("select count(*) from carbarn"), CString("0"));
    // No fee item, no fee row and an empty queue, in that order.
    EXPECT_EQ(Value("select count(*) from carchargeitem") + "|" + Value("select count(*) from usercharge") + "|" +
                  Value("select va from config where name = 'chargeroomid'"),
              CString("0|0|"));
}

TEST_F(CarSpaceSheetTest, WithoutTheCarSpaceRightTheSheetOnlyShows)
{
    // Takes away the only grant SetUp made.
    Run("delete from cellpopedom");
    RunSheet("A01-P-1-001", 0, [&](CCarBarnInfoDlg& sheet) {
        for (int id : {SAVE, VARY, CLONE})
            EXPECT_FALSE(Enabled(sheet, id)) << id;
        // Looking at the fee page needs no right; only saving and the changing buttons are closed.
        EXPECT_TRUE(Enabled(sheet, FEE));
        CString title;
        sheet.GetWindowText(title);
        EXPECT_EQ(title, CString("A01-P-1-001号车位基本信息"));
    });
}

}  // namespace car_space_sheet_test
