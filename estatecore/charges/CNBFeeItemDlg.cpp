/*
 * Edits the charge items in use through a list and one set of fields. There is no separate mode
 * flag: the captions of the add and modify buttons tell whether an edit is under way, and
 * EnableCtrl sets both. m_nRow decides whether a save adds an item or changes one. AskSave runs
 * before a row click or a close leaves an edit. m_ids runs parallel to the list rows, so a row and
 * its id have to be inserted and removed together.
 */
#include "estatecore/charges/CNBFeeItemDlg.h"

#include "estatecore/charges/ChargeItemWrites.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 4154,
    IDC_NAME = 3006,
    IDC_PRICE = 19123,
    IDC_REMARK = 3007,
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3139
};

}  // namespace

BEGIN_MESSAGE_MAP(CNBFeeItemDlg, CBusinessDlg)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(3003, OnClose3003)
    ON_EN_CHANGE(IDC_PRICE, OnChangePrice)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CNBFeeItemDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CNBFeeItemDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    for (int id : {IDC_NAME, IDC_PRICE, IDC_REMARK})
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(40);
    CViewKitHelper::FillListHeader(&m_list, "名称,单价,备注", 80);
    m_list.SetColumnWidth(1, 120);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    CAdoRows rows;
    CAdoUtil::ReadRows("select name, unprice, remark, id from nbfeeitem where stop = '0'", rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        m_list.SetItemText(index, 1, row[1]);
        m_list.SetItemText(index, 2, row[2]);
        m_ids.push_back(row[3]);
    }
    EnableCtrl(FALSE);
    SetDlgItemText(IDC_DELETE, "删  除");
    return TRUE;
}

// Switches between viewing and editing. Delete is shut in both, and viewing shuts modify too, so a
// row click has to enable them again. The captions are compared literally elsewhere, including
// their two inner spaces, so a change here must be made there as well.
void CNBFeeItemDlg::EnableCtrl(BOOL enable)
{
    for (int id : {IDC_NAME, IDC_PRICE, IDC_REMARK, IDC_MODIFY})
        GetDlgItem(id)->EnableWindow(enable);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetDlgItemText(IDC_ADD, enable ? "保  存" : "添  加");
    SetDlgItemText(IDC_MODIFY, enable ? "取  消" : "修  改");
}

void CNBFeeItemDlg::OnChangePrice()
{
    CheckNumberEdit(GetDlgItem(IDC_PRICE));
}

BOOL CNBFeeItemDlg::AskSave()
{
    CString caption;
    GetDlgItemText(IDC_ADD, caption);
    // The question is asked only during an edit, and Save runs only on consent. Declining falls
    // through to EnableCtrl, which ends the edit unsaved.
    if (caption != "添  加" && WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}) && !Save())
        return FALSE;
    EnableCtrl(FALSE);
    return TRUE;
}

void CNBFeeItemDlg::OnClickList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // This has to come before m_nRow changes, since Save writes to row m_nRow and would otherwise
    // put the old edit into the newly clicked row.
    if (!AskSave())
        return;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    m_nRow = row;
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
    SetDlgItemText(IDC_NAME, m_list.GetItemText(row, 0));
    SetDlgItemText(IDC_PRICE, m_list.GetItemText(row, 1));
    SetDlgItemText(IDC_REMARK, m_list.GetItemText(row, 2));
}

void CNBFeeItemDlg::OnAddButton()
{
    CString caption;
    GetDlgItemText(IDC_ADD, caption);
    // The same button starts an addition and, under its other caption, stores the edit. A failed
    // save keeps the fields open.
    if (caption != "添  加") {
        if (Save())
            EnableCtrl(FALSE);
        return;
    }
    // A row of -1 sends the coming Save down the adding path.
    m_nRow = -1;
    for (int id : {IDC_NAME, IDC_PRICE, IDC_REMARK})
        SetDlgItemText(id, "");
    OnChangePrice();
    EnableCtrl(TRUE);
    auto* name = static_cast<CEdit*>(GetDlgItem(IDC_NAME));
    name->SetFocus();
    name->SetSel(-1, -1);
}

void CNBFeeItemDlg::OnModifyButton()
{
    CString caption;
    GetDlgItemText(IDC_MODIFY, caption);
    // During an edit this button cancels: nothing is written, and modify stays shut until a row is
    // clicked again.
    if (caption != "修  改") {
        EnableCtrl(FALSE);
        return;
    }
    EnableCtrl(TRUE);
    auto* name = static_cast<CEdit*>(GetDlgItem(IDC_NAME));
    name->SetFocus();
    name->SetSel(-1, -1);
}

ListedRow CNBFeeItemDlg::Listed(int row) const
{
    // The list texts stand for the stored values, which is why Save has to write all three cells
    // back after each change.
    return ListedNBFeeItem(m_ids[static_cast<size_t>(row)],
                           {m_list.GetItemText(row, 0), m_list.GetItemText(row, 1), m_list.GetItemText(row, 2)});
}

BOOL CNBFeeItemDlg::Refuse(const CString& text)
{
    ShowNotice(this, {text, NoticeIcon::Information, "提示"});
    auto* name = static_cast<CEdit*>(GetDlgItem(IDC_NAME));
    name->SetFocus();
    name->SetSel(0, -1);
    return FALSE;
}

BOOL CNBFeeItemDlg::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    CString name;
    CString price;
    CString remark;
    GetDlgItemText(IDC_NAME, name);
    GetDlgItemText(IDC_PRICE, price);
    GetDlgItemText(IDC_REMARK, remark);
    if (name.IsEmpty())
        return Refuse("名称不能为空，请输入！");
    // Taken before the insert below gives m_nRow a real row; testing m_nRow later would give the
    // wrong answer.
    const bool adding = m_nRow < 0;
    const CString id = adding ? CMyHelper::CreateGUID() : m_ids[static_cast<size_t>(m_nRow)];
    bool taken = false;
    const NBFeeItemForm form{id, adding, name, price, remark, adding ? ListedRow() : Listed(m_nRow)};
    if (Notice refused = SaveNBFeeItem(form, taken)) {
        // "taken" marks a refusal that concerns the name, so the cursor goes back to that field.
        // Other refusals are only shown.
        if (taken)
            return Refuse(refused.text);
        ShowNotice(this, refused);
        return FALSE;
    }
    if (adding) {
        // The row is appended at the end, so push_back keeps its id at the same index.
        m_nRow = m_list.InsertItem(m_list.GetItemCount(), name);
        m_ids.push_back(id);
    }
    m_list.SetItemText(m_nRow, 0, name);
    m_list.SetItemText(m_nRow, 1, price);
    m_list.SetItemText(m_nRow, 2, remark);
    EnableCtrl(FALSE);
    return TRUE;
}

void CNBFeeItemDlg::OnDeleteButton()
{
    if (ShowNotice(this, {"确认要删除吗？删除后数据将不可恢复！", NoticeIcon::Question, "警告"}, MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_list);
    std::vector<ListedRow> items;
    for (int row : rows)
        items.push_back(Listed(row));
    // List and ids are touched only after the delete succeeded; a failure leaves both as they
    // were.
    if (Notice failed = DeleteNBFeeItems(items)) {
        ShowNotice(this, failed);
        return;
    }
    // Walks backwards so the remaining indexes stay valid: with rows 1 and 3, removing 3 first
    // leaves 1 in place, while removing 1 first would shift 3 to 2. This needs SelectedRows in
    // ascending order.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_list.DeleteItem(*row);
        m_ids.erase(m_ids.begin() + *row);
    }
    m_nRow = -1;
}

void CNBFeeItemDlg::OnClose3003()
{
    if (AskSave())
        EndDialog(IDOK);
}

void CNBFeeItemDlg::OnCancel()
{
    // A failed save keeps the dialog open with the edit intact.
    if (AskSave())
        CBusinessDlg::OnCancel();
}
