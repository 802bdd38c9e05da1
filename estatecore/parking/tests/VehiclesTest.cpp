// The vehicle register and the vehicle query: plates required and unique, a
// change replacing its row and keeping its owner, deletes, the owner picker,
// the query's filters and its export.

#include "basekit/CExportColumnDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "estatecore/estate/tests/StructureFixture.h"
#include "estatecore/owners/COwnerRegDlg.h"
#include "estatecore/parking/CCarDIADLOG.h"
#include "estatecore/parking/CQueryCarDlg.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "viewkit/IMyDialog.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vehicles_test {

// While a record is being added or changed, ADD turns into the save button and MODIFY into cancel.
// The tests below therefore click ADD once to begin and again to save.
enum : int { ADD = 3001, MODIFY = 3004, DEL = 3002, OWNER = 4135, PLATE = 3016, SORT = 3007, MASTER = 3028 };
enum : int { PHONE = 3029, CARS = 4004, REMARK = 3015 };

// Gives each test two owners with one vehicle each: V1 belongs to O1 and V2 to O2. Both parking
// spaces belong to O1, so picking O2 must come back with no spaces.
class VehiclesTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        Run("insert into ownerinfo (id, pid, name, telephone) values ('O1', '0', '张三', '13900000001');"
            "insert into ownerinfo (id, pid, name, telephone) values ('O2', '0', '李四', '13900000002');"
            "insert into carbarn (id, pid, num, ownerid) values ('C1', 'K1', 'P-1-01', 'O1');"
            "insert into carbarn (id, pid, num, ownerid) values ('C2', 'K1', 'P-1-02', 'O1');"
            "insert into carinfo (id, pid, brandnumber, sort, carmaster, masterid) values "
            "('V1', '0', '京A10001', '小型车', '张三', 'O1');"
            "insert into carinfo (id, pid, brandnumber, sort, carmaster, masterid) values "
            "('V2', '0', '京A10002', '大型车', '李四', 'O2');");
    }

    // Makes the dialog by its class name through the factory, as the program does, and runs the
    // steps while it is modal. The steps are queued before ShowDialog, because that call does not
    // return until the dialog has closed. A failed ASSERT in here leaves this helper, not the
    // calling test.
    template <typename Dialog>
    void RunByName(const char* className, const std::function<void(Dialog&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog(className));
        auto* dialog = dynamic_cast<Dialog*>(made.get());
        ASSERT_NE(dialog, nullptr);
        seam.AnswerModal([&](CDialog&) {
            drive(*dialog);
            return IDOK;
        });
        EXPECT_EQ(made->ShowDialog(), 1);
    }
    // Finds a row by the plate in column 0 and gives -1 when no row has it. Callers pass the
    // result straight on to the list, so the plate must be listed.
    static int RowOf(CListCtrl& list, const CString& plate)
    {
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 0) == plate)
                return row;
        }
        return -1;
    }
    // Queues the answer to the next modal dialog, so it has to be called before the click that
    // opens the picker, and that dialog must be a COwnerRegDlg. The id is captured by value
    // because the answer runs after this function has returned. The picker closes with IDCANCEL
    // and the tests still expect the owner to be taken: what counts is the chosen id, not the
    // result code.
    static void PickOwner(UiSeam& seam, const CString& ownerId)
    {
        seam.AnswerModal([ownerId](CDialog& picker) {
            static_cast<COwnerRegDlg&>(picker).SetSelectOwnerID(ownerId);
            return IDCANCEL;
        });
    }
};

TEST_F(VehiclesTest, PlatesAreRequiredAndUnique)
{
    RunByName<CCarDIADLOG>("CCarDIADLOG", [&](CCarDIADLOG& dialog) {
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
        EXPECT_FALSE(dialog.GetDlgItem(PLATE)->IsWindowEnabled());
        Click(dialog, ADD);
        EXPECT_EQ(TextOf(dialog, ADD) + "|" + TextOf(dialog, MODIFY), CString("保 存|取 消"));
        // This second click is a save with an empty plate and brings the first refusal. The later
        // one with V2's plate brings the second. Neither refusal ends the editing, so the same
        // record can be corrected and saved below.
        Click(dialog, ADD);
        Type(dialog, PLATE, "京A10002");
        Click(dialog, ADD);
        EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，车牌号码不能为空，请输入你要添加的车牌号码。",
                                                 "对不起，该车牌号码已经存在，请重新输入新的号码。"}));
        Type(dialog, PLATE, "京A10003");
        Type(dialog, REMARK, CString(std::string(300, 'x').c_str()));
        ExpectTidyLayout(dialog, "CCarDIADLOG", true);
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        EXPECT_EQ(TextOf(dialog, ADD) + "|" + TextOf(dialog, MODIFY), CString("增 加|修 改"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 3);
    });
    // The type is the combo's first item; a long remark is kept whole.
    EXPECT_EQ(Value("select sort || '|' || length(remark) || '|' || pid from carinfo where brandnumber = '京A10003'"),
              CString("小型车|300|0"));
}

// The first dialog changes a telephone without touching the owner; the second picks owners twice
// before it saves.
TEST_F(VehiclesTest, AChangeReplacesTheRowAndKeepsItsOwnerUnlessAnotherIsPicked)
{
    RunByName<CCarDIADLOG>("CCarDIADLOG", [&](CCarDIADLOG& dialog) {
        const int row = RowOf(dialog.m_list, "京A10001");
        dialog.m_list.ClickItem(row);
        EXPECT_EQ(TextOf(dialog, SORT), CString("小型车"));
        Click(dialog, MODIFY);
        // Another vehicle's plate is refused; its own plate is not.
        Type(dialog, PLATE, "京A10002");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("对不起，该车牌号码已经存在，请重新输入新的号码。"));
        Type(dialog, PLATE, "京A10001");
        Type(dialog, PHONE, "010-1234");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
    });
    // The last part is 0 because the saved row no longer has the id V1: a change writes a new row
    // in place of the old one. Code that holds a vehicle's id across a save would lose the row.
    // The owner O1 was not picked again and must still be carried over.
    EXPECT_EQ(Rows("select telephone || '|' || masterid || '|' || (id = 'V1') from carinfo where brandnumber = "
                   "'京A10001'"),
              std::vector<std::string>{"010-1234|O1|0"});

    // Picking an owner during a change takes that owner, his telephone and car spaces.
    RunByName<CCarDIADLOG>("CCarDIADLOG", [&](CCarDIADLOG& dialog) {
        dialog.m_list.ClickItem(RowOf(dialog.m_list, "京A10002"));
        Click(dialog, MODIFY);
        PickOwner(seam, "O1");
        Click(dialog, OWNER);
        EXPECT_EQ(TextOf(dialog, MASTER) + "|" + TextOf(dialog, PHONE) + "|" + TextOf(dialog, CARS),
                  CString("张三|13900000001|P-1-01,P-1-02"));
        // O2 has no row in carbarn, so the field must be emptied and not keep the two spaces of O1
        // from the pick before.
        PickOwner(seam, "O2");
        Click(dialog, OWNER);
        EXPECT_EQ(TextOf(dialog, CARS), CString());
        Click(dialog, ADD);
    });
    // The last pick is the one saved; had the first one stuck, this would read 张三|O1.
    EXPECT_EQ(Rows("select carmaster || '|' || masterid from carinfo where brandnumber = '京A10002'"),
              std::vector<std::string>{"李四|O2"});
}

TEST_F(VehiclesTest, DeletingSelectedRowsRemovesEachPlate)
{
    Run("insert into carinfo (id, pid, brandnumber) values ('V3', '0', '京A10003')");
    RunByName<CCarDIADLOG>("CCarDIADLOG", [&](CCarDIADLOG& dialog) {
        dialog.m_list.ClickItem(RowOf(dialog.m_list, "京A10001"));
        // Adds a second row to the selection without dropping the one just clicked, so that one
        // delete has two plates to remove.
        dialog.m_list.SetItemState(RowOf(dialog.m_list, "京A10003"), LVIS_SELECTED, LVIS_SELECTED);
        // The first delete is answered with cancel and must leave the three rows alone; the second
        // is confirmed.
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, DEL);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 3);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 0), CString("京A10002"));
        // After the delete no row is selected, so the button has to be disabled again.
        EXPECT_FALSE(dialog.GetDlgItem(DEL)->IsWindowEnabled());
    });
    EXPECT_EQ(Rows("select brandnumber from carinfo"), std::vector<std::string>{"京A10002"});
}

TEST_F(VehiclesTest, AFailedSaveSaysSoAndWritesNothing)
{
    // The trigger refuses inserts but lets deletes through. As a change puts a new row in place of
    // the old, V1 could be lost if the removal were kept without the insert; the check at the end
    // shows that it is still there.
    Run("create trigger refuse before insert on carinfo begin select raise(abort, 'refused'); end");
    RunByName<CCarDIADLOG>("CCarDIADLOG", [&](CCarDIADLOG& dialog) {
        dialog.m_list.ClickItem(RowOf(dialog.m_list, "京A10001"));
        Click(dialog, MODIFY);
        Type(dialog, PHONE, "010-1234");
        Click(dialog, ADD);
        // Compares just the fixed heading, since the text after it may vary with the database's
        // error.
        EXPECT_EQ(Shown().back().Left(5), CString("保存失败！"));
        // The dialog is still editing after the failure, so what was typed can be saved again.
        EXPECT_EQ(TextOf(dialog, ADD), CString("保 存"));
        // Leaving asks to save the pending change; "No" drops it.
        seam.AnswerMessageBox(IDNO);
    });
    EXPECT_EQ(Rows("select id from carinfo order by id"), (std::vector<std::string>{"V1", "V2"}));
}

// Joins the running number and the plate of each row, such as "1 京A10001", so one comparison
// checks the matches, their order and their numbering.
std::vector<CString> Plates(CQueryCarDlg& dialog)
{
    std::vector<CString> plates;
    for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
        plates.push_back(dialog.m_list.GetItemText(row, 0) + " " + dialog.m_list.GetItemText(row, 1));
    return plates;
}

// These ids belong to the query dialog. Some numbers also occur in the register with another
// meaning, 4004 being CARS there and Q_PERMIT here, so the two sets must not be mixed.
enum : int { Q_SORT = 3114, Q_MASTER = 3006, Q_PLATE = 4005, Q_PERMIT = 4004, Q_QUERY = 3148, Q_RESET = 3147 };
enum : int { Q_EXPORT = 3179 };

TEST_F(VehiclesTest, TheQueryFiltersByTypeAndPrefixesAndNumbersItsRows)
{
    // The owner 张三丰 begins with 张三, so a filter on 张三 has to find V1 and V3 if it matches by
    // prefix.
    Run("update carinfo set parkingnumber = 'T-1' where id = 'V1';"
        "insert into carinfo (id, pid, brandnumber, sort, carmaster, parkingnumber, remark) values "
        "('V3', '0', '沪B20003', '小型车', '张三丰', 'T-2', '白色, 两厢')");
    // Adds eight rows, W4 to W11. With V1, V2 and V3 that makes 11, enough for running numbers of
    // two digits, which the sort check below needs.
    for (int index = 4; index <= 11; ++index)
        Run(CString("insert into carinfo (id, pid, brandnumber, sort) values ('W") +
            CString(std::to_string(index).c_str()) + "', '0', '苏C" + CString(std::to_string(index).c_str()) +
            "', '摩托车')");
    RunByName<CQueryCarDlg>("CQueryCarDlg", [&](CQueryCarDlg& dialog) {
        EXPECT_EQ(TextOf(dialog, Q_SORT), CString("全部"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_FALSE(dialog.GetDlgItem(Q_EXPORT)->IsWindowEnabled());

        struct Case {
            const char* sort;
            const char* master;
            const char* plate;
            const char* permit;
            std::vector<CString> found;
        };
        const Case cases[] = {
            {"全部", "张三", "", "", {"1 京A10001", "2 沪B20003"}},
            {"全部", "张三", "沪", "", {"1 沪B20003"}},
            {"小型车", "", "", "T-", {"1 京A10001", "2 沪B20003"}},
            {"大型车", "", "", "", {"1 京A10002"}},
            // The typed "%" is a character, not a wildcard.
            {"全部", "%", "", "", {}},
            {"全部", "[张]三", "", "", {}},  // and a bracket is itself
        };
        // Each case sets all four filters, empty ones included, so nothing is left over from the
        // case before.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.sort) + "|" + c.master + "|" + c.plate + "|" + c.permit);
            auto* sort = static_cast<CComboBox*>(dialog.GetDlgItem(Q_SORT));
            sort->PickItem(sort->FindStringExact(-1, c.sort));
            Type(dialog, Q_MASTER, c.master);
            Type(dialog, Q_PLATE, c.plate);
            Type(dialog, Q_PERMIT, c.permit);
            Click(dialog, Q_QUERY);
            EXPECT_EQ(Plates(dialog), c.found);
            // Export must be enabled exactly when the query found something.
            EXPECT_EQ(dialog.GetDlgItem(Q_EXPORT)->IsWindowEnabled() != FALSE, !c.found.empty());
        }

        // A quote is refused before anything runs: the list keeps its rows.
        Click(dialog, Q_RESET);
        // The last case left the list empty, so these 11 rows show that the reset runs the
        // unfiltered query itself.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 11);
        EXPECT_EQ(TextOf(dialog, Q_SORT) + TextOf(dialog, Q_MASTER), CString("全部"));
        Type(dialog, Q_PLATE, "京'");
        Click(dialog, Q_QUERY);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"});
        EXPECT_EQ(dialog.m_list.GetItemCount(), 11);
        // A remark holding a comma stays in its column.
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            if (dialog.m_list.GetItemText(row, 1) == "沪B20003") {
                EXPECT_EQ(dialog.m_list.GetItemText(row, 17), CString("白色, 两厢"));
            }
        }
        // The running number sorts as a number: 2 before 10.
        dialog.m_list.SortByColumn(0, true);
        // Sorted as text the order would be 1, 10, 11, 2, and row 1 would show 10.
        EXPECT_EQ(dialog.m_list.GetItemText(1, 0) + " " + dialog.m_list.GetItemText(9, 0), CString("2 10"));
        ExpectTidyLayout(dialog, "CQueryCarDlg", true);

        const std::filesystem::path file = std::filesystem::temp_directory_path() / "vehicles-export.xlsx";
        // Removes a file left by an earlier run, which would otherwise let the check for the
        // export pass without one being written.
        std::filesystem::remove(file);
        seam.AnswerModal([&](CDialog& chooser) {
            // The 18 columns include the running number, so the remark in column 17 is the last.
            EXPECT_EQ(static_cast<CExportColumnDlg&>(chooser).m_listColumns.GetItemCount(), 18);
            Click(chooser, IDC_EXPORT_CHECK_ALL);
            Click(chooser, IDC_EXPORT_EXPORT);
            return IDOK;
        });
        // Both answers, for the column chooser and for the file dialog, must be queued before the
        // export click that opens them.
        seam.AnswerFileDialog(CString(file.string().c_str()));
        Click(dialog, Q_EXPORT);
        EXPECT_TRUE(std::filesystem::exists(file));
        std::filesystem::remove(file);
    });
}

}  // namespace vehicles_test
