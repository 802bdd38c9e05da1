// Every register, driven through its window while another desk, a process of
// its own, changes the row the form was filled from: the save (or the
// delete) is refused, the other desk's row stays as it left it, nothing of
// this desk's write is kept and no room is queued. Alone, the same save
// stores the form.
//
// A register joins with one row of kRegisters: the dialog and its parent,
// the row edited (found by a list column's text), what the form is given,
// what its save stores, and the other desk's three statements. A form that
// is driven otherwise (an editor of one row, a tree of items, buttons, words
// or a page of its own) gives its Driver.
#include "estatecore/core/tests/DialogFixture.h"

#include "estatecore/charges/CApportionInputDlg.h"
#include "estatecore/charges/CChargeSetDlg.h"
#include "estatecore/charges/CInputReadingDlg.h"
#include "estatecore/charges/CNBFeeItemDlg.h"
#include "estatecore/charges/CReadingGridDlg.h"
#include "estatecore/charges/CWarnSetDlg.h"
#include "estatecore/charges/CWatAndEleNumDlg.h"
#include "estatecore/charges/CWaterChargeSetDlg.h"
#include "estatecore/collection/CInputOtherChargeDlg.h"
#include "estatecore/collection/CNBFeeDlg.h"
#include "estatecore/core/CCellPopedomDlg.h"
#include "estatecore/core/CChangePasswordDlg.h"
#include "estatecore/core/CInitDlg.h"
#include "estatecore/core/CMngRegionDlg.h"
#include "estatecore/core/COperatorDlg.h"
#include "estatecore/core/CPartPopedomDlg.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/CPrintSetDlg.h"
#include "estatecore/core/CTypeMngDlg.h"
#include "estatecore/estate/CBuildingDlg.h"
#include "estatecore/estate/CBuildingEDlg.h"
#include "estatecore/estate/CCellDlg.h"
#include "estatecore/estate/CCellEDlg.h"
#include "estatecore/estate/CEstateDlg.h"
#include "estatecore/estate/CEstateEDlg.h"
#include "estatecore/estate/CFloorsDlg.h"
#include "estatecore/estate/CRoomDlg.h"
#include "estatecore/estate/CStoreDlg.h"
#include "estatecore/owners/CClientInfoDlg.h"
#include "estatecore/owners/CCouncialDlg.h"
#include "estatecore/owners/CCouncilMemberDlg.h"
#include "estatecore/owners/CInfoDlg.h"
#include "estatecore/owners/COwnerCouncilDlg.h"
#include "estatecore/owners/COwnerDataDlg.h"
#include "estatecore/parking/CCarBarnInfoDlg.h"
#include "estatecore/parking/CCarDIADLOG.h"
#include "estatecore/parking/CCarbarnDlg.h"
#include "estatecore/parking/CParkDlg.h"
#include "estatecore/services/CCleanArrangeDlg.h"
#include "estatecore/services/CCleanExamineDlg.h"
#include "estatecore/services/CLawMngDlg.h"
#include "estatecore/services/CRepairMngDlg.h"
#include "estatecore/services/CVegeDIALOG.h"
#include "estatecore/services/CVirescenceDetailDlg.h"
#include "estatecore/services/CVirescenceDlg.h"
#include "estatecore/services/CVirescenceExamDlg.h"
#include "estatecore/stockstaff/CEmployeeCheckDlg.h"
#include "estatecore/stockstaff/CEmployeeInfDlg.h"
#include "estatecore/stockstaff/CExportMa.h"
#include "estatecore/stockstaff/CMaterialDlg.h"
#include "estatecore/stockstaff/COperationDlg.h"
#include "estatecore/stockstaff/CSectionSetDlg.h"
#include "estatecore/stockstaff/CStockApplyDlg.h"
#include "estatecore/stockstaff/CWageChargeDlg.h"
#include "estatecore/stockstaff/CWageNameDlg.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "testsupport/OtherDesk.h"

#include <QDate>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace registers_two_desks_test {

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

void ClickButton(CDialog& dialog, int id)
{
    static_cast<CButton*>(dialog.GetDlgItem(id))->Click();
}

// Clicks the row of the list that shows the key in the column.
void ClickListRow(CDialog& dialog, int listId, int keyColumn, const char* key)
{
    auto& list = *static_cast<CListCtrl*>(dialog.GetDlgItem(listId));
    int row = list.GetItemCount() - 1;
    while (row >= 0 && list.GetItemText(row, keyColumn) != key)
        --row;
    EXPECT_GE(row, 0) << key;
    if (row >= 0)
        list.ClickItem(row);
}

// How a form is brought to the row and saved or deleted. Empty: a register
// of the cycle, whose row is clicked in its list, changed by Modify (4022),
// saved by Add/Save (3001) and deleted by 3139.
struct Driver {
    // Shows the row and opens its change: the window holding the form's
    // controls and its save button.
    std::function<CDialog&(CDialog&)> change;
    int saveButton = ADD_SAVE;
    // Shows the row to be deleted.
    std::function<void(CDialog&)> select;
    int deleteButton = DEL;
    // The page the typed texts go to, where it is not the change's window.
    std::function<CDialog&(CDialog&)> page = nullptr;
    // What the form is given besides typed texts.
    std::function<void(CDialog&)> fill = nullptr;
    // A form that is a dialog of its own: shows the row, opens the form and
    // runs the save's steps in it, in place of the change.
    std::function<void(CDialog&, const std::function<void(CDialog&)>&)> inOwnForm = nullptr;
};

// A register with buttons of its own.
Driver ListDriver(int listId, int keyColumn, const char* key, int modifyButton, int saveButton, int deleteButton)
{
    return {[=](CDialog& dialog) -> CDialog& {
                ClickListRow(dialog, listId, keyColumn, key);
                ClickButton(dialog, modifyButton);
                return dialog;
            },
            saveButton, [=](CDialog& dialog) { ClickListRow(dialog, listId, keyColumn, key); }, deleteButton};
}

// An editor opened on one row, saved by its button; it deletes nothing.
Driver Editor(int saveButton)
{
    return {[](CDialog& dialog) -> CDialog& { return dialog; }, saveButton, nullptr, DEL};
}

// The charge item named, picked in the item tree and changed on the item page.
Driver ChargeItemDriver(const char* name)
{
    const auto pick = [name](CDialog& dialog) {
        CTreeCtrl& tree = static_cast<CChargeSetDlg&>(dialog).m_TypeTree;
        HTREEITEM item = tree.GetRootItem();
        while (item && tree.GetItemText(item) != name)
            item = tree.GetNextSiblingItem(item);
        ASSERT_NE(item, nullptr) << name;
        tree.ClickItem(item);
    };
    return {[pick](CDialog& dialog) -> CDialog& {
                pick(dialog);
                ClickButton(dialog, 3004);
                return static_cast<CChargeSetDlg&>(dialog).m_tab.m_infor;
            },
            3133, pick, 3002};
}

// The rights a park's or a car space's delete asks for: the layout's edit
// and the edit of park K1, given to the role the operator logs in with.
constexpr const char* kParkRights =
    "insert into popedom (id, pid, name, menuID, estateid, graphID) values ('role', '0', 'r', '', '', '');"
    "update popedom set graphID = (select id from popedommodule where mngname = '编辑图层') || ',' where id = 'role';"
    "insert into cellpopedom (id, pid, opid, cellid, operat) values ('K1-e', '0', '12', 'K1', 'E')";

// A register of the cycle whose delete asks for the rights of kParkRights.
Driver WithParkRights(int listId, const char* key)
{
    return {nullptr, ADD_SAVE,
            [=](CDialog& dialog) {
                CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "系统管理员", "role", nullptr);
                ClickListRow(dialog, listId, 0, key);
            },
            DEL};
}

template <typename Dialog>
MakeDialog Editing(const std::function<void(Dialog&)>& open)
{
    return [open] {
        auto dialog = std::make_unique<Dialog>();
        open(*dialog);
        return dialog;
    };
}

// A register whose list is readied first: a tree item clicked, a period
// queried, an application shown.
Driver ListDriverAfter(const std::function<void(CDialog&)>& ready, int listId, int keyColumn, const char* key,
                       int modifyButton, int saveButton, int deleteButton)
{
    const Driver driver = ListDriver(listId, keyColumn, key, modifyButton, saveButton, deleteButton);
    return {[ready, change = driver.change](CDialog& dialog) -> CDialog& {
                ready(dialog);
                return change(dialog);
            },
            saveButton,
            [ready, select = driver.select](CDialog& dialog) {
                ready(dialog);
                select(dialog);
            },
            deleteButton};
}

void ClickFirstBelt(CDialog& dialog)
{
    CTreeCtrl& tree = static_cast<first::CVirescenceExamDlg&>(dialog).m_tree;
    tree.ClickItem(tree.GetChildItem(tree.GetRootItem()));
}

// The assessments filled in a period that starts this year.
void QueryFromNewYear(CDialog& dialog)
{
    static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(3059))->PickDateTime(QDate(2024, 1, 1).startOfDay());
    static_cast<CButton*>(dialog.GetDlgItem(8013))->Click();
}

void ShowFirstApplication(CDialog& dialog)
{
    static_cast<CListCtrl*>(dialog.GetDlgItem(3023))->ClickItem(0);
}

// One purchase application with one line.
const char kPurchaseSeed[] =
    "insert into stockapply (id, pid, applynumber, subject, proposer) values ('A1', '0', 'SQ1', '清洁用品', '王五');"
    "insert into stockapplycontent (id, pid, codename, name, amount, unitprice, money, provider, ispass) "
    "values ('L1', 'A1', 'A01', '扫帚', '2', '12.5', '25', '百货公司', '否')";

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
    // Where the register differs from the cycle's defaults:
    Driver driver = {};
    const char* prepare = nullptr;      // rows the form needs beyond the common ones
    std::vector<CString> asked = {};    // the questions each save asks first, answered yes
    const char* savedNotice = nullptr;  // what a save alone tells
    int deleteAnswer = IDOK;            // the answer to the delete's question
    const char* refusal = nullptr;      // the form's own words for the save's refusal
    // Its words for a row renumbered or deleted, where the form tells them
    // from a changed one.
    const char* goneRefusal = nullptr;
    // A save that only adds a row reads no row another desk could change
    // meanwhile: it is driven alone here and raced in the form's own test.
    bool savesListedRow = true;
    // The save button's caption after a refusal where the form reads its list
    // again; nullptr where the form stays open as it was.
    const char* refusedCaption = nullptr;
    // Its words for the delete's refusal, where they are its own.
    const char* deleteRefusal = nullptr;
};

// owners
const char* const kClient = "insert into clientinfo (id, pid, num, name) values ('K1', '0', 'C001', '百货商店')";
// Three councils, the first with a member.
const char* const kCouncils =
    "insert into council (id, pid, name, number, estateid, mngregion) values ('N1', '0', '一委', '01', 'E1', 'B1'), "
    "('N2', '0', '二委', '02', 'E1', 'B1'), ('N3', '0', '三委', '03', 'E1', 'B1');"
    "insert into councilmember (id, number, ownerid, councilnum) values ('M1', 'M1', 'O1', '01')";

// A council member's form, given the second council.
Driver CouncilMemberDriver()
{
    Driver driver = ListDriver(3000, 0, "M1", 3004, ADD_SAVE, 3002);
    driver.fill = [](CDialog& dialog) {
        auto* council = static_cast<CComboBox*>(dialog.GetDlgItem(1015));
        council->PickItem(council->FindStringExact(-1, "二委"));
    };
    return driver;
}

// The residents page of the room hub, which saves its pages together.
const char* const kResident =
    "insert into userinfo (id, pid, name, telephone) values ('W1', '0', '王五', '123');"
    "update room set residentid = 'W1' where id = 'R1';"
    "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P9', '0', '', 'C1', 'e')";

Driver ResidentPageDriver()
{
    Driver driver = Editor(3147);
    driver.page = [](CDialog& hub) -> CDialog& { return static_cast<CInfoDlg&>(hub).m_residentPage; };
    return driver;
}

// core and collection
// The client's fees, shown by the client's number.
Driver ClientFeesDriver()
{
    const auto show = [](CDialog& dialog) {
        static_cast<CEdit*>(dialog.GetDlgItem(4001))->TypeText("K-01");
        ClickButton(dialog, 3148);
        ClickListRow(dialog, 3000, 0, "场地费");
    };
    return {[show](CDialog& dialog) -> CDialog& {
                show(dialog);
                ClickButton(dialog, 3004);
                return dialog;
            },
            ADD_SAVE, show, DEL};
}

// The cell's rights changed in place by a click on their column.
Driver CellRightsDriver()
{
    return Driver{[](CDialog& dialog) -> CDialog& {
                      ClickListRow(dialog, 3000, 2, "1单元");
                      auto& list = *static_cast<CListCtrl*>(dialog.GetDlgItem(3000));
                      list.ClickItem(list.GetSelectionMark(), CCellPopedomDlg::EditColumn);
                      return dialog;
                  },
                  3147, nullptr, DEL};
}

// core
// A dialog opened in the session of the operator named, logged in with the
// password as stored.
template <typename Dialog>
MakeDialog LoggedIn(const char* name, const char* password)
{
    return [=] {
        CPopedomMng::GetPopedomMng()->SetInfo(name, password, "", "R1", nullptr);
        return std::make_unique<Dialog>();
    };
}

// Numbered receipts, the next from 100.
const char* const kNumberedReceipts =
    "update config set va = 'TRUE' where name = 'PBBILL';update config set va = '100' where name = 'PRINTNUM';"
    "update config set va = 'SK' where name = 'PNUM';update config set va = '6' where name = 'PBC'";

// The office as it was last saved.
const char* const kOffice =
    "update config set va = '01' where name = 'MRNum';update config set va = '东区管理处' where name = 'MRName';"
    "update config set va = '赵六' where name = 'Mgr';update config set va = '5551234' where name = 'MRTel';"
    "update config set va = '东区1号' where name = 'MRPlace';update config set va = '' where name = 'MRRemark'";

MakeDialog RoomHub(const char* room)
{
    return [room] {
        auto hub = std::make_unique<CInfoDlg>();
        hub->SetRoomNum(room, 0, 0);
        return hub;
    };
}

// estate: the room hub's room and clone pages
// The rights on the room's cell that the hub's save asks for.
const char* const kRoomHubRights =
    "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P9', '0', '', 'C1', 'e')";

// A page of a sheet that saves its pages together by its button 3147.
template <typename Sheet, auto page>
Driver PageOf()
{
    Driver driver = Editor(3147);
    driver.page = [](CDialog& sheet) -> CDialog& { return static_cast<Sheet&>(sheet).*page; };
    return driver;
}

// The clone page of the hub, room 0102 chosen as the target.
Driver ClonePageDriver()
{
    Driver driver{[](CDialog& hub) -> CDialog& {
                      ClickButton(hub, 4148);
                      return static_cast<CInfoDlg&>(hub).m_clonePage;
                  },
                  4148, nullptr, DEL};
    driver.fill = [](CDialog& page) {
        CListBox& candidates = static_cast<first::CCloneDlg&>(page).m_candidates;
        candidates.ClickItem(candidates.FindStringExact(-1, "A01-3-1-0102"));
        ClickButton(page, 3119);
    };
    return driver;
}

// charges: the readings, the meter numbers and the warnings
// Room 0101 holds owner 张三 and water meter 水费, last read 100; cell 1单元
// has the shared water meter 公摊水, last read 1000. admin (id 12) may see
// and edit the cell.
const char* const kMeters =
    "insert into waterchargeitem (id, pid, chargename, unitprice, type, name, mul, rorder, stop) "
    "values ('W1', '0', '水费', '2', '水表', '冷水表', '1', 'UP', '0'), "
    "('W2', '0', '公摊水', '2', '水表', '公摊表', '1', 'UP', '0');"
    "insert into usermeter (id, pid, roomid, chargename) values ('M1', '0', 'A01-3-1-0101', '水费');"
    "insert into usermeter (id, pid, cellid, chargename) values ('M2', '0', 'A01-3-1', '公摊水');"
    "insert into watandele (id, pid, roomid, type, name, readtime, reading, state, isrefundment, isblank) "
    "values ('L1', '0', 'A01-3-1-0101', '水表', '水费', '2024-01-01 08:00:00', '100', '已收', '未退', '0');"
    "insert into apportioncharge (id, pid, cellid, name, readdate, cdata) "
    "values ('A1', '0', 'A01-3-1', '公摊水', '2024-01-01 08:00:00', '1000');"
    "update room set ownerid = 'O1', isbelong = '是' where id = 'R1';"
    "update ownerinfo set roomid = 'A01-3-1-0101' where id = 'O1';"
    "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P1', '0', '12', 'C1', 'E'), "
    "('P2', '0', '12', 'C1', 'L')";
// Another desk enters a newer reading of the room's meter, or refunds the
// last one, which then no longer counts.
const char* const kNewerReading =
    "insert into watandele (id, pid, roomid, type, name, readtime, reading, state, isrefundment, isblank) "
    "values ('L2', '0', 'A01-3-1-0101', '水表', '水费', '2024-06-01 08:00:00', '130', '未收', '未退', '0')";
const char* const kRefundedReading = "update watandele set isrefundment = '已退' where id = 'L1'";
const char* const kLastReadingDeleted = "delete from watandele where id = 'L1'";
// A reading of 150 owed by the room.
const char* const kReadingOwed =
    "select count(*) from watandele where roomid = 'A01-3-1-0101' and reading = '150' and state = '未收'";
const char* const kSaveReadings = "确实要保存本次读数吗？\n 数据一旦保存，将不可修改！";

// The room's reading form, its meter 水费 picked in the tree of meter types.
Driver RoomReadingDriver()
{
    return {[](CDialog& dialog) -> CDialog& {
                CTreeCtrl& tree = static_cast<CInputReadingDlg&>(dialog).m_tree;
                HTREEITEM meter = nullptr;
                for (HTREEITEM type = tree.GetRootItem(); type && !meter; type = tree.GetNextSiblingItem(type)) {
                    meter = tree.GetChildItem(type);
                    while (meter && tree.GetItemText(meter) != "水费")
                        meter = tree.GetNextSiblingItem(meter);
                }
                EXPECT_NE(meter, nullptr);
                if (meter)
                    tree.ClickItem(meter);
                return dialog;
            },
            3138, nullptr, DEL};
}

int ReadingColumnOf(const CReadingGridDlg& grid)
{
    return grid.ReadingColumn();
}

int ReadingColumnOf(const CApportionInputDlg&)
{
    return CApportionInputDlg::READING_COLUMN;
}

// A grid queried with its first cell, the reading typed on its first line.
template <typename Grid>
Driver GridDriver(const char* reading)
{
    return {[=](CDialog& dialog) -> CDialog& {
                ClickButton(dialog, 3148);
                auto& grid = static_cast<Grid&>(dialog);
                grid.m_editor.Open(0, ReadingColumnOf(grid));
                grid.m_editor.TypeText(reading);
                grid.m_editor.EndEdit(TRUE);
                return dialog;
            },
            3138, nullptr, DEL};
}

// The number of the meter of room 0101, typed in the list of its numbers.
Driver MeterNumberDriver()
{
    return {[](CDialog& dialog) -> CDialog& {
                static_cast<CEdit*>(dialog.GetDlgItem(3142))->TypeText("0101");
                ClickButton(dialog, 3148);
                auto& numbers = static_cast<CWatAndEleNumDlg&>(dialog);
                numbers.m_editor.Open(0, 3);
                numbers.m_editor.TypeText("W-5");
                numbers.m_editor.EndEdit(TRUE);
                return dialog;
            },
            3138, nullptr, DEL};
}

// A new warning for 保洁费; the listed one of 物业管理费 is deleted.
const char* const kWarnings =
    "insert into chargeitem (id, pid, name, chargetype, stop) values ('I1', '0', '物业管理费', '物业费', '0'), "
    "('I2', '0', '保洁费', '物业费', '0');"
    "insert into warnset (id, days, name, type) values ('I1', '3', '物业管理费', '3');"
    "update chargeitem set wdays = '3' where id = 'I1'";

Driver WarningDriver()
{
    return {[](CDialog& dialog) -> CDialog& {
                ClickButton(dialog, 3001);
                auto* items = static_cast<CComboBox*>(dialog.GetDlgItem(3200));
                items->PickItem(items->FindStringExact(-1, "保洁费"));
                return dialog;
            },
            3001, [](CDialog& dialog) { ClickListRow(dialog, 3155, 0, "物业管理费"); }, 3002};
}

// A form opened by admin, who may see and edit cell 1单元 (kMeters).
template <typename Dialog>
MakeDialog ByAdmin()
{
    return [] {
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "系统管理员", "", nullptr);
        return std::make_unique<Dialog>();
    };
}

template <typename Dialog>
MakeDialog ForRoom(const char* room)
{
    return [room] {
        auto dialog = std::make_unique<Dialog>();
        dialog->SetRoomID(room);
        return dialog;
    };
}

// stockstaff: stock documents and wages
// A stock register's document (and line) shown in its lists; its form, a
// dialog of its own, opened by the Modify button and saved by OK.
Driver StockDocumentDriver(int items, const char* number, int conts, const char* code, int modifyButton,
                           int deleteButton)
{
    const auto show = [=](CDialog& dialog) {
        ClickListRow(dialog, items, 0, number);
        if (code)
            ClickListRow(dialog, conts, 0, code);
    };
    Driver driver{nullptr, IDOK, show, deleteButton};
    driver.inOwnForm = [show, modifyButton](CDialog& dialog, const std::function<void(CDialog&)>& save) {
        show(dialog);
        UiSeam::Current()->AnswerModal([save](CDialog& form) {
            save(form);
            return IDCANCEL;  // a saved form has ended itself with IDOK
        });
        ClickButton(dialog, modifyButton);
    };
    return driver;
}

// Stock-in R-001 booked 10 of A01 into 主仓库, stock-out C-001 issued 4 of
// A01 from there; the depot holds 10.
const char kStockSeed[] =
    "insert into goodsdata (id, pid, codename, name, unitprice) values ('G1', '0', 'A01', '扫帚', '12.5');"
    "insert into entermaterial (id, pid, docnumber, depot, buyer, depotruler, enterdate) "
    "values ('D1', '0', 'R-001', '主仓库', '李四', '王五', '2026-03-05');"
    "insert into entercontent (id, pid, codename, name, amount, unitprice, money, provider) "
    "values ('L1', 'D1', 'A01', '扫帚', '10', '12.5', '125.000000', '某厂');"
    "insert into exportmaterial (id, pid, docnumber, depot, person, usedept, purpose, exportdate) "
    "values ('X1', '0', 'C-001', '主仓库', '赵六', '', '维修', '2026-03-06');"
    "insert into exportcontent (id, pid, name, amount, unitprice, money, codename) "
    "values ('E1', 'X1', '扫帚', '4', '12.5', '50.000000', 'A01');"
    "insert into stockinfo (id, pid, codename, depot, stockamount) values ('S1', '0', 'A01', '主仓库', 10)";

// A document or line that another desk changed or removed since it was listed.
const char kStockLineChanged[] = "该条目已被其他操作员修改或删除，本次操作没有保存，请重新打开单据。";

// Employee E01's wages of March 2024, shown by querying that month.
const char kWageSeed[] =
    "insert into employeeinfo (id, pid, number, name) values ('M1', '0', 'E01', '王五');"
    "insert into wagename (id, pid, name, type, charge, odr) values ('N1', '0', '基本工资', '收入', '2000', 1);"
    "insert into wagecharge (id, pid, ownerid, name, nameid, cyear, cmonth, charge) "
    "values ('W1', '0', 'M1', '基本工资', 'N1', '2024', '03', '3000')";

// A row whose delete is refused in the form's own words.
Register DeleteRefusedAs(const char* words, Register row)
{
    row.deleteRefusal = words;
    return row;
}

Driver WageSheetDriver()
{
    Driver driver = Editor(3147);
    driver.change = [](CDialog& dialog) -> CDialog& {
        static_cast<CEdit*>(dialog.GetDlgItem(3141))->TypeText("2024");
        static_cast<CEdit*>(dialog.GetDlgItem(4003))->TypeText("03");
        ClickButton(dialog, 3148);
        return dialog;
    };
    driver.fill = [](CDialog& dialog) {
        CListCtrlCurrencyEdit& editor = static_cast<CWageChargeDlg&>(dialog).m_editor;
        editor.Open(0, 6);
        editor.TypeText("3600");
        editor.EndEdit(TRUE);
    };
    return driver;
}

const Register kRegisters[] = {
    // estate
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
     "删除失败",
     "管理区域“A01”",
     {},
     nullptr,
     {},
     nullptr,
     IDYES},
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
     "删除失败",
     "楼宇“3”",
     {},
     nullptr,
     {},
     nullptr,
     IDYES},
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
     "删除失败",
     "单元“1单元”",
     {},
     nullptr,
     {},
     nullptr,
     IDYES},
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
     "删除失败",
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
    // The editors the tree and the tiles open on one row.
    {"EstateEditor",
     Editing<CEstateEDlg>([](CEstateEDlg& d) { d.SetModify(1, "E1", "小区"); }),
     0,
     0,
     "",
     {{3006, "新花园"}},
     "select name from estate where id = 'E1'",
     "新花园",
     "",
     "estate",
     "update estate set place = '别处' where id = 'E1'",
     "update estate set number = 'A09' where id = 'E1'",
     "delete from estate where id = 'E1'",
     "保存失败!",
     nullptr,
     "管理区域“A01”",
     Editor(3147)},
    {"BuildingEditor",
     Editing<CBuildingEDlg>([](CBuildingEDlg& d) { d.SetModify(1, "E1", "B1"); }),
     0,
     0,
     "",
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
     "楼宇“3”",
     Editor(3147),
     nullptr,
     {"确认要修改吗？\n 修改后楼层、房间中原来的数据将丢失。"}},
    {"CellEditor",
     Editing<CCellEDlg>([](CCellEDlg& d) { d.SetInfo("C1", "B1"); }),
     0,
     0,
     "",
     {{3015, "新备注"}},
     "select remark from cell where id = 'C1'",
     "新备注",
     "",
     "cell",
     "update cell set npramount = '3' where id = 'C1'",
     "update cell set num = 'A01-3-9' where id = 'C1'",
     "delete from cell where id = 'C1'",
     "保存失败!",
     nullptr,
     "单元“1单元”",
     Editor(3147),
     nullptr,
     {"确认要修改吗？\n 修改后楼层、房间中原来的数据将丢失。"}},
    {"BuildingGroupEditor",
     Editing<CFloorsDlg>([](CFloorsDlg& d) { d.SetInfo("E1", "B1"); }),
     0,
     0,
     "",
     {{3015, "新备注"}},
     "select remark from building where id = 'B1'",
     "新备注",
     "",
     "building",
     "update building set remark = '别人的' where id = 'B1'",
     "update building set number = '9', num = 'A01-9' where id = 'B1'",
     "delete from building where id = 'B1'",
     "保存失败！",
     nullptr,
     "楼层集“三号楼”",
     Editor(3147),
     "update building set roomamount = '2' where id = 'B1'",
     {"确认要修改吗？\n 修改后原来的数据将丢失。"}},
    {"CellGroupEditor",
     Editing<CFloorDlg>([](CFloorDlg& d) { d.SetInfo("B1", "C1"); }),
     0,
     0,
     "",
     {{3015, "新备注"}},
     "select remark from cell where id = 'C1'",
     "新备注",
     "",
     "cell",
     "update cell set roomamount = '7' where id = 'C1'",
     "update cell set num = 'A01-3-9' where id = 'C1'",
     "delete from cell where id = 'C1'",
     "保存失败！",
     nullptr,
     "楼层“1单元”",
     Editor(3147),
     nullptr,
     {"确认要修改吗？\n 修改后原来的数据将丢失。"}},
    // estate: the room hub's room and clone pages
    // A new area changes what the room owes.
    {"RoomHubRoomPage",
     RoomHub("A01-3-1-0101"),
     0,
     0,
     "",
     {{4030, "88.5"}},
     "select buildarea from room where id = 'R1'",
     "88.5",
     "A01-3-1-0101",
     "room",
     "update room set remark = '别人的' where id = 'R1'",
     "update room set name = '0109', num = 'A01-3-1-0109' where id = 'R1'",
     "delete from room where id = 'R1'",
     nullptr,
     nullptr,
     nullptr,
     PageOf<CInfoDlg, &CInfoDlg::m_roomPage>(),
     kRoomHubRights,
     {},
     "你的记录已成功保存。",
     IDOK,
     "房间A01-3-1-0101的房间资料已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。"},
    // The source copied is the row; a target renumbered or deleted meanwhile
    // is the clone's own two-desk test.
    {"RoomHubClonePage",
     RoomHub("A01-3-1-0101"),
     0,
     0,
     "",
     {},
     "select buildarea from room where id = 'R2'",
     "80",
     "A01-3-1-0102",
     "room",
     "update room set remark = '别人的' where id = 'R1'",
     "update room set name = '0109', num = 'A01-3-1-0109' where id = 'R1'",
     "delete from room where id = 'R1'",
     nullptr,
     nullptr,
     nullptr,
     ClonePageDriver(),
     "insert into room (id, pid, num, name) values ('R2', 'C1', 'A01-3-1-0102', '0102')",
     {},
     "克隆成功！",
     IDOK,
     "克隆失败！\n房间“A01-3-1-0101”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次克隆没有生效，请重新查询。"},
    // parking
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
     "删除失败",
     "停车场“1”",
     WithParkRights(4049, "1"),
     kParkRights},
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
     "删除失败",
     "车位“A01-P-1-1”",
     WithParkRights(4057, "A01-P-1-1"),
     kParkRights},
    {"Vehicles",
     Alone<CCarDIADLOG>(),
     3000,
     0,
     "京A10001",
     {{3029, "010-1234"}},
     "select telephone from carinfo where brandnumber = '京A10001'",
     "010-1234",
     "",
     "carinfo",
     "update carinfo set remark = '别人的' where id = 'A1'",
     "update carinfo set brandnumber = '京A10009' where id = 'A1'",
     "delete from carinfo where id = 'A1'",
     "保存失败！",
     "删除失败！",
     "车辆“京A10001”",
     ListDriver(3000, 0, "京A10001", 3004, 3001, 3002),
     "insert into carinfo (id, pid, brandnumber, sort, carmaster) values ('A1', '0', '京A10001', '小型车', '张三')",
     {},
     "你的记录已经成功保存。"},
    // parking: the car-space sheet's data page
    {"CarSpaceSheetDataPage",
     Editing<CCarBarnInfoDlg>([](CCarBarnInfoDlg& d) { d.SetCarBarn("A01-P-1-1", 0, 0); }),
     0,
     0,
     "",
     {{4003, "东侧"}},
     "select position from carbarn where id = 'V1'",
     "东侧",
     "",
     "carbarn",
     "update carbarn set remark = '别人的' where id = 'V1'",
     "update carbarn set num = 'A01-P-1-9' where id = 'V1'",
     "delete from carbarn where id = 'V1'",
     "保存失败！",
     nullptr,
     "车位“A01-P-1-1”",
     PageOf<CCarBarnInfoDlg, &CCarBarnInfoDlg::m_dataPage>(),
     "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P9', '0', '', 'K1', 'e')",
     {},
     "你的记录已成功保存。",
     IDOK,
     nullptr,
     "车位“A01-P-1-1”已不存在，可能是其他用户刚刚删除了它。\n本次保存没有生效。"},
    // charges: every room owes anew after an item's change
    {"ChargeItems",
     Alone<CChargeSetDlg>(),
     0,
     0,
     "",
     {{3015, "新备注"}},
     "select remark from chargeitem where id = 'I1'",
     "新备注",
     "%%",
     "chargeitem",
     "update chargeitem set unitprice = '9' where id = 'I1'",
     "update chargeitem set name = '管理费' where id = 'I1'",
     "delete from chargeitem where id = 'I1'",
     "保存失败！",
     "删除失败！",
     "费用“物业管理费”",
     ChargeItemDriver("物业管理费"),
     "insert into chargeitem (id, pid, name, type, chargetype, countunit, chargecyc, unitprice, countstyle, latefee, "
     "cdays, dis, stop) values ('I1', '0', '物业管理费', '收入', '物业费', '月', '1', '1.5', '建筑面积', '0', '1', 100, "
     "'0')",
     {},
     "你的记录已经成功保存。"},
    {"MeterItems",
     Alone<CWaterChargeSetDlg>(),
     3155,
     0,
     "水费",
     {{3010, "2.5"}},
     "select unitprice from waterchargeitem where id = 'W1'",
     "2.5",
     "%%",
     "waterchargeitem",
     "update waterchargeitem set mul = '2' where id = 'W1'",
     "update waterchargeitem set chargename = '热水费' where id = 'W1'",
     "delete from waterchargeitem where id = 'W1'",
     "保存失败！",
     "删除失败！",
     "费用“水费”",
     ListDriver(3155, 0, "水费", 3004, 3001, 3002),
     "insert into waterchargeitem (id, pid, chargename, unitprice, type, name, isapportion, latefee, cdays, mul, rorder, "
     "stop) values ('W1', '0', '水费', '1.5', '水表', '冷水表', '0', '0', '1', '1', 'UP', '0')",
     {},
     "你的记录保存成功！"},
    // A deleted non-business item stays, stopped.
    {"NonBusinessItems",
     Alone<CNBFeeItemDlg>(),
     4154,
     0,
     "复印费",
     {{19123, "0.8"}},
     "select unprice from nbfeeitem where id = 'N1'",
     "0.8",
     "",
     "nbfeeitem",
     "update nbfeeitem set remark = '别人的' where id = 'N1'",
     "update nbfeeitem set name = '打印费' where id = 'N1'",
     "update nbfeeitem set stop = '1' where id = 'N1'",
     "保存失败！",
     "删除失败！",
     "费用“复印费”",
     ListDriver(4154, 0, "复印费", 3004, 3001, 3139),
     "insert into nbfeeitem (id, pid, name, unprice, remark, stop) values ('N1', '0', '复印费', '0.5', 'A4', '0')"},
    // The readings count from the meter's last reading as the form read it.
    // Another desk enters a newer one (the change), refunds the last one (in
    // the place of a renumbering: a reading has no number of its own) or
    // deletes it, as the reading query does; the forms delete nothing.
    {"RoomReadings",
     ForRoom<CInputReadingDlg>("A01-3-1-0101"),
     0,
     0,
     "",
     {{3146, "150"}},
     kReadingOwed,
     "1",
     "A01-3-1-0101",
     "watandele",
     kNewerReading,
     kRefundedReading,
     kLastReadingDeleted,
     "保存失败！",
     nullptr,
     "房间A01-3-1-0101的水费读数",
     RoomReadingDriver(),
     kMeters,
     {},
     "你的记录已经成功保存。"},
    {"GridReadings",
     ByAdmin<CBatchInPut>(),
     0,
     0,
     "",
     {},
     kReadingOwed,
     "1",
     "A01-3-1-0101",
     "watandele",
     kNewerReading,
     kRefundedReading,
     kLastReadingDeleted,
     "保存失败！",
     nullptr,
     "房间A01-3-1-0101的水费读数",
     GridDriver<CReadingGridDlg>("150"),
     kMeters,
     {kSaveReadings},
     "你的记录已经成功保存。"},
    // No program changes a stored reading of a shared meter.
    {"SharedReadings",
     ByAdmin<CApportionInputDlg>(),
     0,
     0,
     "",
     {},
     "select count(*) from apportioncharge where ldata = '1000' and cdata = '1100'",
     "1",
     "A01-3-1-0101",
     "apportioncharge",
     "insert into apportioncharge (id, pid, cellid, name, readdate, ldata, cdata) "
     "values ('A2', '0', 'A01-3-1', '公摊水', '2024-06-01 08:00:00', '1000', '1050')",
     nullptr,
     "delete from apportioncharge where id = 'A1'",
     "保存失败！",
     nullptr,
     "单元A01-3-1的公摊水读数",
     GridDriver<CApportionInputDlg>("1100"),
     kMeters,
     {kSaveReadings},
     "你的记录已经成功保存。"},
    // Another desk numbers the meter, or takes it from the room with its
    // number; no program moves a meter's number to another room or item.
    {"MeterNumbers",
     ByAdmin<CWatAndEleNumDlg>(),
     0,
     0,
     "",
     {},
     "select wenum from watandelenum where roomid = 'A01-3-1-0101' and chargename = '水费'",
     "W-5",
     "",
     "watandelenum",
     "update watandelenum set wenum = 'W-9' where roomid = 'A01-3-1-0101' and chargename = '水费'",
     nullptr,
     "delete from usermeter where id = 'M1'",
     nullptr,
     nullptr,
     nullptr,
     MeterNumberDriver(),
     kMeters,
     {"确认要保存所做的设置吗？"},
     "你的记录已成功保存！",
     IDOK,
     "房间A01-3-1-0101的水费表已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查询。"},
    // A warning is found by its item's id, which no program changes; its save
    // only adds one (raced in the charges' own two-desk test).
    {"Warnings",
     Alone<CWarnSetDlg>(),
     3155,
     0,
     "物业管理费",
     {{19090, "5"}},
     "select days from warnset where id = 'I2'",
     "5",
     "%",
     "warnset",
     "update warnset set days = '9' where id = 'I1'",
     nullptr,
     "delete from warnset where id = 'I1'",
     nullptr,
     "删除失败！",
     "费用“物业管理费”",
     WarningDriver(),
     kWarnings,
     {},
     "数据保存成功！",
     IDOK,
     nullptr,
     nullptr,
     false},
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
    // owners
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
    {"Clients",
     Alone<CClientInfoDlg>(),
     4154,
     1,
     "C001",
     {{4015, "66668888"}},
     "select tel from clientinfo where id = 'K1'",
     "66668888",
     "",
     "clientinfo",
     "update clientinfo set linkman = '别人' where id = 'K1'",
     "update clientinfo set num = 'C009' where id = 'K1'",
     "delete from clientinfo where id = 'K1'",
     "保存失败！",
     "删除失败！",
     "客户“C001”",
     {},
     kClient},
    // A council keeps its number while it is changed; no program renumbers it.
    {"Councils",
     Alone<CCouncialDlg>(),
     3000,
     0,
     "01",
     {{3006, "新一委"}},
     "select name from council where id = 'N1'",
     "新一委",
     "",
     "council",
     "update council set mngregion = 'B9' where id = 'N1'",
     nullptr,
     "delete from council where id = 'N1'",
     "保存失败！",
     "删除失败！",
     "委员会“一委”",
     ListDriver(3000, 0, "01", 3004, ADD_SAVE, 3002),
     kCouncils},
    // A member keeps his number while his council is changed; no program
    // renumbers him.
    {"CouncilMembers",
     Alone<CCouncilMemberDlg>(),
     3000,
     0,
     "M1",
     {},
     "select councilnum from councilmember where id = 'M1'",
     "02",
     "",
     "councilmember",
     "update councilmember set councilnum = '03' where id = 'M1'",
     nullptr,
     "delete from councilmember where id = 'M1'",
     "保存失败！",
     "删除失败！",
     "委员“张三”",
     CouncilMemberDriver(),
     kCouncils,
     {},
     "保存成功！"},
    // A resident is found by his id, which no program changes; the room
    // given another resident meanwhile is the owners' own two-desk test.
    {"Residents",
     RoomHub("A01-3-1-0101"),
     0,
     0,
     "",
     {{4126, "555"}},
     "select telephone from userinfo where id = 'W1'",
     "555",
     "",
     "userinfo",
     "update userinfo set company = '别处' where id = 'W1'",
     nullptr,
     "delete from userinfo where id = 'W1'",
     nullptr,
     nullptr,
     nullptr,
     ResidentPageDriver(),
     kResident,
     {},
     "你的记录已成功保存。",
     IDOK,
     "房间A01-3-1-0101的住户资料已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。"},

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
     ListDriver(4154, 0, "督导员", 3004, ADD_SAVE, DEL)},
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
     ClientFeesDriver()},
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
     ListDriver(3000, 0, "lee", 32775, 32774, 32776)},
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
     ListDriver(19060, 0, "收费员", 3004, ADD_SAVE, 3002)},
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
     CellRightsDriver(),
     nullptr,
     {"确认要保存此设置吗？"},
     "您的记录已成功保存！"},
    // core
    // The settings are config rows, which no program renames or deletes
    // (nullptr below); the warning switches have their two-desk cases in
    // CInitDlgTest, as every room is queued when one changes.
    {"Options",
     LoggedIn<CInitDlg>("admin", ""),
     0,
     0,
     "",
     {{19162, "新物业"}},
     "select va from config where name = 'propname'",
     "新物业",
     "",
     "config",
     "update config set va = '别家物业' where name = 'propname'",
     nullptr,
     nullptr,
     "保存失败！",
     nullptr,
     "系统参数“物业公司名称”",
     Editor(16013),
     nullptr,
     {},
     "部分数据将在系统重新启动后生效，是否现在重启？"},
    // Printing a receipt moves the running number on meanwhile; the other
    // settings have their two-desk cases in CPrintSetDlgTest. No program
    // renames or deletes a config row.
    {"PrintSettings",
     Alone<CPrintSetDlg>(),
     0,
     0,
     "",
     {{19132, "500"}},
     "select va from config where name = 'PRINTNUM'",
     "500",
     "",
     "config",
     "update config set va = '101' where name = 'PRINTNUM'",
     nullptr,
     nullptr,
     "保存失败！",
     nullptr,
     "单据起始号码",
     Editor(3138),
     kNumberedReceipts,
     {},
     nullptr,
     IDOK,
     "保存失败！\n打开本窗口后又打印了单据，单据起始号码现为101，本次保存没有生效。"},
    // Another desk resets the password, renames the operator or deletes him.
    {"PasswordChange",
     LoggedIn<CChangePasswordDlg>("lee", "x"),
     0,
     0,
     "",
     {{1008, "x"}, {1006, "新密码"}, {1007, "新密码"}},
     "select count(*) from operatorpopedom where id = 'N1' and password <> 'x'",
     "1",
     "",
     "operatorpopedom",
     "update operatorpopedom set password = 'y' where id = 'N1'",
     "update operatorpopedom set name = 'lee9' where id = 'N1'",
     "delete from operatorpopedom where id = 'N1'",
     "密码修改失败。",
     nullptr,
     "操作员“lee”",
     Editor(IDOK),
     nullptr,
     {},
     "密码修改成功。",
     IDOK,
     "密码修改失败。\n操作员“lee”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次修改没有生效，请重新查询。"},
    // The office's data are config rows, which no program renames or deletes.
    {"OfficeData",
     Alone<CMngRegionDlg>(),
     0,
     0,
     "",
     {{3006, "东区一处"}},
     "select va from config where name = 'MRName'",
     "东区一处",
     "",
     "config",
     "update config set va = '东区2号' where name = 'MRPlace'",
     nullptr,
     nullptr,
     "保存失败！",
     nullptr,
     "管理处信息",
     Editor(3147),
     kOffice},
    // collection
    // A one-off charge is named by its fee, which this form changes too; a
    // refused save reads the list again.
    {"OneOffCharges",
     ForRoom<CInputOtherChargeDlg>("A01-3-1-0101"),
     3000,
     0,
     "搬家费",
     {{19101, "80"}},
     "select charge from oncecharge where id = 'X1'",
     "80",
     "A01-3-1-0101",
     "oncecharge",
     "update oncecharge set charge = '60' where id = 'X1'",
     "update oncecharge set name = '垃圾费' where id = 'X1'",
     "delete from oncecharge where id = 'X1'",
     "保存失败！",
     "删除失败！",
     "其它费用“搬家费”",
     ListDriver(3000, 0, "搬家费", 3004, 3147, 3139),
     "insert into chargeitem (id, pid, name, chargetype, stop) values ('I5', '0', '搬家费', '其它费用', '0'), "
     "('I6', '0', '垃圾费', '其它费用', '0');"
     "insert into oncecharge (id, pid, roomid, name, charge, readtime, remark, sign, amount) "
     "values ('X1', '0', 'A01-3-1-0101', '搬家费', '50', '2024-03-01', '', '未收', '1')",
     {},
     nullptr,
     IDOK,
     nullptr,
     nullptr,
     true,
     "新　增"},
    // services and stockstaff
    // A request is found by its id, which no program changes.
    {"RepairRequests",
     Alone<CRepairMngDlg>(),
     3000,
     0,
     "张三",
     {{3091, "12345"}},
     "select tel from rrepair where id = 'R1'",
     "12345",
     "",
     "rrepair",
     "update rrepair set remark = '别人的' where id = 'R1'",
     nullptr,
     "delete from rrepair where id = 'R1'",
     "保存失败！",
     "删除失败！",
     "报修记录“张三”",
     ListDriver(3000, 0, "张三", 3004, ADD_SAVE, 3002),
     "insert into sectionctrl (id, sectionid, sectionname) values ('S1', '01', '工程部');"
     "insert into rrepair (id, pid, rename, rstyle, rtype, rname, rdeport, isr) "
     "values ('R1', '0', '张三', '电话', '水电', '小王', '工程部', '未处理')"},
    {"Complaints",
     Alone<CLawMngDlg>(),
     3000,
     0,
     "周九",
     {{4126, "12345"}},
     "select telephone from lawmanage where id = 'W1'",
     "12345",
     "",
     "lawmanage",
     "update lawmanage set lawcontent = '别人的' where id = 'W1'",
     nullptr,
     "delete from lawmanage where id = 'W1'",
     "保存失败！",
     "删除失败！",
     "投诉记录“周九”",
     ListDriver(3000, 0, "周九", 3004, ADD_SAVE, 3002),
     "insert into sectionctrl (id, sectionid, sectionname) values ('S1', '01', '工程部');"
     "insert into lawmanage (id, pid, litigant, lawfashion, lawtype, deputy, lawdeport, lawcontent, issolved) "
     "values ('W1', '0', '周九', '电话', '服务态度', '小王', '工程部', '噪音', '未处理')"},
    // The checks write the rows other registers make; they delete none.
    {"CleaningChecks",
     Alone<first::CCleanExamineDlg>(),
     5052,
     0,
     "楼道",
     {{5056, "李四"}},
     "select censor from cleanexamine where id = 'L1'",
     "李四",
     "",
     "cleanexamine",
     "update cleanexamine set eremark = '别人的' where id = 'L1'",
     "update cleanexamine set name = '电梯' where id = 'L1'",
     "delete from cleanexamine where id = 'L1'",
     "保存失败！",
     nullptr,
     "清洁项目“楼道”",
     ListDriver(5052, 0, "楼道", MODIFY_CANCEL, 3147, DEL),
     nullptr},
    {"GreeningChecks",
     Alone<first::CVirescenceExamDlg>(),
     5065,
     0,
     "东带",
     {{5056, "李四"}},
     "select censor from virescenceparticular where id = 'D1'",
     "李四",
     "",
     "virescenceparticular",
     "update virescenceparticular set examplace = '别处' where id = 'D1'",
     "update virescenceparticular set name = '西带' where id = 'D1'",
     "delete from virescenceparticular where id = 'D1'",
     "保存失败！",
     nullptr,
     "绿化带“东带”",
     ListDriverAfter(ClickFirstBelt, 5065, 0, "东带", MODIFY_CANCEL, 3147, DEL),
     nullptr},
    // A change replaces the plant by a new row.
    {"Plants",
     Alone<CVegeDIALOG>(),
     3000,
     0,
     "P01",
     {{3021, "5"}},
     "select amount from vegetationdata where number = 'P01'",
     "5",
     "",
     "vegetationdata",
     "update vegetationdata set remark = '别人的' where id = 'P1'",
     "update vegetationdata set number = 'P09' where id = 'P1'",
     "delete from vegetationdata where id = 'P1'",
     "保存失败！",
     "删除失败！",
     "植被“P01”",
     ListDriver(3000, 0, "P01", 3004, ADD_SAVE, 3002),
     "insert into vegetationdata (id, pid, number, name) values ('P1', '0', 'P01', '银杏')",
     {},
     "你的记录已经成功保存。"},
    // A change replaces the goods by a new row.
    {"Goods",
     Alone<COperationDlg>(),
     3000,
     0,
     "G01",
     {{3009, "大号"}},
     "select spec from goodsdata where codename = 'G01'",
     "大号",
     "",
     "goodsdata",
     "update goodsdata set remark = '别人的' where id = 'G1'",
     "update goodsdata set codename = 'G09' where id = 'G1'",
     "delete from goodsdata where id = 'G1'",
     "保存失败！",
     "删除失败！",
     "物资“G01”",
     ListDriver(3000, 0, "G01", 3004, ADD_SAVE, 3002),
     "insert into goodsdata (id, pid, codename, name) values ('G1', '0', 'G01', '扫把')",
     {},
     "你的记录已经成功保存。"},
    {"Departments",
     Alone<CSectionSetDlg>(),
     8008,
     0,
     "01",
     {{8013, "新部门"}},
     "select sectionname from sectionctrl where id = 'S1'",
     "新部门",
     "",
     "sectionctrl",
     "update sectionctrl set belongarea = '别处' where id = 'S1'",
     "update sectionctrl set sectionid = '09' where id = 'S1'",
     "delete from sectionctrl where id = 'S1'",
     "保存失败！",
     "删除失败！",
     "部门“01”",
     {},
     "insert into sectionctrl (id, sectionid, sectionname, belongarea) values ('S1', '01', '工程部', '花园小区')",
     {},
     "保存成功！"},
    {"Employees",
     Alone<first::CEmployeeInfDlg>(),
     5015,
     0,
     "E01",
     {{5027, "wang@example.com"}},
     "select email from employeeinfo where id = 'M1'",
     "wang@example.com",
     "",
     "employeeinfo",
     "update employeeinfo set handset = '139' where id = 'M1'",
     "update employeeinfo set number = 'E09' where id = 'M1'",
     "delete from employeeinfo where id = 'M1'",
     "保存失败！",
     "删除失败！",
     "员工“E01”",
     ListDriver(5015, 0, "E01", 5020, ADD_SAVE, DEL),
     "insert into sectionctrl (id, sectionid, sectionname) values ('S1', '01', '保安部');"
     "insert into employeeinfo (id, pid, number, name, sex, department, duty, sort, jobname, photo) "
     "values ('M1', '0', 'E01', '王五', '男', '保安部', '经理', '保安', '初级', '')"},
    // The list shows the documents filled in the period, which starts today.
    {"Assessments",
     Alone<CEmployeeCheckDlg>(),
     5015,
     0,
     "K001",
     {{4080, "新内容"}},
     "select content from employeecheck where id = 'K1'",
     "新内容",
     "",
     "employeecheck",
     "update employeecheck set remark = '别人的' where id = 'K1'",
     "update employeecheck set bnum = 'K009' where id = 'K1'",
     "delete from employeecheck where id = 'K1'",
     "保存失败！",
     "删除失败！",
     "单据“K001”",
     ListDriverAfter(QueryFromNewYear, 5015, 0, "K001", 3004, ADD_SAVE, DEL),
     "insert into employeeinfo (id, pid, number, name) values ('M1', '0', 'E01', '王五');"
     "insert into employeecheck (id, pid, name, bnum, checker, fdate, enum) "
     "values ('K1', '0', '', 'K001', '老李', '2024-03-01', 'E01')",
     {"确认要保存吗？"},
     "你的记录已成功保存！",
     IDYES},
    // An item is saved as a new version and deleted by retiring its version.
    {"WageItems",
     Alone<CWageNameDlg>(),
     3000,
     0,
     "补贴",
     {{19101, "350"}},
     "select charge from wagename where name = '补贴' and isuse = '1'",
     "350",
     "",
     "wagename",
     "update wagename set charge = '320' where id = 'N2'",
     "update wagename set name = '津贴' where id = 'N2'",
     "delete from wagename where id = 'N2'",
     "保存失败！",
     "删除失败！",
     "工资项目“补贴”",
     ListDriver(3000, 0, "补贴", 3004, ADD_SAVE, DEL),
     "insert into wagename (id, pid, name, type, charge, odr) values ('N2', '0', '补贴', '收入', '300', 2)"},
    // Purchase applications and their lines: a changed line is replaced by a new row.
    {"PurchaseApplications",
     Alone<CStockApplyDlg>(),
     3023,
     0,
     "SQ1",
     {{3093, "劳保用品"}},
     "select subject from stockapply where id = 'A1'",
     "劳保用品",
     "",
     "stockapply",
     "update stockapply set reason = '别人的' where id = 'A1'",
     "update stockapply set applynumber = 'SQ9' where id = 'A1'",
     "delete from stockapply where id = 'A1'",
     "保存失败！",
     "删除失败！",
     "申请单“SQ1”",
     ListDriver(3023, 0, "SQ1", 3046, 3045, 3047),
     kPurchaseSeed,
     {},
     "你的记录已经成功保存。"},
    {"PurchaseLines",
     Alone<CStockApplyDlg>(),
     3024,
     0,
     "A01",
     {{3021, "3"}},
     "select amount from stockapplycontent where pid = 'A1' and codename = 'A01'",
     "3",
     "",
     "stockapplycontent",
     "update stockapplycontent set provider = '别家' where id = 'L1'",
     "update stockapplycontent set codename = 'A09' where id = 'L1'",
     "delete from stockapplycontent where id = 'L1'",
     "保存失败！",
     "删除失败！",
     "物品“A01”",
     ListDriverAfter(ShowFirstApplication, 3024, 0, "A01", 3049, 3048, 3050),
     kPurchaseSeed,
     {},
     "你的记录已经成功保存。"},
    // stockstaff: stock documents and wages
    // A document and its lines' refusals keep their own words.
    DeleteRefusedAs(kStockLineChanged, {"StockInDocuments",
                                        Alone<CMaterialDlg>(),
                                        3023,
                                        0,
                                        "R-001",
                                        {{3027, "孙八"}},
                                        "select buyer from entermaterial where id = 'D1'",
                                        "孙八",
                                        "",
                                        "entermaterial",
                                        "update entermaterial set depotruler = '钱七' where id = 'D1'",
                                        "update entermaterial set docnumber = 'R-009' where id = 'D1'",
                                        "delete from entermaterial where id = 'D1'",
                                        "保存失败！",
                                        "删除失败！",
                                        "单据“R-001”",
                                        StockDocumentDriver(3023, "R-001", 0, nullptr, 3027, 3026),
                                        kStockSeed}),
    // A changed line is replaced by a new row.
    DeleteRefusedAs(kStockLineChanged, {"StockInLines",
                                        Alone<CMaterialDlg>(),
                                        3024,
                                        0,
                                        "A01",
                                        {{3021, "4"}},
                                        "select amount from entercontent where pid = 'D1' and codename = 'A01'",
                                        "4",
                                        "",
                                        "entercontent",
                                        "update entercontent set provider = '别厂' where id = 'L1'",
                                        "update entercontent set codename = 'B02' where id = 'L1'",
                                        "delete from entercontent where id = 'L1'",
                                        "保存失败！",
                                        "删除失败！",
                                        "物品“A01”",
                                        StockDocumentDriver(3023, "R-001", 3024, "A01", 3030, 3029),
                                        kStockSeed,
                                        {},
                                        "你的记录已经成功保存。",
                                        IDOK,
                                        kStockLineChanged}),
    DeleteRefusedAs(kStockLineChanged, {"StockOutDocuments",
                                        Alone<CExportMa>(),
                                        3043,
                                        0,
                                        "C-001",
                                        {{3054, "孙八"}},
                                        "select person from exportmaterial where id = 'X1'",
                                        "孙八",
                                        "",
                                        "exportmaterial",
                                        "update exportmaterial set purpose = '清洁' where id = 'X1'",
                                        "update exportmaterial set docnumber = 'C-009' where id = 'X1'",
                                        "delete from exportmaterial where id = 'X1'",
                                        "保存失败！",
                                        "删除失败！",
                                        "单据“C-001”",
                                        StockDocumentDriver(3043, "C-001", 0, nullptr, 3046, 3047),
                                        kStockSeed}),
    DeleteRefusedAs(kStockLineChanged, {"StockOutLines",
                                        Alone<CExportMa>(),
                                        3042,
                                        0,
                                        "A01",
                                        {{3021, "3"}},
                                        "select amount from exportcontent where pid = 'X1' and codename = 'A01'",
                                        "3",
                                        "",
                                        "exportcontent",
                                        "update exportcontent set remark = '退回' where id = 'E1'",
                                        "update exportcontent set codename = 'B02' where id = 'E1'",
                                        "delete from exportcontent where id = 'E1'",
                                        "保存失败！",
                                        "删除失败！",
                                        "物品“A01”",
                                        StockDocumentDriver(3043, "C-001", 3042, "A01", 3049, 3050),
                                        kStockSeed,
                                        {},
                                        "你的记录已经成功保存。",
                                        IDOK,
                                        kStockLineChanged}),
    // The sheet replaces the month's rows of the employees it lists; moving
    // a row to another month takes it from the sheet as deleting does. It
    // deletes nothing of its own.
    {"WageSheet",
     Alone<CWageChargeDlg>(),
     3000,
     2,
     "E01",
     {},
     "select charge from wagecharge where ownerid = 'M1' and nameid = 'N1' and cyear = '2024' and cmonth = '03'",
     "3600",
     "",
     "wagecharge",
     "update wagecharge set charge = '3100' where id = 'W1'",
     "update wagecharge set cmonth = '04' where id = 'W1'",
     "delete from wagecharge where id = 'W1'",
     "保存失败！",
     nullptr,
     "工资表“2024年03月”",
     WageSheetDriver(),
     kWageSeed,
     {"确实要保存吗？"},
     "数据保存成功！"},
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

    // Opens the register (after the rows it needs) and lets the test drive it.
    void Drive(const std::function<void(CDialog&)>& drive)
    {
        std::unique_ptr<CDialog> dialog = Row().make();
        seam.AnswerModal([&](CDialog& d) {
            drive(d);
            return IDOK;
        });
        dialog->DoModal();
    }

    // Shows the row and opens its change: the window of the form.
    CDialog& OpenChange(CDialog& dialog)
    {
        const Register& r = Row();
        if (r.driver.change)
            return r.driver.change(dialog);
        ClickListRow(dialog, r.listId, r.keyColumn, r.key);
        Click(dialog, MODIFY_CANCEL);
        return dialog;
    }

    void SelectRow(CDialog& dialog)
    {
        const Register& r = Row();
        if (r.driver.select)
            r.driver.select(dialog);
        else
            ClickListRow(dialog, r.listId, r.keyColumn, r.key);
    }

    // What a save shows: its questions, then its outcome.
    std::vector<CString> SaveShows(const CString& outcome) const
    {
        std::vector<CString> shown = Row().asked;
        if (!outcome.IsEmpty())
            shown.push_back(outcome);
        return shown;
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

    void Prepare() const
    {
        if (Row().prepare)
            Run(Row().prepare);
    }
};

using RegisterSaveTest = RegistersTwoDesksTest;

TEST_P(RegisterSaveTest, SavesAloneOrRefusesARowChangedRenumberedOrDeletedMeanwhile)
{
    const Register& r = Row();
    const char* statement = StatementOf(r, Case());
    if (Case() != Meanwhile::Nothing && !statement)
        GTEST_SKIP() << "no program renumbers this register's rows";
    if (Case() != Meanwhile::Nothing && !r.savesListedRow)
        GTEST_SKIP() << "the form's save only adds a row";
    Prepare();
    const CString queued = Queue();
    const std::vector<std::string> expected = statement ? TableAfter(r.table, statement) : TableRows(r.table);
    Drive([&](CDialog& dialog) {
        const auto save = [&](CDialog& form) {
            CDialog& page = r.driver.page ? r.driver.page(dialog) : form;
            for (const Typed& typed : r.typed)
                Type(page, typed.control, typed.text);
            if (r.driver.fill)
                r.driver.fill(form);
            if (!statement) {
                Click(form, r.driver.saveButton);
                return;
            }
            const CString saveCaption =
                r.refusedCaption ? CString(r.refusedCaption) : TextOf(form, r.driver.saveButton);
            ClickWhileOtherDeskActs(form, r.driver.saveButton, statement);
            EXPECT_EQ(TextOf(form, r.driver.saveButton), saveCaption) << "the form after the refusal";
        };
        if (r.driver.inOwnForm)
            r.driver.inOwnForm(dialog, save);
        else
            save(OpenChange(dialog));
    });
    if (!statement) {
        EXPECT_EQ(Shown(), SaveShows(r.savedNotice ? r.savedNotice : ""));
        EXPECT_EQ(Value(r.saved), CString(r.savedValue));
        EXPECT_EQ(Queue(), *r.queued ? queued + r.queued + "," : queued);
        return;
    }
    const char* refusal = Case() != Meanwhile::Changed && r.goneRefusal ? r.goneRefusal : r.refusal;
    EXPECT_EQ(Shown(), SaveShows(refusal ? CString(refusal) : Refusal(r.saveFailure, r.rowName, "保存")));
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
    Prepare();
    const std::vector<std::string> expected =
        statement ? TableAfter(r.table, statement) : TableAfter(r.table, r.remove);
    Drive([&](CDialog& dialog) {
        SelectRow(dialog);
        seam.AnswerMessageBox(r.deleteAnswer);  // a question before the delete, where the register asks one
        if (statement)
            ClickWhileOtherDeskActs(dialog, r.driver.deleteButton, statement);
        else
            Click(dialog, r.driver.deleteButton);
    });
    if (statement) {
        ASSERT_FALSE(Shown().empty());
        EXPECT_EQ(Shown().back(),
                  r.deleteRefusal ? CString(r.deleteRefusal) : Refusal(r.deleteFailure, r.rowName, "删除"));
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

// The registers and forms that delete rows; the editors of one row delete none.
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

}  // namespace registers_two_desks_test
