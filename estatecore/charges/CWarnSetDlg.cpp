/*
 * Maintains the warning days set for charge items, with two buttons that change roles. Outside
 * editing they mean add and delete; while m_bEditing is set they mean save and cancel, and
 * SetEditing keeps the flag, inputs and captions in step. A click on the list records the row that
 * a delete will act on. Writes go through SaveWarning and DeleteWarning, and after a success
 * FillList reads the settings afresh.
 */
#include "estatecore/charges/CWarnSetDlg.h"

#include "estatecore/charges/ChargeItemWrites.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int { IDC_ITEMS = 3200, IDC_DAYS = 19090, IDC_LIST = 3155, IDC_ADD = 3001, IDC_DELETE = 3002 };

// This fee is added to the combo by hand with id "0", and FillList reads its setting under the
// same id. The name is spelled out again in that query and must stay identical, or OnClickList
// could not find the combo entry.
const char kCarSpace[] = "车位费";

}  // namespace

BEGIN_MESSAGE_MAP(CWarnSetDlg, CBusinessDlg)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CWarnSetDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_ITEMS, m_items);
}

BOOL CWarnSetDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::FillListHeader(&m_list, "费用名称,天数", 80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    FillCombo();
    FillList();
    SetEditing(FALSE);
    return TRUE;
}

// Offers items whose bday or eday is missing, with isnull making null count as blank; an item with
// both filled in is left out, as is any chargeitem of type 采暖费. Save looks up m_comboIds by combo
// position, so the combo must keep the order in which entries are added.
void CWarnSetDlg::FillCombo()
{
    m_items.ResetContent();
    m_comboIds.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows("select name, id from chargeitem where chargetype <> '采暖费' and "
                       "(isnull(bday, '') = '' or isnull(eday, '') = '') "
                       "union all select chargename, id from waterchargeitem where "
                       "isnull(bday, '') = '' or isnull(eday, '') = ''",
                       rows);
    rows.push_back({kCarSpace, "0"});
    for (const auto& row : rows) {
        m_items.AddString(row[0]);
        m_comboIds.push_back(row[1]);
    }
}

void CWarnSetDlg::FillList()
{
    m_list.DeleteAllItems();
    m_rowIds.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows(
        "select c.name, w.days, c.id from chargeitem c, warnset w where w.id = c.id "
        "union all select c.chargename, w.days, c.id from waterchargeitem c, warnset w where w.id = c.id "
        "union all select '车位费', days, id from warnset where id = '0' and type = '5'",
        rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        m_list.SetItemText(index, 1, row[1]);
        m_rowIds.push_back(row[2]);
    }
}

void CWarnSetDlg::SetEditing(BOOL editing)
{
    m_bEditing = editing;
    m_items.EnableWindow(editing);
    GetDlgItem(IDC_DAYS)->EnableWindow(editing);
    SetDlgItemText(IDC_ADD, editing ? "保  存" : "添  加");
    SetDlgItemText(IDC_DELETE, editing ? "取  消" : "删  除");
}

// The row's own entry is selected by its exact name, and the row's item is
// the one a later Delete removes.
void CWarnSetDlg::OnClickList(NMHDR*, LRESULT* result)
{
    *result = 0;
    m_nRow = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (m_nRow < 0)
        return;
    // An item that the combo does not offer gives -1 here, and SetCurSel(-1) then clears the
    // choice.
    m_items.SetCurSel(m_items.FindStringExact(-1, m_list.GetItemText(m_nRow, 0)));
    SetDlgItemText(IDC_DAYS, m_list.GetItemText(m_nRow, 1));
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
}

// The first press only opens the inputs and empties the days, leaving the combo choice as it was;
// the second press saves.
void CWarnSetDlg::OnAddButton()
{
    if (!m_bEditing) {
        SetEditing(TRUE);
        SetDlgItemText(IDC_DAYS, "");
        return;
    }
    Save();
}

void CWarnSetDlg::Save()
{
    CString days;
    GetDlgItemText(IDC_DAYS, days);
    if (days.IsEmpty()) {
        ShowNotice(this, {"请输入天数！", NoticeIcon::Information, "输入"});
        GetDlgItem(IDC_DAYS)->SetFocus();
        return;
    }
    const int index = m_items.GetCurSel();
    if (index < 0)
        return;
    CString name;
    m_items.GetLBText(index, name);
    // A refusal leaves editing on, so the user can correct the entry and save again.
    if (Notice refused = SaveWarning({m_comboIds[static_cast<size_t>(index)], name, days})) {
        ShowNotice(this, refused);
        return;
    }
    ShowNotice(this, {"数据保存成功！", NoticeIcon::Information, "成功"});
    SetEditing(FALSE);
    FillList();
}

// While editing, this cancels: the inputs are locked again and nothing is written. Otherwise the
// row is checked here because Delete indexes m_rowIds without a test of its own.
void CWarnSetDlg::OnDeleteButton()
{
    if (m_bEditing) {
        SetEditing(FALSE);
        return;
    }
    if (m_nRow < 0 || m_nRow >= static_cast<int>(m_rowIds.size())) {
        ShowNotice(this, {"请先选择费用！", NoticeIcon::Information, "提示"});
        return;
    }
    if (ShowNotice(this, {"确实要删除该设置吗？", NoticeIcon::Information, "提示"}, MB_OKCANCEL) == IDCANCEL)
        return;
    Delete();
}

void CWarnSetDlg::Delete()
{
    const WarningForm listed{m_rowIds[static_cast<size_t>(m_nRow)], m_list.GetItemText(m_nRow, 0),
                             m_list.GetItemText(m_nRow, 1)};
    if (Notice failed = DeleteWarning(listed)) {
        ShowNotice(this, failed);
        return;
    }
    // The refill renumbers the rows, so the old index could point at another item; -1 makes the
    // next delete ask for a choice first.
    m_nRow = -1;
    ShowNotice(this, {"删除成功！", NoticeIcon::Information, "成功"});
    FillList();
}
