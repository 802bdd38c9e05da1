/*
 * Tests the purchase application dialog, which shows applications in one list and the lines of the
 * selected application in a second one, tied by the line's pid. The tests press the real buttons,
 * answer message boxes and the goods picker through the seam, and compare the tables after the
 * dialog has closed. The picker hands over its choice through static members of COperationDlg, so
 * the tests plant the goods there instead of operating it. An application has to be selected
 * before lines can be added, and saving lines must leave stockinfo as it was.
 */
#include "StockFixture.h"

#include "estatecore/stockstaff/COperationDlg.h"
#include "estatecore/stockstaff/CStockApplyDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_stock_apply_dlg_test {

// The add and modify buttons of both groups, ITEM for applications and CONT for lines, turn into
// save and cancel while an entry is open.
enum : int {
    EXPAND = 3098,
    ADD_ITEM = 3045,
    MODIFY_ITEM = 3046,
    DELETE_ITEM = 3047,
    ADD_CONT = 3048,
    MODIFY_CONT = 3049,
    DELETE_CONT = 3050,
    NUMBER = 3087,
    SUBJECT = 3093,
    PROPOSER = 3092,
    DEPARTMENT = 3095,
    APPLYDATE = 3094,
    CODE = 3103,
    NAME = 3006,
    AMOUNT = 3021,
    PRICE = 3010,
    MONEY = 3037,
    PROVIDER = 3036,
    ISPASS = 3088,
    SELECT = 3041
};

class CStockApplyDlgTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // These members are static and outlive a dialog, so a choice made in one test would still
        // be there in the next if it were not cleared.
        COperationDlg::m_strCodeName = COperationDlg::m_strName = COperationDlg::m_strUnitPrice = "";
        // Goods A01 stands in both applications, which lets the tests show that goods are unique
        // within one application only. AP2 has no department, for the case where the form falls
        // back to the first entry. Money is stored as text with six decimals: 2 * 12.5 gives
        // 25.000000.
        Run("insert into goodsdata (id, pid, codename, name, unitprice) values ('G1', '0', 'A01', '扫帚', '12.5');"
            "insert into goodsdata (id, pid, codename, name, unitprice) values ('G2', '0', 'B02', '水管', '3');"
            "insert into stockinfo (id, pid, codename, depot, stockamount) values ('S1', '0', 'A01', '主仓库', 4);"
            "insert into stockapply (id, pid, applynumber, subject, proposer, department, telephone, reason, "
            "applydate, bespeakdate, dealdate) values ('AP1', '0', 'SQ-1', '清洁用品', '王五', '保安部', '', '', "
            "'2026-03-01', '2026-03-05', '2026-03-10');"
            "insert into stockapply (id, pid, applynumber, subject, proposer, department, telephone, reason, "
            "applydate, bespeakdate, dealdate) values ('AP2', '0', 'SQ-2', '维修', '赵六', '', '', '', "
            "'2026-04-01', '2026-04-01', '2026-04-01');"
            "insert into stockapplycontent (id, pid, codename, name, amount, unitprice, money, provider, ispass) "
            "values ('L1', 'AP1', 'A01', '扫帚', '2', '12.5', '25.000000', '百货公司', '否');"
            "insert into stockapplycontent (id, pid, codename, name, amount, unitprice, money, provider, ispass) "
            "values ('L2', 'AP2', 'A01', '扫帚', '1', '12.5', '12.500000', '百货公司', '是')");
    }
    void Drive(const std::function<void(CStockApplyDlg&)>& drive)
    {
        CStockApplyDlg dialog;
        RunModal<CStockApplyDlg>(dialog, drive);
    }
    // Full window width including the frame, used to compare the narrow and the wide state.
    static int Width(CWnd& dialog)
    {
        CRect rect;
        dialog.GetWindowRect(&rect);
        return rect.Width();
    }
    static std::string Applications()
    {
        return Rows("select group_concat(applynumber || ':' || subject || ':' || proposer || ':' || department, ' ') "
                    "from (select * from stockapply order by applynumber)");
    }
    // Each line is prefixed with its application's number, found through pid. Sorting by pid and
    // goods code keeps the text independent of the order of writing.
    static std::string Lines()
    {
        return Rows("select group_concat(p.applynumber || '/' || c.codename || ':' || c.amount || ':' || c.money || "
                    "':' || c.provider || ':' || c.ispass, ' ') from (select * from stockapplycontent order by pid, "
                    "codename) c left join stockapply p on p.id = c.pid");
    }
    static std::string Captions(CWnd& dialog, int add, int modify)
    {
        return (Text(dialog, add) + "|" + Text(dialog, modify)).toStdString();
    }
    // Enters and saves one line. The first click opens the entry and the last one saves it, so no
    // other line entry may be open when this is called. The name is built from the code instead of
    // being read from goodsdata, so a later check can tell that the dialog took it from the
    // picker. The price is always 3.
    static void NewLine(CStockApplyDlg& dialog, const char* goods, const char* amount, const char* provider)
    {
        Click(dialog, ADD_CONT);
        COperationDlg::m_strCodeName = goods;
        COperationDlg::m_strName = "物品" + CString(goods);
        COperationDlg::m_strUnitPrice = "3";
        RunPicker(dialog);
        Type(dialog, AMOUNT, amount);
        // Called directly so that the money follows the typed amount before the line is saved: 4 *
        // 3 gives 12.000000.
        dialog.Computing();
        Type(dialog, PROVIDER, provider);
        Click(dialog, ADD_CONT);
    }
    // The list's statement gives no order, and a database server may return a
    // changed row elsewhere: an application is found by its number.
    static void ClickApplication(CStockApplyDlg& dialog, const CString& number)
    {
        for (int row = 0; row < dialog.m_itemList.GetItemCount(); ++row) {
            if (dialog.m_itemList.GetItemText(row, 0) == number) {
                dialog.m_itemList.ClickItem(row);
                return;
            }
        }
        // Marks the test as failed but lets it run on, with no row clicked.
        ADD_FAILURE() << "no application " << number;
    }
    static void RunPicker(CStockApplyDlg& dialog);
    // Points at the running fixture's seam, because the static helpers have no fixture object to
    // reach it through. It owns nothing, and a test must set it before calling NewLine or
    // RunPicker, which dereference it unchecked.
    static UiSeam* s_seam;
};

UiSeam* CStockApplyDlgTest::s_seam = nullptr;

void CStockApplyDlgTest::RunPicker(CStockApplyDlg& dialog)
{
    // The answer has to be queued before the click, since the click opens the picker modally. IDOK
    // makes the dialog take whatever the static members hold.
    s_seam->AnswerModal([](CDialog&) { return IDOK; });
    Click(dialog, SELECT);
}

TEST_F(CStockApplyDlgTest, TheWindowNarrowsOnOpeningAndWidensForASelectedApplication)
{
    Drive([&](CStockApplyDlg& dialog) {
        const int narrow = Width(dialog);
        EXPECT_FALSE(dialog.IsExpanded());
        EXPECT_EQ(Text(dialog, EXPAND), CString(">>>>"));
        dialog.m_itemList.ClickItem(0);
        EXPECT_TRUE(dialog.IsExpanded());
        // The wide state is twice the narrow one less 50 pixels: a narrow width of 400 would
        // become 750.
        EXPECT_EQ(Width(dialog), 2 * narrow - 50);
        EXPECT_EQ(Text(dialog, EXPAND), CString("<<<<"));
        Click(dialog, EXPAND);
        EXPECT_EQ(Width(dialog), narrow);
        Click(dialog, EXPAND);
        EXPECT_EQ(Width(dialog), 2 * narrow - 50);

        // The form shows the application, the line list its lines.
        EXPECT_EQ(Text(dialog, SUBJECT), CString("清洁用品"));
        EXPECT_EQ(Text(dialog, DEPARTMENT), CString("保安部"));
        EXPECT_EQ(Text(dialog, APPLYDATE), CString("2026-03-01"));
        EXPECT_EQ(dialog.m_contList.GetItemCount(), 1);
        // The second application replaces the first in the form without any further step.
        dialog.m_itemList.ClickItem(1);
        EXPECT_EQ(Text(dialog, DEPARTMENT), CString("办公室"));  // an empty department: the first entry
    });
}

TEST_F(CStockApplyDlgTest, ApplicationNumbersStayUnique)
{
    Drive([&](CStockApplyDlg& dialog) {
        Click(dialog, ADD_ITEM);
        EXPECT_EQ(Captions(dialog, ADD_ITEM, MODIFY_ITEM), "保 存|取 消");
        EXPECT_FALSE(Enabled(dialog, DELETE_ITEM));
        Click(dialog, ADD_ITEM);
        EXPECT_EQ(Shown().back(), CString("对不起，申请单号不能为空。"));
        Type(dialog, NUMBER, "SQ-1");
        // SQ-1 is already taken, yet the missing applicant is reported first: empty fields are
        // checked before uniqueness.
        Click(dialog, ADD_ITEM);
        EXPECT_EQ(Shown().back(), CString("对不起，申请人不能为空。"));
        Type(dialog, PROPOSER, "孙七");
        Click(dialog, ADD_ITEM);
        EXPECT_EQ(Shown().back(), CString("对不起，该申请号已经存在，请重新输入新的申请号。"));
        Type(dialog, NUMBER, "SQ-3");
        Pick(dialog, DEPARTMENT, "工程部");
        // The subject is still empty and the save succeeds, which is why SQ-3 has nothing between
        // its first two colons in the final table.
        Click(dialog, ADD_ITEM);
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        EXPECT_EQ(Captions(dialog, ADD_ITEM, MODIFY_ITEM), "增加|修改");
        EXPECT_FALSE(Enabled(dialog, NUMBER));
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 3);

        // Keeping one's number is accepted, taking another's is not; Modify and Cancel change nothing.
        ClickApplication(dialog, "SQ-1");
        Click(dialog, MODIFY_ITEM);
        Type(dialog, SUBJECT, "清洁");
        // This click cancels, so the subject typed above is dropped and the next click opens a
        // fresh entry.
        Click(dialog, MODIFY_ITEM);
        EXPECT_EQ(Captions(dialog, ADD_ITEM, MODIFY_ITEM), "增加|修改");
        Click(dialog, MODIFY_ITEM);
        Type(dialog, SUBJECT, "清洁工具");
        Click(dialog, ADD_ITEM);
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        ClickApplication(dialog, "SQ-1");
        Click(dialog, MODIFY_ITEM);
        Type(dialog, NUMBER, "SQ-2");
        Click(dialog, ADD_ITEM);
        EXPECT_EQ(Shown().back(), CString("对不起，该申请号已经存在，请重新输入新的申请号。"));
        // Cancels the refused entry, so SQ-1 keeps its number in the table.
        Click(dialog, MODIFY_ITEM);
    });
    EXPECT_EQ(Applications(), "SQ-1:清洁工具:王五:保安部 SQ-2:维修:赵六: SQ-3::孙七:工程部");
}

TEST_F(CStockApplyDlgTest, LinesHoldEachGoodsOnceAndMoveNoStock)
{
    s_seam = &seam;
    Drive([&](CStockApplyDlg& dialog) {
        // No application is selected yet, so there is nothing a new line could belong to.
        Click(dialog, ADD_CONT);
        EXPECT_EQ(Shown().back(), CString("请选择要操作的入库条目！"));

        // A click below the lines offers Modify and Delete, which then ask for a line.
        dialog.m_itemList.ClickItem(0);
        EXPECT_FALSE(Enabled(dialog, MODIFY_CONT));
        dialog.m_contList.ClickItem(-1);
        Click(dialog, MODIFY_CONT);
        EXPECT_EQ(Shown().back(), CString("请选择要操作的入库详单！"));
        Click(dialog, DELETE_CONT);
        EXPECT_EQ(Shown().back(), CString("请选择要操作的采购清单！"));

        Click(dialog, ADD_CONT);
        EXPECT_FALSE(Enabled(dialog, CODE));
        EXPECT_FALSE(Enabled(dialog, MONEY));
        EXPECT_TRUE(Enabled(dialog, AMOUNT));
        EXPECT_EQ(Text(dialog, ISPASS), CString("是"));
        Click(dialog, ADD_CONT);
        EXPECT_EQ(Shown().back(), CString("对不起，数量不能为空。"));
        Type(dialog, AMOUNT, "3");
        Click(dialog, ADD_CONT);
        EXPECT_EQ(Shown().back(), CString("对不起，供应商不能为空。"));
        // Cancels the half-filled line, because NewLine has to start with no entry open.
        Click(dialog, MODIFY_CONT);

        // A01 is already a line of SQ-1, so the save is refused and the entry stays open.
        NewLine(dialog, "A01", "5", "五金店");
        EXPECT_EQ(Shown().back(), CString("对不起，该物品已经申请，请核对。"));
        // Without this cancel, the first click inside the next NewLine would save the refused line
        // instead of opening a new one.
        Click(dialog, MODIFY_CONT);
        NewLine(dialog, "B02", "4", "五金店");
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        EXPECT_EQ(dialog.m_contList.GetItemCount(), 2);
        EXPECT_EQ(dialog.m_contList.GetItemText(1, 4), CString("12.000000"));

        // Changing a line replaces it; an empty price becomes 0 and the money 0 with six decimals.
        dialog.m_contList.ClickItem(1);
        // goodsdata calls B02 by another name, so this text can only come from what the picker
        // handed over.
        EXPECT_EQ(Text(dialog, NAME), CString("物品B02"));
        Click(dialog, MODIFY_CONT);
        Type(dialog, PRICE, "");
        // Stands in for the focus leaving the price box, which Type alone is not relied on to
        // cause.
        dialog.OnKillfocusUnitPrice();
        EXPECT_EQ(Text(dialog, PRICE), CString("0"));
        EXPECT_EQ(Text(dialog, MONEY), CString("0.000000"));
        Pick(dialog, ISPASS, "否");
        Click(dialog, ADD_CONT);
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        EXPECT_EQ(Captions(dialog, ADD_CONT, MODIFY_CONT), "增加|修改");

        // Deleting a line keeps the same goods in the other application.
        dialog.m_contList.ClickItem(0);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_CONT);
        EXPECT_EQ(dialog.m_contList.GetItemCount(), 1);
        EXPECT_FALSE(Enabled(dialog, DELETE_CONT));
    });
    // SQ-1 lost A01 while SQ-2 still has it, so a line is deleted within its own application and
    // not by goods code alone.
    EXPECT_EQ(Lines(), "SQ-1/B02:4:0.000000:五金店:否 SQ-2/A01:1:12.500000:百货公司:是");
    // The seeded amount of 4 is unchanged and no stock row was made for B02, although a line for
    // it was saved.
    EXPECT_EQ(Rows("select stockamount from stockinfo"), "4");
    EXPECT_EQ(Rows("select count(*) from stockinfo"), "1");
}

TEST_F(CStockApplyDlgTest, DeletingAnApplicationDeletesItsLinesAndARefusedWriteSaysSo)
{
    Drive([&](CStockApplyDlg& dialog) {
        dialog.m_itemList.ClickItem(-1);  // below the rows: no application, yet the buttons are offered
        Click(dialog, DELETE_ITEM);
        // Comparing the whole vector also proves that no other message came first.
        EXPECT_EQ(Shown(), std::vector<CString>{"请选择要操作的条目！"});
        Click(dialog, MODIFY_ITEM);
        EXPECT_EQ(Shown().back(), CString("请选择要操作的条目！"));
        dialog.m_itemList.ClickItem(1);
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, DELETE_ITEM);
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 2);

        // The trigger refuses deletes on stockapply only, which makes deleting the application
        // fail after the user has confirmed it.
        Run("create trigger refuse before delete on stockapply begin select raise(abort, 'refused'); end");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_ITEM);
        EXPECT_EQ(Shown().back().Find("删除失败！"), 0);
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 2);
        // With the trigger gone the same delete is tried again. The row is not clicked anew, so
        // the selection has to survive the failure.
        Run("drop trigger refuse");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_ITEM);
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 1);
        EXPECT_EQ(dialog.m_contList.GetItemCount(), 0);
        EXPECT_FALSE(Enabled(dialog, DELETE_ITEM));
    });
    EXPECT_EQ(Applications(), "SQ-1:清洁用品:王五:保安部");
    // Line L2 left with SQ-2, while the line of SQ-1 stays although it names the same goods.
    EXPECT_EQ(Lines(), "SQ-1/A01:2:25.000000:百货公司:否");
}

TEST_F(CStockApplyDlgTest, Screenshot)
{
    Drive([&](CStockApplyDlg& dialog) {
        // The application comes first: selecting it widens the window and fills the line list that
        // the next click needs.
        dialog.m_itemList.ClickItem(0);
        dialog.m_contList.ClickItem(0);
        ExpectTidyLayout(dialog, "CStockApplyDlg", true);
    });
}

}  // namespace c_stock_apply_dlg_test
