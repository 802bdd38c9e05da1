/*
 * Runs one window as two small state machines, one for applications and one for their lines. A
 * click in the upper list copies the row into the form, looks up the row's ID and loads its lines;
 * a click in the lower list fills the line form. In each half the add button starts an entry and
 * then saves it, while the modify button starts a change and then cancels. Saves and deletions go
 * to the PurchaseWrites functions together with the row texts as last listed, and the lists change
 * only after those report no notice. The blank or filled m_strItemID and m_strContCode decide
 * whether an action has a target.
 */
#include "estatecore/stockstaff/CStockApplyDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/stockstaff/COperationDlg.h"
#include "estatecore/stockstaff/PurchaseWrites.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <vector>

namespace {

// These numbers must match the controls in the dialog template. The enum is unscoped over int so
// that its names pass straight to GetDlgItem and the message map.
enum : int {
    IDC_ITEMS = 3023,
    IDC_CONTS = 3024,
    IDC_EXPAND = 3098,
    IDC_ADD_ITEM = 3045,
    IDC_MODIFY_ITEM = 3046,
    IDC_DELETE_ITEM = 3047,
    IDC_ADD_CONT = 3048,
    IDC_MODIFY_CONT = 3049,
    IDC_DELETE_CONT = 3050,
    IDC_NUMBER = 3087,
    IDC_SUBJECT = 3093,
    IDC_PROPOSER = 3092,
    IDC_DEPARTMENT = 3095,
    IDC_TELEPHONE = 3091,
    IDC_REASON = 3090,
    IDC_APPLYDATE = 3094,
    IDC_BESPEAKDATE = 3096,
    IDC_DEALDATE = 3097,
    IDC_CODE = 3103,
    IDC_NAME = 3006,
    IDC_AMOUNT = 3021,
    IDC_PRICE = 3010,
    IDC_MONEY = 3037,
    IDC_PROVIDER = 3036,
    IDC_REMARK = 3015,
    IDC_ISPASS = 3088,
    IDC_LEADERIDEA = 3074,
    IDC_TASTER = 3073,
    IDC_EXAMINEDATE = 3099,
    IDC_SELECT = 3041
};

// Entry n is bound to m_edits[n] in DoDataExchange. There are 14 ids for the 14 members, so a
// further id needs a larger array in the header.
const int kEditIds[] = {IDC_NUMBER, IDC_SUBJECT, IDC_PROPOSER, IDC_TELEPHONE, IDC_REASON, IDC_CODE,       IDC_NAME,
                        IDC_AMOUNT, IDC_PRICE,   IDC_MONEY,    IDC_PROVIDER,  IDC_REMARK, IDC_LEADERIDEA, IDC_TASTER};
// Serves only to switch controls on and off, so the order here is free; SaveItem keeps its own
// ordered list of the same ids.
const int kItemControls[] = {IDC_NUMBER, IDC_SUBJECT,   IDC_PROPOSER,    IDC_DEPARTMENT, IDC_TELEPHONE,
                             IDC_REASON, IDC_APPLYDATE, IDC_BESPEAKDATE, IDC_DEALDATE};
// The line form's controls the operator types into; code, name and money are filled for him.
const int kContControls[] = {IDC_AMOUNT,     IDC_PRICE,  IDC_PROVIDER,    IDC_REMARK, IDC_ISPASS,
                             IDC_LEADERIDEA, IDC_TASTER, IDC_EXAMINEDATE, IDC_SELECT};
// Includes code, name and money, which the operator cannot type into but which must still be
// blanked for a new line. The combo box and the date are reset separately in ClearCont.
const int kContEdits[] = {IDC_CODE,     IDC_NAME,   IDC_AMOUNT,     IDC_PRICE, IDC_MONEY,
                          IDC_PROVIDER, IDC_REMARK, IDC_LEADERIDEA, IDC_TASTER};

const char kChooseCaption[] = "温馨提示";

// The texts of a list row, as the list read them.
std::vector<CString> RowTexts(CListCtrl& list, int row)
{
    // The position in the vector is the list column: 0 to 8 for an application, 0 to 10 for a
    // line. The count comes from the header control, so the titles must be set before this is
    // called.
    std::vector<CString> texts;
    for (int column = 0; column < list.GetHeaderCtrl()->GetItemCount(); ++column)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

}  // namespace

// Both lists react to NM_CLICK alone, so moving through the rows with the keyboard does not load
// the forms.
BEGIN_MESSAGE_MAP(CStockApplyDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_EXPAND, OnExpand)
    ON_NOTIFY(NM_CLICK, IDC_ITEMS, OnClickItemList)
    ON_NOTIFY(NM_CLICK, IDC_CONTS, OnClickContList)
    ON_BN_CLICKED(IDC_ADD_ITEM, OnAddItem)
    ON_BN_CLICKED(IDC_MODIFY_ITEM, OnModifyItem)
    ON_BN_CLICKED(IDC_DELETE_ITEM, OnDeleteItem)
    ON_BN_CLICKED(IDC_ADD_CONT, OnAddCont)
    ON_BN_CLICKED(IDC_MODIFY_CONT, OnModifyCont)
    ON_BN_CLICKED(IDC_DELETE_CONT, OnDeleteCont)
    ON_BN_CLICKED(IDC_SELECT, OnSelectGoods)
    ON_EN_KILLFOCUS(IDC_AMOUNT, OnKillfocusAmount)
    ON_EN_KILLFOCUS(IDC_PRICE, OnKillfocusUnitPrice)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CStockApplyDlg::DoDataExchange(CDataExchange* dx)
{
    // MFC runs this during the base OnInitDialog, which attaches the list members to their
    // controls; before that they have no window to work on.
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ITEMS, m_itemList);
    DDX_Control(dx, IDC_CONTS, m_contList);
    for (size_t index = 0; index < std::size(kEditIds); ++index)
        DDX_Control(dx, kEditIds[index], m_edits[index]);
}

// The base call comes first because it creates the link between members and controls. Combo boxes
// and headers are then set up before initDlg, which fills the rows and disables the forms.
BOOL CStockApplyDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // The template's window has the unfolded width, and CloseWindow halves whatever width it
    // finds, so it must run just once here.
    CloseWindow();
    CViewKitHelper::initComBox(static_cast<CComboBox*>(GetDlgItem(IDC_DEPARTMENT)), "部门");
    CViewKitHelper::initComBox(static_cast<CComboBox*>(GetDlgItem(IDC_ISPASS)), "是否");
    CViewKitHelper::FillListHeader(
        &m_itemList, "申请单号,主题,申请人,所属部门,联系电话,申请理由,申请日期,拟订货日期,拟交货日期", 80);
    CViewKitHelper::FillListHeader(&m_contList,
                                   "物品代号,名称,数量,单价,金额,供应厂商,备注,是否批准,领导意见,审批人,审批日期", 80);
    for (CListCtrl* list : {static_cast<CListCtrl*>(&m_itemList), static_cast<CListCtrl*>(&m_contList)})
        CViewKitHelper::SetStyle(list, 16763799, 16763799, 0);
    // Has to precede initDlg, whose ModifyState call reads m_bContSelected. The expanded flag is
    // already FALSE from CloseWindow.
    m_bContSelected = m_bExpanded = m_bItemEdit = m_bContEdit = m_bItemModify = m_bContModify = FALSE;
    initDlg();
    return TRUE;
}

// Keeps the height and changes only the width; the centring afterwards replaces the left and top
// position passed to MoveWindow.
void CStockApplyDlg::Resize(int width)
{
    CRect rect;
    GetWindowRect(&rect);
    MoveWindow(rect.left, rect.top, width, rect.Height());
    CenterWindow();
}

// Exact reverse of CloseWindow: a folded width of 425 becomes 2 * 425 - 50 = 800, and 800 / 2 + 25
// gives 425 again. Changing one formula requires changing the other, or the window would drift in
// size with each toggle. Calling it while already open would widen the window once more, hence the
// m_bExpanded tests in the callers.
void CStockApplyDlg::OpenWindow()
{
    CRect rect;
    GetWindowRect(&rect);
    Resize(2 * rect.Width() - 50);
    m_bExpanded = TRUE;
    SetDlgItemText(IDC_EXPAND, "<<<<");
}

// The integer division drops half a pixel for an odd width: 801 folds to 425, which then opens to
// 800. From there on the two widths stay stable.
void CStockApplyDlg::CloseWindow()
{
    CRect rect;
    GetWindowRect(&rect);
    Resize(rect.Width() / 2 + 25);
    m_bExpanded = FALSE;
    SetDlgItemText(IDC_EXPAND, ">>>>");
}

void CStockApplyDlg::OnExpand()
{
    if (m_bExpanded)
        CloseWindow();
    else
        OpenWindow();
}

// Leaves both forms read-only; they become editable only through ChangeMode and ChangeModeC.
void CStockApplyDlg::initDlg()
{
    FillItemListCtrl();
    ModifyState(0);
    EnableItem(FALSE);
    EnableCont(FALSE);
}

void CStockApplyDlg::FillItemListCtrl()
{
    // Emptied first, since the rows below are appended and a reload would otherwise show each
    // application twice.
    m_itemList.DeleteAllItems();
    CAdoRows rows;
    // The column order is a contract with the list titles, with the column numbers in
    // ItemListCtrlSelect and with the ids in SaveItem. A new column has to be added in all of
    // them, and the loop bound of 9 raised.
    CAdoUtil::ReadRows("SELECT APPLYNUMBER,SUBJECT,PROPOSER,DEPARTMENT,TELEPHONE,REASON,APPLYDATE,BESPEAKDATE,"
                       "DEALDATE FROM STOCKAPPLY",
                       rows);
    for (const auto& row : rows) {
        const int index = m_itemList.InsertItem(m_itemList.GetItemCount(), row[0]);
        for (int column = 1; column < 9; ++column)
            m_itemList.SetItemText(index, column, row[static_cast<size_t>(column)]);
    }
}

// A reload leaves no line selected.
void CStockApplyDlg::FillContListCtrl(CString id)
{
    // The selection goes together with the rows, so that a line code from the previous application
    // cannot be used against the new one.
    m_contList.DeleteAllItems();
    m_bContSelected = FALSE;
    m_strContCode = "";
    CString sql;
    // The eleven columns are in the order that ContListCtrlSelect and SaveCont count on: ISPASS is
    // column 7 and EXAMINEDATE column 10. The id passes through DoubleQuotes because it is placed
    // inside a quoted literal.
    sql.Format("SELECT CODENAME,NAME,AMOUNT,UNITPRICE,MONEY,PROVIDER,REMARK,ISPASS,LEADERIDEA,TASTER,EXAMINEDATE "
               "FROM STOCKAPPLYCONTENT WHERE PID = '%s'",
               DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int index = m_contList.InsertItem(m_contList.GetItemCount(), row[0]);
        for (int column = 1; column < 11; ++column)
            m_contList.SetItemText(index, column, row[static_cast<size_t>(column)]);
    }
}

// The argument governs only the two application buttons. The two line buttons follow
// m_bContSelected, so that flag must be up to date before the call.
void CStockApplyDlg::ModifyState(int on)
{
    GetDlgItem(IDC_DELETE_ITEM)->EnableWindow(on);
    GetDlgItem(IDC_MODIFY_ITEM)->EnableWindow(on);
    GetDlgItem(IDC_DELETE_CONT)->EnableWindow(m_bContSelected);
    GetDlgItem(IDC_MODIFY_CONT)->EnableWindow(m_bContSelected);
}

void CStockApplyDlg::EnableItem(int enable)
{
    for (int id : kItemControls)
        GetDlgItem(id)->EnableWindow(enable);
}

void CStockApplyDlg::EnableCont(int enable)
{
    for (int id : kContControls)
        GetDlgItem(id)->EnableWindow(enable);
    // Applies even when enable is TRUE: code and name come from the goods picker and money from
    // Computing, so they are never typed.
    for (int id : {IDC_CODE, IDC_NAME, IDC_MONEY})
        GetDlgItem(id)->EnableWindow(FALSE);
}

// An empty date leaves the control as it is: it holds no day to show.
void CStockApplyDlg::SetDate(int id, const CString& text)
{
    if (!text.IsEmpty())
        static_cast<CDateTimeCtrl*>(GetDlgItem(id))->SetTime(CStringHelper::StringToTime(text));
}

// The entry the combo box's prefix search finds from the second entry on
// (wrapping to the first), or the first entry for an empty text.
void CStockApplyDlg::PickPrefix(int comboId, const CString& text)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
    // FindString starts after the index it is given, so 0 means the search begins at entry 1. If
    // no entry has the prefix it returns -1, and SetCurSel(-1) leaves the combo box with no
    // selection.
    combo->SetCurSel(text.IsEmpty() ? 0 : combo->FindString(0, text));
}

// Gives a new application its starting values: blank texts, today in all three dates and the first
// department.
void CStockApplyDlg::ClearItem()
{
    for (int id : {IDC_NUMBER, IDC_SUBJECT, IDC_PROPOSER, IDC_TELEPHONE, IDC_REASON})
        SetDlgItemText(id, "");
    for (int id : {IDC_APPLYDATE, IDC_BESPEAKDATE, IDC_DEALDATE})
        SetDate(id, CStringHelper::GetCurDate());
    static_cast<CComboBox*>(GetDlgItem(IDC_DEPARTMENT))->SetCurSel(0);
}

void CStockApplyDlg::ClearCont()
{
    for (int id : kContEdits)
        SetDlgItemText(id, "");
    // A new line starts with the first entry of the list, not with an empty choice.
    static_cast<CComboBox*>(GetDlgItem(IDC_ISPASS))->SetCurSel(0);
    SetDate(IDC_EXAMINEDATE, CStringHelper::GetCurDate());
}

void CStockApplyDlg::ItemListCtrlSelect()
{
    const int row = m_itemList.GetSelectionMark();
    // Both tests are needed: the selection mark can still name a row after the highlight is gone,
    // and a count alone does not tell which row was clicked.
    if (m_itemList.GetSelectedCount() == 0 || row < 0) {
        m_strItemID = m_strItemNumber = "";
        return;
    }
    if (!m_bExpanded)
        OpenWindow();
    m_strItemNumber = m_itemList.GetItemText(row, 0);
    // Keeps the old texts before the form is edited; SaveItem hands them over so that the write
    // can be matched to the row the operator saw.
    m_itemListed = RowTexts(m_itemList, row);
    CString sql;
    // The list does not hold the ID, so it is looked up by the application number in column 0. The
    // lines are then loaded by this ID, which is why the lookup precedes FillContListCtrl.
    sql.Format("SELECT ID FROM STOCKAPPLY WHERE APPLYNUMBER = '%s'", DoubleQuotes(m_strItemNumber));
    m_strItemID = CAdoUtil::ExecuteString(sql);
    FillContListCtrl(m_strItemID);
    // Column 3, the department, is absent here because it is a combo box and is set by PickPrefix
    // below.
    const std::pair<int, int> edits[] = {
        {IDC_NUMBER, 0}, {IDC_SUBJECT, 1}, {IDC_PROPOSER, 2}, {IDC_TELEPHONE, 4}, {IDC_REASON, 5}};
    for (const auto& [id, column] : edits)
        SetDlgItemText(id, m_itemList.GetItemText(row, column));
    const std::pair<int, int> dates[] = {{IDC_APPLYDATE, 6}, {IDC_BESPEAKDATE, 7}, {IDC_DEALDATE, 8}};
    for (const auto& [id, column] : dates)
        SetDate(id, m_itemList.GetItemText(row, column));
    PickPrefix(IDC_DEPARTMENT, m_itemList.GetItemText(row, 3));
}

void CStockApplyDlg::OnClickItemList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The buttons are enabled after the selection is read, even when the click hit no row.
    // OnModifyItem and OnDeleteItem therefore test m_strItemID themselves.
    ItemListCtrlSelect();
    GetDlgItem(IDC_DELETE_ITEM)->EnableWindow(TRUE);
    GetDlgItem(IDC_MODIFY_ITEM)->EnableWindow(TRUE);
}

// Copies the clicked line into the form and remembers its code and its listed texts for a later
// change. With no row selected the code is blanked and the form keeps what it shows.
void CStockApplyDlg::ContListCtrlSelect()
{
    const int row = m_contList.GetSelectionMark();
    if (m_contList.GetSelectedCount() == 0 || row < 0) {
        m_strContCode = "";
        return;
    }
    const std::pair<int, int> edits[] = {{IDC_CODE, 0},   {IDC_NAME, 1},       {IDC_AMOUNT, 2},
                                         {IDC_PRICE, 3},  {IDC_MONEY, 4},      {IDC_PROVIDER, 5},
                                         {IDC_REMARK, 6}, {IDC_LEADERIDEA, 8}, {IDC_TASTER, 9}};
    for (const auto& [id, column] : edits)
        SetDlgItemText(id, m_contList.GetItemText(row, column));
    SetDate(IDC_EXAMINEDATE, m_contList.GetItemText(row, 10));
    PickPrefix(IDC_ISPASS, m_contList.GetItemText(row, 7));
    m_strContCode = m_contList.GetItemText(row, 0);
    m_contListed = RowTexts(m_contList, row);
}

void CStockApplyDlg::OnClickContList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Set before ModifyState, which reads it to enable the line buttons.
    m_bContSelected = TRUE;
    ModifyState(1);
    ContListCtrlSelect();
}

// Enters editing. With modify 0 the form is cleared for a new application; with 1 it keeps the
// selected row's values as the starting point. The same two buttons now mean save and cancel, so
// the second must be enabled even when nothing was selected before.
void CStockApplyDlg::ChangeMode(int modify)
{
    m_bItemModify = modify;
    m_bItemEdit = TRUE;
    GetDlgItem(IDC_DELETE_ITEM)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY_ITEM)->EnableWindow(TRUE);
    SetDlgItemText(IDC_ADD_ITEM, "保 存");
    SetDlgItemText(IDC_MODIFY_ITEM, "取 消");
    EnableItem(TRUE);
    if (!modify)
        ClearItem();
}

void CStockApplyDlg::ChangeModeC(int modify)
{
    m_bContModify = modify;
    m_bContEdit = TRUE;
    // Deleting is blocked while a line is being edited, and the modify button is enabled because
    // it now serves as cancel.
    GetDlgItem(IDC_DELETE_CONT)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY_CONT)->EnableWindow(TRUE);
    SetDlgItemText(IDC_ADD_CONT, "保 存");
    SetDlgItemText(IDC_MODIFY_CONT, "取 消");
    EnableCont(TRUE);
    if (!modify)
        ClearCont();
}

// Used after a save as well as for a cancel. It writes nothing and does not restore the form's
// texts; the next click on a row loads them afresh.
void CStockApplyDlg::EndItemEdit()
{
    EnableItem(FALSE);
    m_bItemEdit = m_bItemModify = FALSE;
    SetDlgItemText(IDC_ADD_ITEM, "增加");
    SetDlgItemText(IDC_MODIFY_ITEM, "修改");
}

void CStockApplyDlg::EndContEdit()
{
    EnableCont(FALSE);
    m_bContEdit = m_bContModify = FALSE;
    SetDlgItemText(IDC_ADD_CONT, "增加");
    SetDlgItemText(IDC_MODIFY_CONT, "修改");
}

// The first press opens an empty form and the second one saves it. If SaveItem returns 0 the
// method leaves at once, so the form stays editable and the operator's input is kept for
// correction.
void CStockApplyDlg::OnAddItem()
{
    if (!m_bItemEdit) {
        ChangeMode(0);
        return;
    }
    if (!SaveItem())
        return;
    FillItemListCtrl();
    EndItemEdit();
    // The reloaded list has no highlighted row, so a change has to begin with a new click.
    GetDlgItem(IDC_MODIFY_ITEM)->EnableWindow(FALSE);
}

void CStockApplyDlg::OnModifyItem()
{
    // While editing, this button is the cancel button, so this test must come before the check for
    // a selected application.
    if (m_bItemEdit) {
        EndItemEdit();
        return;
    }
    if (m_strItemID.IsEmpty()) {
        ShowNotice(this, {"请选择要操作的条目！", NoticeIcon::None, kChooseCaption}, MB_OK);
        return;
    }
    ChangeMode(1);
}

void CStockApplyDlg::OnDeleteItem()
{
    if (m_strItemID.IsEmpty()) {
        ShowNotice(this, {"请选择要操作的条目！", NoticeIcon::None, kChooseCaption}, MB_OK);
        return;
    }
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    // More than one row may be selected, and all of them go to the write in one call. Their texts
    // are collected while the row indexes still hold.
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_itemList);
    std::vector<std::vector<CString>> listed;
    for (int row : rows)
        listed.push_back(RowTexts(m_itemList, row));
    if (const Notice failed = DeletePurchaseApplications(listed)) {
        ShowNotice(this, failed);
        return;
    }
    m_contList.DeleteAllItems();
    // Deletes from the back because each removal shifts the rows below it: with rows 1 and 3
    // selected, removing 1 first would turn 3 into 2. This relies on the rows being in rising
    // order.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_itemList.DeleteItem(*row);
    m_strItemID = m_strItemNumber = m_strContCode = "";
    m_bContSelected = FALSE;
    ModifyState(0);
}

void CStockApplyDlg::OnAddCont()
{
    if (!m_bContEdit) {
        // A line belongs to an application: without one it would be stored under none.
        if (m_strItemID.IsEmpty()) {
            ShowNotice(this, {"请选择要操作的入库条目！", NoticeIcon::None, kChooseCaption}, MB_OK);
            return;
        }
        ChangeModeC(0);
        return;
    }
    if (!SaveCont())
        return;
    // The reload also clears m_strContCode and m_bContSelected, so the modify button is disabled
    // below to agree with them.
    FillContListCtrl(m_strItemID);
    EndContEdit();
    GetDlgItem(IDC_MODIFY_CONT)->EnableWindow(FALSE);
}

void CStockApplyDlg::OnModifyCont()
{
    if (m_bContEdit) {
        EndContEdit();
        return;
    }
    if (m_strItemID.IsEmpty()) {
        ShowNotice(this, {"请选择要操作的入库条目！", NoticeIcon::None, kChooseCaption}, MB_OK);
        return;
    }
    // The line buttons can still be enabled after another application was clicked, because the
    // reload resets the code but not the buttons. This check catches that case.
    if (m_strContCode.IsEmpty()) {
        ShowNotice(this, {"请选择要操作的入库详单！", NoticeIcon::None, kChooseCaption}, MB_OK);
        return;
    }
    ChangeModeC(1);
}

void CStockApplyDlg::OnDeleteCont()
{
    if (m_strItemID.IsEmpty()) {
        ShowNotice(this, {"请选择要操作的采购项目！", NoticeIcon::None, kChooseCaption}, MB_OK);
        return;
    }
    if (m_strContCode.IsEmpty()) {
        ShowNotice(this, {"请选择要操作的采购清单！", NoticeIcon::None, kChooseCaption}, MB_OK);
        return;
    }
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_contList);
    std::vector<std::vector<CString>> listed;
    for (int row : rows)
        listed.push_back(RowTexts(m_contList, row));
    // A notice that tests true means the deletion was refused, and the list is then left as it
    // was.
    if (const Notice failed = DeletePurchaseLines(m_strItemID, listed)) {
        ShowNotice(this, failed);
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_contList.DeleteItem(*row);
    m_strContCode = "";
    m_bContSelected = FALSE;
    GetDlgItem(IDC_MODIFY_CONT)->EnableWindow(FALSE);
    GetDlgItem(IDC_DELETE_CONT)->EnableWindow(FALSE);
}

// Returns 1 once the application is stored and 0 when the input or the write is refused; OnAddItem
// reloads the list only for 1.
int CStockApplyDlg::SaveItem()
{
    if (!IsEditLegit(this))
        return 0;
    PurchaseApplication application{{}, m_bItemModify != FALSE, m_itemListed};
    // An alias for the array inside the application, so filling values fills the object passed to
    // the write.
    CString(&values)[9] = application.values;
    // The order is that of the columns in FillItemListCtrl, starting with the number at index 0.
    const int ids[] = {IDC_NUMBER, IDC_SUBJECT,   IDC_PROPOSER,    IDC_DEPARTMENT, IDC_TELEPHONE,
                       IDC_REASON, IDC_APPLYDATE, IDC_BESPEAKDATE, IDC_DEALDATE};
    for (int index = 0; index < 9; ++index) {
        if (ids[index] == IDC_DEPARTMENT)
            values[index] = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_DEPARTMENT)));
        else
            GetDlgItemText(ids[index], values[index]);
    }
    if (const Notice refused = SavePurchaseApplication(application)) {
        ShowNotice(this, refused);
        return 0;
    }
    // The number itself may have been edited, so the remembered one is replaced with the value
    // just saved.
    if (m_bItemModify)
        m_strItemNumber = values[0];
    m_bItemModify = FALSE;
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    return 1;
}

int CStockApplyDlg::SaveCont()
{
    if (!IsEditLegit(this))
        return 0;
    // The line carries the ID of its application, the mode and the texts listed before editing, in
    // that order of the aggregate's members.
    PurchaseLine line{{}, m_strItemID, m_bContModify != FALSE, m_contListed};
    CString(&values)[11] = line.values;
    // Code, name and money are read here too: a disabled control still returns its text.
    const int ids[] = {IDC_CODE,   IDC_NAME,   IDC_AMOUNT,     IDC_PRICE,  IDC_MONEY,      IDC_PROVIDER,
                       IDC_REMARK, IDC_ISPASS, IDC_LEADERIDEA, IDC_TASTER, IDC_EXAMINEDATE};
    for (int index = 0; index < 11; ++index) {
        if (ids[index] == IDC_ISPASS)
            values[index] = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_ISPASS)));
        else
            GetDlgItemText(ids[index], values[index]);
    }
    if (const Notice refused = SavePurchaseLine(line)) {
        ShowNotice(this, refused);
        return 0;
    }
    m_bContModify = FALSE;
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    return 1;
}

void CStockApplyDlg::OnSelectGoods()
{
    COperationDlg picker(this);
    picker.DoModal();
    // The choice arrives through the picker's static members, not through the result of DoModal,
    // and is copied whenever the picker closes.
    SetDlgItemText(IDC_NAME, COperationDlg::m_strName);
    SetDlgItemText(IDC_PRICE, COperationDlg::m_strUnitPrice);
    SetDlgItemText(IDC_CODE, COperationDlg::m_strCodeName);
}

void CStockApplyDlg::Computing()
{
    COperationDlg::ShowLineMoney(this, IDC_PRICE, IDC_AMOUNT, IDC_MONEY);
}

void CStockApplyDlg::OnKillfocusAmount()
{
    Computing();
}

void CStockApplyDlg::OnKillfocusUnitPrice()
{
    // Money is worked out again only when the price passes the number check; otherwise the
    // previous amount of money stays in view.
    if (CheckNumberEdit(GetDlgItem(IDC_PRICE)))
        Computing();
}
