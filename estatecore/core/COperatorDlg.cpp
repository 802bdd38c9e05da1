/*
 * Keeps the operator accounts: a list read from the database beside a form that is locked unless
 * an operator is being added or changed. A click on a row copies its texts into the form and
 * remembers its id and its listed texts; saving and deleting pass such ids and texts to
 * SaveOperator and DeleteOperators, which return a notice when they refuse. m_editing gives the
 * two main buttons their meaning: add and modify while it is false, save and cancel while it is
 * true. Saving, cancelling and deleting read the list again, so operators are tracked by id and
 * not by row number.
 */
#include "estatecore/core/COperatorDlg.h"

#include "estatecore/core/CCellPopedomDlg.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/OperatorRecords.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_ACCOUNT = 1006,
    IDC_PASSWORD = 1007,
    IDC_USERNAME = 3006,
    IDC_ROLE = 1013,
    IDC_REMARK = 3015,
    IDC_STOP = 19168,
    IDC_ADD = 32774,
    IDC_MODIFY = 32775,
    IDC_DELETE = 32776,
    IDC_CELL_RIGHTS = 32777,
    IDC_CLOSE = 8,
};

// Columns 0 to 4 of the operator query are shown; column 5 is the operator's id and goes into the
// row's item data instead.
constexpr int kShownColumns = 5;

}  // namespace

BEGIN_MESSAGE_MAP(COperatorDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_CELL_RIGHTS, OnCellRightsButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCancel)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void COperatorDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_ACCOUNT, m_account);
    DDX_Control(dx, IDC_PASSWORD, m_password);
    DDX_Control(dx, IDC_USERNAME, m_userName);
    DDX_Control(dx, IDC_ROLE, m_roles);
    DDX_Control(dx, IDC_REMARK, m_remark);
    DDX_Control(dx, IDC_STOP, m_stopped);
    DDX_Control(dx, IDC_ADD, m_addButton);
    DDX_Control(dx, IDC_MODIFY, m_modifyButton);
    DDX_Control(dx, IDC_DELETE, m_deleteButton);
    DDX_Control(dx, IDC_CELL_RIGHTS, m_cellRightsButton);
}

BOOL COperatorDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    CAdoRecordSet roles;
    if (CAdoUtil::ExecuteQuery("select name, id from popedom", roles)) {
        for (; !roles.IsEOF(); roles.MoveNext()) {
            // AddString returns the position the name really got, which in a sorted box need not
            // be the last, so the role id is attached to that position. Keep stores the id's text
            // and gives the number that CItemTexts::Of later turns back into it.
            m_roles.SetItemData(m_roles.AddString(roles.GetCollectStr(0)), m_itemData.Keep(roles.GetCollectStr(1)));
        }
        roles.CloseConnection();
    }
    CViewKitHelper::FillListHeader(&m_list, "用户帐号,用户姓名,用户权限,停用,用户备注,0", 80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    InitialState();
    return FALSE;
}

void COperatorDlg::InitialState()
{
    EnableForm(FALSE);
    m_modifyButton.EnableWindow(FALSE);
    m_deleteButton.EnableWindow(FALSE);
    m_cellRightsButton.EnableWindow(FALSE);
    m_addButton.SetWindowText("增  加");
    m_modifyButton.SetWindowText("修  改");
    m_deleteButton.SetWindowText("删  除");
    m_account.SetWindowText("");
    m_password.SetWindowText("");
    m_remark.SetWindowText("");
    if (m_roles.GetCount() > 0)
        m_roles.SetCurSel(0);
    m_account.SetFocus();
    FillList();
}

// Locks or opens the six input controls and sets m_editing with them, so the flag and what the
// user can type into stay in step. Change the state through here, not by setting the flag alone.
void COperatorDlg::EnableForm(BOOL enable)
{
    m_editing = enable != FALSE;
    // The element type is spelled out because the controls are of different classes, and a bare
    // braced list of their addresses would have no common type to deduce.
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_account, &m_password, &m_userName, &m_roles, &m_remark, &m_stopped})
        control->EnableWindow(enable);
}

// Rebuilds the list from nothing. When the query fails the list stays empty, since the old rows
// are removed first.
void COperatorDlg::FillList()
{
    m_list.DeleteAllItems();
    CAdoRecordSet rows;
    if (!CAdoUtil::ExecuteQuery(kOperatorListSql, rows))
        return;
    for (int row = 0; !rows.IsEOF(); rows.MoveNext(), ++row) {
        m_list.InsertItem(row, rows.GetCollectStr(0));
        for (int column = 1; column < kShownColumns; ++column)
            m_list.SetItemText(row, column, rows.GetCollectStr(column));
        m_list.SetItemData(row, m_itemData.Keep(rows.GetCollectStr(5)));
    }
    rows.CloseConnection();
}

void COperatorDlg::OnClickList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // This must come before EnableForm(FALSE), which clears the m_editing flag that AskToSave
    // tests. A save made here also fills the list again, so the row is checked against the item
    // count after it.
    AskToSave();
    EnableForm(FALSE);
    m_addButton.SetWindowText("增  加");
    m_modifyButton.SetWindowText("修  改");
    m_modifyButton.EnableWindow(TRUE);
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    // A click in the empty area below the rows reports -1, and then there is no operator to delete
    // or to give cell rights.
    if (row < 0 || row >= m_list.GetItemCount()) {
        m_deleteButton.EnableWindow(FALSE);
        m_cellRightsButton.EnableWindow(FALSE);
        return;
    }
    ShowRow(row);
}

void COperatorDlg::ShowRow(int row)
{
    m_account.SetWindowText(m_list.GetItemText(row, 0));
    m_userName.SetWindowText(m_list.GetItemText(row, 1));
    // When no role matches, FindString gives -1; SetCurSel(-1) then clears the box, and FormOf
    // leaves roleId unset.
    const int role = m_roles.FindString(-1, m_list.GetItemText(row, 2));
    m_roles.SetCurSel(role);
    m_stopped.SetCheck(m_list.GetItemText(row, 3) == CString("停用") ? BST_CHECKED : BST_UNCHECKED);
    m_remark.SetWindowText(m_list.GetItemText(row, 4));
    // The list holds no password, so the box starts empty for each operator shown.
    m_password.SetWindowText("");
    m_currentId = CItemTexts::Of(m_list.GetItemData(row));
    // Kept from before the user edits anything; FormOf sends it along with the edited values as
    // form.listed.
    m_listed = ListedRow(row);
    m_cellRightsButton.EnableWindow(TRUE);
    m_deleteButton.EnableWindow(CanDeleteOperator(m_currentId));
}

std::vector<CString> COperatorDlg::ListedRow(int row) const
{
    std::vector<CString> listed;
    for (int column = 0; column < kShownColumns; ++column)
        listed.push_back(m_list.GetItemText(row, column));
    return listed;
}

void COperatorDlg::EmptyForm()
{
    for (CEdit* edit : {&m_account, &m_password, &m_userName, &m_remark})
        edit->SetWindowText("");
}

// The first click opens an empty form under a fresh id; the second, now captioned as save, stores
// it. m_adding tells SaveOperator that the id is new.
void COperatorDlg::OnAddButton()
{
    if (m_editing) {
        Save();
        return;
    }
    m_currentId = CMyHelper::CreateGUID();
    m_adding = true;
    EnableForm(TRUE);
    m_addButton.SetWindowText("保 存");
    m_modifyButton.SetWindowText("取 消");
    m_modifyButton.EnableWindow(TRUE);
    EmptyForm();
    m_account.SetFocus();
}

void COperatorDlg::OnModifyButton()
{
    // While editing, this button is the cancel button: InitialState locks the form, resets the
    // captions and reads the list again.
    if (m_editing) {
        InitialState();
        return;
    }
    m_adding = false;
    EnableForm(TRUE);
    m_addButton.SetWindowText("保 存");
    m_modifyButton.SetWindowText("取 消");
    m_deleteButton.EnableWindow(FALSE);
}

// Gathers the form for SaveOperator. The id comes from m_currentId, set by a row click or by
// OnAddButton, because no control shows it.
OperatorForm COperatorDlg::FormOf() const
{
    OperatorForm form;
    form.id = m_currentId;
    form.account = TextOf(this, IDC_ACCOUNT);
    form.password = TextOf(this, IDC_PASSWORD);
    form.userName = TextOf(this, IDC_USERNAME);
    const int role = m_roles.GetCurSel();
    if (role >= 0)
        form.roleId = CItemTexts::Of(m_roles.GetItemData(role));
    form.remark = TextOf(this, IDC_REMARK);
    form.stopped = m_stopped.GetCheck() == BST_CHECKED;
    form.listed = m_listed;
    return form;
}

BOOL COperatorDlg::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    // A notice that tests true is a refusal. The form then stays open with m_editing still set, so
    // the user can correct the entry and save again.
    if (const Notice refusal = SaveOperator(FormOf(), m_adding)) {
        ShowNotice(this, refusal);
        m_account.SetFocus();
        m_account.SetSel(0, -1);
        return FALSE;
    }
    EnableForm(FALSE);
    FillList();
    // The operator saved, as the list now shows him, for his next change.
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        // Compared by id, because the refilled list may show the operator in another row than
        // before.
        if (CItemTexts::Of(m_list.GetItemData(row)) == m_currentId)
            m_listed = ListedRow(row);
    }
    m_addButton.SetWindowText("增 加");
    m_modifyButton.SetWindowText("修 改");
    m_password.SetWindowText("");
    return TRUE;
}

void COperatorDlg::AskToSave()
{
    if (m_editing && WantsToSave(this, {"是否保存当前的设置。"}))
        Save();
}

void COperatorDlg::OnDeleteButton()
{
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question}, MB_OKCANCEL) != IDOK)
        return;
    std::vector<ListedOperator> operators;
    // GetNextItem starts after the row it is given, so -1 begins at the top, and its result of -1
    // after the last selected row ends the loop.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        operators.push_back({CItemTexts::Of(m_list.GetItemData(row)), ListedRow(row)});
    if (const Notice refusal = DeleteOperators(operators)) {
        ShowNotice(this, refusal);
        return;
    }
    FillList();
    // The form's operator may be among those deleted, so the id is dropped.
    m_currentId.Empty();
    m_deleteButton.EnableWindow(FALSE);
}

void COperatorDlg::OnCellRightsButton()
{
    CCellPopedomDlg dialog(m_currentId, this);
    dialog.DoModal();
}

void COperatorDlg::OnCancel()
{
    // Asked before EndDialog, because a save reads its values from the controls of the open
    // window.
    AskToSave();
    EndDialog(IDCANCEL);
}
