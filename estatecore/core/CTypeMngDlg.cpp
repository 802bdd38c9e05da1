#include "estatecore/core/CTypeMngDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_RESULT_LIST = 4154,
    IDC_NAME = 3006,
    IDC_REMARK = 3007,
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3139,
    IDC_CLOSE = 3003,
};

const CString kTypeAdd = "添  加";
const CString kTypeSave = "保  存";
const CString kTypeModify = "修  改";
const CString kTypeCancel = "取  消";

struct TypeCommand {
    UINT id;
    const char* name;
};

const TypeCommand kTypeCommands[] = {
    {15003, "职务"},     {15004, "职称"},     {18100, "清洁类别"}, {24001, "收费项目"},
    {32101, "投诉类型"}, {32102, "报修类型"}, {32103, "处理类型"},
};

// Inserts or updates one value of the list, refusing a name the list already holds.
Notice WriteValue(bool isNew, const CString& typeId, const CString& id, const CString& name, const CString& remark)
{
    CTransactionGuard guard;
    CString sql;
    sql.Format("select name from ENUMERATEVALUE where name='%s' and id!= '%s' and pid = '%s'", DoubleQuotes(name),
               DoubleQuotes(id), DoubleQuotes(typeId));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"此名称已存在，请重新输入！", NoticeIcon::Information};
    if (isNew)
        sql.Format("insert into ENUMERATEVALUE(id,pid,name,remark) values('%s', '%s', '%s', '%s')", DoubleQuotes(id),
                   DoubleQuotes(typeId), DoubleQuotes(name), DoubleQuotes(remark));
    else
        sql.Format("update ENUMERATEVALUE set name='%s', remark='%s' where id='%s'", DoubleQuotes(name),
                   DoubleQuotes(remark), DoubleQuotes(id));
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

}  // namespace

BEGIN_MESSAGE_MAP(CTypeMngDlg, CBusinessDlg)
    ON_NOTIFY(NM_CLICK, IDC_RESULT_LIST, OnClickResultList)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

BOOL CTypeMngDlg::SendMessageA(UINT id, void*)
{
    for (const TypeCommand& command : kTypeCommands) {
        if (command.id == id) {
            SetTypeName(command.name);
            return 1;
        }
    }
    return 0;
}

BOOL CTypeMngDlg::ShowDialog()
{
    if (CPopedomMng::GetPopedomMng()->HavePopedom(m_typeName, 0))
        DoModal();
    else
        ShowNotice(nullptr, {"对不起，您的权限不足，不能执行此操作。", NoticeIcon::Information});
    return 1;
}

void CTypeMngDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_RESULT_LIST, m_list);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_REMARK, m_remark);
}

BOOL CTypeMngDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    m_remark.SetLimitText(4000);
    SetWindowText(m_typeName);
    CViewKitHelper::FillListHeader(&m_list, "名称,备注", 80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    m_list.SetColumnWidth(1, 120);
    if (!m_typeName.IsEmpty()) {
        CString sql;
        sql.Format("select id from ENUMERATEMAIN where name = '%s'", DoubleQuotes(m_typeName));
        m_typeId = CAdoUtil::ExecuteString(sql);
    }
    FillList();
    EnableCtrl(false);
    SetDlgItemText(IDC_DELETE, "删  除");
    return TRUE;
}

void CTypeMngDlg::FillList()
{
    m_list.DeleteAllItems();
    CString sql;
    sql.Format("select Name,remark, ID from ENUMERATEVALUE where pid = '%s'", DoubleQuotes(m_typeId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int item = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        m_list.SetItemText(item, 1, row[1]);
        m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(Keep(row[2])));
    }
}

void CTypeMngDlg::EnableCtrl(bool on)
{
    m_name.EnableWindow(on);
    m_remark.EnableWindow(on);
    GetDlgItem(IDC_MODIFY)->EnableWindow(on);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetDlgItemText(IDC_ADD, on ? kTypeSave : kTypeAdd);
    SetDlgItemText(IDC_MODIFY, on ? kTypeCancel : kTypeModify);
}

void CTypeMngDlg::OnClickResultList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!IsSave())
        return;
    m_index = m_list.GetSelectionMark();
    if (m_index < 0 || m_index >= m_list.GetItemCount())
        return;
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
    m_name.SetWindowText(m_list.GetItemText(m_index, 0));
    m_remark.SetWindowText(m_list.GetItemText(m_index, 1));
}

void CTypeMngDlg::OnAddButton()
{
    CString caption;
    GetDlgItemText(IDC_ADD, caption);
    if (caption == kTypeAdd) {
        m_index = -1;
        m_name.SetWindowText("");
        m_remark.SetWindowText("");
        EnableCtrl(true);
        m_name.SetFocus();
        m_name.SetSel(m_name.GetWindowTextLength(), -1);
        return;
    }
    if (caption == kTypeSave && Save())
        EnableCtrl(false);
}

void CTypeMngDlg::OnModifyButton()
{
    CString caption;
    GetDlgItemText(IDC_MODIFY, caption);
    if (caption != kTypeModify) {
        EnableCtrl(false);
        return;
    }
    EnableCtrl(true);
    m_name.SetFocus();
    m_name.SetSel(m_name.GetWindowTextLength(), -1);
}

bool CTypeMngDlg::Save()
{
    if (!IsEditLegit(this))
        return false;
    CString name, remark;
    m_name.GetWindowText(name);
    m_remark.GetWindowText(remark);
    if (name.IsEmpty()) {
        ShowNotice(this, {"名称不能为空，请输入！", NoticeIcon::Information});
        m_name.SetFocus();
        m_name.SetSel(0, -1);
        return false;
    }
    const bool isNew = m_index < 0;
    const CString id = isNew ? CMyHelper::CreateGUID() : IdOf(m_index);
    if (const Notice refusal = WriteValue(isNew, m_typeId, id, name, remark)) {
        ShowNotice(this, refusal);
        if (refusal.caption == "提示") {
            m_name.SetFocus();
            m_name.SetSel(0, -1);
        }
        return false;
    }
    if (isNew) {
        m_index = m_list.InsertItem(m_list.GetItemCount(), name);
        m_list.SetItemData(m_index, reinterpret_cast<DWORD_PTR>(Keep(id)));
    } else {
        m_list.SetItemText(m_index, 0, name);
    }
    m_list.SetItemText(m_index, 1, remark);
    EnableCtrl(false);
    return true;
}

bool CTypeMngDlg::IsSave()
{
    CString caption;
    GetDlgItemText(IDC_ADD, caption);
    if (caption != kTypeAdd && WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question}) && !Save())
        return false;
    EnableCtrl(false);
    return true;
}

void CTypeMngDlg::OnDelButton()
{
    if (ShowNotice(this, {"确认要删除吗？删除后数据将不可恢复！", NoticeIcon::Question, "警告"}, MB_OKCANCEL) != IDOK)
        return;
    std::vector<int> rows;
    CTransactionGuard guard;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        CString sql;
        sql.Format("DELETE ENUMERATEVALUE WHERE ID = '%s'", DoubleQuotes(IdOf(row)));
        CAdoUtil::ExecuteNonQuerySql(sql);
        rows.push_back(row);
    }
    if (!guard.Commit()) {
        const CString reason = guard.GetLastError();
        ShowNotice(this, WriteFailed("删除失败！", reason));
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
    m_index = -1;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CTypeMngDlg::OnCloseButton()
{
    if (IsSave())
        EndDialog(IDOK);
}

void CTypeMngDlg::OnClose()
{
    IsSave();
    EndDialog(IDOK);
}

void CTypeMngDlg::OnDestroy()
{
    IsSave();
    m_ids.clear();
}

CString* CTypeMngDlg::Keep(const CString& id)
{
    m_ids.push_back(std::make_unique<CString>(id));
    return m_ids.back().get();
}

CString CTypeMngDlg::IdOf(int row) const
{
    return *reinterpret_cast<CString*>(m_list.GetItemData(row));
}
