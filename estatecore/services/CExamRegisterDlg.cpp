#include "estatecore/services/CExamRegisterDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

#include <utility>

namespace {

constexpr const char* kModifyCaption = "修  改";
constexpr const char* kCancelCaption = "取  消";

}  // namespace

BEGIN_MESSAGE_MAP(CExamRegisterDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_MODIFY_CANCEL, OnEditButton)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CExamRegisterDlg::CExamRegisterDlg(UINT templateId, ExamLayout layout, CWnd* parent)
    : CBusinessDlg(templateId, parent), m_layout(std::move(layout))
{
    for (const ExamField& field : m_layout.fields) {
        if (field.enumeration)
            m_controls.push_back(std::make_unique<CComboBox>());
        else if (field.datePicker)
            m_controls.push_back(std::make_unique<CDateTimeCtrl>());
        else
            m_controls.push_back(std::make_unique<CEdit>());
    }
}

void CExamRegisterDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, m_layout.listId, m_list);
    for (size_t index = 0; index < m_layout.fields.size(); ++index)
        DDX_Control(dx, m_layout.fields[index].controlId, *m_controls[index]);
}

BOOL CExamRegisterDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(List(), m_layout.titles, m_layout.columnWidth);
    CViewKitHelper::SetStyle(List(), RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    const CTime lowest(1970, 1, 2, 0, 0, 0);
    const CTime highest(2038, 1, 18, 0, 0, 0);
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        const ExamField& field = m_layout.fields[index];
        if (field.enumeration)
            CViewKitHelper::initComBox(static_cast<CComboBox*>(m_controls[index].get()), field.enumeration);
        if (field.written && field.datePicker)
            static_cast<CDateTimeCtrl*>(m_controls[index].get())->SetRange(&lowest, &highest);
        // The other columns are shown only.
        if (!field.written)
            m_controls[index]->EnableWindow(FALSE);
    }
    SetInfState(FALSE);
    FillList();
    GetDlgItem(IDC_SAVE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY_CANCEL)->EnableWindow(FALSE);
    SetDlgItemText(IDC_SAVE, "保  存");
    SetDlgItemText(IDC_MODIFY_CANCEL, kModifyCaption);
    return TRUE;
}

CListCtrl* CExamRegisterDlg::List() const
{
    return const_cast<CListCtrlEx*>(&m_list);
}

void CExamRegisterDlg::FillList()
{
    const CString sql = ListQuery();
    if (sql.IsEmpty())
        List()->DeleteAllItems();
    else
        CViewKitHelper::FillListCtrl(List(), sql);
}

CString CExamRegisterDlg::ModifyCaption() const
{
    CString caption;
    GetDlgItemText(IDC_MODIFY_CANCEL, caption);
    return caption;
}

void CExamRegisterDlg::SetInfState(BOOL enable)
{
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        if (m_layout.fields[index].written)
            m_controls[index]->EnableWindow(enable);
    }
}

void CExamRegisterDlg::GetText(CStringArray& values) const
{
    values.RemoveAll();
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        if (!m_layout.fields[index].written)
            continue;
        CString text;
        m_controls[index]->GetWindowText(text);
        values.Add(text);
    }
}

void CExamRegisterDlg::SetText(const CStringArray& values)
{
    for (int index = 0; index < FieldCount(); ++index) {
        const ExamField& field = m_layout.fields[static_cast<size_t>(index)];
        CWnd* control = m_controls[static_cast<size_t>(index)].get();
        const CString value = index < values.GetSize() ? values[index] : CString();
        if (field.datePicker) {
            // An empty date leaves the picker on the date it shows.
            if (!value.IsEmpty())
                static_cast<CDateTimeCtrl*>(control)->SetTime(CStringHelper::StringToTime(value));
        } else if (field.enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            combo->SetCurSel(combo->FindString(-1, value));
        } else {
            control->SetWindowText(value);
        }
    }
}

void CExamRegisterDlg::InfChgAsListCtrlSelChg()
{
    if (ModifyCaption() != kModifyCaption)
        return;
    const int row = List()->GetSelectionMark();
    if (row < 0 || row >= List()->GetItemCount())
        return;
    CStringArray values;
    values.SetSize(FieldCount());
    for (int column = 0; column < FieldCount(); ++column)
        values[column] = List()->GetItemText(row, column);
    SetText(values);
}

void CExamRegisterDlg::IsSave()
{
    if (!GetDlgItem(IDC_SAVE)->IsWindowEnabled())
        return;
    if (WantsToSave(this, {"是否保存当前的设置。"}))
        OnSaveButton();
    else
        OnEditButton();
}

void CExamRegisterDlg::ListClicked(LRESULT* result)
{
    IsSave();
    InfChgAsListCtrlSelChg();
    *result = 0;
}

void CExamRegisterDlg::ListItemChanged(LRESULT* result)
{
    GetDlgItem(IDC_MODIFY_CANCEL)->EnableWindow(List()->GetSelectedCount() == 1);
    InfChgAsListCtrlSelChg();
    *result = 0;
}

void CExamRegisterDlg::OnEditButton()
{
    const CString caption = ModifyCaption();
    if (caption == kModifyCaption) {
        m_nEditRow = List()->GetSelectionMark();
        SetInfState(TRUE);
        GetDlgItem(m_layout.focusId)->SetFocus();
        GetDlgItem(IDC_SAVE)->EnableWindow(TRUE);
        SetDlgItemText(IDC_MODIFY_CANCEL, kCancelCaption);
    } else if (caption == kCancelCaption) {
        SetInfState(FALSE);
        GetDlgItem(IDC_SAVE)->EnableWindow(FALSE);
        SetDlgItemText(IDC_MODIFY_CANCEL, kModifyCaption);
    }
}

void CExamRegisterDlg::OnSaveButton()
{
    if (!GetDlgItem(IDC_SAVE)->IsWindowEnabled() || !IsEditLegit(this))
        return;
    CStringArray values;
    GetText(values);
    CString assignments;
    std::vector<int> columns;
    for (int column = 0; column < FieldCount(); ++column) {
        const ExamField& field = m_layout.fields[static_cast<size_t>(column)];
        if (!field.written)
            continue;
        CString assignment;
        assignment.Format("%s%s = '%s'", columns.empty() ? "" : ",", field.column,
                          DoubleQuotes(values[static_cast<int>(columns.size())]));
        assignments += assignment;
        columns.push_back(column);
    }
    CString update;
    update.Format("UPDATE %s SET %s WHERE %s", m_layout.table, assignments, RowCondition(m_nEditRow));
    CString reason;
    if (!RunInOneTransaction({update}, &reason)) {
        ShowNotice(this, WriteFailed("保存失败！", reason));
        return;
    }
    GetDlgItem(IDC_SAVE)->EnableWindow(FALSE);
    for (size_t index = 0; index < columns.size(); ++index)
        List()->SetItemText(m_nEditRow, columns[index], values[static_cast<int>(index)]);
    SetDlgItemText(IDC_MODIFY_CANCEL, kModifyCaption);
    SetInfState(FALSE);
}
