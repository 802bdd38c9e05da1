/*
 * Runs a small add, edit and delete form over a list of rooms and logs what its handlers saw. The
 * captions of two buttons are the state: Add turns into Save and Modify into Cancel while the form
 * is open, and handlers compare captions to decide what to do. Saving reads the form, refuses
 * empty or duplicate numbers, puts the captions back and then writes the row. List notifications
 * set which buttons are enabled and, while no edit is open, copy the marked row into the form.
 * OnInitDialog must bind the controls before anything else uses them.
 */
#include "ExampleDialog.h"

#include "platform/afx/win/Dc.h"

namespace {
// These captions are compared as whole strings, including the wide space in the middle. A button
// whose text differs in any character matches no state, and its handler does nothing beyond the
// log.
const CString kAdd = "添　加";
const CString kSave = "保　存";
const CString kModify = "修　改";
const CString kCancel = "取　消";
// In the order of the list's columns, so one index serves both the form field and the column.
constexpr int kFormIds[] = {IDC_KEY, IDC_KIND, IDC_FACING};
}  // namespace

BEGIN_MESSAGE_MAP(CExampleDlg, CDialog)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnEditButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_NOTIFY(NM_CLICK, IDC_ROOM_LIST, OnClickRoomList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ROOM_LIST, OnItemchangedRoomList)
    ON_NOTIFY(LVN_ITEMCHANGING, IDC_ROOM_LIST, OnItemchangingRoomList)
    ON_CBN_SELCHANGE(IDC_KIND, OnSelchangeKind)
    ON_NOTIFY(TCN_SELCHANGING, IDC_TABS, OnSelchangingTabs)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, OnSelchangeTabs)
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_TIMER()
    ON_MESSAGE(WM_PROGRESS, OnProgress)
END_MESSAGE_MAP()

void CExampleDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Ties each member to the control with that id. Until this has run, calls on the members have
    // no window to act on.
    DDX_Control(dx, IDC_ROOM_LIST, m_list);
    DDX_Control(dx, IDC_KEY, m_key);
    DDX_Control(dx, IDC_KIND, m_kind);
    DDX_Control(dx, IDC_ADD, m_add);
    DDX_Control(dx, IDC_MODIFY, m_modify);
    DDX_Control(dx, IDC_DELETE, m_delete);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
    DDX_Radio(dx, IDC_USE_OWN, m_use);
    DDX_Text(dx, IDC_REMARK, m_remark);
}

BOOL CExampleDlg::OnInitDialog()
{
    // Has to come first: the base class runs the data exchange that binds the members used below.
    CDialog::OnInitDialog();
    // Every edit bound to a member takes at most 40 characters.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        // Returns only window objects that already exist, so controls without one are skipped.
        // m_key is the only CEdit member and so the one that gets the limit.
        CWnd* bound = CWnd::FromHandlePermanent(child->m_hWnd);
        if (bound && bound->IsKindOf(RUNTIME_CLASS(CEdit)))
            bound->SendMessage(EM_LIMITTEXT, 40);
    }
    const char* headings[] = {"房间编号", "房间类型", "朝向"};
    for (int column = 0; column < 3; ++column)
        m_list.InsertColumn(column, headings[column], LVCFMT_LEFT, 80);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    m_list.SetBkColor(RGB(151, 203, 255));
    m_list.SetTextBkColor(RGB(151, 203, 255));
    m_list.SetTextColor(RGB(0, 0, 0));
    for (const char* kind : {"住宅", "商铺", "车库"})
        m_kind.AddString(kind);
    // No member is bound to this control. The cast relies on the layer giving an unbound control a
    // wrapper of its own class.
    auto* facing = static_cast<CComboBox*>(GetDlgItem(IDC_FACING));
    for (const char* side : {"东", "南", "西", "北"})
        facing->AddString(side);
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_AREA_SPIN));
    spin->SetRange(0, 500);
    spin->SetPos(90);
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(IDC_TABS));
    tabs->InsertItem(0, "楼层");
    tabs->InsertItem(1, "单元");
    auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(IDC_TREE));
    HTREEITEM estate = tree->InsertItem("所有管理区域");
    tree->InsertItem("一号楼", estate);
    tree->InsertItem("二号楼", estate);
    tree->Expand(estate, TVE_EXPAND);
    auto* floors = static_cast<CListBox*>(GetDlgItem(IDC_FLOORS));
    for (const char* floor : {"一层", "二层", "三层"})
        floors->AddString(floor);
    m_progress.SetRange(0, 3);
    m_statusBrush.CreateSolidBrush(RGB(255, 255, 224));
    // The form starts closed, and Modify and Delete stay off until a row is selected.
    SetInfState(FALSE);
    m_editFlag = 0;
    m_delete.EnableWindow(FALSE);
    m_modify.EnableWindow(FALSE);
    SetTimer(1, 30000);
    return TRUE;
}

void CExampleDlg::SetInfState(BOOL enable)
{
    for (int id : kFormIds)
        GetDlgItem(id)->EnableWindow(enable);
}

void CExampleDlg::SetText(const std::vector<CString>& values)
{
    // Needs three values in column order. An empty text picks the first entry of a combo box. Any
    // other is looked up from the start of the list, and without a match the result -1 clears the
    // selection.
    m_key.SetWindowText(values[0]);
    for (int column : {1, 2}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(kFormIds[column]));
        combo->SetCurSel(values[static_cast<size_t>(column)].IsEmpty()
                             ? 0
                             : combo->FindString(-1, values[static_cast<size_t>(column)]));
    }
}

std::vector<CString> CExampleDlg::GetText()
{
    std::vector<CString> values(3);
    for (size_t column = 0; column < 3; ++column)
        GetDlgItemText(kFormIds[column], values[column]);
    return values;
}

void CExampleDlg::OnAddButton()
{
    CString caption, key;
    // The caption is copied once, before any change. In the first branch the button becomes Save,
    // but the copy still says Add, so the same click does not go on to save.
    m_add.GetWindowText(caption);
    m_key.GetWindowText(key);
    Note("add " + caption.toStdString());
    if (caption == kAdd) {
        SetInfState(TRUE);
        SetText({"", "", ""});
        m_key.SetFocus();
        m_add.SetWindowText(kSave);
        m_modify.SetWindowText(kCancel);
        m_delete.EnableWindow(FALSE);
        m_modify.EnableWindow(TRUE);
    }
    if (caption == kSave)
        IfSave(key);
}

void CExampleDlg::IfSave(const CString& key)
{
    if (key.IsEmpty()) {
        MessageBox("房间编号不能为空！", "提示：", MB_ICONWARNING);
        return;
    }
    // Copied before the captions go back to Add. From then on a list change may refill the form
    // from the marked row, and the typed values would be lost.
    const std::vector<CString> values = GetText();
    if (m_editFlag == 1) {
        const CString oldKey = m_list.GetItemText(m_editRow, 0);
        // The edited row is itself in the list, so an unchanged number is always found. Saving row
        // 101 as 101 passes, while changing it to an existing 102 is refused.
        if (IsNumExist(key) && key != oldKey) {
            CString message;
            message.Format("对不起，编号为“%s”的记录已存在！", key);
            MessageBox(message, "提示：", MB_ICONWARNING);
            return;
        }
        SetStateAfterSave();
        for (int column = 0; column < 3; ++column)
            m_list.SetItemText(m_editRow, column, values[static_cast<size_t>(column)]);
        m_editFlag = 0;
    } else {
        if (IsNumExist(key)) {
            CString message;
            message.Format("对不起，编号为“%s”的记录已存在！", key);
            MessageBox(message, "提示：", MB_ICONWARNING);
            return;
        }
        SetStateAfterSave();
        // The new row goes to the end, and the other columns use the index InsertItem returns.
        const int row = m_list.InsertItem(m_list.GetItemCount(), values[0]);
        for (int column = 1; column < 3; ++column)
            m_list.SetItemText(row, column, values[static_cast<size_t>(column)]);
    }
    if (m_list.GetSelectedCount() > 0)
        m_delete.EnableWindow(TRUE);
}

BOOL CExampleDlg::IsNumExist(const CString& key) const
{
    // Compares the first column of all rows exactly, the row being edited included. The caller has
    // to allow for that.
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemText(row, 0) == key)
            return TRUE;
    }
    return FALSE;
}

void CExampleDlg::SetStateAfterSave()
{
    m_add.SetWindowText(kAdd);
    m_modify.SetWindowText(kModify);
    SetInfState(FALSE);
    // Only switches the button off. While the form was open it served as Cancel, but as Modify it
    // needs exactly one selected row.
    if (m_list.GetSelectedCount() != 1)
        m_modify.EnableWindow(FALSE);
}

void CExampleDlg::OnEditButton()
{
    CString caption;
    m_modify.GetWindowText(caption);
    Note("modify " + caption.toStdString());
    if (caption == kCancel) {
        if (m_list.GetSelectedCount() != 1)
            m_modify.EnableWindow(FALSE);
        SetInfState(FALSE);
        m_add.SetWindowText(kAdd);
        m_modify.SetWindowText(kModify);
        // Back to adding, so that a later save appends a row and does not overwrite the one edited
        // before.
        m_editFlag = 0;
        if (m_list.GetSelectedCount() > 0)
            m_delete.EnableWindow(TRUE);
    } else if (caption == kModify) {
        SetInfState(TRUE);
        m_key.SetFocus();
        m_key.SetSel(0, -1);
        // The row is remembered now, so the save writes to it even if the selection moves in the
        // meantime.
        m_editRow = m_list.GetSelectionMark();
        m_add.SetWindowText(kSave);
        m_modify.SetWindowText(kCancel);
        m_delete.EnableWindow(FALSE);
        m_editFlag = 1;
    }
}

void CExampleDlg::OnDeleteButton()
{
    if (MessageBox("确定要删除选中的房间吗？", "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Goes from the last row to the first because a deletion moves the later rows up. With rows 1
    // and 2 selected, removing 2 first leaves 1 in place.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        if (m_list.GetItemState(row, LVIS_SELECTED))
            m_list.DeleteItem(row);
    }
}

void CExampleDlg::OnCloseButton()
{
    OnClose();
}

void CExampleDlg::OnClose()
{
    Note("close");
    // EndDialog sets the result for a modal caller, and DestroyWindow removes the window when the
    // dialog was made with Create.
    EndDialog(IDOK);
    DestroyWindow();
}

void CExampleDlg::IsSave()
{
    CString caption;
    m_add.GetWindowText(caption);
    // The Save caption means that an add or an edit is still open. In any other state there is
    // nothing to ask about.
    if (caption != kSave)
        return;
    if (MessageBox("是否保存当前的设置？", "提示", MB_YESNO | MB_ICONINFORMATION) == IDYES) {
        CString key;
        m_key.GetWindowText(key);
        IfSave(key);
    } else {
        // The other button reads Cancel at this point, so this call takes the branch that closes
        // the form.
        OnEditButton();
    }
}

void CExampleDlg::InfChgAsListCtrlSelChg()
{
    CString caption;
    m_add.GetWindowText(caption);
    const int row = m_list.GetSelectionMark();
    // Leaves the form alone while something is being typed, or when no row is marked.
    if (caption != kAdd || row < 0)
        return;
    SetText({m_list.GetItemText(row, 0), m_list.GetItemText(row, 1), m_list.GetItemText(row, 2)});
}

void CExampleDlg::OnClickRoomList(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
    Note("click " + std::to_string(click->iItem));
    // Settles an open edit first. If it was saved or dropped, the captions are back and the next
    // call loads the marked row. If the save was refused, the typed text stays.
    IsSave();
    InfChgAsListCtrlSelChg();
    *result = 0;
}

void CExampleDlg::OnItemchangedRoomList(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // The tick is kept in the state image bits. Going from 0x1000 (unticked) to 0x2000 (ticked)
    // leaves 0x3000 after the XOR, while a change of selection alone leaves 0 under the mask.
    const bool checkChange = ((change->uOldState ^ change->uNewState) & LVIS_STATEIMAGEMASK) != 0;
    Note(std::string(checkChange ? "check " : "select ") + std::to_string(change->iItem) + " mark " +
         std::to_string(m_list.GetSelectionMark()));
    CString caption;
    if (m_list.GetSelectedCount() == 0) {
        m_modify.GetWindowText(caption);
        // With the caption Cancel the button stays on, so an open form can still be left when the
        // selection vanishes.
        if (caption == kModify)
            m_modify.EnableWindow(FALSE);
        m_delete.EnableWindow(FALSE);
    } else {
        m_add.GetWindowText(caption);
        if (caption != kSave)
            m_delete.EnableWindow(TRUE);
        m_modify.EnableWindow(m_list.GetSelectedCount() == 1);
    }
    InfChgAsListCtrlSelChg();
    *result = 0;
}

// A check change about to happen counts only while the mouse is on the row's box.
void CExampleDlg::OnItemchangingRoomList(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    CPoint point;
    GetCursorPos(&point);
    // The cursor is given in screen coordinates, while HitTest expects those of the list's client
    // area.
    m_list.ScreenToClient(&point);
    UINT flags = 0;
    const int row = m_list.HitTest(point, &flags);
    Note("changing " + std::to_string(change->iItem) +
         (row == change->iItem && (flags & LVHT_ONITEMSTATEICON) ? " on the box" : " elsewhere"));
    *result = 0;
}

void CExampleDlg::OnSelchangeKind()
{
    CString kind;
    m_kind.GetLBText(m_kind.GetCurSel(), kind);
    Note("kind " + kind.toStdString());
}

void CExampleDlg::OnSelchangingTabs(NMHDR*, LRESULT* result)
{
    // Sent before the switch, so the index is still that of the old tab. Result 0 lets the switch
    // go ahead.
    Note("tab leaving " + std::to_string(static_cast<CTabCtrl*>(GetDlgItem(IDC_TABS))->GetCurSel()));
    *result = 0;
}

void CExampleDlg::OnSelchangeTabs(NMHDR*, LRESULT* result)
{
    Note("tab " + std::to_string(static_cast<CTabCtrl*>(GetDlgItem(IDC_TABS))->GetCurSel()));
    *result = 0;
}

void CExampleDlg::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure)
{
    // The message is shared by all controls of the dialog, so the id is checked before the height
    // is set.
    if (controlId == IDC_ROOM_LIST)
        measure->itemHeight = 20;
    CDialog::OnMeasureItem(controlId, measure);
}

HBRUSH CExampleDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC && wnd->GetDlgCtrlID() == IDC_STATUS) {
        dc->SetTextColor(RGB(192, 0, 0));
        // Lets the returned brush show behind the letters instead of a box in the background
        // colour.
        dc->SetBkMode(TRANSPARENT);
        return m_statusBrush;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CExampleDlg::OnTimer(UINT_PTR id)
{
    Note("timer " + std::to_string(id));
    CDialog::OnTimer(id);
}

// 12 shows the progress, 36 steps it, 24 finishes.
LRESULT CExampleDlg::OnProgress(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case 12:
        m_progress.SetPos(0);
        SetDlgItemText(IDC_STATUS, "正在处理……");
        break;
    // The range is 0 to 3, so after a 12 three of these messages fill the bar.
    case 36: m_progress.OffsetPos(1); break;
    case 24: SetDlgItemText(IDC_STATUS, "完成"); break;
    default: break;
    }
    // Logged after the action, and for values that no case handles as well.
    Note("progress " + std::to_string(wParam));
    return 0;
}
