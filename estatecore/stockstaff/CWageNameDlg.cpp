/*
 * Maintains the wage items in use on top of the add, change and cancel cycle of CRegisterDlg.
 * OnQueryButton fills the list, a click enables the row buttons, and SaveForm or OnDelButton
 * writes the change and then updates the list without a new query. ListedVersion turns a row back
 * into the version that was listed, which both writes are given. Whether an entry is pending is
 * read from the caption of the add button, and leaving or querying goes through IsSave first.
 */
#include "estatecore/stockstaff/CWageNameDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_NAME = 3006,
    IDC_TYPE = 4054,
    IDC_CHARGE = 19101,
    IDC_ORDER = 3007,
    IDC_FILTER_NAME = 3008,
    IDC_FILTER_TYPE = 4055,
    IDC_QUERY = 3148,
    IDC_MODIFY = 3004
};

// The order pairs each id with an element of m_edits, which has room for exactly these four.
const int kEditIds[] = {IDC_NAME, IDC_CHARGE, IDC_ORDER, IDC_FILTER_NAME};

// The four list columns and the version's id, which the list does not show.
RegisterLayout WageItemRegister()
{
    // The column order is shared: OnQueryButton selects the fields in it and ListedVersion picks
    // them by index. A column added or moved here must be changed there as well.
    return {{"添 加", "保 存", "修 改", "取 消"},
            {"是否保存所作的设置？", NoticeIcon::Question, "提示"},
            "wagename",
            {{"name", 0}, {"type", 1}, {"charge", 2}, {"odr", 3}, {"id", 4}},
            "工资项目",
            0,
            {"保存失败！", "保存"},
            {"删除失败！", "删除"}};
}

}  // namespace

BEGIN_MESSAGE_MAP(CWageNameDlg, CRegisterDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_EN_KILLFOCUS(IDC_CHARGE, OnKillfocusChargeEdit)
    ON_EN_KILLFOCUS(IDC_ORDER, OnKillfocusOrderEdit)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CWageNameDlg::CWageNameDlg(CWnd* parent) : CRegisterDlg(19082, WageItemRegister(), parent)
{
    m_register.buttons = {IDC_ADD_SAVE, IDC_MODIFY, IDC_DELETE};
}

void CWageNameDlg::DoDataExchange(CDataExchange* dx)
{
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    for (size_t index = 0; index < std::size(kEditIds); ++index)
        DDX_Control(dx, kEditIds[index], m_edits[index]);
}

BOOL CWageNameDlg::OnInitDialog()
{
    CRegisterDlg::OnInitDialog();
    CloseForm();
    DisableRowButtons();
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    CViewKitHelper::FillComboBox(static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)), "收入,扣款", ",");
    CViewKitHelper::FillComboBox(static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_TYPE)), "所有,收入,扣款", ",");
    CViewKitHelper::FillListHeader(&m_list, "费用名称,费用类型,默认费用,显示顺序", 60);
    // Runs last because it reads the type filter and fills the columns set up above.
    OnQueryButton();
    return TRUE;
}

CListCtrl* CWageNameDlg::List() const
{
    // The method is const but has to return a list the caller can change, hence the cast.
    return const_cast<CListCtrlEx*>(&m_list);
}

BOOL CWageNameDlg::Editing() const
{
    // There is no separate flag: the button reads "保 存" while an entry is open and "添 加"
    // otherwise, so whatever sets the caption also sets this state.
    return Caption(IDC_ADD_SAVE) == m_register.captions.save;
}

void CWageNameDlg::SetInfState(BOOL enable)
{
    for (int id : {IDC_TYPE, IDC_NAME, IDC_ORDER, IDC_CHARGE})
        GetDlgItem(id)->EnableWindow(enable);
}

void CWageNameDlg::StartEntry()
{
    SetDlgItemText(IDC_NAME, "");
    SetDlgItemText(IDC_CHARGE, "");
    // No type is preselected, so the user has to choose one before SaveForm accepts the entry.
    static_cast<CComboBox*>(GetDlgItem(IDC_TYPE))->SetCurSel(-1);
    SetDlgItemText(IDC_ORDER, "1");
}

void CWageNameDlg::FocusForm(bool changing)
{
    // SetInfState(TRUE) enables the type as well, so this has to come after it to have an effect.
    if (changing)
        GetDlgItem(IDC_TYPE)->EnableWindow(FALSE);
    GetDlgItem(IDC_NAME)->SetFocus();
}

void CWageNameDlg::DisableRowButtons()
{
    EnableButton(IDC_DELETE, FALSE);
    EnableButton(IDC_MODIFY, FALSE);
}

WageItemVersion CWageNameDlg::ListedVersion(int row) const
{
    const std::vector<CString> stored = ListedValues(row);
    // A row that does not yield all five values gives an empty version, which also keeps the
    // indexes below in range.
    if (stored.size() != m_register.columns.size())
        return {};
    // The id is last among the columns but first in the version.
    return {stored[4], {stored[0], stored[1], stored[2], stored[3]}};
}

// Settles a pending entry first: the marked row is an index into the list
// that the query replaces.
void CWageNameDlg::OnQueryButton()
{
    // When the pending entry is not settled, the list and the filters' old result stay as they
    // are.
    if (!IsSave())
        return;
    CString name;
    GetDlgItemText(IDC_FILTER_NAME, name);
    const CString type = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_TYPE)));
    CString sql;
    // The name is matched by its beginning; an empty filter leaves just "%", which fits every
    // name.
    sql.Format("select name, type, charge, odr, id from wagename where name like '%s%%' escape '\\'",
               LikeLiteral(name));
    if (type != "所有") {
        CString condition;
        condition.Format(" and type = '%s'", DoubleQuotes(type));
        sql += condition;
    }
    // Retired versions stay in the table, so only those in use are listed.
    FillList(sql + " and isuse = '1'");
    DisableRowButtons();
}

void CWageNameDlg::SetCtrlText(int row)
{
    SetDlgItemText(IDC_NAME, m_list.GetItemText(row, 0));
    auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    const CString typeText = m_list.GetItemText(row, 1);
    // Starting from -1 makes the search begin at the first entry; an empty type clears the
    // selection.
    type->SetCurSel(typeText.IsEmpty() ? -1 : type->FindString(-1, typeText));
    SetDlgItemText(IDC_CHARGE, m_list.GetItemText(row, 2));
    SetDlgItemText(IDC_ORDER, m_list.GetItemText(row, 3));
}

void CWageNameDlg::OnClickShowList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
    // During an entry the Modify button serves as Cancel, so a click on the list must not change
    // its state.
    if (Editing())
        return;
    // The mark is -1 when no row has been marked, and both buttons are then disabled.
    const int row = m_list.GetSelectionMark();
    const BOOL marked = row >= 0 && row < m_list.GetItemCount();
    EnableButton(IDC_DELETE, marked);
    EnableButton(IDC_MODIFY, marked);
}

void CWageNameDlg::Refuse(const char* text)
{
    ShowNotice(this, {text, NoticeIcon::Information, "提示"});
}

void CWageNameDlg::SaveForm()
{
    if (!IsEditLegit(this))
        return;
    WageItem item;
    GetDlgItemText(IDC_NAME, item.name);
    GetDlgItemText(IDC_CHARGE, item.charge);
    GetDlgItemText(IDC_ORDER, item.order);
    item.type = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)));
    if (item.name.IsEmpty())
        return Refuse("名称不能为空，请输入名称!");
    if (item.type.IsEmpty())
        return Refuse("类型不能为空，请选择一个类型!");
    // -1 stands for a new item, in which case no listed version is passed to SaveWageItem.
    const int row = m_nEdit ? m_nEditRow : -1;
    const WageItemVersion listed = ListedVersion(row);
    // A change needs a fresh id just as an addition does, because it is saved as a new version.
    const CString newId = CMyHelper::CreateGUID();
    // On failure the form stays open with what was typed, and the list is untouched.
    if (Notice outcome = SaveWageItem(item, newId, row >= 0 ? &listed : nullptr)) {
        ShowNotice(this, outcome);
        return;
    }
    CString stored;
    // The order is shown as the number it stands for, so "05" typed becomes "5" in the second set
    // of values; the first keeps the typed text. Both carry the new id, so that the next change or
    // delete of this row refers to the version just written.
    stored.Format("%d", LeadingNumber(item.order));
    ShowWrittenRow(row, {item.name, item.type, item.charge, item.order, newId},
                   {"", {item.name, item.type, item.charge, stored, newId}});
    DisableRowButtons();
}

void CWageNameDlg::OnModifyButton()
{
    // Must be asked before OnEditButton, which ends or starts the entry and with it changes the
    // answer.
    const BOOL cancelling = Editing();
    OnEditButton();
    if (cancelling)
        DisableRowButtons();
}

void CWageNameDlg::OnDelButton()
{
    const int row = m_list.GetSelectionMark();
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    // The row is removed only after the delete has succeeded, so a refusal leaves the list as it
    // was.
    if (Notice outcome = DeleteWageItem(ListedVersion(row))) {
        ShowNotice(this, outcome);
        return;
    }
    RemoveRows({row});
    DisableRowButtons();
}

void CWageNameDlg::OnCloseButton()
{
    if (IsSave())
        EndDialog(IDOK);
}

void CWageNameDlg::OnClose()
{
    OnCloseButton();
}

void CWageNameDlg::OnCancel()
{
    // Escape arrives here and the title bar's close button in OnClose; both take the same way out,
    // so neither skips the question about a pending entry.
    OnCloseButton();
}

void CWageNameDlg::OnKillfocusChargeEdit()
{
    CheckNumberEdit(GetDlgItem(IDC_CHARGE));
}

void CWageNameDlg::OnKillfocusOrderEdit()
{
    CString order;
    GetDlgItemText(IDC_ORDER, order);
    // An order left blank becomes 0, so the field has a number to save.
    if (order.IsEmpty())
        SetDlgItemText(IDC_ORDER, "0");
}
