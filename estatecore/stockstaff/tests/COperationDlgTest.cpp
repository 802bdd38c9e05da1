/*
 * Exercises COperationDlg, which maintains the table of goods and also serves as the picker for
 * other forms. Two buttons change roles: ADD starts an entry and then saves it, while MODIFY
 * starts a change or cancels the one in progress, so tests follow the captions to know the mode.
 * Clicking a row fills the fields and stores the goods' code, name and price in statics, which is
 * how a caller gets the choice. Results are compared in goodsdata after the dialog has closed.
 */
#include "StockFixture.h"

#include "estatecore/stockstaff/COperationDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_operation_dlg_test {

enum : int {
    CODE = 3005,
    NAME = 3006,
    SORT = 3007,
    UNIT = 3008,
    SPEC = 3009,
    PRICE = 3010,
    MAXSTOCK = 3013,
    MINSTOCK = 3014,
    ADD = 3001,
    MODIFY = 3004,
    DEL = 3002
};

class COperationDlgTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // The picked goods survive the dialog by design of these statics, so each test has to
        // begin with none picked.
        COperationDlg::m_strCodeName = COperationDlg::m_strName = COperationDlg::m_strUnitPrice = "";
        // A01 has all its limits and a stock of 4, while B02 leaves spec and limits empty. The
        // stock row is there to show what deleting the goods does to it.
        Run("insert into goodsdata (id, pid, codename, name, sort, unit, spec, unitprice, minstock, maxstock, remark) "
            "values ('G1', '0', 'A01', '扫帚', '清洁用品', '件', '大', '12.5', '2', '20', '');"
            "insert into goodsdata (id, pid, codename, name, sort, unit, spec, unitprice, minstock, maxstock, remark) "
            "values ('G2', '0', 'B02', '水管', '维修材料', '米', '', '3', '', '', '');"
            "insert into stockinfo (id, pid, codename, depot, stockamount) values ('S1', '0', 'A01', '主仓库', 4)");
    }
    void Drive(const std::function<void(COperationDlg&)>& drive)
    {
        COperationDlg dialog;
        RunModal<COperationDlg>(dialog, drive);
    }
    // Joins both captions because together they tell the mode. The blanks count: the buttons read
    // "增  加" with two blanks at the start but "增 加" with one after a save.
    static std::string Captions(CWnd& dialog) { return (Text(dialog, ADD) + "|" + Text(dialog, MODIFY)).toStdString(); }
    static std::string Goods()
    {
        return Rows("select group_concat(codename || ':' || name || ':' || sort || ':' || unit || ':' || unitprice, "
                    "' ') from (select * from goodsdata order by codename)");
    }
};

TEST_F(COperationDlgTest, AddModifyAndDeleteFollowTheButtonsStates)
{
    Drive([&](COperationDlg& dialog) {
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
        EXPECT_EQ(dialog.m_list.GetHeaderCtrl()->GetItemCount(), 9);
        EXPECT_EQ(Captions(dialog), "增  加|修  改");
        // The fields stay locked until ADD or MODIFY starts editing.
        EXPECT_FALSE(Enabled(dialog, CODE));
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_FALSE(Enabled(dialog, DEL));

        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "保 存|取 消");
        EXPECT_TRUE(Enabled(dialog, CODE));
        // The blanks around the code are cut off before the lookup, otherwise " A01 " would pass
        // as new.
        Type(dialog, CODE, " A01 ");
        Type(dialog, NAME, "拖把");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("对不起，该物资代号已经存在，请重新输入新的代号。"));
        // The quote checks that the code reaches the SQL escaped; it is stored as C'03, without
        // the outer blanks.
        Type(dialog, CODE, " C'03 ");
        Pick(dialog, SORT, "办公用品");
        Pick(dialog, UNIT, "箱");
        Type(dialog, PRICE, "8");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        EXPECT_EQ(Captions(dialog), "增 加|修 改");
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 3);

        // Modifying keeps or changes the code, never to another goods' code.
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(Captions(dialog), "增  加|修  改");
        EXPECT_EQ(Text(dialog, SPEC), CString("大"));
        EXPECT_EQ(Text(dialog, MINSTOCK), CString("2"));
        EXPECT_EQ(Text(dialog, MAXSTOCK), CString("20"));
        EXPECT_TRUE(Enabled(dialog, DEL));
        Click(dialog, MODIFY);
        // Deleting is locked while a change is in progress.
        EXPECT_FALSE(Enabled(dialog, DEL));
        Type(dialog, CODE, "B02");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("对不起，该物资代号已经存在，请重新输入新的代号。"));
        Type(dialog, CODE, "A01");
        Type(dialog, NAME, "竹扫帚");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));

        // Required fields.
        Click(dialog, ADD);
        // The click before this one began a new entry with empty fields; this one tries to save
        // it.
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("对不起，物资代号不能为空，请输入你要添加的代号。"));
        Type(dialog, CODE, "D04");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("对不起，物资名称不能为空，请输入你要添加的物资名称。"));
        // While editing, this button cancels: D04 is dropped, the fields are emptied and the
        // captions return.
        Click(dialog, MODIFY);
        EXPECT_EQ(Captions(dialog), "增  加|修  改");
        EXPECT_EQ(Text(dialog, CODE), CString(""));
    });
    EXPECT_EQ(Goods(), "A01:竹扫帚:清洁用品:件:12.5 B02:水管:维修材料:米:3 C'03:拖把:办公用品:箱:8");
    // Changing A01 replaced its row by one with a new id. Other tables can therefore not rely on a
    // goods id; stockinfo refers to the code.
    EXPECT_EQ(Rows("select count(*) from goodsdata where id = 'G1'"), "0");
}

TEST_F(COperationDlgTest, DeletingGoodsLeavesTheirStockAndIsAskedFirst)
{
    Drive([&](COperationDlg& dialog) {
        dialog.m_list.ClickItem(0);
        // Cancelling must keep the row, so the same click is made twice with different answers.
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, DEL);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(Shown().back(), CString("确认要删除吗？"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_FALSE(Enabled(dialog, DEL));
        EXPECT_FALSE(Enabled(dialog, MODIFY));
    });
    EXPECT_EQ(Goods(), "B02:水管:维修材料:米:3");
    EXPECT_EQ(Rows("select stockamount from stockinfo where codename = 'A01'"), "4");
}

TEST_F(COperationDlgTest, ThePickerKeepsTheGoodsLastClickedAcrossRuns)
{
    Drive([&](COperationDlg& dialog) {
        dialog.m_list.ClickItem(1);
        // A click while editing asks first; No leaves the table as it was.
        Click(dialog, ADD);
        Type(dialog, CODE, "X");
        // Queued for the question raised by the row click below. Answering No discards the entry
        // "X" and still goes on to the clicked row.
        seam.AnswerMessageBox(IDNO);
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(Shown().back(), CString("是否保存当前的设置。"));
        EXPECT_EQ(Text(dialog, CODE), CString("A01"));
        EXPECT_EQ(static_cast<CComboBox*>(dialog.GetDlgItem(UNIT))->GetCurSel(), 1);
    });
    EXPECT_EQ(COperationDlg::m_strCodeName + "|" + COperationDlg::m_strName + "|" + COperationDlg::m_strUnitPrice,
              CString("A01|扫帚|12.5"));
    // A run without a click must leave the statics alone, so that the earlier pick is still there
    // for the caller.
    Drive([&](COperationDlg&) {});
    EXPECT_EQ(COperationDlg::m_strCodeName, CString("A01"));
    EXPECT_EQ(Rows("select count(*) from goodsdata"), "2");
}

TEST_F(COperationDlgTest, TheUnitPriceMustBeInItsOneWrittenForm)
{
    // A price counts as valid only if it is written the shortest way: no plus sign, blank,
    // exponent, bare point or trailing zero, and not seven decimals. Negative numbers and zero are
    // accepted.
    const std::pair<const char*, bool> prices[] = {
        {"12.5", true}, {"3", true},   {"-4", true},   {"0", true}, {"12.50", false},     {"12.", false}, {"+5", false},
        {".5", false},  {" 5", false}, {"1e3", false}, {"", false}, {"1.1234567", false}, {"abc", false},
    };
    Drive([&](COperationDlg& dialog) {
        Click(dialog, ADD);
        for (const auto& [price, accepted] : prices) {
            SCOPED_TRACE(price);
            const size_t shown = Shown().size();
            Type(dialog, PRICE, price);
            dialog.OnKillfocusUnitPrice();
            // Acceptance is seen from the silence: the number of messages stays the same for a
            // good price and grows for a refused one, which is also replaced by "0".
            EXPECT_EQ(Shown().size() == shown, accepted);
            EXPECT_EQ(Text(dialog, PRICE), accepted ? CString(price) : CString("0"));
        }
        EXPECT_EQ(Shown().back(), CString("单价请输入数值！！"));
    });
}

TEST_F(COperationDlgTest, AFailedSaveSaysSoAndKeepsTheOldRow)
{
    // Saving a change inserts a new row, so blocking inserts makes the save of A01 fail.
    Run("create trigger refuse before insert on goodsdata begin select raise(abort, 'refused'); end");
    Drive([&](COperationDlg& dialog) {
        dialog.m_list.ClickItem(0);
        Click(dialog, MODIFY);
        Type(dialog, NAME, "竹扫帚");
        Click(dialog, ADD);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        // The dialog stays in editing mode after the failure, so the typed name can be saved again
        // or cancelled.
        EXPECT_EQ(Captions(dialog), "保 存|取 消");
    });
    EXPECT_EQ(Rows("select name from goodsdata where id = 'G1'"), "扫帚");
}

TEST_F(COperationDlgTest, Screenshot)
{
    Drive([&](COperationDlg& dialog) {
        // Selecting a row fills the fields, so the layout is checked with text in them.
        dialog.m_list.ClickItem(0);
        ExpectTidyLayout(dialog, "COperationDlg", true);
    });
}

}  // namespace c_operation_dlg_test
