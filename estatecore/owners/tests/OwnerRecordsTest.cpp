/*
 * Drives the owner list and the owner query dialogs through their controls, by id, and checks
 * captions, lists, message boxes and stored rows. SetUp seeds owners who differ in what the
 * operator may see, and the tests rely on that difference. RunRecords opens a fresh list dialog
 * and hands it to a lambda that clicks and types in it. The database and the recorded message
 * boxes outlive the dialog, so a test with several rounds has to account for what earlier rounds
 * left.
 */
#include "estatecore/owners/COwnerDataDlg.h"
#include "estatecore/owners/CQueryOwnerDlg.h"

#include "OwnersFixture.h"

#include <filesystem>

namespace owner_records_test {

class OwnerRecordsTest : public OwnersFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it supplies the cell, its rooms and the operator's right to C1, on
        // which the rows below build.
        OwnersFixture::SetUp();
        // O1 in room 0101 of the operator's cell, O2 in a cell he may not view, O3 in no room.
        GiveRoomAnOwner();
        // Cell C2 gets no row in cellpopedom, which is what hides O2. The numbers 110 and 220
        // serve the uniqueness tests, one held by a listed owner and one by a hidden owner.
        Run("update ownerinfo set idcardnumber = '110', roomid = 'A01-3-1-0101' where id = 'O1';"
            "insert into cell (id, pid, num, name) values ('C2', 'B1', 'A01-3-2', '2单元');"
            "insert into room (id, pid, num, name, ownerid) values ('R9', 'C2', 'A01-3-2-0101', '0101', 'O2');"
            "insert into ownerinfo (id, pid, name, idcardnumber, roomid) values ('O2', '0', '张四', '220', 'A01-3-2-0101');"
            "insert into ownerinfo (id, pid, name) values ('O3', '0', '孙八')");
    }
    // Each call builds a new dialog, so changes made to the tables between two calls are seen by
    // the second.
    void RunRecords(const std::function<void(first::COwnerDataDlg&)>& drive)
    {
        first::COwnerDataDlg dialog(nullptr);
        RunModal<first::COwnerDataDlg>(dialog, drive);
    }
    // Looks a row up by the name in column 1 and gives the first match, or -1 when the owner is
    // not listed. Tests use it instead of fixed row numbers, which would tie them to the list's
    // order.
    static int RowOf(CListCtrl& list, const char* name)
    {
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 1) == name)
                return row;
        }
        return -1;
    }
};

TEST_F(OwnerRecordsTest, ListsOwnersOfViewableCellsOrAllWithoutCellRights)
{
    RunRecords([&](first::COwnerDataDlg& d) {
        auto names = Column(ListOf(d, 5068), 1);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<CString>{"孙八", "张三"}));
        ExpectTidyLayout(d, "COwnerDataDlg", true);
    });
    // Without any rights row the operator is not restricted: the two rows become three, as O2
    // joins them.
    Run("delete from cellpopedom");
    RunRecords([&](first::COwnerDataDlg& d) { EXPECT_EQ(ListOf(d, 5068).GetItemCount(), 3); });
}

TEST_F(OwnerRecordsTest, IdCardNumbersAreUniqueUnlessEmpty)
{
    struct Case {
        const char* idCard;
        bool saved;
    };
    // 220 belongs to O2, whom this operator's list does not show, so the check must cover all
    // stored owners and not just the listed ones. The empty number comes twice because only the
    // second round can clash with an empty number saved before it.
    const Case cases[] = {{"110", false}, {"220", false}, {"", true}, {"", true}, {"330", true}};
    for (const Case& c : cases) {
        // Shown() is compared as a whole below, so boxes of earlier rounds must be gone.
        seam.messageBoxes.clear();
        RunRecords([&](first::COwnerDataDlg& d) {
            // The button 3001 has two roles: the first click starts a new owner, the second saves.
            // A successful save returns its caption to 添加, while a refused one leaves 保存 and the
            // form still in editing.
            Click(d, 3001);
            Type(d, 3006, "新业主");
            Type(d, 5030, c.idCard);
            Click(d, 3001);
            EXPECT_EQ(TextOf(d, 3001).toStdString(), c.saved ? "添加" : "保存") << c.idCard;
        });
        if (!c.saved) {
            EXPECT_EQ(Shown(), (std::vector<CString>{CString("对不起，身份证号为“") + c.idCard + "”的记录已存在！"}));
        }
    }
    // Three of the five rounds save: the two empty numbers and 330.
    EXPECT_EQ(Count("select count(*) from ownerinfo where name = '新业主' and pid = '0' and photo = ''"), "3");
}

TEST_F(OwnerRecordsTest, ChangeKeepsItsOwnNumberAndThePhoto)
{
    RunRecords([&](first::COwnerDataDlg& d) {
        CListCtrl& list = ListOf(d, 5068);
        list.ClickItem(RowOf(list, "张三"));
        Click(d, 4022);
        // Only the telephone changes here, so the form saves 110 over 110. The uniqueness check
        // must leave out the row being changed, or no owner with a number could be edited.
        Type(d, 4015, "5551234");
        Click(d, 3001);
        EXPECT_EQ(TextOf(d, 3001).toStdString(), "添加");
        list.ClickItem(RowOf(list, "张三"));
        Click(d, 4022);
        Type(d, 5030, "220");
        Click(d, 3001);
        EXPECT_EQ(TextOf(d, 3001).toStdString(), "保存");
    });
    // The number is still 110 because the second save was refused, and the photo set by the
    // fixture survives a change that never touched it.
    EXPECT_EQ(Count("select telephone || '|' || idcardnumber || '|' || photo from ownerinfo where id = 'O1'"),
              "5551234|110|p.jpg");
}

// The arrears rows carry the owner's name: a new name queues every room he
// holds for the arrears service in the save's transaction; a new telephone
// queues nothing.
TEST_F(OwnerRecordsTest, ANewNameQueuesTheRoomsOfItsOwner)
{
    // O1 now holds two rooms, so queueing just the room named in his own row would be noticed. The
    // queue is emptied to leave only what the saves add.
    Run("update room set ownerid = 'O1' where num = 'A01-3-1-0102';"
        "update config set va = '' where name = 'chargeroomid'");
    const auto change = [&](first::COwnerDataDlg& d, int id, const char* text) {
        CListCtrl& list = ListOf(d, 5068);
        list.ClickItem(RowOf(list, "张三"));
        Click(d, 4022);
        Type(d, id, text);
        Click(d, 3001);
    };
    const auto queue = [] { return Count("select va from config where name = 'chargeroomid'"); };
    RunRecords([&](first::COwnerDataDlg& d) {
        change(d, 4015, "5551234");
        EXPECT_EQ(queue(), "");
        // The trigger makes the owner's update fail. The queue must then stay empty, whichever of
        // the two writes comes first.
        Run("create trigger refuse before update on ownerinfo begin select raise(abort, 'refused'); end");
        change(d, 3006, "张三丰");
        EXPECT_EQ(queue(), "");
        Run("drop trigger refuse");
        // The refused save left the form in editing with the new name still typed, so one more
        // click is enough to repeat it.
        Click(d, 3001);
        EXPECT_EQ(queue(), "A01-3-1-0101,A01-3-1-0102,");
    });
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(FirstLine(Shown()[0]), CString("保存失败！"));
    EXPECT_EQ(Count("select name from ownerinfo where id = 'O1'"), "张三丰");
}

TEST_F(OwnerRecordsTest, AChoiceLeftEmptyShowsEmptyAndStaysEmptyOnSave)
{
    struct Case {
        const char* sex;
        const char* marriage;
        const char* degree;
    };
    // The filled round guards against a form that passes the first round by showing nothing for
    // everyone.
    for (const Case c : {Case{"", "", ""}, Case{"女", "未婚", "大专"}}) {
        CString sql;
        sql.Format("update ownerinfo set sex = '%s', marriagestatus = '%s', degree = '%s' where id = 'O3'", c.sex,
                   c.marriage, c.degree);
        Run(sql);
        RunRecords([&](first::COwnerDataDlg& d) {
            CListCtrl& list = ListOf(d, 5068);
            list.ClickItem(RowOf(list, "孙八"));
            EXPECT_EQ(TextOf(d, 4123), CString(c.sex));
            EXPECT_EQ(TextOf(d, 5044), CString(c.marriage));
            EXPECT_EQ(TextOf(d, 5047), CString(c.degree));
            Click(d, 4022);
            Type(d, 4015, "5551234");
            Click(d, 3001);
            EXPECT_EQ(TextOf(d, 3001).toStdString(), "添加");
        });
        // In SQL a null operand makes the whole || null, so the empty round also proves that empty
        // text was stored and not null. It expects "|||5551234".
        EXPECT_EQ(Count("select sex || '|' || marriagestatus || '|' || degree || '|' || telephone from ownerinfo "
                        "where id = 'O3'"),
                  std::string(c.sex) + "|" + c.marriage + "|" + c.degree + "|5551234");
    }
}

// A stored empty birth, receive or move-in date shows as no date, never as
// the date the row shown before left in the picker, and is stored empty; the
// form opens, and a new owner starts, without dates.
TEST_F(OwnerRecordsTest, AnEmptyDateShowsEmptyAndIsStoredEmpty)
{
    // O1 has the other two dates from the fixture. With a birthday as well, all three pickers hold
    // a date before O3 is shown.
    Run("update ownerinfo set birthday = '1980-02-03' where id = 'O1'");
    const auto noDates = [](first::COwnerDataDlg& d, const char* when) {
        for (int id : {5019, 5075, 5076}) {
            CTime time;
            EXPECT_EQ(static_cast<CDateTimeCtrl*>(d.GetDlgItem(id))->GetTime(time), GDT_NONE) << when << " " << id;
        }
    };
    RunRecords([&](first::COwnerDataDlg& d) {
        noDates(d, "opened");
        CListCtrl& list = ListOf(d, 5068);
        list.ClickItem(RowOf(list, "张三"));
        list.ClickItem(RowOf(list, "孙八"));
        noDates(d, "shown");
        ExpectTidyLayout(d, "COwnerDataDlg-dates", true);
        Click(d, 4022);
        Type(d, 4015, "5551234");
        Click(d, 3001);
        // Selecting O1 fills the pickers again, so the new owner started by the next click would
        // inherit his dates if they were not cleared.
        list.ClickItem(RowOf(list, "张三"));
        Click(d, 3001);
        noDates(d, "added");
        Type(d, 3006, "新业主");
        PickDate(d, 5076, 2025, 6, 1);
        Click(d, 3001);
    });
    EXPECT_EQ(Shown(), std::vector<CString>{});
    // The '-' stands for null, which tells it apart from stored empty text: "||" is three empty
    // dates, three nulls would read "-|-|-".
    const auto dates = [](const char* name) {
        return Count(std::string("select isnull(birthday, '-') || '|' || isnull(receivedate, '-') || '|' || "
                                 "isnull(belongdate, '-') from ownerinfo where name = '") +
                     name + "'");
    };
    EXPECT_EQ(dates("孙八"), "||");
    EXPECT_EQ(dates("新业主"), "||2025-06-01");
    EXPECT_EQ(dates("张三"), "1980-02-03|2023-12-01|2024-01-01");
}

TEST_F(OwnerRecordsTest, OwnerHoldingARoomCannotBeDeleted)
{
    RunRecords([&](first::COwnerDataDlg& d) {
        CListCtrl& list = ListOf(d, 5068);
        list.ClickItem(RowOf(list, "张三"));
        Click(d, 3139);
        list.ClickItem(RowOf(list, "孙八"));
        Click(d, 3139);
        EXPECT_EQ(list.GetItemCount(), 1);
    });
    ASSERT_EQ(seam.messageBoxes.size(), 2u);
    // The refusal must end with these four characters and one closing mark, hence the length less
    // 5.
    EXPECT_EQ(seam.messageBoxes[0].text.Find("不能删除"), seam.messageBoxes[0].text.GetLength() - 5);
    // O1 stays because room 0101 is his, O3 is gone, and O2 was never in the list.
    EXPECT_EQ(Count("select group_concat(id) from (select id from ownerinfo order by id)"), "O1,O2");
}

TEST_F(OwnerRecordsTest, PickerReturnsTheRowShownOrNothingWhenClosedByTheWindow)
{
    first::COwnerDataDlg dialog(nullptr);
    dialog.SetSelectOwnerID("O1");
    RunModal<first::COwnerDataDlg>(dialog, [&](first::COwnerDataDlg& d) {
        EXPECT_EQ(ListOf(d, 5068).GetNextItem(-1, LVNI_SELECTED), RowOf(ListOf(d, 5068), "张三"));
        ListOf(d, 5068).ClickItem(RowOf(ListOf(d, 5068), "孙八"));
        Click(d, 3003);
    });
    EXPECT_EQ(dialog.GetSelectOwnerID().toStdString(), "O3");
    // The preset O1 must not come back when the window is closed, so a caller can take an empty id
    // as nothing chosen.
    first::COwnerDataDlg closed(nullptr);
    closed.SetSelectOwnerID("O1");
    RunModal<first::COwnerDataDlg>(closed, [&](first::COwnerDataDlg& d) { d.SendMessage(WM_CLOSE, 0, 0); });
    EXPECT_EQ(closed.GetSelectOwnerID().toStdString(), "");
}

TEST_F(OwnerRecordsTest, QueryFiltersByPlaceRoomAndNameWithinViewableCells)
{
    // O5 holds room 0102 but has isroomname '是', and no case below expects him, although 张% fits
    // his name. The brackets in O6's room and name are there for the wildcard cases.
    Run("insert into room (id, pid, num, name, ownerid) values ('R4', 'C1', 'A01-3-1-1101', '1101', 'O4');"
        "insert into ownerinfo (id, pid, name, roomid) values ('O4', '0', '张五', 'A01-3-1-1101');"
        "insert into ownerinfo (id, pid, name, roomid, isroomname) values ('O5', '0', '张六', 'A01-3-1-0102', '是');"
        "update room set ownerid = 'O5' where id = 'R2';"
        "insert into room (id, pid, num, name, ownerid) values ('R5', 'C1', 'A01-3-1-[1]2', '[1]2', 'O6');"
        "insert into ownerinfo (id, pid, name, roomid) values ('O6', '0', '[张]三', 'A01-3-1-[1]2')");
    struct Case {
        const char* room;
        const char* name;
        std::vector<CString> rooms;
    };
    // "%" and "_" are wildcards; "[" is itself.
    const Case cases[] = {
        {"", "", {"A01-3-1-0101", "A01-3-1-1101", "A01-3-1-[1]2"}},
        {"0101", "", {"A01-3-1-0101"}},
        {"101", "", {}},
        {"_101", "", {"A01-3-1-0101", "A01-3-1-1101"}},
        {"", "张五", {"A01-3-1-1101"}},
        {"", "三", {}},
        {"", "张%", {"A01-3-1-0101", "A01-3-1-1101"}},
        {"", "[张]三", {"A01-3-1-[1]2"}},
        {"[1]_", "", {"A01-3-1-[1]2"}},
    };
    CQueryOwnerDlg dialog(nullptr);
    RunModal<CQueryOwnerDlg>(dialog, [&](CQueryOwnerDlg& d) {
        for (const Case& c : cases) {
            Type(d, 19081, c.room);
            Type(d, 3006, c.name);
            Click(d, 5018);
            auto rooms = Column(ListOf(d, 3000), 0);
            std::sort(rooms.begin(), rooms.end());
            EXPECT_EQ(rooms, c.rooms) << c.room << "/" << c.name;
            // In this dialog 5019 is the export button, not the date picker of the same id in the
            // list dialog. It is enabled only while there are rows to export.
            EXPECT_EQ(Enabled(d, 5019), !c.rooms.empty());
        }
        Pick(d, 3157, "花园小区");
        Pick(d, 4144, "三号楼");
        Pick(d, 4145, "1单元");
        // The last case left its room pattern in the field, which would narrow the query by place
        // to one row.
        Type(d, 19081, "");
        Type(d, 3006, "");
        Click(d, 5018);
        EXPECT_EQ(ListOf(d, 3000).GetItemCount(), 3);
        ExpectTidyLayout(d, "CQueryOwnerDlg", true);
        // The answer has to be waiting before the click, since the export asks for its path while
        // the click is handled.
        seam.AnswerFileDialog((m_folder / "owners.xlsx").c_str());
        Click(d, 5019);
    });
    EXPECT_TRUE(std::filesystem::exists(m_folder / "owners.xlsx"));
}

}  // namespace owner_records_test
