/*
 * Checks the dialog that lists vacant rooms, expired contracts and contracts about to expire for
 * the cells checked in its tree. The seeded contracts end at distances from today that sit on the
 * edges of the date windows, so expected rows are built with the same Date helper. Rows turns the
 * list into text and ByContent makes it comparable without relying on the order of the records.
 * How vacancy is decided is a setting on the shared CPopedomMng, which the fixture puts back
 * around each test.
 */
#include "estatecore/collection/tests/RefundFixture.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFactory.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/queries/CColligateInfoDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace c_colligate_info_dlg_test {

enum : int { KIND = 4054, DAYS = 3121, DAYS_LABEL = 19196, TITLE = 3178, QUERY = 3148, PRINT = 3138, EXPORT = 3179 };

// Rooms: A01-3-1-0101 (owner O1), A01-3-1-0102 (company K1), A01-4-1-0101 and
// B02-5-1-0101 without owner, the last marked as belonging. Companies: K1's
// contract ends in ten days, K2's ended yesterday, K3's ends today, K4's has
// no end date, K5's ends in a year.
class CColligateInfoDlgTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        // Rooms R3 and R4 get areas because they are the vacant ones under "NAME": 90.5 + 100 =
        // 190.5 built and 70 + 80.25 = 150.25 usable. The marks are set the other way round, "是"
        // on R4 alone, so the two ways of deciding vacancy give different lists.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "update room set buildarea = '90.5', usearea = '70' where id = 'R3';"
            "update room set buildarea = '100', usearea = '80.25', isbelong = '是' where id = 'R4';"
            "update room set isbelong = '否' where id in ('R1', 'R2', 'R3')");
        const CString today = Date(0);
        // The added companies name rooms of R3 and R4, yet these still count as vacant: a
        // contract's room does not make it a held one.
        Run("update companyinfo set bpactdate = '2020-01-01', epactdate = '" + Date(10) +
            "' where id = 'K1';"
            "insert into companyinfo (id, name, roomid, bpactdate, epactdate) values "
            "('K2', '东方公司', 'A01-4-1-0101', '2019-01-01', '" +
            Date(-1) +
            "'), "
            "('K3', '南方公司', 'B02-5-1-0101', '2019-01-01', '" +
            today +
            "'), "
            "('K4', '西方公司', 'A01-4-1-0101', '2019-01-01', ''), "
            "('K5', '北方公司', 'A01-4-1-0101', '2019-01-01', '" +
            Date(365) + "')");
        CPopedomMng::GetPopedomMng()->SetBelongState("NAME");
    }
    void TearDown() override
    {
        // The manager is one instance for the whole process, and a case that sets "OTHER" would
        // otherwise change the vacant rooms of later tests.
        CPopedomMng::GetPopedomMng()->SetBelongState("NAME");
        RefundFixture::TearDown();
    }
    static CString Date(int days)
    {
        return CStringHelper::GetDate(CStringHelper::TimeToString(CTime::GetCurrentTime(), 0), 0, 0, days);
    }
    // The listing statements give no order: the numbered rows must be numbered
    // 1 to n in turn, and are compared by what they hold, in any order.
    static std::vector<CString> ByContent(const std::vector<CString>& rows)
    {
        std::vector<CString> numbered, trailer;
        for (const CString& row : rows) {
            const int bar = row.Find(u'|');
            const CString number = row.Left(bar);
            // A row counts as numbered only if its number is the next in turn, and is then kept
            // without it. Given "1|x" and "3|y", the second is compared with "2", fails and goes
            // to the trailer with its number, so a gap shows up as a difference. The blank row
            // starts with a bar and "合计" is no number, so both land there too.
            if (bar > 0 && number == CString(std::to_string(numbered.size() + 1).c_str()))
                numbered.push_back(row.Mid(bar));
            else
                trailer.push_back(row);
        }
        std::sort(numbered.begin(), numbered.end());
        // The trailer is not sorted: the blank row must still come before the total.
        numbered.insert(numbered.end(), trailer.begin(), trailer.end());
        return numbered;
    }
    static std::vector<CString> Rows(CListCtrl& list)
    {
        std::vector<CString> rows;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            CString text;
            // The bar goes between columns, so a blank row of five columns reads "||||".
            for (int column = 0; column < list.GetHeaderCtrl()->GetItemCount(); ++column)
                text += (column ? "|" : "") + list.GetItemText(row, column);
            rows.push_back(text);
        }
        return rows;
    }
};

TEST_F(CColligateInfoDlgTest, ListsEachKindForTheCheckedCells)
{
    struct Case {
        const char* kind;
        const char* days;
        const char* belongState;
        std::vector<CString> rows;
        const char* title;
    };
    // With "OTHER", R1 to R3 are listed for their mark "否" although two of them are held, and the
    // empty areas of R2 add nothing: 80 + 90.5 = 170.5. A contract ending today is both expired
    // and about to expire. Ten days reach K1 and nine do not; "ten" counts as 0 and leaves today's
    // K3. K4, without an end date, is in no list.
    const Case cases[] = {
        {"空房",
         "",
         "NAME",
         {"1|A01-4-1-0101|0101|90.5|70", "2|B02-5-1-0101|0101|100|80.25", "||||", "合计|||190.5|150.25"},
         "空房信息"},
        // Otherwise a room counts as vacant by its mark, whoever holds it.
        {"空房",
         "",
         "OTHER",
         {"1|A01-3-1-0101|0101|80|60", "2|A01-3-1-0102|0102||", "3|A01-4-1-0101|0101|90.5|70", "||||",
          "合计|||170.5|130"},
         "空房信息"},
        {"到期合同",
         "",
         "NAME",
         {"1|A01-4-1-0101|0101|东方公司|2019-01-01|" + Date(-1), "2|B02-5-1-0101|0101|南方公司|2019-01-01|" + Date(0)},
         "到期合同信息"},
        // Both ends of the window count; a day count that is no number is no day.
        {"即将到期合同",
         "10",
         "NAME",
         {"1|A01-3-1-0102|0102|华星公司|2020-01-01|" + Date(10), "2|B02-5-1-0101|0101|南方公司|2019-01-01|" + Date(0)},
         "即将到期合同信息"},
        {"即将到期合同", "9", "NAME", {"1|B02-5-1-0101|0101|南方公司|2019-01-01|" + Date(0)}, "即将到期合同信息"},
        {"即将到期合同", "ten", "NAME", {"1|B02-5-1-0101|0101|南方公司|2019-01-01|" + Date(0)}, "即将到期合同信息"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.kind) + " " + c.days + " " + c.belongState);
        // Set before the dialog is made, as the setting belongs to the manager and not to the
        // dialog.
        CPopedomMng::GetPopedomMng()->SetBelongState(c.belongState);
        CColligateInfoDlg dialog;
        RunModal<CColligateInfoDlg>(dialog, [&](CColligateInfoDlg& shown) {
            EXPECT_FALSE(Enabled(shown, EXPORT));
            EXPECT_FALSE(Visible(shown, DAYS));
            Pick(shown, KIND, c.kind);
            EXPECT_EQ(Visible(shown, DAYS), CString(c.kind) == "即将到期合同");
            EXPECT_EQ(Visible(shown, DAYS_LABEL), CString(c.kind) == "即将到期合同");
            // The day box is visible for one kind only, so the other cases leave it untouched.
            if (*c.days)
                Type(shown, DAYS, c.days);
            Click(shown, QUERY);
            EXPECT_EQ(ByContent(Rows(shown.m_list)), ByContent(c.rows));
            EXPECT_EQ(Text(shown, TITLE), CString(c.title));
            EXPECT_TRUE(Enabled(shown, EXPORT));
            EXPECT_TRUE(Enabled(shown, PRINT));
        });
    }
}

TEST_F(CColligateInfoDlgTest, WithoutCheckedCellsOnlyTheTotalsAreListed)
{
    CColligateInfoDlg dialog;
    RunModal<CColligateInfoDlg>(dialog, [&](CColligateInfoDlg& shown) {
        // Cells start out checked, so one click on each top item clears them. Going through the
        // siblings is enough, since clearing a top item clears what is below it.
        for (HTREEITEM item = shown.m_estateTree.GetRootItem(); item;
             item = shown.m_estateTree.GetNextSiblingItem(item))
            OnTreeCheckClick(&shown.m_estateTree, item, TRUE);
        Click(shown, QUERY);
        // No kind was picked: the dialog opens on the vacant rooms, whose total row stands even
        // when it sums nothing. Export and print need a record.
        EXPECT_EQ(Rows(shown.m_list), (std::vector<CString>{"||||", "合计|||0|0"}));
        EXPECT_FALSE(Enabled(shown, EXPORT));
        EXPECT_FALSE(Enabled(shown, PRINT));
    });
}

TEST_F(CColligateInfoDlgTest, IsMadeByNameAndExportsUnderItsTitle)
{
    std::unique_ptr<IMyDialog> made(CreateMyDialog("CColligateInfoDlg"));
    ASSERT_NE(dynamic_cast<CColligateInfoDlg*>(made.get()), nullptr);
    CColligateInfoDlg dialog;
    RunModal<CColligateInfoDlg>(dialog, [&](CColligateInfoDlg& shown) {
        Pick(shown, KIND, "即将到期合同");
        // 400 days also take in K5, which ends in a year.
        Type(shown, DAYS, "400");
        Click(shown, QUERY);
        ExpectTidyLayout(shown, "CColligateInfoDlg", true);
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "colligate";
        // A file left by an earlier run would satisfy the size check below, so it is removed
        // first. The name is given without an extension, and the export adds ".xlsx".
        std::filesystem::remove(file.string() + ".xlsx");
        seam.AnswerFileDialog(CString(file.string().c_str()));
        seam.AnswerMessageBox(IDOK);
        Click(shown, EXPORT);
        EXPECT_GT(std::filesystem::file_size(file.string() + ".xlsx"), 0u);
        seam.AnswerPrintDialog(FALSE);
        Click(shown, PRINT);  // cancelled: nothing printed, nothing shown
    });
}

}  // namespace c_colligate_info_dlg_test
