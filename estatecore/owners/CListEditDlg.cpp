/*
 * Keeps a register's form as two parallel vectors, control ids and control objects, which
 * AddFormControl fills before the window exists and DoDataExchange then binds to the window.
 * Enabling, focusing and refusing reach the controls through the same vector.
 */
#include "estatecore/owners/CListEditDlg.h"

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/DataExchange.h"

#include <utility>

namespace first {

CListEditDlg::CListEditDlg(UINT templateId, int listId, RegisterLayout layout, CWnd* parent)
    : CRegisterDlg(templateId, std::move(layout), parent), m_listId(listId)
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
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, m_listId, m_list);
    for (size_t i = 0; i < m_form.size(); ++i) {
        if (m_form[i])
            DDX_Control(dx, m_formIds[i], *m_form[i]);
    }
}

CListCtrl* CListEditDlg::List() const
{
    return const_cast<CListCtrl*>(&m_list);
}

void CListEditDlg::SetInfState(BOOL enable)
{
    for (const auto& control : m_form) {
        if (control)
            control->EnableWindow(enable);
    }
}

void CListEditDlg::FocusForm(bool changing)
{
    // The first value must have a control, since m_form[0] is used without a null test.
    if (!changing)
        m_form[0]->SetFocus();
}

void CListEditDlg::Refuse(const CString& text)
{
    MessageBox(text, "提示：", MB_ICONWARNING);
}

Notice CListEditDlg::DuplicateRefusal(size_t field, const CString& text)
{
    // The cast holds only for a field added as a plain edit: not a combo, a date or id 0.
    auto* edit = static_cast<CEdit*>(m_form[field].get());
    edit->SetFocus();
    edit->SetSel(0, -1);
    return {text, NoticeIcon::Warning, "提示："};
}

}  // namespace first
