/*
 * Drives the client list dialog through its controls and checks the list, the messages shown and
 * the clientinfo rows left behind. Three clients are stored before each test, and a callback then
 * types and clicks while the dialog runs modally. What the dialog returns or stores is mostly
 * checked after it has closed.
 */
#include "estatecore/owners/CClientInfoDlg.h"

#include "OwnersFixture.h"

namespace c_client_info_dlg_test {

class ClientInfoDlgTest : public OwnersFixture {
protected:
    void SetUp() override
    {
        OwnersFixture::SetUp();
        // K2 has a percent sign in its name to test literal searching. K3 has a NULL number, and
        // the tests expect it to stay out of the list, which therefore starts with two rows.
        Run("insert into clientinfo (id, pid, num, name) values ('K1', '0', 'C001', '百货商店');"
            "insert into clientinfo (id, pid, num, name) values ('K2', '0', 'C002', '100%纯净水');"
            "insert into clientinfo (id, pid, num, name) values ('K3', '0', NULL, '无编号')");
    }
    void RunClients(CClientInfoDlg& dialog, const std::function<void(CClientInfoDlg&)>& drive)
    {
        RunModal<CClientInfoDlg>(dialog, drive);
    }
};

TEST_F(ClientInfoDlgTest, SearchMatchesTypedTextAnywhereAndLiterally)
{
    Run("insert into clientinfo (id, pid, num, name) values ('K4', '0', 'C[0]4', '[百]货')");
    struct Case {
        const char* name;
        const char* number;
        std::vector<CString> numbers;
    };
    // An empty search lists the numbered clients. The others would give more rows if wildcards
    // worked: "_" would match any name, "[百]货" would also find 百货商店, and "[0]0" would find the 00
    // in C001. 无 finds nothing because K3 has no number.
    const Case cases[] = {{"", "", {"C001", "C002", "C[0]4"}},
                          {"商", "", {"C001"}},
                          {"", "02", {"C002"}},
                          {"%", "", {"C002"}},
                          {"_", "", {}},
                          {"无", "", {}},
                          {"[百]货", "", {"C[0]4"}},
                          {"", "[0]0", {}}};
    CClientInfoDlg dialog(nullptr);
    RunClients(dialog, [&](CClientInfoDlg& d) {
        for (const Case& c : cases) {
            Type(d, 19144, c.name);
            Type(d, 19143, c.number);
            Click(d, 8013);
            EXPECT_EQ(Column(ListOf(d, 4154), 1), c.numbers) << c.name << "/" << c.number;
        }
        ExpectTidyLayout(d, "CClientInfoDlg", true);
    });
}

TEST_F(ClientInfoDlgTest, AddsChangesAndRefusesATakenNumber)
{
    CClientInfoDlg dialog(nullptr);
    RunClients(dialog, [&](CClientInfoDlg& d) {
        // Button 3001 has two states: the first click starts an entry and turns its caption to 保存,
        // the next one saves. A refused save keeps that caption, so the taken C001 can be
        // corrected to C003 without starting again.
        Click(d, 3001);
        EXPECT_EQ(TextOf(d, 3001).toStdString(), "保　存");
        Type(d, 4001, "C001");
        Type(d, 3006, "新客户");
        Click(d, 3001);
        EXPECT_EQ(TextOf(d, 3001).toStdString(), "保　存");
        Type(d, 4001, "C003");
        Click(d, 3001);
        EXPECT_EQ(TextOf(d, 3001).toStdString(), "添　加");
        CListCtrl& list = ListOf(d, 4154);
        list.ClickItem(0);
        Click(d, 4022);
        Type(d, 4015, "66668888");
        Click(d, 3001);
        // A client keeps its own number when changed.
        EXPECT_EQ(TextOf(d, 3001).toStdString(), "添　加");
        // The first click opens an empty entry and the second tries to save it, which gives the
        // second message expected below.
        Click(d, 3001);
        Click(d, 3001);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"客户编号已经存在，请重新输入！", "客户编号不能为空！"}));
    EXPECT_EQ(Count("select name || '|' || pid from clientinfo where num = 'C003'"), "新客户|0");
    EXPECT_EQ(Count("select tel from clientinfo where id = 'K1'"), "66668888");
    EXPECT_EQ(Count("select count(*) from clientinfo where num = 'C001'"), "1");
}

TEST_F(ClientInfoDlgTest, PickerReturnsTheClickedClientOnlyAndDeleteAsksFirst)
{
    for (bool click : {false, true}) {
        CClientInfoDlg dialog(nullptr);
        dialog.SetSelectID("K2");
        // The preset K2 is highlighted as row 1, but a highlight is not a choice: confirming
        // without a click returns an empty id.
        RunClients(dialog, [&](CClientInfoDlg& d) {
            EXPECT_EQ(TextOf(d, 3003).toStdString(), "确　定");
            EXPECT_EQ(ListOf(d, 4154).GetNextItem(-1, LVNI_SELECTED), 1);
            if (click)
                ListOf(d, 4154).ClickItem(1);
            Click(d, 3003);
        });
        EXPECT_EQ(dialog.GetSelectID().toStdString(), click ? "K2" : "") << click;
    }
    // The cancel answers the first delete question, so both rows stay; the second delete goes
    // through and removes K1. Two records remain in the table, K2 and the unlisted K3.
    seam.AnswerMessageBox(IDCANCEL);
    CClientInfoDlg dialog(nullptr);
    RunClients(dialog, [&](CClientInfoDlg& d) {
        ListOf(d, 4154).ClickItem(0);
        Click(d, 3139);
        EXPECT_EQ(ListOf(d, 4154).GetItemCount(), 2);
        Click(d, 3139);
        EXPECT_EQ(Column(ListOf(d, 4154), 1), (std::vector<CString>{"C002"}));
    });
    EXPECT_EQ(Count("select count(*) from clientinfo"), "2");
}

}  // namespace c_client_info_dlg_test
