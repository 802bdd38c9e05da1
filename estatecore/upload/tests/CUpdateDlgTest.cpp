// The re-upload dialog: each kind flags its rows again for the upload
// service, dates compared as texts, the operator's pattern with its wildcards,
// all or nothing.
#include "estatecore/core/tests/DialogFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "estatecore/upload/CUpdateDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace c_update_dlg_test {

// One pass through the dialog; a null member leaves its check box alone, so that condition is not
// asked for.
struct Send {
    const char* kind;
    const char* first = nullptr;  // "yyyy-mm-dd", or none
    const char* last = nullptr;
    const char* pattern = nullptr;
};

class CUpdateDlgTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The flags start at 1, so a 0 found later comes from the dialog. Several tables also hold
        // a row that must stay out: p4 lies on the day before April, w2 and n2 are uncollected, w3
        // has an empty charge, o2 charges 0 and t2 has isnb 1. f1 and f2 reach their rooms through
        // the owners o1 and o3.
        Run("insert into BUILDING (ID, PID, NUM, isup) values ('b1', 'e1', 'A-1', 1), ('b2', 'e1', 'A-2', 1);"
            "insert into room (id, pid, num, ownerid, isup) values ('r1', 'c1', 'A-1-1-101', 'o1', 1), "
            "('r2', 'c1', 'A-1-1-102', 'o2', 1), ('r3', 'c2', 'A-1-2-101', 'o3', 1);"
            "insert into propertyfee (id, roomid, chargetime, isup) values "
            "('p1', 'A-1-1-101', '2009-04-30 10:00:00', 1), ('p2', 'A-1-1-102', '2009-04-30', 1), "
            "('p3', 'A-1-2-101', '2009-04-01', 1), ('p4', 'A-1-1-101', '2009-03-31 23:59:59', 1);"
            "insert into watandele (id, roomid, chargetime, state, charge, isup) values "
            "('w1', 'A-1-1-101', '2009-04-10', '已收', '30', 1), ('w2', 'A-1-1-101', '2009-04-10', '未收', '30', 1), "
            "('w3', 'A-1-1-101', '2009-04-10', '已收', '', 1);"
            "insert into othercharge (id, roomid, chargetime, charge, isup) values "
            "('o1', 'A-1-1-101', '2009-04-10', '5', 1), ('o2', 'A-1-1-101', '2009-04-10', '0', 1);"
            "insert into oncecharge (id, roomid, chargetime, sign, isup) values "
            "('n1', 'A-1-1-101', '2009-04-10', '已收', 1), ('n2', 'A-1-1-101', '2009-04-10', '未收', 1);"
            "insert into buycharge (id, roomid, chargetime, isup) values ('y1', 'A-1-2-101', '2009-04-10', 1);"
            "insert into foregiftmng (id, companyid, paydate, qdate, isup, risup) values "
            "('f1', 'o1', '2009-04-10', '2009-05-10', 1, 1), ('f2', 'o3', '2009-04-10', '2009-05-10', 1, 1);"
            "insert into fitmentapply (id, pid, chargedate, isup, risup) values ('a1', 'r1', '2009-04-10', 1, 1),"
            " ('a2', 'r3', '2009-04-10', 1, 1);"
            "insert into fithistory (id, pid, chargedate, isup, risup) values ('h1', 'r2', '2009-04-10', 1, 1);"
            "insert into refundment (id, isnb, redate, roomid) values ('t1', 0, '2009-04-10', 'A-1-1-101'),"
            " ('t2', 1, '2009-04-10', 'A-1-1-101'), ('t3', 0, '2009-06-10', 'A-1-2-101');"
            "insert into refundmentc (id, pid, isup) values ('u1', 't1', 1), ('u2', 't2', 1), ('u3', 't3', 1);"
            "insert into OWEINFO (id, roomid, endtime, isup) values ('q1', 'A-1-1-101', '2009-04-30', 1),"
            " ('q2', 'A-1-2-101', '2009-05-31', 1);"
            "insert into OWNERINFO (ID, NAME, isup) values ('o1', '张三', 1), ('o2', '李四', 1);"
            "update config set va = '1' where name = 'isup'");
    }

    void RunDialog(const std::function<void(CUpdateDlg&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CUpdateDlg"));
        auto* dialog = dynamic_cast<CUpdateDlg*>(made.get());
        ASSERT_NE(dialog, nullptr);
        // The answer has to be registered before ShowDialog, which runs it while the dialog is
        // open; IDCANCEL then closes the dialog, and made keeps the object alive throughout.
        seam.AnswerModal([&](CDialog&) {
            drive(*dialog);
            return IDCANCEL;
        });
        made->ShowDialog();
    }

    static void Choose(CUpdateDlg& dialog, const char* kind)
    {
        dialog.m_type.PickItem(dialog.m_type.FindStringExact(-1, kind));
    }

    static void PickDate(CDateTimeCtrl& picker, const char* date)
    {
        // Qt's format needs capital MM for months; mm would mean minutes.
        picker.PickDateTime(QDateTime(QDate::fromString(date, "yyyy-MM-dd"), QTime(0, 0)));
    }

    void Press(const Send& send)
    {
        // The kind comes first because it decides which boxes are shown. Each box is ticked before
        // its field is filled, as 4001 and 4019 are disabled at the start; 19153 starts the
        // upload.
        RunDialog([&](CUpdateDlg& dialog) {
            Choose(dialog, send.kind);
            if (send.first) {
                Click(dialog, 4109);
                PickDate(dialog.m_first, send.first);
            }
            if (send.last) {
                Click(dialog, 19205);
                PickDate(dialog.m_last, send.last);
            }
            if (send.pattern) {
                Click(dialog, 19074);
                Type(dialog, 4001, send.pattern);
            }
            Click(dialog, 19153);
        });
    }

    // The ids of the table's rows whose flag is 0.
    static CString Flagged(const char* table, const char* flag = "isup")
    {
        // The inner select puts the ids in order, so the joined text can be compared as a whole,
        // such as p2,p3. With no flagged row the tests expect an empty text.
        return Value(CString("select group_concat(id, ',') from (select id from ") + table + " where " + flag +
                     " = 0 order by id)");
    }
};

TEST_F(CUpdateDlgTest, CollectedChargesByDateRangeAndRoomPattern)
{
    // The last day counts only for rows holding the day alone; the first day starts at its beginning.
    Press({"收费记录", "2009-04-01", "2009-04-30"});
    EXPECT_EQ(Shown().back(), CString("数据上传成功！"));
    // p1 at 2009-04-30 10:00:00 sorts after the text 2009-04-30 and stays at 1, as does p4 of 31
    // March.
    EXPECT_EQ(Flagged("propertyfee"), CString("p2,p3"));
    EXPECT_EQ(Flagged("watandele"), CString("w1"));
    EXPECT_EQ(Flagged("othercharge"), CString("o1"));
    EXPECT_EQ(Flagged("oncecharge"), CString("n1"));
    EXPECT_EQ(Flagged("buycharge"), CString("y1"));
    EXPECT_EQ(Flagged("foregiftmng"), CString("f1,f2"));
    EXPECT_EQ(Flagged("fitmentapply"), CString("a1,a2"));
    EXPECT_EQ(Flagged("fithistory"), CString("h1"));

    // The tables checked again go back to 1, or the first run's zeros would show up in the second.
    Run("update propertyfee set isup = 1; update foregiftmng set isup = 1; update fitmentapply set isup = 1;"
        "update fithistory set isup = 1; update buycharge set isup = 1");
    // Without dates p4 of March counts too, while the pattern drops p3. f2 belongs to o3, the
    // owner of room A-1-2-101, and a2 to that same room, so both stay at 1.
    Press({"收费记录", nullptr, nullptr, "A-1-1-%"});
    EXPECT_EQ(Flagged("propertyfee"), CString("p1,p2,p4"));
    EXPECT_EQ(Flagged("buycharge"), CString(""));
    EXPECT_EQ(Flagged("foregiftmng"), CString("f1"));
    EXPECT_EQ(Flagged("fitmentapply"), CString("a1"));
    EXPECT_EQ(Flagged("fithistory"), CString("h1"));
}

TEST_F(CUpdateDlgTest, RefundsArrearsAndRecordsOfTheEstate)
{
    Press({"退费记录", nullptr, "2009-05-31"});
    // u2 is out because its parent t2 has isnb 1, u3 because t3 dates from June.
    EXPECT_EQ(Flagged("refundmentc"), CString("u1"));
    EXPECT_EQ(Flagged("foregiftmng", "risup"), CString("f1,f2"));
    // Refunded deposits have a flag of their own; isup must be left as it was.
    EXPECT_EQ(Flagged("foregiftmng"), CString(""));
    EXPECT_EQ(Flagged("fitmentapply", "risup"), CString("a1,a2"));

    Press({"欠费记录", "2009-05-01"});
    // q1 ends on 30 April, before the first day asked for.
    EXPECT_EQ(Flagged("OWEINFO"), CString("q2"));

    // The pattern of a cell flags its rooms; without any box every row.
    Press({"房间信息", nullptr, nullptr, "A-1-1-%"});
    EXPECT_EQ(Flagged("room"), CString("r1,r2"));
    Press({"业主信息"});
    EXPECT_EQ(Flagged("OWNERINFO"), CString("o1,o2"));
    // This kind sets a config value instead of flagging rows, and the pattern X makes no
    // difference to it.
    Press({"管理处信息", nullptr, nullptr, "X"});
    EXPECT_EQ(Value("select va from config where name = 'isup'"), CString("0"));
}

// The pattern keeps its wildcards; a bracket in it is itself.
TEST_F(CUpdateDlgTest, ABracketInThePatternMatchesOnlyItself)
{
    // Where LIKE reads brackets as a set of characters, as in SQL Server, [张]三 would match o1's 张三
    // and miss o3. The rows o3, q3 and b1 spell the brackets out, while o1, q1 and b2 are the ones
    // a set would find.
    Run("insert into OWNERINFO (ID, NAME, isup) values ('o3', '[张]三', 1);"
        "insert into OWEINFO (id, roomid, endtime, isup) values ('q3', 'A-1-[1]-101', '2009-04-30', 1);"
        "insert into nbfee (id, name, chargetime, isup) values ('b1', '[甲]', '2009-04-10', 1), "
        "('b2', '甲', '2009-04-10', 1)");
    struct Case {
        const char* kind;
        const char* pattern;
        const char* table;
        const char* flagged;
    };
    const Case cases[] = {
        {"业主信息", "[张]三", "OWNERINFO", "o3"},
        {"业主信息", "[张]%", "OWNERINFO", "o3"},
        {"欠费记录", "A-1-[1]%", "OWEINFO", "q3"},
        {"营业外收费", "[甲]", "nbfee", "b1"},
    };
    for (const Case& c : cases) {
        // Two cases use OWNERINFO, so the zeros of the first must be gone before the second.
        Run(CString("update ") + c.table + " set isup = 1");
        Press({c.kind, nullptr, nullptr, c.pattern});
        EXPECT_EQ(Flagged(c.table), CString(c.flagged)) << c.kind << " " << c.pattern;
    }
}

TEST_F(CUpdateDlgTest, KindsWithoutDatesHideAndIgnoreThem)
{
    // The checks share one open dialog, since they are about what stays and what changes as the
    // kind is switched.
    RunDialog([&](CUpdateDlg& dialog) {
        EXPECT_FALSE(dialog.GetDlgItem(4019)->IsWindowEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(4001)->IsWindowEnabled());
        Choose(dialog, "收费记录");
        EXPECT_EQ(TextOf(dialog, 19074), CString("房间编号"));
        Click(dialog, 4109);
        EXPECT_TRUE(dialog.GetDlgItem(4019)->IsWindowEnabled());
        PickDate(dialog.m_first, "2030-01-01");
        ExpectTidyLayout(dialog, "CUpdateDlg", true);
        // The tick and the date survive the change of kind and are merely hidden. With 2030-01-01
        // still picked, the upload must flag both buildings, which shows that the date isn't used.
        Choose(dialog, "楼宇/区域信息");
        EXPECT_EQ(TextOf(dialog, 19074), CString("编    号"));
        EXPECT_FALSE(dialog.GetDlgItem(4019)->IsWindowVisible());
        EXPECT_FALSE(dialog.GetDlgItem(4109)->IsWindowVisible());
        EXPECT_EQ(dialog.IsDlgButtonChecked(4109), static_cast<UINT>(BST_CHECKED));
        Click(dialog, 19153);
        Choose(dialog, "客户信息");
        EXPECT_EQ(TextOf(dialog, 19074), CString("名    称"));
        Choose(dialog, "作废记录");
        EXPECT_TRUE(dialog.GetDlgItem(4019)->IsWindowVisible());
    });
    EXPECT_EQ(Flagged("BUILDING"), CString("b1,b2"));
}

TEST_F(CUpdateDlgTest, AFailureFlagsNothingAndSaysSo)
{
    // fithistory is the last table updated for this kind, so the other updates have already run
    // when the trigger refuses, and they must be undone. The trigger fires per row and so needs
    // the seeded h1.
    Run("create trigger refuse before update on fithistory begin select raise(abort, 'refused'); end");
    Press({"收费记录"});
    // Seven characters are the fixed start of the message; what follows them isn't compared.
    EXPECT_EQ(Shown().back().Left(7), CString("数据上传失败！"));
    EXPECT_EQ(Flagged("propertyfee"), CString(""));
    EXPECT_EQ(Flagged("fitmentapply"), CString(""));
}

}  // namespace c_update_dlg_test
