// Every register, driven through its window while another desk, a process of
// its own, changes the row the form was filled from: the save (or the
// delete) is refused, the other desk's row stays as it left it, nothing of
// this desk's write is kept and no room is queued. Alone, the same save
// stores the form.
//
// A register joins with one row of kRegisters: the dialog and its parent,
// the row edited (found by a list column's text), what the form is given,
// what its save stores, and the other desk's three statements.
#include "estatecore/core/tests/DialogFixture.h"

#include "estatecore/collection/CNBFeeDlg.h"
#include "estatecore/core/CCellPopedomDlg.h"
#include "estatecore/core/COperatorDlg.h"
#include "estatecore/core/CPartPopedomDlg.h"
#include "estatecore/core/CTypeMngDlg.h"
#include "estatecore/estate/CBuildingDlg.h"
#include "estatecore/estate/CCellDlg.h"
#include "estatecore/estate/CEstateDlg.h"
#include "estatecore/estate/CRoomDlg.h"
#include "estatecore/estate/CStoreDlg.h"
#include "estatecore/owners/COwnerCouncilDlg.h"
#include "estatecore/owners/COwnerDataDlg.h"
#include "estatecore/parking/CCarbarnDlg.h"
#include "estatecore/parking/CParkDlg.h"
#include "estatecore/services/CCleanArrangeDlg.h"
#include "estatecore/services/CVirescenceDetailDlg.h"
#include "estatecore/services/CVirescenceDlg.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "testsupport/OtherDesk.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum : int { ADD_SAVE = 3001, MODIFY_CANCEL = 4022, DEL = 3139 };

using MakeDialog = std::function<std::unique_ptr<CDialog>()>;

template <typename Dialog>
MakeDialog Under(const char* parent)
{
    return [parent] {
        auto dialog = std::make_unique<Dialog>();
        dialog->m_strPID = parent;
        return dialog;
    };
}

template <typename Dialog>
MakeDialog Alone()
{
    return [] { return std::make_unique<Dialog>(); };
}

struct Typed {
    int control;
    const char* text;
};

struct Register {
    const char* name;
    MakeDialog make;
    int listId;
    int keyColumn;  // the row edited: the one showing the key in this list column
    const char* key;
    std::vector<Typed> typed;
    const char* saved;  // what the save alone stores: a query and its answer
    const char* savedValue;
    const char* queued;  // the room the save alone queues, or ""
    const char* table;
    // The other desk's statements. nullptr where no program does it.
    const char* change;    // a column the form writes, other than the key
    const char* renumber;  // the key
    const char* remove;
    // How the refusal names the action and the row; a register that removes
    // a row with everything below it has no delete failure here.
    const char* saveFailure;
    const char* deleteFailure;
    const char* rowName;
    // Where a form differs from the registers above: its Add/Save (or Save),
    // Modify/Cancel and Delete buttons; how it is readied before the row is
    // picked; how the picked row is changed in place of Modify and typing;
    // the question its save asks first and what it tells once saved.
    int addSave = ADD_SAVE;
    int modify = MODIFY_CANCEL;
    int removeButton = DEL;
    std::function<void(CDialog&)> prepare = nullptr;
    std::function<void(CDialog&, CListCtrl&)> edit = nullptr;
    const char* asked = nullptr;
    const char* told = nullptr;
};

const Register kRegisters[] = {
    {"Estates",
     Under<first::CEstateDlg>("0"),
     4000,
     0,
     "A01",
     {{3006, "新花园"}},
     "select name from estate where id = 'E1'",
     "新花园",
     "",
     "estate",
     "update estate set place = '别处' where id = 'E1'",
     "update estate set number = 'A09' where id = 'E1'",
     "delete from estate where id = 'E1'",
     "保存失败",
     nullptr,
     "管理区域“A01”"},
    {"Buildings",
     Under<CBuildingDlg>("E1"),
     4027,
     1,
     "3",
     {{3006, "新三号楼"}},
     "select name from building where id = 'B1'",
     "新三号楼",
     "",
     "building",
     "update building set remark = '别人的' where id = 'B1'",
     "update building set number = '9', num = 'A01-9' where id = 'B1'",
     "delete from building where id = 'B1'",
     "保存失败",
     nullptr,
     "楼宇“3”"},
    {"Cells",
     Under<CCellDlg>("B1"),
     4060,
     1,
     "1单元",
     {{3015, "新备注"}},
     "select remark from cell where id = 'C1'",
     "新备注",
     "",
     "cell",
     "update cell set type = '3户型' where id = 'C1'",
     "update cell set name = '9单元', num = 'A01-3-9' where id = 'C1'",
     "delete from cell where id = 'C1'",
     "保存失败",
     nullptr,
     "单元“1单元”"},
    // A new area changes what the room owes.
    {"Rooms",
     Under<first::CRoomDlg>("C1"),
     4064,
     1,
     "0101",
     {{4030, "88.5"}},
     "select buildarea from room where id = 'R1'",
     "88.5",
     "A01-3-1-0101",
     "room",
     "update room set remark = '别人的' where id = 'R1'",
     "update room set name = '0109', num = 'A01-3-1-0109' where id = 'R1'",
     "delete from room where id = 'R1'",
     "保存失败",
     nullptr,
     "房间“0101”"},
    {"Shops",
     Under<first::CStoreDlg>("E1"),
     4045,
     0,
     "S1",
     {{3006, "新一号铺"}},
     "select name from store where id = 'S1'",
     "新一号铺",
     "",
     "store",
     "update store set remark = '别人的' where id = 'S1'",
     "update store set number = 'S9' where id = 'S1'",
     "delete from store where id = 'S1'",
     "保存失败",
     "删除失败",
     "商铺“S1”"},
    {"Stalls",
     Under<first::CStallDlg>("E1"),
     4046,
     0,
     "T1",
     {{4038, "室内"}},
     "select type from stall where id = 'T1'",
     "室内",
     "",
     "stall",
     "update stall set remark = '别人的' where id = 'T1'",
     "update stall set number = 'T9' where id = 'T1'",
     "delete from stall where id = 'T1'",
     "保存失败",
     "删除失败",
     "摊位“T1”"},
    {"Parks",
     Under<first::CParkDlg>("G1"),
     4049,
     0,
     "1",
     {{3015, "新备注"}},
     "select remark from park where id = 'K1'",
     "新备注",
     "",
     "park",
     "update park set cbamount = '2' where id = 'K1'",
     "update park set number = '9', num = 'A01-P-9' where id = 'K1'",
     "delete from park where id = 'K1'",
     "保存失败",
     nullptr,
     "停车场“1”"},
    {"CarSpaces",
     Under<first::CCarbarnDlg>("K1"),
     4057,
     0,
     "A01-P-1-1",
     {{4039, "东侧"}},
     "select position from carbarn where id = 'V1'",
     "东侧",
     "",
     "carbarn",
     "update carbarn set remark = '别人的' where id = 'V1'",
     "update carbarn set num = 'A01-P-1-9' where id = 'V1'",
     "delete from carbarn where id = 'V1'",
     "保存失败",
     nullptr,
     "车位“A01-P-1-1”"},
    {"CleaningJobs",
     Alone<first::CCleanArrangeDlg>(),
     5043,
     0,
     "楼道",
     {{5046, "赵六"}},
     "select purifier from cleanexamine where id = 'L1'",
     "赵六",
     "",
     "cleanexamine",
     "update cleanexamine set aremark = '别人的' where id = 'L1'",
     "update cleanexamine set name = '电梯' where id = 'L1'",
     "delete from cleanexamine where id = 'L1'",
     "保存失败",
     "删除失败",
     "清洁项目“楼道”"},
    {"GreeningProjects",
     Alone<first::CVirescenceDlg>(),
     5025,
     0,
     "G01",
     {{4078, "钱七"}},
     "select principal from virescenceprj where id = 'J1'",
     "钱七",
     "",
     "virescenceprj",
     "update virescenceprj set type = '草坪' where id = 'J1'",
     "update virescenceprj set number = 'G09' where id = 'J1'",
     "delete from virescenceprj where id = 'J1'",
     "保存失败",
     "删除失败",
     "绿化工程“G01”"},
    {"GreeningBelts",
     Under<first::CVirescenceDetailDlg>("J1"),
     5036,
     0,
     "东带",
     {{4003, "北门"}},
     "select place from virescenceparticular where id = 'D1'",
     "北门",
     "",
     "virescenceparticular",
     "update virescenceparticular set remark = '别人的' where id = 'D1'",
     "update virescenceparticular set name = '西带' where id = 'D1'",
     "delete from virescenceparticular where id = 'D1'",
     "保存失败",
     "删除失败",
     "绿化带“东带”"},
    // An owner is found by his id, which no program changes.
    {"Owners",
     Alone<first::COwnerDataDlg>(),
     5068,
     1,
     "张三",
     {{4015, "654321"}},
     "select telephone from ownerinfo where id = 'O1'",
     "654321",
     "",
     "ownerinfo",
     "update ownerinfo set handset = '139' where id = 'O1'",
     nullptr,
     "delete from ownerinfo where id = 'O1'",
     "保存失败！",
     "删除失败！",
     "业主“张三”"},
    {"CouncilOfficers",
     Alone<first::COwnerCouncilDlg>(),
     5000,
     0,
     "01",
     {{3015, "新备注"}},
     "select remark from ownercouncil where id = 'U1'",
     "新备注",
     "",
     "ownercouncil",
     "update ownercouncil set age = '60' where id = 'U1'",
     "update ownercouncil set number = '09' where id = 'U1'",
     "delete from ownercouncil where id = 'U1'",
     "保存失败！",
     "删除失败！",
     "委员“李四”"},

    // core and collection
    {"EnumerationValues",
     [] {
         auto dialog = std::make_unique<CTypeMngDlg>();
         dialog->SetTypeName("职务");
         return dialog;
     },
     4154,
     0,
     "督导员",
     {{3007, "新备注"}},
     "select remark from enumeratevalue where id = 'V1'",
     "新备注",
     "",
     "enumeratevalue",
     "update enumeratevalue set remark = '别人的' where id = 'V1'",
     "update enumeratevalue set name = '督导长' where id = 'V1'",
     "delete from enumeratevalue where id = 'V1'",
     "保存失败！",
     "删除失败！",
     "职务“督导员”",
     ADD_SAVE,
     3004},
    // A fee line is found by its id, which no program changes.
    {"NonBusinessFees",
     Alone<CNBFeeDlg>(),
     3000,
     0,
     "场地费",
     {{3015, "新备注"}},
     "select remark from nbfee where id = 'L1'",
     "新备注",
     "",
     "nbfee",
     "update nbfee set amount = '3', charge = '600' where id = 'L1'",
     nullptr,
     "delete from nbfee where id = 'L1'",
     "保存失败！",
     "删除失败！",
     "营业外费用“场地费”",
     ADD_SAVE,
     3004,
     DEL,
     [](CDialog& dialog) {
         static_cast<CEdit*>(dialog.GetDlgItem(4001))->TypeText("K-01");
         static_cast<CButton*>(dialog.GetDlgItem(3148))->Click();
     }},
    {"Operators",
     Alone<COperatorDlg>(),
     3000,
     0,
     "lee",
     {{3006, "李四"}},
     "select username from operatorpopedom where id = 'N1'",
     "李四",
     "",
     "operatorpopedom",
     "update operatorpopedom set remark = '别人的' where id = 'N1'",
     "update operatorpopedom set name = 'lee9' where id = 'N1'",
     "delete from operatorpopedom where id = 'N1'",
     "保存失败！",
     "删除失败！",
     "操作员“lee”",
     32774,
     32775,
     32776},
    {"Roles",
     Alone<CPartPopedomDlg>(),
     19060,
     0,
     "收费员",
     {{3006, "收费组长"}},
     "select name from popedom where id = 'R1'",
     "收费组长",
     "",
     "popedom",
     "update popedom set menuID = '1' where id = 'R1'",
     "update popedom set name = '出纳' where id = 'R1'",
     "delete from popedom where id = 'R1'",
     "保存失败！",
     "删除失败！",
     "权限“收费员”",
     ADD_SAVE,
     3004,
     3002},
    // An operator's rights on the cells are given or taken, never renumbered.
    {"CellRights",
     [] { return std::make_unique<CCellPopedomDlg>("N1"); },
     3000,
     2,
     "1单元",
     {},
     "select count(*) from cellpopedom where opid = 'N1' and cellid = 'C1'",
     "2",
     "",
     "cellpopedom",
     "insert into cellpopedom (id, pid, opid, cellid, operat) values ('G9', '0', 'N1', 'K1', 'L')",
     nullptr,
     "delete from cellpopedom where opid = 'N1'",
     "保存失败！",
     nullptr,
     "操作员“lee”的单元权限",
     3147,
     MODIFY_CANCEL,
     DEL,
     nullptr,
     [](CDialog&, CListCtrl& list) { list.ClickItem(list.GetSelectionMark(), CCellPopedomDlg::EditColumn); },
     "确认要保存此设置吗？",
     "您的记录已成功保存！"},
};

enum class Meanwhile { Nothing, Changed, Renumbered, Deleted };

const char* StatementOf(const Register& r, Meanwhile meanwhile)
{
    switch (meanwhile) {
    case Meanwhile::Changed: return r.change;
    case Meanwhile::Renumbered: return r.renumber;
    case Meanwhile::Deleted: return r.remove;
    case Meanwhile::Nothing: break;
    }
    return nullptr;
}

CString Refusal(const char* failure, const char* rowName, const char* verb)
{
    return CString(failure) + "\n" + rowName + "已经被修改或删除，可能是其他操作员刚刚处理过。\n本次" + verb +
           "没有生效，请重新查询。";
}

class RegistersTwoDesksTest : public DialogFixture, public testing::WithParamInterface<std::tuple<size_t, Meanwhile>> {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        Run("insert into estate (id, pid, number, name) values ('E1', '0', 'A01', '花园小区');"
            "insert into building (id, pid, num, number, name, flooramount, cellamount) "
            "values ('B1', 'E1', 'A01-3', '3', '三号楼', '6', '1');"
            "insert into cell (id, pid, num, name, type) values ('C1', 'B1', 'A01-3-1', '1单元', '2户型');"
            "insert into room (id, pid, num, name, buildarea) values ('R1', 'C1', 'A01-3-1-0101', '0101', '80');"
            "insert into store (id, pid, number, name) values ('S1', 'E1', 'S1', '一号铺');"
            "insert into stall (id, pid, number, area) values ('T1', 'E1', 'T1', '6');"
            "insert into parks (id, pid, num, name) values ('G1', 'E1', 'A01-P', '南停车场');"
            "insert into park (id, pid, number, num, name, cbamount) values ('K1', 'G1', '1', 'A01-P-1', 'A01-P-1', '1');"
            "insert into carbarn (id, pid, num, name, area) values ('V1', 'K1', 'A01-P-1-1', 'A01-P-1-1', '12');"
            "insert into cleanexamine (id, pid, name, purifier) values ('L1', '0', '楼道', '王五');"
            "insert into virescenceprj (id, pid, number, name, totalarea) values ('J1', '0', 'G01', '东区绿化', '100');"
            "insert into virescenceparticular (id, pid, name, virescencearea) values ('D1', 'J1', '东带', '10');"
            "insert into ownerinfo (id, pid, name, telephone) values ('O1', '0', '张三', '123');"
            "insert into ownercouncil (id, pid, number, name, beginterm, endterm) "
            "values ('U1', '0', '01', '李四', '不详', '不详')");
        // core and collection
        Run("insert into enumeratevalue (id, pid, name, remark) "
            "select 'V1', id, '督导员', '' from enumeratemain where name = '职务';"
            "insert into clientinfo (id, num, name) values ('CL1', 'K-01', '远大商贸');"
            "insert into nbfeeitem (id, name, unprice, stop) values ('I1', '场地费', '200', '0');"
            "insert into nbfee (id, cid, cnum, name, unprice, amount, charge, remark, chargetime) "
            "values ('L1', 'CL1', 'K-01', '场地费', '200', '2', '400', '', '');"
            "insert into popedom (id, pid, name, menuID, estateid, graphID) values ('R1', '0', '收费员', '', '', '');"
            "insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) "
            "values ('N1', '0', 'lee', '李', 'x', 'R1', '', '0');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('G1', '0', 'N1', 'C1', 'L')");
    }

    const Register& Row() const { return kRegisters[std::get<0>(GetParam())]; }
    Meanwhile Case() const { return std::get<1>(GetParam()); }

    // Opens the register, shows the row of the key and lets the test drive it.
    void Drive(const std::function<void(CDialog&, CListCtrl&)>& drive)
    {
        const Register& r = Row();
        std::unique_ptr<CDialog> dialog = r.make();
        seam.AnswerModal([&](CDialog& d) {
            if (r.prepare)
                r.prepare(d);
            auto& list = *static_cast<CListCtrl*>(d.GetDlgItem(r.listId));
            int row = list.GetItemCount() - 1;
            while (row >= 0 && list.GetItemText(row, r.keyColumn) != r.key)
                --row;
            EXPECT_GE(row, 0) << r.key;
            if (row >= 0) {
                list.ClickItem(row);
                drive(d, list);
            }
            return IDOK;
        });
        dialog->DoModal();
    }

    // The other desk acts between the form's filling and the click.
    void ClickWhileOtherDeskActs(CDialog& dialog, int button, const char* statement)
    {
        OtherDesk desk(ConnectionText("estate"), {statement});
        ASSERT_EQ(desk.Failure(), "");
        Click(dialog, button);
        EXPECT_EQ(desk.Finish(), "");
    }

    static std::vector<std::string> TableRows(const char* table)
    {
        return Rows(std::string("select * from ") + table + " order by id");
    }

    // The table as the statement alone leaves it.
    static std::vector<std::string> TableAfter(const char* table, const char* statement)
    {
        CTransactionGuard guard;  // never committed
        Run(statement);
        return TableRows(table);
    }

    static CString Queue() { return Value("select isnull(va, '') from config where name = 'chargeroomid'"); }
};

using RegisterSaveTest = RegistersTwoDesksTest;

TEST_P(RegisterSaveTest, SavesAloneOrRefusesARowChangedRenumberedOrDeletedMeanwhile)
{
    const Register& r = Row();
    const char* statement = StatementOf(r, Case());
    if (Case() != Meanwhile::Nothing && !statement)
        GTEST_SKIP() << "no program renumbers this register's rows";
    const CString queued = Queue();
    const std::vector<std::string> expected = statement ? TableAfter(r.table, statement) : TableRows(r.table);
    Drive([&](CDialog& dialog, CListCtrl& list) {
        if (r.edit) {
            r.edit(dialog, list);
        } else {
            Click(dialog, r.modify);
            for (const Typed& typed : r.typed)
                Type(dialog, typed.control, typed.text);
        }
        if (r.asked)
            seam.AnswerMessageBox(IDOK);
        if (!statement) {
            Click(dialog, r.addSave);
            return;
        }
        const CString saveCaption = TextOf(dialog, r.addSave);
        ClickWhileOtherDeskActs(dialog, r.addSave, statement);
        EXPECT_EQ(TextOf(dialog, r.addSave), saveCaption) << "the form stays open";
    });
    std::vector<CString> shown;
    if (r.asked)
        shown.push_back(r.asked);
    if (!statement) {
        if (r.told)
            shown.push_back(r.told);
        EXPECT_EQ(Shown(), shown);
        EXPECT_EQ(Value(r.saved), CString(r.savedValue));
        EXPECT_EQ(Queue(), *r.queued ? queued + r.queued + "," : queued);
        return;
    }
    shown.push_back(Refusal(r.saveFailure, r.rowName, "保存"));
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(TableRows(r.table), expected);
    EXPECT_EQ(Queue(), queued);
}

using RegisterDeleteTest = RegistersTwoDesksTest;

TEST_P(RegisterDeleteTest, DeletesAloneOrRefusesARowChangedOrRenumberedMeanwhile)
{
    const Register& r = Row();
    const char* statement = StatementOf(r, Case());
    if (Case() != Meanwhile::Nothing && !statement)
        GTEST_SKIP() << "no program renumbers this register's rows";
    const std::vector<std::string> expected =
        statement ? TableAfter(r.table, statement) : TableAfter(r.table, r.remove);
    Drive([&](CDialog& dialog, CListCtrl&) {
        seam.AnswerMessageBox(IDOK);  // a question before the delete, where the register asks one
        if (statement)
            ClickWhileOtherDeskActs(dialog, r.removeButton, statement);
        else
            Click(dialog, r.removeButton);
    });
    if (statement) {
        ASSERT_FALSE(Shown().empty());
        EXPECT_EQ(Shown().back(), Refusal(r.deleteFailure, r.rowName, "删除"));
    }
    EXPECT_EQ(TableRows(r.table), expected);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<size_t, Meanwhile>>& info)
{
    static const char* const kCases[] = {"Alone", "ChangedMeanwhile", "RenumberedMeanwhile", "DeletedMeanwhile"};
    return std::string(kRegisters[std::get<0>(info.param)].name) + "_" +
           kCases[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Registers, RegisterSaveTest,
                         testing::Combine(testing::Range(size_t{0}, std::size(kRegisters)),
                                          testing::Values(Meanwhile::Nothing, Meanwhile::Changed, Meanwhile::Renumbered,
                                                          Meanwhile::Deleted)),
                         CaseName);

// The registers that delete a plain row; the others remove a row with
// everything below it (EstateRemoval).
std::vector<size_t> DeletingRegisters()
{
    std::vector<size_t> deleting;
    for (size_t index = 0; index < std::size(kRegisters); ++index) {
        if (kRegisters[index].deleteFailure)
            deleting.push_back(index);
    }
    return deleting;
}

INSTANTIATE_TEST_SUITE_P(Registers, RegisterDeleteTest,
                         testing::Combine(testing::ValuesIn(DeletingRegisters()),
                                          testing::Values(Meanwhile::Nothing, Meanwhile::Changed,
                                                          Meanwhile::Renumbered)),
                         CaseName);

}  // namespace
