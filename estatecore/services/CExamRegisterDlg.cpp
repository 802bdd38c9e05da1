/*
 * Runs a list and an edit form from a layout table, so a derived register supplies only its fields
 * and its query. A field's position in the layout is at once its list column, its place in
 * m_controls and its place in the text vectors. Marking a row sends its texts through ShowRow into
 * the controls; saving overlays the written controls on the listed texts and hands both to the
 * base. The controls are made in the constructor, but have windows only after the data exchange.
 */
#include "estatecore/services/CExamRegisterDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

#include <utility>

namespace {

// The check columns, each with its list column. The form opens for a change
// only: Modify/Cancel stands for Add/Save too, and its captions are the
// cycle's add and save captions.
RegisterLayout ExamRegister(const ExamLayout& layout)
{
    RegisterLayout exam{{"修  改", "取  消", "修  改", "取  消"},
                        {"是否保存当前的设置。"},
                        layout.table,
                        {},
                        layout.rowNoun,
                        0,
                        {"保存失败！", "保存"},
                        {"删除失败！", "删除"}};
    for (size_t index = 0; index < layout.fields.size(); ++index) {
        // The index is stored with the column because written fields need not be neighbours: in
        // the cleaning layout FACTTIME is the first entry with list column 6, and FACTPLACE the
        // second with 8.
        if (layout.fields[index].written)
            exam.columns.push_back({layout.fields[index].column, static_cast<int>(index)});
    }
    return exam;
}

}  // namespace

BEGIN_MESSAGE_MAP(CExamRegisterDlg, CRegisterDlg)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CExamRegisterDlg::CExamRegisterDlg(UINT templateId, ExamLayout layout, CWnd* parent)
    : CRegisterDlg(templateId, ExamRegister(layout), parent), m_layout(std::move(layout))
{
    m_register.buttons = {IDC_MODIFY_CANCEL, IDC_MODIFY_CANCEL, 0};
    // The loop reads m_layout because the parameter has been moved from by now; the base,
    // initialised earlier, took its part before the move. A field may set an enumeration or
    // datePicker, not both: the enumeration decides here, but SetText tests datePicker first and
    // casts accordingly.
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
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, m_layout.listId, m_list);
    for (size_t index = 0; index < m_layout.fields.size(); ++index)
        DDX_Control(dx, m_layout.fields[index].controlId, *m_controls[index]);
}

BOOL CExamRegisterDlg::OnInitDialog()
{
    CRegisterDlg::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(List(), m_layout.titles, m_layout.columnWidth);
    CViewKitHelper::SetStyle(List(), RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    // These bounds lie just inside the range of a 32-bit time_t, which ends on 19 January 2038.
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
    FillList();
    CloseForm();
    SetCaption(IDC_SAVE, "保  存");
    return TRUE;
}

CListCtrl* CExamRegisterDlg::List() const
{
    // The base wants a changeable control from a const method; this also lets RowTexts stay const.
    return const_cast<CListCtrlEx*>(&m_list);
}

void CExamRegisterDlg::FillList()
{
    const CString sql = ListQuery();
    // An empty query is not run; clearing the list keeps rows of an earlier query from staying.
    // The call below is qualified because this FillList hides the base's overload that takes a
    // query.
    if (sql.IsEmpty())
        List()->DeleteAllItems();
    else
        CRegisterDlg::FillList(sql);
}

CString CExamRegisterDlg::ListedScope(const std::vector<CString>& texts) const
{
    CString scope;
    // The ID sits one past the last field. at() throws if the texts stop short of it, so ListQuery
    // must select ID directly after the field columns.
    scope.Format("ID = '%s' AND NAME = '%s'", DoubleQuotes(texts.at(static_cast<size_t>(FieldCount()))),
                 DoubleQuotes(texts.at(0)));
    return scope;
}

void CExamRegisterDlg::SetInfState(BOOL enable)
{
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        // The other fields were disabled in OnInitDialog and are left alone, so they stay closed
        // in both states.
        if (m_layout.fields[index].written)
            m_controls[index]->EnableWindow(enable);
    }
    EnableButton(IDC_SAVE, enable);
}

void CExamRegisterDlg::FocusForm(bool)
{
    GetDlgItem(m_layout.focusId)->SetFocus();
}

void CExamRegisterDlg::SetText(const std::vector<CString>& values)
{
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        const ExamField& field = m_layout.fields[index];
        CWnd* control = m_controls[index].get();
        // A vector shorter than the field list blanks the remaining edits.
        const CString value = index < values.size() ? values[index] : CString();
        if (field.datePicker) {
            // An empty date leaves the picker on the date it shows.
            if (!value.IsEmpty())
                static_cast<CDateTimeCtrl*>(control)->SetTime(CStringHelper::StringToTime(value));
        } else if (field.enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            // FindString searches from the top for an item that begins with the value; without a
            // match it returns -1, which clears the selection.
            combo->SetCurSel(combo->FindString(-1, value));
        } else {
            control->SetWindowText(value);
        }
    }
}

std::vector<CString> CExamRegisterDlg::RowTexts(int row) const
{
    std::vector<CString> texts;
    for (int column = 0; column < FieldCount(); ++column)
        texts.push_back(List()->GetItemText(row, column));
    return texts;
}

void CExamRegisterDlg::ShowRow(int row)
{
    SetText(RowTexts(row));
}

void CExamRegisterDlg::OnSaveButton()
{
    // A Save command that arrives while the form is closed does nothing.
    if (GetDlgItem(IDC_SAVE)->IsWindowEnabled())
        SaveForm();
}

void CExamRegisterDlg::SaveForm()
{
    if (!IsEditLegit(this))
        return;
    // Starting from the listed texts keeps the columns that the form only shows. The loop then
    // replaces the written ones: for the cleaning jobs, FACTTIME goes into texts[6] and stored[0].
    // So texts follows the list columns, and stored follows m_register.columns.
    std::vector<CString> texts = RowTexts(m_nEditRow);
    std::vector<CString> stored;
    for (const RegisterColumn& column : m_register.columns) {
        CString text;
        m_controls[static_cast<size_t>(column.listColumn)]->GetWindowText(text);
        texts[static_cast<size_t>(column.listColumn)] = text;
        stored.push_back(text);
    }
    // The callback returns an empty Notice, so this class adds no refusal of its own.
    SaveEditedRow(texts, stored, [] { return Notice(); });
}
