// The print settings: the refusal of an incomplete numbering, the saved forms
// of the six settings and of the choice between drawn and spreadsheet receipts,
// the running number that another desk's printing moved meanwhile, and the
// settings another desk changed meanwhile.
#include "DialogFixture.h"

#include "estatecore/core/CPrintSetDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace c_print_set_dlg_test {

class CPrintSetDlgTest : public DialogFixture {
protected:
    void RunDialog(const std::function<void(CDialog&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CPrintSetDlg"));
        ASSERT_NE(dynamic_cast<CPrintSetDlg*>(made.get()), nullptr);
        seam.AnswerModal([&](CDialog& dialog) {
            drive(dialog);
            return IDCANCEL;
        });
        made->ShowDialog();
    }

    static void Check(CDialog& dialog, int id, bool on)
    {
        if ((dialog.IsDlgButtonChecked(id) == BST_CHECKED) != on)
            Click(dialog, id);
    }

    static std::vector<std::string> Settings()
    {
        return Rows("select name || '=' || va from config where name in ('PNUM', 'PBBILL', 'PBFRM', 'PRINTNUM', "
                    "'PDC', 'PBC', 'ptype') order by name");
    }
};

TEST_F(CPrintSetDlgTest, IncompleteNumberingIsRefused)
{
    const std::vector<std::string> seeded = Settings();
    const struct {
        const char* step;
        const char* digits;
        const char* number;
    } cases[] = {
        {"0", "3", "7"},
        {"1", "", "7"},
        {"1", "3", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + "/" + c.digits + "/" + c.number);
        seam.messageBoxes.clear();
        bool open = false;
        RunDialog([&](CDialog& dialog) {
            Check(dialog, 19133, true);
            Type(dialog, 1009, c.step);
            Type(dialog, 1008, c.digits);
            Type(dialog, 19132, c.number);
            Click(dialog, 3138);
            open = dialog.IsWindowVisible() != FALSE;
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(Shown(), (std::vector<CString>{"您的设置不全面，请正确设置。"}));
        EXPECT_EQ(Settings(), seeded);
    }
}

// The start number and the step are whole numbers up to the largest bill
// number: that bound itself is saved; one more, a sign, a fraction or
// trailing letters are refused with nothing saved.
TEST_F(CPrintSetDlgTest, StartNumberAndStepAreWholeNumbersUpToTheLargestBillNumber)
{
    const struct {
        const char* number;
        const char* step;
        bool saved;
    } cases[] = {
        {"2147483647", "2147483647", true},
        {"2147483648", "1", false},
        {"1", "2147483648", false},
        {"99999999999", "1", false},
        {"-5", "1", false},
        {"7", "1.5", false},
        {"7", "2x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.step);
        Run("update config set va = '1' where name in ('PRINTNUM', 'PDC')");
        seam.messageBoxes.clear();
        RunDialog([&](CDialog& dialog) {
            Check(dialog, 19133, true);
            Type(dialog, 1008, "3");
            Type(dialog, 19132, c.number);
            Type(dialog, 1009, c.step);
            Click(dialog, 3138);
        });
        EXPECT_EQ(Shown(), c.saved
                               ? std::vector<CString>{}
                               : std::vector<CString>{"单据起始号码和步长须为0到2147483647之间的整数，请正确设置。"});
        EXPECT_EQ(Value("select va from config where name = 'PRINTNUM'"), CString(c.saved ? c.number : "1"));
        EXPECT_EQ(Value("select va from config where name = 'PDC'"), CString(c.saved ? c.step : "1"));
    }
}

TEST_F(CPrintSetDlgTest, SavesTheFormsAsTyped)
{
    RunDialog([&](CDialog& dialog) {
        // The seed: no numbers, the form printed, drawn receipts.
        EXPECT_EQ(dialog.IsDlgButtonChecked(19133), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_FALSE(dialog.GetDlgItem(1009)->IsWindowEnabled());
        EXPECT_EQ(dialog.IsDlgButtonChecked(4109), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(TextOf(dialog, 19132), CString("1"));
        Check(dialog, 19133, true);
        EXPECT_TRUE(dialog.GetDlgItem(1009)->IsWindowEnabled());
        Type(dialog, 4001, "NO'A");
        Type(dialog, 19132, "7");
        Type(dialog, 1008, "3");
        Type(dialog, 1009, "2");
        Check(dialog, 4109, false);
        Check(dialog, 19135, true);
        ExpectTidyLayout(dialog, "CPrintSetDlg", true);
        Click(dialog, 3138);
    });
    EXPECT_TRUE(seam.messageBoxes.empty());
    EXPECT_EQ(Settings(), (std::vector<std::string>{"PBBILL=TRUE", "PBC=3", "PBFRM=FALSE", "PDC=2", "PNUM=NO'A",
                                                    "PRINTNUM=7", "ptype=mul"}));

    // Without numbers the disabled edits are saved as they stand, "0" and empty included.
    RunDialog([&](CDialog& dialog) {
        EXPECT_EQ(dialog.IsDlgButtonChecked(19135), static_cast<UINT>(BST_CHECKED));
        Type(dialog, 1009, "0");
        Type(dialog, 1008, "");
        Check(dialog, 19133, false);
        Check(dialog, 19135, false);
        Click(dialog, 3138);
    });
    EXPECT_EQ(Settings(), (std::vector<std::string>{"PBBILL=FALSE", "PBC=", "PBFRM=FALSE", "PDC=0", "PNUM=NO'A",
                                                    "PRINTNUM=7", "ptype="}));
}

// The form shows 7; another desk, a process of its own, prints bills and moves
// the number to 012 before OK. Left as shown, the number is not written back;
// typed anew, it refuses the whole save until a second OK, made knowing the
// number now stored, sets it.
TEST_F(CPrintSetDlgTest, ARunningNumberMovedByPrintingMeanwhileIsNotWrittenBack)
{
    const struct {
        const char* typed;
        std::vector<CString> shown;
        const char* printNum;
        const char* billCode;
    } cases[] = {
        {"7", {}, "012", "NO"},
        {"20", {"保存失败！\n打开本窗口后又打印了单据，单据起始号码现为012，本次保存没有生效。"}, "012", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Run("update config set va = '7' where name = 'PRINTNUM';update config set va = '' where name = 'PNUM'");
        seam.messageBoxes.clear();
        bool open = false;
        RunDialog([&](CDialog& dialog) {
            Check(dialog, 19133, true);
            Type(dialog, 1008, "3");
            Type(dialog, 1009, "1");
            Type(dialog, 4001, "NO");
            Type(dialog, 19132, c.typed);
            OtherDesk other(ConnectionText("estate"), {"update config set va = '012' where name = 'PRINTNUM'"});
            ASSERT_EQ(other.Failure(), "");
            Click(dialog, 3138);
            EXPECT_EQ(other.Finish(), "");
            open = dialog.IsWindowVisible() != FALSE;
            EXPECT_EQ(Shown(), c.shown);
            EXPECT_EQ(Value("select va from config where name = 'PRINTNUM'"), CString(c.printNum));
            EXPECT_EQ(Value("select va from config where name = 'PNUM'"), CString(c.billCode));
            if (open) {
                Click(dialog, 3138);
                EXPECT_EQ(Value("select va from config where name = 'PRINTNUM'"), CString(c.typed));
                EXPECT_EQ(Value("select va from config where name = 'PNUM'"), CString("NO"));
            }
        });
        EXPECT_EQ(open, !c.shown.empty());
    }
}

// The code is written first: a refusal of the form's later setting takes it back.
TEST_F(CPrintSetDlgTest, ARefusedSaveKeepsTheDialogOpen)
{
    Run("create trigger refuse before update on config when new.name = 'PBFRM' "
        "begin select raise(abort, 'refused'); end");
    bool open = false;
    RunDialog([&](CDialog& dialog) {
        Type(dialog, 4001, "X");
        Click(dialog, 4109);
        Click(dialog, 3138);
        open = dialog.IsWindowVisible() != FALSE;
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text.Left(5), CString("保存失败！"));
    EXPECT_EQ(Value("select va from config where name = 'PNUM'"), CString(""));
}

// Another desk, a process of its own, changes a setting while this form shows
// it. The form changes that one too, with the step: the whole save is
// refused, the other desk's value stays and the step is not kept. The control
// row changes another setting than the other desk's: both are kept.
TEST_F(CPrintSetDlgTest, AnotherDesksChangeOfASettingRefusesTheSave)
{
    // The form clicks or types into a control; the other desk changes a config row.
    const struct {
        int control;
        const char* typed;  // "" for a click
        const char* row;
        const char* value;
        const char* refused;  // the setting named, "" when saved
        const char* stored;   // the settings afterwards, in the order of their names
    } cases[] = {
        {4001, "NO", "PNUM", "AB", "票据代码", "PBBILL=TRUE PBC=3 PBFRM=TRUE PDC=1 PNUM=AB PRINTNUM=7 ptype="},
        {4109, "", "PBFRM", "FALSE", "打印表格", "PBBILL=TRUE PBC=3 PBFRM=FALSE PDC=1 PNUM= PRINTNUM=7 ptype="},
        {1008, "4", "PBC", "5", "流水号位数", "PBBILL=TRUE PBC=5 PBFRM=TRUE PDC=1 PNUM= PRINTNUM=7 ptype="},
        {19135, "", "ptype", "mul", "使用电子表格票据",
         "PBBILL=TRUE PBC=3 PBFRM=TRUE PDC=1 PNUM= PRINTNUM=7 ptype=mul"},
        {4001, "NO", "PBFRM", "FALSE", "", "PBBILL=TRUE PBC=3 PBFRM=FALSE PDC=2 PNUM=NO PRINTNUM=7 ptype="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + c.row);
        Run("update config set va = 'TRUE' where name = 'PBBILL';update config set va = '7' where name = 'PRINTNUM';"
            "update config set va = '' where name = 'PNUM';update config set va = 'TRUE' where name = 'PBFRM';"
            "update config set va = '1' where name = 'PDC';update config set va = '3' where name = 'PBC';"
            "update config set va = '' where name = 'ptype'");
        seam.messageBoxes.clear();
        RunDialog([&](CDialog& dialog) {
            if (*c.typed)
                Type(dialog, c.control, c.typed);
            else
                Click(dialog, c.control);
            Type(dialog, 1009, "2");
            OtherDesk other(ConnectionText("estate"),
                            {std::string("update config set va = '") + c.value + "' where name = '" + c.row + "'"});
            ASSERT_EQ(other.Failure(), "");
            Click(dialog, 3138);
            EXPECT_EQ(other.Finish(), "");
        });
        const std::vector<CString> refusal{
            CString("保存失败！\n打印设置“") + c.refused +
            "”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有生效，请重新查询。"};
        EXPECT_EQ(Shown(), *c.refused ? refusal : std::vector<CString>{});
        std::string stored;
        for (const std::string& setting : Settings())
            stored += (stored.empty() ? "" : " ") + setting;
        EXPECT_EQ(stored, c.stored);
    }
}

}  // namespace c_print_set_dlg_test
