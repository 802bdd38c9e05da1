/*
 * Runs the decoration fee dialog and the stored procedure QueryFitCharge on a small set of
 * decoration records. SetUp seeds a running, a void and two finished decorations on top of what
 * RefundFixture gives. The first test works the dialog through its controls and reads the list
 * back by column. The second calls the procedure directly and checks single fields of its rows.
 * Both expect the same received amounts, so a change to the seeded money has to be followed in
 * both.
 */
#include "estatecore/collection/tests/RefundFixture.h"

#include "estatecore/collection/FeeRecords.h"
#include "estatecore/queries/CFitQueryDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "viewkit/CViewKitHelper.h"

namespace c_fit_query_dlg_test {

enum : int { STATE = 4155, NAME = 3006, QUERY = 3148, EXPORT = 3179 };

// Room 0101 of 张三 is under decoration (a void application of room
// A01-4-1-0101 beside it); room 0102 of 华星公司 was decorated twice, the
// latest in 2024 with its owner's deposit paid back; the others never were.
class CFitQueryDlgTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        // The seven parts of A1 from ownerensure to wastateensure add up to its sum: 1000 + 500 +
        // 20 + 10 + 50 + 100 + 200.5 = 1880.5. H2 has a sum of 800 but an fsum of 700, which shows
        // which of the two is listed as received.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into fitmentapply (id, pid, ownerid, chargedate, ownerensure, companyensure, material, iocard, "
            "iocardensure, wastate, wastateensure, [sum], fsum, isblank) values ('A1', 'R1', 'O1', "
            "'2024-03-01 10:00:00', '1000', '500', '20', '10', '50', '100', '200.5', '1880.5', '1880.5', '0'), "
            "('A3', 'R3', '', '2024-03-01 10:00:00', '9', '', '', '', '', '', '', '9', '9', '1');"
            "insert into fithistory (id, pid, ownerid, chargedate, ownerensure, ownerensurepb, oedate, [sum], fsum, "
            "sumpb, isblank) values ('H1', 'R2', 'K1', '2023-01-01 10:00:00', '300', '', '', '300', '300', '', '0'), "
            "('H2', 'R2', 'K1', '2024-01-01 10:00:00', '800', '800', '2024-02-01 09:00:00', '800', '700', '800', "
            "'0')");
    }
    // Ends each cell with "|", so empty cells count too: one room followed by the blank row and
    // the total row reads "A01-3-1-0101|||" in column 1.
    static std::string Column(CListCtrl& list, int column)
    {
        std::string texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts += list.GetItemText(row, column).toStdString() + "|";
        return texts;
    }
};

TEST_F(CFitQueryDlgTest, ListsTheRoomsOfAStateWithTheirDecorationMoney)
{
    struct Case {
        const char* state;
        const char* name;
        bool noCell;
        const char* rooms;
        const char* received;
    };
    // Received money comes from fsum, and the total row adds it: 1880.5 + 700 = 2580.5. The void 9
    // of A3 shows as 0. A name is found by its ending: 三 finds 张三, 张 does not.
    const Case cases[] = {
        {"全部", "", false, "A01-3-1-0101|A01-3-1-0102|A01-4-1-0101|B02-5-1-0101|||", "1880.5|700|0|0||2580.5|"},
        {"正装修", "", false, "A01-3-1-0101|||", "1880.5||1880.5|"},
        {"已装修", "", false, "A01-3-1-0102|||", "700||700|"},
        {"未装修", "", false, "A01-4-1-0101|B02-5-1-0101|||", "0|0||0|"},
        {"全部", "三", false, "A01-3-1-0101|||", "1880.5||1880.5|"},
        {"全部", "张", false, "||", "|0|"},
        {"全部", "", true, "||", "|0|"},
    };
    for (const Case& c : cases) {
        first::CFitQueryDlg dialog;
        RunModal<first::CFitQueryDlg>(dialog, [&](first::CFitQueryDlg& shown) {
            EXPECT_EQ(shown.m_list.GetHeaderCtrl()->GetItemCount(), 24);
            Pick(shown, STATE, c.state);
            Type(shown, NAME, c.name);
            if (c.noCell)
                CViewKitHelper::SetAllCheck(&shown.m_estateTree, shown.m_estateTree.GetRootItem(), FALSE);
            Click(shown, QUERY);
            EXPECT_EQ(Column(shown.m_list, 1), c.rooms) << c.state << c.name;
            EXPECT_EQ(Column(shown.m_list, 22), c.received) << c.state << c.name;
            // The blank row and the total row are there even when no room is found, so only more
            // than two rows mean something to export.
            EXPECT_EQ(Enabled(shown, EXPORT), shown.m_list.GetItemCount() > 2);
            if (std::string(c.state) == "全部" && !*c.name && !c.noCell)
                ExpectTidyLayout(shown, "CFitQueryDlg", true);
        });
    }
}

TEST_F(CFitQueryDlgTest, TheProcedureGivesTheLatestDecorationOfEachRoom)
{
    // The procedure's arguments name no cell, so the table has to be filled before the call.
    ASSERT_TRUE(FillTempTable("temptable", "'C1'"));
    CAdoRows rows;
    ASSERT_TRUE(CAdoUtil::ReadRows("exec QueryFitCharge '全部', '%%'", rows));
    ASSERT_EQ(rows.size(), 2U);
    // The list has 24 columns because it puts one before these: received is row[21] here and
    // column 22 there.
    ASSERT_EQ(rows[0].size(), 23U);
    // Room, name, payment date, owner's deposit paid, refunded and its date, received, refunded.
    const auto picked = [](const std::vector<CString>& row) {
        return row[0] + "|" + row[1] + "|" + row[4] + "|" + row[5] + "|" + row[6] + "|" + row[7] + "|" + row[17] + "|" +
               row[21] + "|" + row[22];
    };
    EXPECT_EQ(picked(rows[0]), CString("A01-3-1-0101|张三|2024-03-01 10:00:00|1000|0||200.5|1880.5|0"));
    EXPECT_EQ(picked(rows[1]),
              CString("A01-3-1-0102|华星公司|2024-01-01 10:00:00|800|800|2024-02-01 09:00:00|0|700|800"));
}

}  // namespace c_fit_query_dlg_test
