/*
 * Gives the service registers their common column widths and date limits, and holds helpers that
 * derived dialogs call from their own handlers: longer edits, a form emptied after a delete, and a
 * number check when an edit loses the focus.
 */
#include "estatecore/services/CServiceListFormDlg.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"

BOOL CServiceListFormDlg::OnInitDialog()
{
    CListFormDlg::OnInitDialog();
    for (int column = 0; column < ColumnCount(); ++column)
        List()->SetColumnWidth(column, 60);
    const CTime lowest(1970, 1, 2, 0, 0, 0);
    const CTime highest(2038, 1, 18, 0, 0, 0);
    for (int column = 0; column < ColumnCount(); ++column) {
        // The cast relies on the layout marking as date pickers only controls that are.
        if (m_layout.fields[static_cast<size_t>(column)].datePicker)
            static_cast<CDateTimeCtrl*>(Control(column))->SetRange(&lowest, &highest);
    }
    SetCaption(IDC_DELETE, "删  除");
    return TRUE;
}

void CServiceListFormDlg::LimitLongEdits(std::initializer_list<int> ids)
{
    for (int id : ids)
        static_cast<CEdit*>(GetDlgItem(id))->LimitText(4000);
}

void CServiceListFormDlg::ForgetDeletedRows()
{
    List()->SetSelectionMark(-1);
    m_nEditRow = -1;
    CStringArray empty;
    // SetSize fills the array with empty strings, one for each column, which SetText puts into the
    // form.
    empty.SetSize(ColumnCount());
    SetText(empty);
    EnableButton(IDC_MODIFY_CANCEL, FALSE);
    EnableButton(IDC_DELETE, FALSE);
}

void CServiceListFormDlg::CheckPlainNumber(int editId)
{
    auto* edit = static_cast<CEdit*>(GetDlgItem(editId));
    CString text;
    edit->GetWindowText(text);
    if (text.IsEmpty()) {
        edit->SetWindowText("0");
        return;
    }
    if (CStringHelper::IsNumber(text))
        return;
    MessageBox("输入无效，请重新输入！只能为整数或浮点数！", "提示", MB_OK | MB_ICONINFORMATION);
    edit->SetFocus();
    // Selects the whole text, so that typing replaces it.
    edit->SetSel(0, -1);
}
