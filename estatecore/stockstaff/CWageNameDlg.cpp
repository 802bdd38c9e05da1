#include "estatecore/stockstaff/CWageNameDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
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
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3139
};

const int kEditIds[] = {IDC_NAME, IDC_CHARGE, IDC_ORDER, IDC_FILTER_NAME};

// Inside the caller's transaction: an item version that stored sheets point to
// is retired, any other is deleted.
void RetireOrDelete(const CString& id)
{
    CString sql;
    sql.Format("select id from wagecharge where nameid = '%s'", DoubleQuotes(id));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        sql.Format("update wagename set isuse = '0' where id = '%s'", DoubleQuotes(id));
    else
        sql.Format("delete from wagename where id = '%s' and isuse = '1'", DoubleQuotes(id));
    CAdoUtil::ExecuteNonQuerySql(sql);
}

}  // namespace

BEGIN_MESSAGE_MAP(CWageNameDlg, CBusinessDlg)
    ON_BN_CLICKED(3148, OnQueryButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_EN_KILLFOCUS(IDC_CHARGE, OnKillfocusChargeEdit)
    ON_EN_KILLFOCUS(IDC_ORDER, OnKillfocusOrderEdit)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CWageNameDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    for (size_t index = 0; index < std::size(kEditIds); ++index)
        DDX_Control(dx, kEditIds[index], m_edits[index]);
}

BOOL CWageNameDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    EnableCtrl(FALSE);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    CViewKitHelper::FillComboBox(static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)), "收入,扣款", ",");
    CViewKitHelper::FillComboBox(static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_TYPE)), "所有,收入,扣款", ",");
    CViewKitHelper::FillListHeader(&m_list, "费用名称,费用类型,默认费用,显示顺序", 60);
    OnQueryButton();
    return TRUE;
}

BOOL CWageNameDlg::Pending() const
{
    CString caption;
    GetDlgItemText(IDC_ADD, caption);
    return caption == "保 存";
}

CString CWageNameDlg::RowId(int row) const
{
    if (row < 0 || row >= m_list.GetItemCount())
        return "";
    return *reinterpret_cast<const CString*>(m_list.GetItemData(row));
}

void CWageNameDlg::SetRowId(int row, const CString& id)
{
    m_ids.push_back(id);
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_ids.back()));
}

void CWageNameDlg::EnableCtrl(BOOL enable)
{
    for (int id : {IDC_TYPE, IDC_NAME, IDC_ORDER, IDC_CHARGE})
        GetDlgItem(id)->EnableWindow(enable);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(enable);
    SetDlgItemText(IDC_ADD, enable ? "保 存" : "添 加");
    SetDlgItemText(IDC_MODIFY, enable ? "取 消" : "修 改");
}

// Settles a pending entry first: the marked row is an index into the list
// that the query replaces.
void CWageNameDlg::OnQueryButton()
{
    if (!IsSave())
        return;
    m_list.DeleteAllItems();
    m_ids.clear();
    m_nRow = -1;
    CString name;
    GetDlgItemText(IDC_FILTER_NAME, name);
    const CString type = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_TYPE)));
    CString sql;
    sql.Format("select name, type, charge, id, odr from wagename where name like '%s%%' escape '\\'",
               LikeLiteral(name));
    if (type != "所有") {
        CString condition;
        condition.Format(" and type = '%s'", DoubleQuotes(type));
        sql += condition;
    }
    sql += " and isuse = '1'";
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        m_list.SetItemText(index, 1, row[1]);
        m_list.SetItemText(index, 2, row[2]);
        m_list.SetItemText(index, 3, row[4]);
        SetRowId(index, row[3]);
    }
}

void CWageNameDlg::SetCtrlText(int row)
{
    SetDlgItemText(IDC_NAME, m_list.GetItemText(row, 0));
    auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    const CString typeText = m_list.GetItemText(row, 1);
    type->SetCurSel(typeText.IsEmpty() ? -1 : type->FindString(-1, typeText));
    SetDlgItemText(IDC_CHARGE, m_list.GetItemText(row, 2));
    SetDlgItemText(IDC_ORDER, m_list.GetItemText(row, 3));
}

void CWageNameDlg::OnClickShowList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!IsSave())
        return;
    const int row = m_list.GetSelectionMark();
    m_nRow = row >= 0 && row < m_list.GetItemCount() ? row : -1;
    if (m_nRow >= 0)
        SetCtrlText(m_nRow);
    GetDlgItem(IDC_DELETE)->EnableWindow(m_nRow >= 0);
    GetDlgItem(IDC_MODIFY)->EnableWindow(m_nRow >= 0);
}

void CWageNameDlg::OnAddButton()
{
    if (Pending()) {
        Save();
        return;
    }
    m_nRow = -1;
    SetDlgItemText(IDC_NAME, "");
    SetDlgItemText(IDC_CHARGE, "");
    static_cast<CComboBox*>(GetDlgItem(IDC_TYPE))->SetCurSel(-1);
    EnableCtrl(TRUE);
    GetDlgItem(IDC_NAME)->SetFocus();
    SetDlgItemText(IDC_ORDER, "1");
}

BOOL CWageNameDlg::Refuse(const char* text)
{
    ShowNotice(this, {text, NoticeIcon::Information, "提示"});
    return FALSE;
}

BOOL CWageNameDlg::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    CString name;
    CString charge;
    CString order;
    GetDlgItemText(IDC_NAME, name);
    GetDlgItemText(IDC_CHARGE, charge);
    GetDlgItemText(IDC_ORDER, order);
    const CString type = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)));
    if (name.IsEmpty())
        return Refuse("名称不能为空，请输入名称!");
    if (type.IsEmpty())
        return Refuse("类型不能为空，请选择一个类型!");
    const CString markedId = RowId(m_nRow);
    const CString newId = CMyHelper::CreateGUID();
    BOOL taken = FALSE;
    Notice failed;
    {
        CTransactionGuard guard;
        CString sql;
        sql.Format("select id from wagename where name = '%s' and isuse = '1' and id <> '%s'", DoubleQuotes(name),
                   DoubleQuotes(markedId));
        taken = !CAdoUtil::ExecuteString(sql).IsEmpty();
        if (!taken) {
            if (m_nRow >= 0)
                RetireOrDelete(markedId);
            sql.Format("insert into wagename (id, pid, name, type, charge, odr) values ('%s', '0', '%s', '%s', '%s', "
                       "%d)",
                       newId.GetString(), DoubleQuotes(name).GetString(), DoubleQuotes(type).GetString(),
                       DoubleQuotes(charge).GetString(), LeadingNumber(order));
            CAdoUtil::ExecuteNonQuerySql(sql);
            if (!guard.Commit())
                failed = WriteFailed("保存失败！", guard.GetLastError());
        }
    }
    if (failed) {
        ShowNotice(this, failed);
        return FALSE;
    }
    if (taken)
        return Refuse("此名称已经存在，请重新输入其它名称!");
    if (m_nRow < 0)
        m_nRow = m_list.InsertItem(m_list.GetItemCount(), name);
    SetRowId(m_nRow, newId);
    const CString texts[] = {name, type, charge, order};
    for (int column = 0; column < 4; ++column)
        m_list.SetItemText(m_nRow, column, texts[column]);
    EnableCtrl(FALSE);
    return TRUE;
}

void CWageNameDlg::OnModifyButton()
{
    if (Pending()) {
        EnableCtrl(FALSE);
        return;
    }
    EnableCtrl(TRUE);
    GetDlgItem(IDC_TYPE)->EnableWindow(FALSE);
    GetDlgItem(IDC_NAME)->SetFocus();
}

void CWageNameDlg::OnDelButton()
{
    if (m_nRow < 0)
        return;
    if (m_list.GetItemText(m_nRow, 0) == "基本工资") {
        Refuse("此项不能删除！");
        return;
    }
    Notice failed;
    {
        CTransactionGuard guard;
        RetireOrDelete(RowId(m_nRow));
        if (!guard.Commit())
            failed = WriteFailed("删除失败！", guard.GetLastError());
    }
    if (failed) {
        ShowNotice(this, failed);
        return;
    }
    m_list.DeleteItem(m_nRow);
    m_nRow = -1;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
}

BOOL CWageNameDlg::IsSave()
{
    if (!Pending())
        return TRUE;
    if (WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}))
        return Save();
    EnableCtrl(FALSE);
    return TRUE;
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
    if (order.IsEmpty())
        SetDlgItemText(IDC_ORDER, "0");
}

void CWageNameDlg::OnDestroy()
{
    m_list.DeleteAllItems();
    m_ids.clear();
    CBusinessDlg::OnDestroy();
}
