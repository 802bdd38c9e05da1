/*
 * These tests run a modal dialog that queries meter readings, against a seeded database. SetUp
 * grants view and edit rights on the cells and inserts six readings, which differ in owner, age
 * and collection state. Each test hands Drive a callback that clicks controls while the dialog is
 * open, and compares the list through Rows or its item count. The database is checked after Drive
 * returns, once the dialog is done. Row numbers used in the tests depend on the order of the list,
 * so a new reading in SetUp can shift them.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/CReadingQueryDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_reading_query_dlg_test {

enum : int {
    START = 4019,
    NAME_CHECK = 19076,
    NAME = 3006,
    NUM_CHECK = 19074,
    NUM = 4001,
    APPORTIONED = 19147,
    QUERY = 3148,
    EXPORT = 3179,
    DEL = 3139,
    UNTICK = 3147
};

class CReadingQueryDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to come first, because the statements below select from its cells
        // and change its owners.
        ChargeFixture::SetUp();
        // Each cell gets two rights, L to view and E to edit. The owner update has no where
        // clause, so it must run before O2 is inserted, or O2 would land in room 0101 as well.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into cellpopedom (id, pid, opid, cellid, operat) select 'Q' || id, '0', '12', id, 'E' from cell;"
            "update ownerinfo set roomid = 'A01-3-1-0101';"
            "insert into ownerinfo (id, name, roomid) values ('O2', '李四', 'A01-3-1-0102');"
            "insert into waterchargeitem (id, chargename, type) values ('W1', '水费', '水表');"
            "insert into waterchargeitem (id, chargename, type) values ('W2', '电费', '电表')");
        CPopedomMng::GetPopedomMng()->SetName("admin");
        // The date comes from the database clock, and varchar(10) cuts it to yyyy-mm-dd, so a time
        // of day can be appended to it.
        const CString today = Value("select convert(varchar(10), getdate(), 120)");
        // Readings of one meter lie a second or more apart, which settles which is last: R2
        // follows R1, and R5 follows R4. R6 is far outside the period that the dialog starts with.
        Reading("R1", "A01-3-1-0101", "O1", "水费", today + " 00:00:01", "");
        Reading("R2", "A01-3-1-0101", "O1", "水费", today + " 00:00:02", "");
        Reading("R3", "A01-3-1-0102", "O2", "水费", today + " 00:00:03", "2026-01-01 00:00:00");
        Reading("R4", "A01-3-1-0101", "O1", "电费", today + " 00:00:04", "");
        Reading("R5", "A01-3-1-0101", "O9", "电费", today + " 00:00:05", "");  // a former owner's
        Reading("R6", "A01-3-1-0101", "O1", "水费", "2001-01-01 00:00:00", "");
    }
    // An empty chargetime marks a reading as not yet collected. R3 is the one reading here that
    // has a value.
    void Reading(const char* id, const char* room, const char* owner, const char* name, const CString& time,
                 const char* chargetime)
    {
        // The first literal is wrapped in CString because two character pointers cannot be joined
        // with +.
        Run(CString(
                "insert into watandele (id, roomid, ownerid, name, readtime, reading, reopid, chargetime) values ('") +
            id + "', '" + room + "', '" + owner + "', '" + name + "', '" + time + "', '1', '12', '" + chargetime +
            "')");
    }
    void Drive(const std::function<void(CReadingQueryDlg&)>& drive)
    {
        CReadingQueryDlg dialog;
        RunModal<CReadingQueryDlg>(dialog, drive);
    }
    // Joins room, owner and charge name of each row in list order, so a comparison checks the
    // sorting as well as the content.
    static std::vector<CString> Rows(CReadingQueryDlg& dialog)
    {
        std::vector<CString> rows;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
            rows.push_back(dialog.m_list.GetItemText(row, 1) + "|" + dialog.m_list.GetItemText(row, 2) + "|" +
                           dialog.m_list.GetItemText(row, 3));
        return rows;
    }
};

TEST_F(CReadingQueryDlgTest, FiltersNarrowTheReadingsOfThePeriod)
{
    Drive([&](CReadingQueryDlg& dialog) {
        Click(dialog, QUERY);
        EXPECT_EQ(Rows(dialog), (std::vector<CString>{"A01-3-1-0101|张三|电费", "A01-3-1-0101|张三|水费",
                                                      "A01-3-1-0101|张三|水费", "A01-3-1-0102|李四|水费"}));
        EXPECT_TRUE(Enabled(dialog, EXPORT));
        Click(dialog, NAME_CHECK);
        Type(dialog, NAME, "四");
        Click(dialog, QUERY);
        EXPECT_EQ(Rows(dialog), std::vector<CString>{"A01-3-1-0102|李四|水费"});
        Type(dialog, NAME, "[张]三");  // a typed bracket is itself
        Click(dialog, QUERY);
        // Read as a LIKE pattern, [张]三 would match 张三 and list three rows, so zero rows proves
        // that the bracket was escaped.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        Click(dialog, NAME_CHECK);
        Click(dialog, NUM_CHECK);
        Type(dialog, NUM, "0%");  // typed wildcards match only themselves
        Click(dialog, QUERY);
        // As a wildcard, 0% would match both rooms, since each number contains a zero.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_FALSE(Enabled(dialog, EXPORT));
        Click(dialog, NUM_CHECK);
        // Both text filters are off by now, so the empty list that follows is due to this click
        // alone.
        Click(dialog, UNTICK);
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        // The apportioned readings leave name and room number out.
        Click(dialog, NUM_CHECK);
        Click(dialog, APPORTIONED);
        EXPECT_FALSE(Enabled(dialog, NUM_CHECK));
        EXPECT_FALSE(Enabled(dialog, NUM));
    });
}

TEST_F(CReadingQueryDlgTest, OnlyTheLastUncollectedReadingOfItsMeterIsDeleted)
{
    Drive([&](CReadingQueryDlg& dialog) {
        Click(dialog, QUERY);
        struct Case {
            int row;
            bool deletable;
        };
        // Rows R4, R1, R2, R3: R4 and R1 have later readings (R5 is not listed), R3 is
        // collected; R2 is last and open.
        const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, false}};
        for (const Case& c : cases) {
            // The state of the delete button follows the clicked row, so the click has to precede
            // the check.
            dialog.m_list.ClickItem(c.row);
            EXPECT_EQ(Enabled(dialog, DEL), c.deletable) << c.row;
        }
        dialog.m_list.ClickItem(2);
        // The answer is set before the click, because the confirmation comes up while the click is
        // being handled.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(Shown().back(), CString("您的记录已经成功删除!"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 3);
        // R1 is now the last reading of its meter.
        dialog.m_list.ClickItem(1);
        EXPECT_TRUE(Enabled(dialog, DEL));
    });
    EXPECT_EQ(Count("select count(*) from watandele where id = 'R2'"), "0");
    // One deletion queues one entry, the room of the deleted reading.
    EXPECT_EQ(Queue(), "A01-3-1-0101,");
}

TEST_F(CReadingQueryDlgTest, AReadingOfAViewOnlyCellIsNotDeleted)
{
    // With the E rows gone, the cells can still be viewed, so R2 is still listed at row 2. It is
    // last and uncollected, which leaves the missing right as the sole reason to refuse.
    Run("delete from cellpopedom where operat = 'E'");
    Drive([&](CReadingQueryDlg& dialog) {
        Click(dialog, QUERY);
        dialog.m_list.ClickItem(2);
        EXPECT_FALSE(Enabled(dialog, DEL));
        // With OK set as the answer, a confirmation box could not be what stops the deletion.
        seam.AnswerMessageBox(IDOK);
        // SendMessage goes past the disabled button straight to the command handler, which must
        // check the right itself.
        dialog.SendMessage(WM_COMMAND, DEL, 0);  // a command that arrives anyway
    });
    EXPECT_EQ(Count("select count(*) from watandele where id = 'R2'"), "1");
}

TEST_F(CReadingQueryDlgTest, Screenshot)
{
    Drive([&](CReadingQueryDlg& dialog) {
        Click(dialog, QUERY);
        ExpectTidyLayout(dialog, "CReadingQueryDlg", true);
    });
}

}  // namespace c_reading_query_dlg_test
