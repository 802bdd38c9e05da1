/*
 * Edits meter charge items in a form beside their list and puts them on, or takes them off, the
 * buildings ticked in the area tree. The dialog is either showing an item or editing one, and the
 * caption of the Add button holds that state for Editing. OnClickList loads a row into the form
 * and remembers it in m_strName and m_strListed; the Add and Modify buttons unlock the form, and
 * Save passes its contents through Form to SaveMeterItem. The building buttons work on the
 * remembered item and are disabled while editing.
 */
#include "estatecore/charges/CWaterChargeSetDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeAssignment.h"
#include "estatecore/charges/ChargeItemWrites.h"
#include "estatecore/charges/MeterAssignment.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3155,
    IDC_NAME = 3169,
    IDC_PRICE = 3010,
    IDC_TYPE = 3114,
    IDC_METER = 3142,
    IDC_SHARED = 4108,
    IDC_STYLE = 19146,
    IDC_LATEFEE = 19122,
    IDC_FLOATING = 19126,
    IDC_CDAYS = 19124,
    IDC_FIXED = 19125,
    // The message map handles both day fields as one id range from IDC_BDAY to IDC_EDAY, so the
    // two ids must stay neighbours in this order.
    IDC_BDAY = 3120,
    IDC_EDAY = 3121,
    IDC_MUL = 19123,
    IDC_DOWN = 4109,
    IDC_STOP = 19168,
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3002,
    IDC_TO = 3139,
    IDC_FROM = 3168,
    IDC_AREA = 3110
};

// The fields EnableContent switches as one group. The apportion style and the stop box are left
// out because each has a condition of its own.
const int kFields[] = {IDC_NAME,  IDC_PRICE, IDC_TYPE, IDC_METER, IDC_SHARED, IDC_LATEFEE, IDC_FLOATING,
                       IDC_CDAYS, IDC_FIXED, IDC_BDAY, IDC_EDAY,  IDC_MUL,    IDC_DOWN};

// FindString matches by prefix, so the text may be just the beginning of an entry. Without a match
// the first entry is selected.
void SelectStarting(CComboBox* combo, const CString& text)
{
    const int index = combo->FindString(-1, text);
    combo->SetCurSel(index < 0 ? 0 : index);
}

}  // namespace

BEGIN_MESSAGE_MAP(CWaterChargeSetDlg, CBusinessDlg)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_NOTIFY(NM_CLICK, IDC_AREA, OnClickAreaTree)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_TO, OnAddToBuildings)
    ON_BN_CLICKED(IDC_FROM, OnRemoveFromBuildings)
    ON_BN_CLICKED(IDC_FLOATING, OnFloatingRadio)
    ON_BN_CLICKED(IDC_FIXED, OnFixedRadio)
    ON_BN_CLICKED(IDC_SHARED, OnApportionBox)
    ON_BN_CLICKED(IDC_STOP, OnStopBox)
    ON_BN_CLICKED(3003, OnCancel)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_PRICE, IDC_PRICE, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_LATEFEE, IDC_LATEFEE, OnKillfocusNumber)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_BDAY, IDC_EDAY, OnKillfocusDay)
    ON_EN_KILLFOCUS(IDC_CDAYS, OnKillfocusFloatingDays)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CWaterChargeSetDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_AREA, m_areaTree);
}

CString CWaterChargeSetDlg::Text(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CWaterChargeSetDlg::Enable(int id, BOOL enable)
{
    GetDlgItem(id)->EnableWindow(enable);
}

BOOL CWaterChargeSetDlg::Checked(int id) const
{
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

BOOL CWaterChargeSetDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // The column order is a contract: FillListCtrl copies the columns of MeterItemColumns straight
    // across, and OnClickList reads them back by number, from 0 for the name to 12 for the stop
    // mark.
    CViewKitHelper::FillListHeader(&m_list,
                                   "费用名称,单价,表类型,表名称,是否公摊,公摊方式,滞纳金收取比例,浮动天数,收费起始日,"
                                   "收费终止日,倍率,顺序,是否停用",
                                   80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    EnableContent(FALSE);
    CViewKitHelper::initComBox(static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)), "表类型");
    FillListCtrl();
    // The texts behind the area tree are released before FillEstateTree fills them again.
    m_areaData.Free();
    FillEstateTree(&m_areaTree, m_areaData, 0, TRUE, 2);
    auto* style = static_cast<CComboBox*>(GetDlgItem(IDC_STYLE));
    CViewKitHelper::FillComboBox(style, "单元/层,区域分项", ",");
    style->SetCurSel(style->FindStringExact(-1, "单元/层"));
    return TRUE;
}

void CWaterChargeSetDlg::FillListCtrl()
{
    m_list.DeleteAllItems();
    m_listed.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows(SelectColumns(MeterItemColumns()), rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        for (int column = 1; column < static_cast<int>(row.size()); ++column)
            m_list.SetItemText(index, column, row[static_cast<size_t>(column)]);
        m_listed.push_back(ListedItem(MeterItemColumns(), row));
        // The size is taken after the push, so the first row carries 1 and zero is left to mean no
        // entry. Being item data, the link stays with the row even if its index changes.
        m_list.SetItemData(index, m_listed.size());
    }
}

// Opens the whole group first and then narrows it by the mode, the apportion box and the stop box,
// so the radios, boxes and m_strName must be set before a call with TRUE. The stop box opens only
// for a saved item that is not stopped yet.
void CWaterChargeSetDlg::EnableContent(BOOL enable)
{
    for (int id : kFields)
        Enable(id, enable);
    if (enable) {
        ApplyModeRule();
        Enable(IDC_STYLE, Checked(IDC_SHARED));
        Enable(IDC_STOP, !m_strName.IsEmpty() && !Checked(IDC_STOP));
    } else {
        Enable(IDC_STYLE, FALSE);
        Enable(IDC_STOP, FALSE);
    }
}

// Fills in the starting values of a new item. The mode radios are not touched here; OnAddButton
// sets them afterwards.
void CWaterChargeSetDlg::Clear()
{
    for (auto [id, text] : {std::pair{IDC_NAME, ""},
                            {IDC_METER, ""},
                            {IDC_PRICE, "0.0"},
                            {IDC_LATEFEE, "0"},
                            {IDC_BDAY, "1"},
                            {IDC_EDAY, "27"},
                            {IDC_CDAYS, "1"},
                            {IDC_MUL, "1"}})
        SetDlgItemText(id, text);
    CheckDlgButton(IDC_SHARED, BST_UNCHECKED);
    CheckDlgButton(IDC_STOP, BST_UNCHECKED);
    static_cast<CComboBox*>(GetDlgItem(IDC_TYPE))->SetCurSel(0);
    static_cast<CComboBox*>(GetDlgItem(IDC_STYLE))->SetCurSel(0);
}

// Fixed mode opens the start and end day and locks the floating days; floating mode does the
// reverse. EnableContent needs this too, since it has just opened all three.
void CWaterChargeSetDlg::ApplyModeRule()
{
    const BOOL fixed = Checked(IDC_FIXED);
    Enable(IDC_BDAY, fixed);
    Enable(IDC_EDAY, fixed);
    Enable(IDC_CDAYS, !fixed);
}

void CWaterChargeSetDlg::OnFloatingRadio()
{
    ApplyModeRule();
    SetDlgItemText(IDC_CDAYS, "1");
}

// Choosing the mode also resets its days to 1 and 27, so values typed earlier are lost.
// OnFloatingRadio does the same with its single field.
void CWaterChargeSetDlg::OnFixedRadio()
{
    ApplyModeRule();
    SetDlgItemText(IDC_BDAY, "1");
    SetDlgItemText(IDC_EDAY, "27");
}

void CWaterChargeSetDlg::OnApportionBox()
{
    Enable(IDC_STYLE, Checked(IDC_SHARED));
}

void CWaterChargeSetDlg::OnStopBox()
{
    // The box is already ticked when the click arrives, so declining has to untick it. Unticking
    // asks nothing.
    if (Checked(IDC_STOP) &&
        ShowNotice(this, {"确认要停用些费用吗？停用后将不可启用！", NoticeIcon::Warning, "确认"}, MB_OKCANCEL) != IDOK)
        CheckDlgButton(IDC_STOP, BST_UNCHECKED);
}

void CWaterChargeSetDlg::OnKillfocusNumber(UINT id)
{
    CheckNumberEdit(GetDlgItem(static_cast<int>(id)));
}

void CWaterChargeSetDlg::OnKillfocusDay(UINT id)
{
    const int day = LeadingNumber(Text(static_cast<int>(id)));
    // Text that reads as 0 and days past the longest month both become 31: 0 and 45 give 31, while
    // 15 stays.
    if (day == 0 || day > 31)
        SetDlgItemText(static_cast<int>(id), "31");
}

void CWaterChargeSetDlg::OnKillfocusFloatingDays()
{
    if (CStringHelper::atold(Text(IDC_CDAYS)) == 0)
        SetDlgItemText(IDC_CDAYS, "0");
}

// The button caption is the only record of the editing state. Changing this text here, in EndEdit
// or in OnAddButton alone would break the test.
BOOL CWaterChargeSetDlg::Editing() const
{
    return Text(IDC_ADD) != "添加";
}

// Leaves the values in the form and only locks them. The Delete and building buttons are not
// restored here; they wait for a click on a row.
void CWaterChargeSetDlg::EndEdit()
{
    SetDlgItemText(IDC_ADD, "添加");
    SetDlgItemText(IDC_MODIFY, "修改");
    EnableContent(FALSE);
}

void CWaterChargeSetDlg::OnClickList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    // An open edit is settled before the form is overwritten. A refused save keeps the form as
    // typed, and answering no drops the edit.
    if (Editing()) {
        if (WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}) && !Save())
            return;
        EndEdit();
    }
    for (int id : {IDC_DELETE, IDC_MODIFY, IDC_TO, IDC_FROM})
        Enable(id, TRUE);
    m_strName = m_list.GetItemText(row, 0);
    const DWORD_PTR listed = m_list.GetItemData(row);
    // The fallback is an SQL condition that is true for no row, so a row without a valid entry
    // selects nothing.
    m_strListed = listed > 0 && listed <= m_listed.size() ? m_listed[listed - 1] : CString("1 = 0");
    SetDlgItemText(IDC_NAME, m_strName);
    SetDlgItemText(IDC_PRICE, m_list.GetItemText(row, 1));
    SelectStarting(static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)), m_list.GetItemText(row, 2));
    SetDlgItemText(IDC_METER, m_list.GetItemText(row, 3));
    CheckDlgButton(IDC_SHARED, m_list.GetItemText(row, 4) == "是" ? BST_CHECKED : BST_UNCHECKED);
    SelectStarting(static_cast<CComboBox*>(GetDlgItem(IDC_STYLE)), m_list.GetItemText(row, 5));
    SetDlgItemText(IDC_LATEFEE, m_list.GetItemText(row, 6));
    SetDlgItemText(IDC_CDAYS, m_list.GetItemText(row, 7));
    SetDlgItemText(IDC_BDAY, m_list.GetItemText(row, 8));
    SetDlgItemText(IDC_EDAY, m_list.GetItemText(row, 9));
    SetDlgItemText(IDC_MUL, m_list.GetItemText(row, 10));
    CheckDlgButton(IDC_DOWN, m_list.GetItemText(row, 11) == "倒序" ? BST_CHECKED : BST_UNCHECKED);
    // The mode is not a column of its own: a start day in column 8 means fixed, an empty cell
    // means floating.
    const BOOL fixed = !m_list.GetItemText(row, 8).IsEmpty();
    CheckDlgButton(IDC_FIXED, fixed ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FLOATING, fixed ? BST_UNCHECKED : BST_CHECKED);
    const BOOL stopped = m_list.GetItemText(row, 12) == "停用";
    CheckDlgButton(IDC_STOP, stopped ? BST_CHECKED : BST_UNCHECKED);
    // This has to follow the loop above that enabled the building buttons: a stopped item can be
    // neither added to buildings nor removed from them here.
    if (stopped) {
        Enable(IDC_TO, FALSE);
        Enable(IDC_FROM, FALSE);
    }
    // SelectBuilding only sets ticks, so those of the previously shown item must be cleared first.
    ClearCheck();
    SelectBuilding();
}

void CWaterChargeSetDlg::OnAddButton()
{
    // The same button saves while editing. A refused save leaves the edit open with everything as
    // typed.
    if (Editing()) {
        if (Save()) {
            FillListCtrl();
            EndEdit();
        }
        return;
    }
    Clear();
    CheckDlgButton(IDC_FLOATING, BST_CHECKED);
    CheckDlgButton(IDC_FIXED, BST_UNCHECKED);
    // Emptied before EnableContent, which keeps the stop box locked for an item without a saved
    // name; Form also passes the empty name on as savedName.
    m_strName.Empty();
    for (int id : {IDC_DELETE, IDC_TO, IDC_FROM})
        Enable(id, FALSE);
    Enable(IDC_MODIFY, TRUE);
    SetDlgItemText(IDC_ADD, "保存");
    SetDlgItemText(IDC_MODIFY, "取消");
    EnableContent(TRUE);
    GetDlgItem(IDC_NAME)->SetFocus();
}

// A saved item keeps its name: meters, buildings and readings name it.
void CWaterChargeSetDlg::OnModifyButton()
{
    if (Editing()) {
        EndEdit();
        // Cancelling does not reload the old values into the form, so Modify stays locked until a
        // row is clicked or a new item is begun.
        Enable(IDC_MODIFY, FALSE);
        return;
    }
    for (int id : {IDC_DELETE, IDC_FROM, IDC_TO})
        Enable(id, FALSE);
    SetDlgItemText(IDC_ADD, "保存");
    SetDlgItemText(IDC_MODIFY, "取消");
    EnableContent(TRUE);
    // Must come after EnableContent, which has just opened these fields.
    for (int id : {IDC_NAME, IDC_SHARED, IDC_STYLE, IDC_DOWN})
        Enable(id, FALSE);
}

void CWaterChargeSetDlg::OnCancel()
{
    if (Editing()) {
        // A refused save keeps the dialog open, so the typed values are not lost.
        if (WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}) && !Save())
            return;
        EndEdit();
    }
    EndDialog(IDOK);
}

// Copies the controls as plain text, without parsing numbers. The day fields of both modes are
// filled in, and floating tells which ones apply. savedName and listed identify the item as it was
// before the edit.
MeterItemForm CWaterChargeSetDlg::Form() const
{
    MeterItemForm form;
    form.name = Text(IDC_NAME);
    form.meter = Text(IDC_METER);
    form.price = Text(IDC_PRICE);
    form.type = Text(IDC_TYPE);
    form.latefee = Text(IDC_LATEFEE);
    form.mul = Text(IDC_MUL);
    form.shared = Checked(IDC_SHARED) != FALSE;
    form.style = Text(IDC_STYLE);
    form.countsDown = Checked(IDC_DOWN) != FALSE;
    form.floating = Checked(IDC_FLOATING) != FALSE;
    form.cdays = Text(IDC_CDAYS);
    form.bday = Text(IDC_BDAY);
    form.eday = Text(IDC_EDAY);
    form.stop = Checked(IDC_STOP) != FALSE;
    form.savedName = m_strName;
    form.listed = m_strListed;
    return form;
}

BOOL CWaterChargeSetDlg::Save()
{
    const MeterItemForm form = Form();
    if (form.name.Find('\'') >= 0 || form.meter.Find('\'') >= 0) {
        AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", MB_OK);
        return FALSE;
    }
    // An empty Notice tests false and means success; anything else is the message to show.
    // SaveMeterItem applies its own checks after the quote test above.
    if (Notice refused = SaveMeterItem(form)) {
        ShowNotice(this, refused);
        return FALSE;
    }
    m_strName = form.name;
    ShowNotice(this, {"你的记录保存成功！", NoticeIcon::Information, "提示"});
    return TRUE;
}

void CWaterChargeSetDlg::ClearCheck()
{
    HTREEITEM root = m_areaTree.GetRootItem();
    if (root)
        CViewKitHelper::SetAllCheck(&m_areaTree, root, FALSE);
}

void CWaterChargeSetDlg::SelectBuilding()
{
    CheckAssignedBuildings(m_areaTree, m_strName);
}

void CWaterChargeSetDlg::OnClickAreaTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    CheckItemUnderCursor(&m_areaTree);
}

void CWaterChargeSetDlg::OnAddToBuildings()
{
    // The style goes along only for an apportioned item; otherwise it is empty, whatever the combo
    // shows.
    const CString style = Checked(IDC_SHARED) ? Text(IDC_STYLE) : CString();
    const std::vector<ChargeBuilding> buildings = BuildingsOfItems(m_areaTree, CheckedBuildings(m_areaTree));
    if (Notice failed = AddMetersToBuildings(m_strName, Checked(IDC_SHARED), style, buildings))
        ShowNotice(this, failed);
    else
        ShowNotice(this, {"已经将费用添加至用户！", NoticeIcon::Information, "成功"});
}

BOOL CWaterChargeSetDlg::RemoveFromBuildings()
{
    const std::vector<HTREEITEM> checked = CheckedBuildings(m_areaTree);
    if (Notice refused = RemoveMetersFromBuildings(m_strName, BuildingsOfItems(m_areaTree, checked))) {
        ShowNotice(this, refused);
        return FALSE;
    }
    // The ticks are cleared only after a successful removal, so after a refusal the same choice is
    // still there.
    for (HTREEITEM item : checked)
        m_areaTree.SetCheck(item, FALSE);
    return TRUE;
}

void CWaterChargeSetDlg::OnRemoveFromBuildings()
{
    if (RemoveFromBuildings())
        ShowNotice(this, {"费用从用户中成功删除！", NoticeIcon::Information, "成功"});
}

void CWaterChargeSetDlg::OnDeleteButton()
{
    const CString name = Text(IDC_NAME);
    if (name.IsEmpty())
        return;
    // A refusal comes before the question; the delete checks again.
    if (Notice refused = MeterReadingsRefusal(name)) {
        ShowNotice(this, refused);
        return;
    }
    if (ShowNotice(this, {"确实要删除所选费用吗？", NoticeIcon::None, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    // The item as the list read it goes along with the name, not the name alone.
    if (Notice failed = DeleteMeterItem(name, m_strListed)) {
        ShowNotice(this, failed);
        return;
    }
    ClearCheck();
    m_strName.Empty();
    ShowNotice(this, {"删除费用成功！", NoticeIcon::Information, "成功"});
    FillListCtrl();
}
