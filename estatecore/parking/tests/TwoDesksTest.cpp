// Two desks saving at the same moment: the other desk, a process of its own,
// has written a car space or a vehicle with the same number or plate (or a
// fee row for the car space) and not yet committed it when this desk saves.
// This desk's check runs in its own transaction, so it waits for the other
// desk, sees the row and refuses; no number or plate is given twice.
#include "estatecore/estate/tests/StructureFixture.h"
#include "estatecore/parking/CCarBarnInfoDlg.h"
#include "estatecore/parking/CCarDIADLOG.h"
#include "estatecore/parking/CCarbarnDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"
#include "testsupport/OtherDesk.h"

#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

namespace two_desks_test {

enum : int { ADD = 3001, MODIFY = 4022, NUMBER = 4001, CAR_LIST = 4057, SAVE = 3147, PLATE = 3016 };

using Rows = std::vector<std::string>;

// Park "A01-P-1" (K1) holding car space "A01-P-1-001".
class TwoDesksTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        Run("insert into estate (id, pid, number, name) values ('E1', '0', 'A01', '花园小区');"
            "insert into parks (id, pid, num, name, type) values ('G1', 'E1', 'A01-P', '南停车场', '停车场');"
            "insert into park (id, pid, number, num, name, cbamount) values ('K1', 'G1', '1', 'A01-P-1', '一区', '1');"
            "insert into carbarn (id, pid, num, name, ischarge) values ('C1', 'K1', 'A01-P-1-001', '001', '是');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('K1-e', '0', '12', 'K1', 'E')");
    }

    // Runs the dialog, filling the form and then clicking the save button
    // while the other desk holds its rows.
    template <typename Dialog>
    void Race(Dialog& dialog, const Rows& other, const std::function<void(Dialog&)>& fill, int saveButton)
    {
        seam.AnswerModal([&](CDialog&) {
            fill(dialog);
            OtherDesk desk(ConnectionText("estate"), other);
            EXPECT_EQ(desk.Failure(), "");
            Click(dialog, saveButton);
            EXPECT_EQ(desk.Finish(), "");
            return IDOK;
        });
        dialog.DoModal();
    }
};

TEST_F(TwoDesksTest, CarSpacesAndPlatesAreCheckedInTheTransactionOfTheSave)
{
    struct Case {
        const char* what;
        Rows other;                             // the other desk's rows
        std::function<void(const Rows&)> save;  // this desk's save, made while the other desk holds them
        const char* message;                    // what this desk is told
        const char* query;                      // what the account set holds afterwards
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a car space in the list of the park",
         {"insert into carbarn (id, pid, num, name) values ('C7', 'K1', 'A01-P-1-007', '007')"},
         [&](const Rows& other) {
             first::CCarbarnDlg list;
             list.m_strPID = "K1";
             Race<first::CCarbarnDlg>(
                 list, other,
                 [&](first::CCarbarnDlg& d) {
                     Click(d, ADD);
                     Type(d, NUMBER, "A01-P-1-007");
                 },
                 ADD);
         },
         "对不起，编号为“A01-P-1-007”的记录已存在！",
         "select count(*) from carbarn where num = 'A01-P-1-007'",
         "1"},
        // Fee rows name a car space by its number: a car space the other desk charges keeps it.
        {"a car space renumbered while it is charged",
         {"insert into usercharge (id, pid, roomid, chargetype, style) values ('U7', '0', 'A01-3-1-0101', "
          "'A01-P-1-001', '车位费')"},
         [&](const Rows& other) {
             first::CCarbarnDlg list;
             list.m_strPID = "K1";
             Race<first::CCarbarnDlg>(
                 list, other,
                 [&](first::CCarbarnDlg& d) {
                     auto* spaces = static_cast<CListCtrl*>(d.GetDlgItem(CAR_LIST));
                     for (int row = 0; row < spaces->GetItemCount(); ++row) {
                         if (spaces->GetItemText(row, 0) == "A01-P-1-001")
                             spaces->ClickItem(row);
                     }
                     Click(d, MODIFY);
                     Type(d, NUMBER, "A01-P-1-008");
                 },
                 ADD);
         },
         "对不起，该车位已有费用记录，不能修改编号！",
         "select num from carbarn where id = 'C1'",
         "A01-P-1-001"},
        {"a new car space in its information sheet",
         {"insert into carbarn (id, pid, num, name) values ('C9', 'K1', 'A01-P-1-009', '009')"},
         [&](const Rows& other) {
             CCarBarnInfoDlg sheet;
             sheet.SetCarBarn("A01-P-1-009", 0, 1);
             Race<CCarBarnInfoDlg>(
                 sheet, other, [](CCarBarnInfoDlg&) {}, SAVE);
         },
         "此编号已经存在，请选择其它的编号。",
         "select count(*) from carbarn where num = 'A01-P-1-009'",
         "1"},
        {"a vehicle",
         {"insert into carinfo (id, pid, brandnumber) values ('V7', '0', '京A77777')"},
         [&](const Rows& other) {
             CCarDIADLOG vehicles;
             Race<CCarDIADLOG>(
                 vehicles, other,
                 [&](CCarDIADLOG& d) {
                     Click(d, ADD);
                     Type(d, PLATE, "京A77777");
                 },
                 ADD);
         },
         "对不起，该车牌号码已经存在，请重新输入新的号码。",
         "select count(*) from carinfo where brandnumber = '京A77777'",
         "1"},
    };
    for (const Case& c : cases) {
        seam.messageBoxes.clear();
        c.save(c.other);
        EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.what;
        EXPECT_EQ(Value(CString(c.query)), CString(c.expected)) << c.what;
    }
}

// Another desk releases the car space, or changes its holder's row, while
// this desk's sheet has them open: the sheet puts nothing back and names the
// car space.
TEST_F(TwoDesksTest, AHolderChangedMeanwhileRefusesTheCarSpaceSheet)
{
    const struct {
        const char* what;
        const char* other;
        const char* message;
        const char* holder;  // afterwards: only the other desk's change
    } cases[] = {
        {"the holder released", "update carbarn set ownerid = '' where num = 'A01-P-1-001'",
         "车位“A01-P-1-001”的业主已经变更，可能是其他用户刚刚处理过。\n本次保存没有生效。",
         "|2024-05-05|张三:2024-05-05"},
        {"the holder's use date changed", "update ownerinfo set cusedate = '2024-06-06' where id = 'O1'",
         "车位“A01-P-1-001”的业主资料已经被修改或删除，可能是其他用户刚刚处理过。\n本次保存没有生效。",
         "O1|2024-05-05|张三:2024-06-06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seam.messageBoxes.clear();
        Run("delete from ownerinfo; insert into ownerinfo (id, pid, name, cusedate) values ('O1', '0', '张三', "
            "'2024-05-05'); update carbarn set ownerid = 'O1', udate = '2024-05-05' where num = 'A01-P-1-001'");
        CCarBarnInfoDlg sheet;
        sheet.SetCarBarn("A01-P-1-001", 0, 0);
        Race<CCarBarnInfoDlg>(
            sheet, {c.other},
            [](CCarBarnInfoDlg& d) {
                static_cast<CDateTimeCtrl*>(d.m_ownerPage.GetDlgItem(4140))
                    ->PickDateTime(QDateTime(QDate(2025, 1, 2), QTime(0, 0)));
            },
            SAVE);
        EXPECT_EQ(Shown(), std::vector<CString>{c.message});
        EXPECT_EQ(Value("select isnull(c.ownerid, '') || '|' || c.udate || '|' || o.name || ':' || o.cusedate from "
                        "carbarn c, ownerinfo o where c.num = 'A01-P-1-001' and o.id = 'O1'"),
                  CString(c.holder));
        EXPECT_EQ(Value("select count(*) from carchargeitem"), CString("0"));
    }
}

}  // namespace two_desks_test
