#include "estatecore/owners/CListEditDlg.h"

#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace first {

CListEditDlg::CListEditDlg(UINT templateId, int listId, CWnd* parent)
    : CBusinessDlg(templateId, parent), m_listId(listId)
{
}

void CListEditDlg::AddFormControl(int id, bool combo, bool date)
{
    m_formIds.push_back(id);
    if (id == 0)
        m_form.push_back(nullptr);
    else if (combo)
        m_form.push_back(std::make_unique<CComboBox>());
    else if (date)
        m_form.push_back(std::make_unique<CDateTimeCtrl>());
    else
        m_form.push_back(std::make_unique<CEdit>());
}

void CListEditDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, m_listId, m_list);
    for (size_t i = 0; i < m_form.size(); ++i) {
        if (m_form[i])
            DDX_Control(dx, m_formIds[i], *m_form[i]);
    }
}

CString CListEditDlg::Caption(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

int CListEditDlg::SelectedCount() const
{
    return static_cast<int>(SelectedRows().size());
}

std::vector<int> CListEditDlg::SelectedRows() const
{
    return CViewKitHelper::SelectedRows(m_list);
}

void CListEditDlg::EnableForm(BOOL enable)
{
    for (const auto& control : m_form) {
        if (control)
            control->EnableWindow(enable);
    }
}

void CListEditDlg::SetCaptions(bool editing)
{
    SetDlgItemText(IDC_ADD, editing ? "保存" : "添加");
    SetDlgItemText(IDC_MODIFY, editing ? "取消" : "修改");
}

void CListEditDlg::ShowSelectedRow()
{
    if (Caption(IDC_ADD) != "添加")
        return;
    const int row = m_list.GetSelectionMark();
    if (row >= 0 && row < m_list.GetItemCount())
        ShowRow(row);
}

void CListEditDlg::OnAddButton()
{
    if (Caption(IDC_ADD) == "保存") {
        IfSave();
        return;
    }
    EnableForm(TRUE);
    StartEntry();
    m_form[0]->SetFocus();
    SetCaptions(true);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
}

void CListEditDlg::OnEditButton()
{
    if (Caption(IDC_MODIFY) == "取消") {
        CloseForm();
        return;
    }
    EnableForm(TRUE);
    m_changedRow = m_list.GetSelectionMark();
    SetCaptions(true);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    m_change = 1;
}

void CListEditDlg::CloseForm()
{
    EnableForm(FALSE);
    SetCaptions(false);
    m_change = 0;
    GetDlgItem(IDC_MODIFY)->EnableWindow(SelectedCount() == 1 ? TRUE : FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(SelectedCount() > 0 ? TRUE : FALSE);
}

void CListEditDlg::ListItemChanged(LRESULT* result)
{
    *result = 0;
    const int selected = SelectedCount();
    if (selected > 0) {
        GetDlgItem(IDC_DELETE)->EnableWindow(Caption(IDC_ADD) != "保存" ? TRUE : FALSE);
        GetDlgItem(IDC_MODIFY)->EnableWindow(selected == 1 ? TRUE : FALSE);
    } else {
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
        if (Caption(IDC_MODIFY) == "修改")
            GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    }
    ShowSelectedRow();
}

void CListEditDlg::ListClicked(LRESULT* result)
{
    *result = 0;
    if (Caption(IDC_ADD) == "保存") {
        if (WantsToSave(this, {"是否保存当前的设置。"}))
            IfSave();
        else
            CloseForm();
    }
    ShowSelectedRow();
}

void CListEditDlg::Refuse(const CString& text)
{
    MessageBox(text, "提示：", MB_ICONWARNING);
}

Notice CListEditDlg::DuplicateRefusal(size_t field, const CString& text)
{
    auto* edit = static_cast<CEdit*>(m_form[field].get());
    edit->SetFocus();
    edit->SetSel(0, -1);
    return {text, NoticeIcon::Warning, "提示："};
}

BOOL CListEditDlg::WriteChecked(const std::function<Notice()>& check, const CString& sql)
{
    return WriteChecked(check, [&] { return std::vector<CString>{sql}; });
}

BOOL CListEditDlg::WriteChecked(const std::function<Notice()>& check,
                                const std::function<std::vector<CString>()>& statements)
{
    const auto write = [&] {
        for (const CString& statement : statements())
            CAdoUtil::ExecuteNonQuerySql(statement);
    };
    const Notice outcome = CheckAndWrite(check, write, "保存失败！");
    if (!outcome)
        return TRUE;
    ShowNotice(this, outcome);
    return FALSE;
}

BOOL CListEditDlg::DeleteRows(const std::vector<int>& rows, const char* format, const std::function<Notice()>& check)
{
    const auto write = [&] {
        for (int row : rows) {
            CString sql;
            sql.Format(format, DoubleQuotes(m_list.GetItemText(row, 0)));
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
    };
    if (Notice outcome = CheckAndWrite(check, write, "删除失败！")) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
    return TRUE;
}

}  // namespace first
