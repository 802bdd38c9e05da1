/*
 * Maintains the charge items and their assignment to buildings. The dialog holds a tree of items,
 * a tree of estates and buildings, and a tab with two child pages: the item form and the
 * assignment buttons. The pages reach the dialog by window messages, and the dialog calls the form
 * page directly. Both sides share the static m_strName, the selected item, and m_bModify, which
 * tells a change from an addition, so these must be set before the form is filled, enabled or
 * saved. The database changes themselves are made by the functions of ChargeItemWrites.h and
 * ChargeAssignment.h.
 */
#include "estatecore/charges/CChargeSetDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeAssignment.h"
#include "estatecore/charges/ChargeItemWrites.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/QueryFilters.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <tuple>

namespace {

enum : int {
    IDC_NAME = 3006,
    IDC_TYPE = 3114,
    IDC_CATEGORY = 3115,
    IDC_UNIT = 3008,
    IDC_CYCLE = 3118,
    IDC_PRICE = 3010,
    IDC_UNIT_LABEL = 3175,
    IDC_BASIS = 3116,
    IDC_LATEFEE = 3119,
    IDC_REMARK = 3015,
    IDC_FLOATING = 19014,
    IDC_CDAYS = 19124,
    IDC_FIXED = 19015,
    IDC_BDAY = 3120,
    IDC_EDAY = 3121,
    IDC_DIS = 3122,
    IDC_START_MONTH = 19188,
    IDC_START_DAY = 19189,
    IDC_END_MONTH = 19190,
    IDC_END_DAY = 1009,
    IDC_STOP = 19168,
    IDC_PAGE_SAVE = 3133,
    IDC_PAGE_CANCEL = 3132,
    IDC_TAB = 19001,
    IDC_ADD = 3001,
    IDC_DELETE = 3002,
    IDC_MODIFY = 3004,
    IDC_AREA_TREE = 3110,
    IDC_TYPE_TREE = 3112,
    IDC_TO_USERS = 3130,
    IDC_FROM_USERS = 3127
};

// The controls of the heating season, shown and hidden together by ShowHeatingSeason. The four
// edits among them also appear in kEdits for their text limits.
const int kHeatingIds[] = {IDC_START_MONTH, IDC_START_DAY, IDC_END_MONTH, IDC_END_DAY, 19103, 19104, 19191, 19192};
const int kEdits[] = {IDC_NAME, IDC_CYCLE, IDC_PRICE,       IDC_LATEFEE,   IDC_REMARK,    IDC_CDAYS,  IDC_BDAY,
                      IDC_EDAY, IDC_DIS,   IDC_START_MONTH, IDC_START_DAY, IDC_END_MONTH, IDC_END_DAY};

CComboBox* Combo(const CWnd* dialog, int id)
{
    return static_cast<CComboBox*>(dialog->GetDlgItem(id));
}

CEdit* Edit(const CWnd* dialog, int id)
{
    return static_cast<CEdit*>(dialog->GetDlgItem(id));
}

// The page reaches the charge-set dialog as the parent of its parent, the tab.
CChargeSetDlg* ChargeSetOf(CWnd* page)
{
    // The result is null when the page has no parent or the window above the tab is of another
    // class, so callers test it and do nothing in that case.
    CWnd* tab = page->GetParent();
    return tab ? dynamic_cast<CChargeSetDlg*>(tab->GetParent()) : nullptr;
}

}  // namespace

// ---- the item page -------------------------------------------------------

BEGIN_MESSAGE_MAP(CChargeInfor, CDialog)
    ON_BN_CLICKED(IDC_PAGE_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_PAGE_CANCEL, OnCancel)
    ON_CBN_SELCHANGE(IDC_CATEGORY, OnSelchangeCategory)
    ON_CBN_SELCHANGE(IDC_BASIS, OnSelchangeBasis)
    ON_CBN_SELCHANGE(IDC_UNIT, OnUnitOrCycleChange)
    ON_EN_CHANGE(IDC_CYCLE, OnUnitOrCycleChange)
    ON_BN_CLICKED(IDC_FLOATING, OnFloatingRadio)
    ON_BN_CLICKED(IDC_FIXED, OnFixedRadio)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_PRICE, IDC_PRICE, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_LATEFEE, IDC_LATEFEE, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_BDAY, IDC_EDAY, OnKillfocusDay)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_START_DAY, IDC_START_DAY, OnKillfocusDay)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_END_DAY, IDC_END_DAY, OnKillfocusDay)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_START_MONTH, IDC_START_MONTH, OnKillfocusMonth)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_END_MONTH, IDC_END_MONTH, OnKillfocusMonth)
    ON_EN_KILLFOCUS(IDC_CDAYS, OnKillfocusFloatingDays)
    ON_BN_CLICKED(IDC_STOP, OnStopBox)
END_MESSAGE_MAP()

CString CChargeInfor::Text(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CChargeInfor::SetText(int id, const CString& text)
{
    SetDlgItemText(id, text);
}

void CChargeInfor::Enable(int id, BOOL enable)
{
    GetDlgItem(id)->EnableWindow(enable);
}

BOOL CChargeInfor::Checked(int id) const
{
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

// An empty text or one without a match selects the first entry, so the combo is not left blank.
// FindString matches by prefix and ignores case, so an entry that merely begins with the text is
// accepted as well.
void CChargeInfor::SelectStarting(int comboId, const CString& text)
{
    CComboBox* combo = Combo(this, comboId);
    const int index = text.IsEmpty() ? 0 : combo->FindString(-1, text);
    combo->SetCurSel(index < 0 ? 0 : index);
}

BOOL CChargeInfor::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : kEdits)
        Edit(this, id)->SetLimitText(40);
    // These limits replace the general 40 set just above, so the order of the loops matters. Days
    // and months take two characters, and the discount takes three to leave room for 100.
    for (int id : {IDC_CDAYS, IDC_BDAY, IDC_EDAY, IDC_START_MONTH, IDC_START_DAY, IDC_END_MONTH, IDC_END_DAY})
        Edit(this, id)->SetLimitText(2);
    Edit(this, IDC_DIS)->SetLimitText(3);
    GetDlgItem(IDC_PAGE_SAVE)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_PAGE_CANCEL)->ShowWindow(SW_HIDE);
    CViewKitHelper::FillComboBox(Combo(this, IDC_TYPE), "收入,支出", ",");
    CViewKitHelper::FillComboBox(Combo(this, IDC_UNIT), "月,天,年", ",");
    CViewKitHelper::initComBox(Combo(this, IDC_CATEGORY), "收费类型");
    CViewKitHelper::initComBox(Combo(this, IDC_BASIS), "计算方式");
    // ApplyCategoryRules enables some controls, so EnableChange(FALSE) has to come last for the
    // page to start out locked.
    Clear();
    ApplyCategoryRules();
    EnableChange(FALSE);
    // The season starts out as 15 October to 15 March. Clear does not touch these four fields, so
    // they keep their last content when a new item is begun.
    SetText(IDC_START_MONTH, "10");
    SetText(IDC_START_DAY, "15");
    SetText(IDC_END_MONTH, "03");
    SetText(IDC_END_DAY, "15");
    return TRUE;
}

void CChargeInfor::Clear()
{
    SetText(IDC_NAME, "");
    SetText(IDC_REMARK, "");
    for (int id : {IDC_TYPE, IDC_CATEGORY, IDC_UNIT, IDC_BASIS})
        Combo(this, id)->SetCurSel(0);
    SetText(IDC_PRICE, "0");
    SetText(IDC_CYCLE, "1");
    SetText(IDC_LATEFEE, "0");
    SetText(IDC_DIS, "100");
    SetText(IDC_CDAYS, "1");
    CheckDlgButton(IDC_FLOATING, BST_CHECKED);
    CheckDlgButton(IDC_FIXED, BST_UNCHECKED);
    SetText(IDC_UNIT_LABEL, "元/" + Text(IDC_UNIT));
    CheckDlgButton(IDC_STOP, BST_UNCHECKED);
}

void CChargeInfor::FillContent()
{
    CString sql;
    // The order of the columns fixes the indices used below, from v[0] for NAME to v[15] for stop.
    // The same row goes to ListedItem along with ChargeItemColumns(), so a change to the list must
    // be carried through all of these.
    sql.Format("select NAME, TYPE, COUNTUNIT, CHARGETYPE, UNITPRICE, CHARGECYC, LATEFEE, REMARK, COUNTSTYLE, BTIME, "
               "ETIME, cdays, bday, eday, dis, stop from chargeitem where name = '%s'",
               DoubleQuotes(CChargeSetDlg::m_strName));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    m_listed = ListedItem(ChargeItemColumns(), rows.empty() ? std::vector<CString>() : rows[0]);
    std::vector<CString> v = rows.empty() ? std::vector<CString>(16) : rows[0];
    // With no row found the form is filled from sixteen empty texts and these defaults. Because
    // v[12] is then "1" and not empty, the fixed mode is ticked, with days 1 to 25.
    if (rows.empty()) {
        v[11] = "0";
        v[12] = "1";
        v[13] = "25";
    }
    SetText(IDC_NAME, v[0]);
    SelectStarting(IDC_TYPE, v[1]);
    SelectStarting(IDC_UNIT, v[2]);
    SelectStarting(IDC_CATEGORY, v[3]);
    SetText(IDC_PRICE, v[4]);
    SetText(IDC_CYCLE, v[5]);
    SetText(IDC_LATEFEE, v[6]);
    SetText(IDC_REMARK, v[7]);
    SelectStarting(IDC_BASIS, v[8]);
    for (const auto& [time, monthId, dayId] :
         {std::tuple{v[9], IDC_START_MONTH, IDC_START_DAY}, std::tuple{v[10], IDC_END_MONTH, IDC_END_DAY}}) {
        if (time.IsEmpty())
            continue;
        // The stored time holds month and day joined by "-". DismemberCString works on the
        // variables in place, with day starting as the whole text. An empty time is skipped above
        // and leaves the month and day already on the page.
        CString day = time;
        CString month;
        CStringHelper::DismemberCString(month, day, "-");
        SetText(monthId, month);
        SetText(dayId, day);
    }
    SetText(IDC_CDAYS, v[11]);
    SetText(IDC_BDAY, v[12]);
    SetText(IDC_EDAY, v[13]);
    SetText(IDC_DIS, v[14]);
    // No mode is read as such: an empty bday means floating, anything else fixed. CheckDlgButton
    // sends no click, so the radio handlers do not run and overwrite the days just loaded.
    CheckDlgButton(IDC_FLOATING, v[12].IsEmpty() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIXED, v[12].IsEmpty() ? BST_UNCHECKED : BST_CHECKED);
    // SetCurSel sends no change message, and the cycle was set while the basis combo still showed
    // the previous item, so the unit label is worked out again once all the fields are in place.
    OnSelchangeBasis();
    ShowHeatingSeason(v[3] == "采暖费");
    CheckDlgButton(IDC_STOP, LeadingNumber(v[15]) == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// Locks or unlocks the whole form. Name and category open only for a new item, so m_bModify must
// be set before the call.
void CChargeInfor::EnableChange(BOOL enable)
{
    const BOOL keyFields = enable && CChargeSetDlg::m_bModify == 0;
    Enable(IDC_NAME, keyFields);
    Enable(IDC_CATEGORY, keyFields);
    for (int id : {IDC_TYPE, IDC_UNIT, IDC_CYCLE, IDC_PRICE, IDC_BASIS, IDC_LATEFEE, IDC_REMARK, IDC_FLOATING,
                   IDC_CDAYS, IDC_FIXED, IDC_BDAY, IDC_EDAY, IDC_DIS, IDC_START_MONTH, IDC_START_DAY, IDC_END_MONTH,
                   IDC_END_DAY, IDC_PAGE_SAVE, IDC_PAGE_CANCEL})
        Enable(id, enable);
    ShowHeatingSeason(Text(IDC_CATEGORY) == "采暖费");
    // The loop above has enabled everything, so the rules run after it to switch off again what
    // the mode and the category do not allow.
    if (enable) {
        ApplyModeRule();
        ApplyCategoryRules();
    }
    // Stopping works in one direction: the box opens only while an existing item is being changed
    // and is not stopped yet. An item loaded with stop 1 keeps it ticked and disabled.
    Enable(IDC_STOP, enable && CChargeSetDlg::m_bModify == 1 && !Checked(IDC_STOP));
}

void CChargeInfor::ShowHeatingSeason(BOOL show)
{
    for (int id : kHeatingIds)
        GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Lets the category decide which fields are open. 其它费用 has no unit, cycle, basis or price to
// enter, and 物业费 is held to a cycle of one month; other categories leave all four open.
void CChargeInfor::ApplyCategoryRules()
{
    const CString category = Text(IDC_CATEGORY);
    if (category == "其它费用") {
        for (int id : {IDC_UNIT, IDC_CYCLE, IDC_BASIS, IDC_PRICE})
            Enable(id, FALSE);
        SetText(IDC_UNIT_LABEL, "元");
    } else {
        const BOOL monthly = category == "物业费";
        if (monthly) {
            SelectStarting(IDC_UNIT, "月");
            SetText(IDC_CYCLE, "1");
        }
        Enable(IDC_UNIT, !monthly);
        Enable(IDC_CYCLE, !monthly);
        Enable(IDC_BASIS, TRUE);
        Enable(IDC_PRICE, TRUE);
        SetText(IDC_UNIT_LABEL, "元/" + Text(IDC_UNIT));
    }
    Enable(IDC_DIS, TRUE);
    ShowHeatingSeason(category == "采暖费");
}

// Fixed mode opens the first and last day, floating mode the number of days. The closed fields
// keep their text, and Form sends it along with the mode.
void CChargeInfor::ApplyModeRule()
{
    const BOOL fixed = Checked(IDC_FIXED);
    Enable(IDC_BDAY, fixed);
    Enable(IDC_EDAY, fixed);
    Enable(IDC_CDAYS, !fixed);
}

void CChargeInfor::SetUnitLabel()
{
    if (Text(IDC_BASIS) != "个数") {
        SetText(IDC_UNIT_LABEL, "元/平方米");
        return;
    }
    const CString cycle = Text(IDC_CYCLE);
    CString label;
    // A cycle of 1 is left out of the label: 1 with 月 gives 元/月, while 3 with 月 gives 元/3月.
    label.Format("元/%s", (cycle == "1" ? CString() : cycle) + Text(IDC_UNIT));
    SetText(IDC_UNIT_LABEL, label);
}

void CChargeInfor::OnSelchangeCategory()
{
    ApplyCategoryRules();
}

void CChargeInfor::OnSelchangeBasis()
{
    if (Text(IDC_CATEGORY) != "其它费用")
        SetUnitLabel();
}

// Unit and cycle appear in the label only when the basis is 个数; on any other basis the label is
// 元/平方米 and does not depend on them.
void CChargeInfor::OnUnitOrCycleChange()
{
    if (Text(IDC_BASIS) == "个数")
        SetUnitLabel();
}

void CChargeInfor::OnFloatingRadio()
{
    ApplyModeRule();
    SetText(IDC_CDAYS, "1");
}

// Each click puts the default days 1 to 27 back, also over days already typed. OnFloatingRadio
// does the same with its single day.
void CChargeInfor::OnFixedRadio()
{
    ApplyModeRule();
    SetText(IDC_BDAY, "1");
    SetText(IDC_EDAY, "27");
}

void CChargeInfor::OnKillfocusNumber(UINT id)
{
    CheckNumberEdit(GetDlgItem(static_cast<int>(id)));
}

void CChargeInfor::OnKillfocusDay(UINT id)
{
    const int day = LeadingNumber(Text(static_cast<int>(id)));
    // 0 and values over 31 become 1, so 45 turns into 1. The day is not compared with the month
    // beside it.
    if (day == 0 || day > 31)
        SetText(static_cast<int>(id), "1");
}

void CChargeInfor::OnKillfocusMonth(UINT id)
{
    const int month = LeadingNumber(Text(static_cast<int>(id)));
    if (month == 0 || month > 12)
        SetText(static_cast<int>(id), "1");
}

// Unlike the calendar days, 0 is a permitted value here; text that converts to 0 is rewritten as a
// plain 0.
void CChargeInfor::OnKillfocusFloatingDays()
{
    if (CStringHelper::atold(Text(IDC_CDAYS)) == 0)
        SetText(IDC_CDAYS, "0");
}

void CChargeInfor::OnStopBox()
{
    // Unticking needs no question. Ticking asks first and is taken back on refusal; nothing is
    // stored until the form is saved.
    if (!Checked(IDC_STOP))
        return;
    if (ShowNotice(this, {"确认要停用些费用吗？停用后将不可启用！", NoticeIcon::Warning, "确认"}, MB_OKCANCEL) != IDOK)
        CheckDlgButton(IDC_STOP, BST_UNCHECKED);
}

// Drops the edits and reloads the item in m_strName, which an Add leaves unchanged, so cancelling
// an Add returns to the item selected before. CDialog::OnCancel is not called, so the page window
// stays. Notify(1) refreshes the dialog's buttons without rebuilding the item tree.
void CChargeInfor::OnCancel()
{
    Clear();
    FillContent();
    CChargeSetDlg::m_bModify = 0;
    Notify(1);
    EnableChange(FALSE);
}

void CChargeInfor::OnSaveButton()
{
    Save();
}

// Uses SendMessage, so the dialog has finished its refresh when this returns. A wParam of 0 also
// rebuilds the item tree, for use after a save; any other value only resets the buttons.
void CChargeInfor::Notify(WPARAM wParam)
{
    if (CChargeSetDlg* dialog = ChargeSetOf(this))
        dialog->SendMessage(CChargeSetDlg::WM_REFRESH_CHARGE, wParam, 0);
}

// Collects the page's texts unchanged, plus what SaveChargeItem cannot take from them: whether
// this is a change, the name the item was selected under, and the row as FillContent last read it.
ChargeItemForm CChargeInfor::Form() const
{
    ChargeItemForm form;
    form.name = Text(IDC_NAME);
    form.type = Text(IDC_TYPE);
    form.category = Text(IDC_CATEGORY);
    form.unit = Text(IDC_UNIT);
    form.cycle = Text(IDC_CYCLE);
    form.price = Text(IDC_PRICE);
    form.basis = Text(IDC_BASIS);
    form.latefee = Text(IDC_LATEFEE);
    form.remark = Text(IDC_REMARK);
    form.discount = Text(IDC_DIS);
    form.startMonth = Text(IDC_START_MONTH);
    form.startDay = Text(IDC_START_DAY);
    form.endMonth = Text(IDC_END_MONTH);
    form.endDay = Text(IDC_END_DAY);
    form.floating = Checked(IDC_FLOATING) != FALSE;
    form.cdays = Text(IDC_CDAYS);
    form.bday = Text(IDC_BDAY);
    form.eday = Text(IDC_EDAY);
    form.stop = Checked(IDC_STOP) != FALSE;
    form.modify = CChargeSetDlg::m_bModify == 1;
    form.savedName = CChargeSetDlg::m_strName;
    form.listed = m_listed;
    return form;
}

BOOL CChargeInfor::Save()
{
    const ChargeItemForm form = Form();
    if (form.name.Find('\'') >= 0) {
        AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", MB_OK);
        return FALSE;
    }
    // A refusal returns before any state changes, so the form stays open for editing with the
    // operator's input.
    if (Notice refused = SaveChargeItem(form)) {
        ShowNotice(this, refused);
        return FALSE;
    }
    // The saved item is the selected one from now on, also after an Add, as stored.
    CChargeSetDlg::m_strName = form.name;
    CChargeSetDlg::m_bModify = 0;
    // Reads the item back by m_strName, which therefore has to be set first. This also renews
    // m_listed, so a later save or delete starts from the row as it is now stored.
    FillContent();
    EnableChange(FALSE);
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    Notify(0);
    return TRUE;
}

// ---- the assignment page -------------------------------------------------

BEGIN_MESSAGE_MAP(CChargeToUserDlg, CDialog)
    ON_BN_CLICKED(IDC_TO_USERS, OnAddButton)
    ON_BN_CLICKED(IDC_FROM_USERS, OnRemoveButton)
END_MESSAGE_MAP()

void CChargeToUserDlg::OnAddButton()
{
    // Posted, not sent: the click handler returns at once, and the dialog does the work and shows
    // its notices afterwards. The removal button does the same.
    if (CChargeSetDlg* dialog = ChargeSetOf(this))
        dialog->PostMessage(CChargeSetDlg::WM_ADD_CHARGE_TO, 0, 0);
}

void CChargeToUserDlg::OnRemoveButton()
{
    if (CChargeSetDlg* dialog = ChargeSetOf(this))
        dialog->PostMessage(CChargeSetDlg::WM_DELETE_CHARGE_FROM_ALL, 0, 0);
}

// ---- the tab -------------------------------------------------------------

void CChargeSetTab::CreatePages()
{
    // The tab window must already exist, since the entries and both pages are created in it. The
    // pages being children of the tab is what ChargeSetOf relies on. Entry 0 belongs to m_infor
    // and entry 1 to m_toUser, as ShowSelectedPage assumes.
    InsertItem(0, "费用设置");
    InsertItem(1, "添加至用户");
    m_toUser.Create(5011, this);
    m_infor.Create(5010, this);
    SetCurSel(0);
    PlacePages();
    ShowSelectedPage();
}

void CChargeSetTab::ShowSelectedPage()
{
    const BOOL first = GetCurSel() == 0;
    m_infor.ShowWindow(first ? SW_SHOW : SW_HIDE);
    m_toUser.ShowWindow(first ? SW_HIDE : SW_SHOW);
}

void CChargeSetTab::PlacePages()
{
    CRect client;
    GetClientRect(&client);
    // Leaves 20 pixels at the top for the tab's labels and 5 on the other sides: a client area of
    // 400 by 300 gives a page from (5, 20) to (395, 295).
    const CRect page(client.left + 5, client.top + 20, client.right - 5, client.bottom - 5);
    for (CDialog* dialog : {static_cast<CDialog*>(&m_infor), static_cast<CDialog*>(&m_toUser)}) {
        if (dialog->GetSafeHwnd())
            dialog->MoveWindow(&page);
    }
}

// ---- the dialog ----------------------------------------------------------

CString CChargeSetDlg::m_strName;
// 1 while an existing item is being changed, 0 when viewing or adding. Save, OnCancel and a click
// on an item set it back to 0.
int CChargeSetDlg::m_bModify = 0;

BEGIN_MESSAGE_MAP(CChargeSetDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_TYPE_TREE, OnClickTypeTree)
    ON_NOTIFY(NM_CLICK, IDC_AREA_TREE, OnClickAreaTree)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, OnSelchangeTab)
    ON_WM_SIZE()
    ON_MESSAGE(WM_REFRESH_CHARGE, ReFreshCharge)
    ON_MESSAGE(WM_ADD_CHARGE_TO, AddChargeTo)
    ON_MESSAGE(WM_DELETE_CHARGE_FROM_ALL, DeleteChargeFromAll)
END_MESSAGE_MAP()

void CChargeSetDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_TYPE_TREE, m_TypeTree);
    DDX_Control(dx, IDC_AREA_TREE, m_areaTree);
}

BOOL CChargeSetDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // Both values are static and outlive the dialog, so the selection of an earlier opening has to
    // be cleared here.
    m_strName.Empty();
    m_bModify = 0;
    CRect client;
    GetClientRect(&client);
    m_tab.Create(WS_CHILD | WS_VISIBLE, CRect(5, 2, client.right - 2, client.bottom - 3), this, IDC_TAB);
    m_tab.CreatePages();
    // Size messages that came before the tab was created were ignored by OnSize, so the first
    // layout is done by hand.
    OnSize(0, client.Width(), client.Height());
    EnableButton(IDC_ADD, TRUE);
    EnableButton(IDC_DELETE, FALSE);
    EnableButton(IDC_MODIFY, FALSE);
    SetDlgItemText(IDC_DELETE, "删  除");
    SetDlgItemText(IDC_MODIFY, "修  改");
    FillTree();
    m_areaData.Free();
    m_areaTree.DeleteAllItems();
    FillEstateTree(&m_areaTree, m_areaData, 0, TRUE, 2);
    return TRUE;
}

void CChargeSetDlg::OnSize(UINT, int cx, int cy)
{
    if (!m_tab.GetSafeHwnd())
        return;
    // The tab starts at (180, 15), to the right of the trees, and keeps 25 pixels free at the
    // right and 50 at the bottom. A client area of 1000 by 700 gives a tab of 795 by 635.
    m_tab.MoveWindow(180, 15, cx - 25 - 180, cy - 50 - 15);
    m_tab.PlacePages();
}

void CChargeSetDlg::EnableButton(int id, BOOL enable)
{
    GetDlgItem(id)->EnableWindow(enable);
}

void CChargeSetDlg::FillTree()
{
    m_TypeTree.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows("select name from chargeitem", rows);
    for (const auto& row : rows)
        m_TypeTree.InsertItem(row[0]);
}

void CChargeSetDlg::SelectItemNamed(const CString& name)
{
    // FillTree inserts the items without a parent, so walking the siblings of the first one
    // reaches them all. Without a match the selection stays as it is.
    for (HTREEITEM item = m_TypeTree.GetRootItem(); item; item = m_TypeTree.GetNextSiblingItem(item)) {
        if (m_TypeTree.GetItemText(item) == name) {
            m_TypeTree.SelectItem(item);
            return;
        }
    }
}

LRESULT CChargeSetDlg::ReFreshCharge(WPARAM wParam, LPARAM)
{
    // Rebuilding the tree loses its selection, so the item is selected again by name. SelectItem
    // raises no NM_CLICK, so the form is not loaded a second time.
    if (wParam == 0) {
        FillTree();
        SelectItemNamed(m_strName);
    }
    EnableButton(IDC_ADD, TRUE);
    EnableButton(IDC_DELETE, !m_strName.IsEmpty());
    EnableButton(IDC_MODIFY, !m_strName.IsEmpty());
    return 0;
}

void CChargeSetDlg::OnSelchangeTab(NMHDR*, LRESULT* result)
{
    m_tab.ShowSelectedPage();
    *result = 0;
}

void CChargeSetDlg::OnClickTypeTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    HTREEITEM item = ItemUnderCursor(&m_TypeTree);
    if (!item)
        return;
    m_TypeTree.SelectItem(item);
    CChargeInfor& page = m_tab.m_infor;
    // EnableChange enables the save button only while the form is open for editing, so its state
    // tells whether an edit is pending. The question has to come before m_bModify and m_strName
    // change, because Form reads both.
    if (page.GetDlgItem(IDC_PAGE_SAVE)->IsWindowEnabled() &&
        WantsToSave(this, {"是否保存所作的修改?", NoticeIcon::Question, "提示"}))
        page.Save();
    page.EnableChange(FALSE);
    m_bModify = 0;
    EnableButton(IDC_ADD, TRUE);
    m_strName = m_TypeTree.GetItemText(item);
    page.FillContent();
    EnableButton(IDC_MODIFY, TRUE);
    EnableButton(IDC_DELETE, TRUE);
    // The ticks of the item shown before are removed first, so that those set by SelectBuilding
    // belong to the new item.
    ClearCheck();
    SelectBuilding();
}

void CChargeSetDlg::OnAddButton()
{
    EnableButton(IDC_MODIFY, FALSE);
    EnableButton(IDC_DELETE, FALSE);
    CChargeInfor& page = m_tab.m_infor;
    // Clearing comes before EnableChange, whose rules depend on the category and mode then shown.
    // m_strName is left alone so that a cancel can return to that item.
    page.Clear();
    page.GetDlgItem(IDC_PAGE_SAVE)->ShowWindow(SW_SHOW);
    page.GetDlgItem(IDC_PAGE_CANCEL)->ShowWindow(SW_SHOW);
    page.EnableChange(TRUE);
    page.GetDlgItem(IDC_NAME)->SetFocus();
}

void CChargeSetDlg::OnModifyButton()
{
    // Set before EnableChange, which keeps name and category locked and opens the stop box on the
    // strength of it.
    m_bModify = 1;
    EnableButton(IDC_ADD, FALSE);
    EnableButton(IDC_DELETE, FALSE);
    CChargeInfor& page = m_tab.m_infor;
    page.GetDlgItem(IDC_PAGE_SAVE)->ShowWindow(SW_SHOW);
    page.GetDlgItem(IDC_PAGE_CANCEL)->ShowWindow(SW_SHOW);
    page.EnableChange(TRUE);
}

CString CChargeSetDlg::PageText(int id) const
{
    CString text;
    m_tab.m_infor.GetDlgItemText(id, text);
    return text;
}

void CChargeSetDlg::OnDeleteButton()
{
    if (m_strName.IsEmpty()) {
        ShowNotice(this, {"请选择要删除的费用名称！！", NoticeIcon::Information, "提示"});
        return;
    }
    // A refusal comes before the question; the delete checks again.
    const CString category = PageText(IDC_CATEGORY);
    if (Notice refused = ChargeRecordsRefusal(m_strName, category)) {
        ShowNotice(this, refused);
        return;
    }
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK) {
        FillTree();
        return;
    }
    // The ticked items are collected once, so the buildings handed to the delete are the same ones
    // unticked after it succeeds. A refusal leaves ticks, selection and form unchanged.
    const std::vector<HTREEITEM> checked = CheckedBuildings(m_areaTree);
    if (Notice refused =
            DeleteChargeItem(m_strName, m_tab.m_infor.Listed(), category, BuildingsOfItems(m_areaTree, checked))) {
        ShowNotice(this, refused);
        return;
    }
    for (HTREEITEM item : checked)
        m_areaTree.SetCheck(item, FALSE);
    m_strName.Empty();
    ShowNotice(this, {"您已经成功删除!", NoticeIcon::Information, "成功"});
    FillTree();
    m_tab.m_infor.Clear();
    EnableButton(IDC_DELETE, FALSE);
    EnableButton(IDC_MODIFY, FALSE);
}

// Walks exactly three levels, the root, its estates and their buildings, and unticks each one. An
// empty tree is left alone.
void CChargeSetDlg::ClearCheck()
{
    HTREEITEM root = m_areaTree.GetRootItem();
    if (!root)
        return;
    m_areaTree.SetCheck(root, FALSE);
    for (HTREEITEM estate = m_areaTree.GetChildItem(root); estate; estate = m_areaTree.GetNextSiblingItem(estate)) {
        m_areaTree.SetCheck(estate, FALSE);
        for (HTREEITEM building = m_areaTree.GetChildItem(estate); building;
             building = m_areaTree.GetNextSiblingItem(building))
            m_areaTree.SetCheck(building, FALSE);
    }
}

void CChargeSetDlg::SelectBuilding()
{
    CheckAssignedBuildings(m_areaTree, m_strName);
}

void CChargeSetDlg::OnClickAreaTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    CheckItemUnderCursor(&m_areaTree);
}

LRESULT CChargeSetDlg::AddChargeTo(WPARAM, LPARAM)
{
    const CString name = PageText(IDC_NAME);
    if (name.IsEmpty()) {
        ShowNotice(this, {"请先选择费用名称", NoticeIcon::Information, "提示"});
        return 0;
    }
    // Filled by AddChargeToBuildings and passed on to AssignedNotice, so a successful assignment
    // can still report these rooms. The ticks in the area tree stay as they are.
    std::vector<CString> roomsWithoutStart;
    if (Notice failed =
            AddChargeToBuildings(name, PageText(IDC_CATEGORY),
                                 BuildingsOfItems(m_areaTree, CheckedBuildings(m_areaTree)), roomsWithoutStart))
        ShowNotice(this, failed);
    else
        ShowNotice(this, AssignedNotice("费用已添加至用户！！", roomsWithoutStart));
    return 0;
}

LRESULT CChargeSetDlg::DeleteChargeFromAll(WPARAM, LPARAM)
{
    if (m_strName.IsEmpty()) {
        ShowNotice(this, {"请选择要删除的收费项目！", NoticeIcon::Information, "提示"});
        return 0;
    }
    if (ShowNotice(this, {"确认要删除收费项目吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return 0;
    if (DeleteCharge())
        ShowNotice(this, {"收费项目已成功删除！！", NoticeIcon::Information, "成功"});
    return 0;
}

// Takes the item's name from the form page and the buildings from the ticks. A refusal is shown
// here and the ticks stay; on success they are cleared, and the caller shows the success notice.
BOOL CChargeSetDlg::DeleteCharge()
{
    const std::vector<HTREEITEM> checked = CheckedBuildings(m_areaTree);
    if (Notice refused = RemoveChargeFromBuildings(PageText(IDC_NAME), BuildingsOfItems(m_areaTree, checked))) {
        ShowNotice(this, refused);
        return FALSE;
    }
    for (HTREEITEM item : checked)
        m_areaTree.SetCheck(item, FALSE);
    return TRUE;
}
