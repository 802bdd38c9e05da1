#include "estatecore/collection/tests/RefundFixture.h"

#include "basekit/CStringHelper.h"
#include "estatecore/queries/CQueryForegiftDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <algorithm>
#include <filesystem>

namespace c_query_foregift_dlg_test {

enum : int {
    REFUNDED = 19202,
    START = 4019,
    START_TIME = 19127,
    NUM_CHECK = 19074,
    NUM = 4001,
    ROOMNAME_CHECK = 19078,
    ROOMNAME = 19170,
    OP_CHECK = 19077,
    OP = 4002,
    STATE = 3115,
    QUERY = 3148,
    PRINT = 3138,
    EXPORT = 3179
};

// Deposits of company K1 (room A01-3-1-0102, "0102") and K2 (room A01-4-1-0101):
// F1 paid minutes ago, F2 paid and refunded minutes ago (its receipt printed),
// F3 paid yesterday without clock time, F4 paid long ago, F5 void. The query
// ends now by default, so the recent ones lie before the moment the test runs.
class CQueryForegiftDlgTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        today = Value("select convert(varchar(10), getdate(), 120)");
        yesterday = CStringHelper::GetDate(today, 0, 0, -1);
        Run("insert into companyinfo (id, name, roomid) values ('K2', '东方公司', 'A01-4-1-0101');"
            "insert into operatorpopedom (id, pid, name, username, isstop) values ('13', '0', 'li', '李会计', '0')");
        Deposit("F1", "K1", "装修押金", "1000", MinutesAgo(40), "12", "否", "", "", "", "否", "0");
        Deposit("F2", "K2", "门禁押金", "50", MinutesAgo(30), "13", "是", "40", MinutesAgo(20), "13", "否", "0");
        Deposit("F3", "K2", "水电押金", "300", yesterday, "12", "否", "", "", "", "否", "0");
        Deposit("F4", "K1", "旧押金", "70", "2001-01-01 08:00:00", "12", "否", "", "", "", "否", "0");
        Deposit("F5", "K1", "作废押金", "5", MinutesAgo(35), "12", "否", "", "", "", "否", "1");
    }
    static CString MinutesAgo(int minutes)
    {
        const CString now = CStringHelper::TimeToString(CTime::GetCurrentTime(), 1);
        return CStringHelper::GetDate(now, 0, 0, 0, 0, -minutes, 0);
    }
    void Deposit(const char* id, const char* company, const char* name, const char* paid, const CString& paydate,
                 const char* op, const char* isp, const char* refunded, const CString& qdate, const char* qop,
                 const char* qisp, const char* blank)
    {
        Run(CString("insert into foregiftmng (id, companyid, name, paysum, paydate, opid, isp, qsum, qdate, qopid, "
                    "qisp, isblank) values ('") +
            id + "', '" + company + "', '" + name + "', '" + paid + "', '" + paydate + "', '" + op + "', '" + isp +
            "', '" + refunded + "', '" + qdate + "', '" + qop + "', '" + qisp + "', '" + blank + "')");
    }
    void Drive(const std::function<void(CQueryForegiftDlg&)>& drive)
    {
        CQueryForegiftDlg dialog;
        RunModal<CQueryForegiftDlg>(dialog, drive);
    }
    // Client number | fee name | receipt state | refund state of each row.
    static std::vector<CString> Rows(CQueryForegiftDlg& dialog)
    {
        std::vector<CString> rows;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
            rows.push_back(dialog.m_list.GetItemText(row, 3) + "|" + dialog.m_list.GetItemText(row, 8) + "|" +
                           dialog.m_list.GetItemText(row, 13));
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    CString today;
    CString yesterday;
};

TEST_F(CQueryForegiftDlgTest, FiltersTheDepositsOfEachMode)
{
    Run("insert into operatorpopedom (id, pid, name, username, isstop) values ('14', '0', 'qian', '[李]会计', '0')");
    Deposit("F6", "K1", "钥匙押金", "20", MinutesAgo(25), "14", "否", "", "", "", "否", "0");
    Drive([&](CQueryForegiftDlg& dialog) {
        EXPECT_FALSE(Enabled(dialog, EXPORT));
        Click(dialog, QUERY);
        // The deposit stored without clock time on the start day is listed too.
        EXPECT_EQ(Rows(dialog), (std::vector<CString>{"水电押金|未打印|未打印", "装修押金|未打印|未打印",
                                                      "钥匙押金|未打印|未打印", "门禁押金|打印|未打印"}));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 0), CString("1"));
        EXPECT_TRUE(Enabled(dialog, EXPORT));

        struct Case {
            int check;
            int edit;
            const char* typed;
            std::vector<CString> rows;
        };
        const Case cases[] = {
            {NUM_CHECK, NUM, "A01-4", {"水电押金|未打印|未打印", "门禁押金|打印|未打印"}},
            {NUM_CHECK, NUM, "A01_4", {}},  // typed wildcards match only themselves
            {ROOMNAME_CHECK, ROOMNAME, "0102", {"装修押金|未打印|未打印", "钥匙押金|未打印|未打印"}},
            {19076, 3006, "[东]方", {}},
            {OP_CHECK, OP, "李会计", {"门禁押金|打印|未打印"}},
            {OP_CHECK, OP, "李", {}},  // the operator matches as a whole name
            {OP_CHECK, OP, "李%", {"门禁押金|打印|未打印"}},
            // Its wildcards count, a bracket is itself.
            {OP_CHECK, OP, "[李]会计", {"钥匙押金|未打印|未打印"}},
            {OP_CHECK, OP, "[李]%", {"钥匙押金|未打印|未打印"}},
        };
        for (const Case& c : cases) {
            Click(dialog, c.check);
            Type(dialog, c.edit, c.typed);
            Click(dialog, QUERY);
            EXPECT_EQ(Rows(dialog), c.rows) << c.typed;
            Click(dialog, c.check);
        }
        Pick(dialog, STATE, "是");
        Click(dialog, QUERY);
        EXPECT_EQ(Rows(dialog), std::vector<CString>{"门禁押金|打印|未打印"});

        // Refunded mode: only the refund of the period; its operator by login name.
        Pick(dialog, STATE, "全部");
        dialog.CheckDlgButton(19201, BST_UNCHECKED);
        dialog.CheckDlgButton(REFUNDED, BST_CHECKED);
        Click(dialog, QUERY);
        EXPECT_EQ(Rows(dialog), std::vector<CString>{"门禁押金|打印|未打印"});
        Click(dialog, OP_CHECK);
        Type(dialog, OP, "李会计");
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        dialog.SetDlgItemText(OP, "li");
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        dialog.SetDlgItemText(OP, "li'");
        Click(dialog, QUERY);  // a quote is a character of the name, not of the statement
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
    });
}

TEST_F(CQueryForegiftDlgTest, PrintsOnlyUnprintedReceipts)
{
    Drive([&](CQueryForegiftDlg& dialog) {
        Click(dialog, NUM_CHECK);
        Type(dialog, NUM, "A01-4");
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 2);
        const int printed = dialog.m_list.GetItemText(0, 8) == "打印" ? 0 : 1;
        const int open = 1 - printed;
        dialog.m_list.ClickItem(printed);
        EXPECT_FALSE(Enabled(dialog, PRINT));
        dialog.m_list.ClickItem(open);
        EXPECT_TRUE(Enabled(dialog, PRINT));
        ExpectTidyLayout(dialog, "CQueryForegiftDlg", true);

        // A selection holding a printed receipt is refused as a whole.
        dialog.m_list.SetItemState(printed, LVIS_SELECTED, LVIS_SELECTED);
        const size_t modals = seam.modals.size();
        seam.AnswerMessageBox(IDOK);
        Click(dialog, PRINT);
        EXPECT_EQ(
            Shown().back(),
            CString("存在打印过的单据！\n只能打印没有打印过的单据，要打印已打印过的单据，请到单据查询中去打印！"));
        EXPECT_EQ(seam.modals.size(), modals);

        // The state changes only when the printing dialog printed.
        dialog.m_list.SetItemState(printed, 0, LVIS_SELECTED);
        seam.printFile = (std::filesystem::temp_directory_path() / "deposit-receipt.pdf").string();
        for (bool print : {false, true}) {
            seam.AnswerMessageBox(IDOK);
            seam.AnswerModal([&](CDialog& printing) {
                if (print) {
                    seam.AnswerPrintDialog(TRUE);
                    Click(printing, PRINT);
                }
                return IDCANCEL;
            });
            Click(dialog, PRINT);
            EXPECT_EQ(dialog.m_list.GetItemText(open, 8), CString(print ? "打印" : "未打印"));
        }
    });
}

// Each filter's check box switches its own edit: on, the edit takes text;
// off again, the edit is emptied and disabled, and the others keep theirs.
TEST_F(CQueryForegiftDlgTest, EachFilterCheckSwitchesItsOwnEdit)
{
    Drive([&](CQueryForegiftDlg& dialog) {
        const std::pair<int, int> filters[] = {
            {NUM_CHECK, NUM}, {19076, 3006}, {OP_CHECK, OP}, {ROOMNAME_CHECK, ROOMNAME}};
        for (auto [check, edit] : filters) {
            EXPECT_FALSE(Enabled(dialog, edit)) << edit;
            Click(dialog, check);
            EXPECT_TRUE(Enabled(dialog, edit)) << edit;
            dialog.SetDlgItemText(edit, "A01");
        }
        Click(dialog, OP_CHECK);
        for (auto [check, edit] : filters) {
            CString text;
            dialog.GetDlgItemText(edit, text);
            EXPECT_EQ(Enabled(dialog, edit), edit != OP) << edit;
            EXPECT_EQ(text, CString(edit == OP ? "" : "A01")) << edit;
        }
    });
}

}  // namespace c_query_foregift_dlg_test
