#include "estatecore/services/CRequestRegisterDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

#include <utility>

namespace {

constexpr const char* kAddText = "添　加";
constexpr const char* kSaveText = "保　存";
constexpr const char* kModifyText = "修　改";
constexpr const char* kCancelText = "取　消";
constexpr const char* kDone = "处理";
constexpr const char* kNotDone = "未处理";

}  // namespace

BEGIN_MESSAGE_MAP(CRequestRegisterDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CRequestRegisterDlg::CRequestRegisterDlg(UINT templateId, RequestLayout layout, CWnd* parent)
    : CBusinessDlg(templateId, parent), m_layout(std::move(layout))
{
    for (const RequestField& field : m_layout.fields) {
        if (field.enumeration || field.controlId == m_layout.sectionCombo)
            m_controls.push_back(std::make_unique<CComboBox>());
        else if (field.datePicker)
            m_controls.push_back(std::make_unique<CDateTimeCtrl>());
        else
            m_controls.push_back(std::make_unique<CEdit>());
    }
    for (size_t index = 0; index < m_layout.filters.size(); ++index)
        m_filters.push_back(std::make_unique<CComboBox>());
}

void CRequestRegisterDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_DONE, m_done);
    for (size_t index = 0; index < m_layout.fields.size(); ++index)
        DDX_Control(dx, m_layout.fields[index].controlId, *m_controls[index]);
    for (size_t index = 0; index < m_layout.filters.size(); ++index)
        DDX_Control(dx, m_layout.filters[index].controlId, *m_filters[index]);
}

BOOL CRequestRegisterDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    for (int id : m_layout.longEdits)
        static_cast<CEdit*>(GetDlgItem(id))->LimitText(4000);
    EnableCtrl(FALSE);
    SetDlgItemText(IDC_DELETE, "删  除");
    CViewKitHelper::FillListHeader(List(), m_layout.titles, 80);
    CViewKitHelper::SetStyle(List(), RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    FillListCtrl(SelectList());
    FillAllComBox();
    return TRUE;
}

CListCtrl* CRequestRegisterDlg::List() const
{
    return const_cast<CListCtrlEx*>(&m_list);
}

CString CRequestRegisterDlg::Caption(int id) const
{
    CString caption;
    GetDlgItemText(id, caption);
    return caption;
}

CString CRequestRegisterDlg::SelectList() const
{
    CString sql = "SELECT id";
    for (const RequestField& field : m_layout.fields)
        sql += CString(",") + field.column;
    return sql + "," + m_layout.flagColumn + " FROM " + m_layout.table;
}

CString CRequestRegisterDlg::RowId(int row) const
{
    return *reinterpret_cast<const CString*>(List()->GetItemData(row));
}

void CRequestRegisterDlg::EnableCtrl(BOOL enable)
{
    for (const auto& control : m_controls)
        control->EnableWindow(enable);
    m_done.EnableWindow(enable);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(enable);
    SetDlgItemText(IDC_ADD, enable ? kSaveText : kAddText);
    SetDlgItemText(IDC_MODIFY, enable ? kCancelText : kModifyText);
}

void CRequestRegisterDlg::FillComBox(CComboBox* combo, const char* enumeration, BOOL filter)
{
    combo->ResetContent();
    CString sql;
    if (enumeration)
        sql.Format("SELECT v.NAME FROM ENUMERATEVALUE v, ENUMERATEMAIN m WHERE v.PID = m.ID AND m.NAME = '%s' ORDER BY "
                   "v.SEQUENCE",
                   DoubleQuotes(enumeration));
    else
        sql = "SELECT sectionname FROM sectionctrl";
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    CString list = filter ? "全部," : "";
    for (const auto& row : rows)
        list += row[0] + ",";
    CViewKitHelper::FillComboBox(combo, list, ",");
}

void CRequestRegisterDlg::FillAllComBox()
{
    for (size_t index = 0; index < m_layout.filters.size(); ++index)
        FillComBox(m_filters[index].get(), m_layout.filters[index].enumeration, TRUE);
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        const RequestField& field = m_layout.fields[index];
        if (field.enumeration || field.controlId == m_layout.sectionCombo)
            FillComBox(static_cast<CComboBox*>(m_controls[index].get()), field.enumeration, FALSE);
    }
}

void CRequestRegisterDlg::FillListCtrl(const CString& sql)
{
    List()->DeleteAllItems();
    m_ids.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& fields : rows) {
        const int row = List()->InsertItem(List()->GetItemCount(), fields[1]);
        for (int column = 1; column < ValueCount(); ++column)
            List()->SetItemText(row, column, fields[column + 1]);
        m_ids.push_back(std::make_unique<CString>(fields[0]));
        List()->SetItemData(row, reinterpret_cast<DWORD_PTR>(m_ids.back().get()));
    }
}

void CRequestRegisterDlg::GetCtrlText(CStringArray& values)
{
    const BOOL done = m_done.GetCheck() == BST_CHECKED;
    values.SetSize(ValueCount());
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        CString text;
        if (done || !m_layout.fields[index].handling)
            m_controls[index]->GetWindowText(text);
        values[static_cast<int>(index)] = text;
    }
    values[ValueCount() - 1] = done ? kDone : kNotDone;
}

void CRequestRegisterDlg::SetCtrlText(int row)
{
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        const RequestField& field = m_layout.fields[index];
        CWnd* control = m_controls[index].get();
        const CString value = row < 0 ? CString() : List()->GetItemText(row, static_cast<int>(index));
        if (field.datePicker) {
            if (!value.IsEmpty())
                static_cast<CDateTimeCtrl*>(control)->SetTime(CStringHelper::StringToTime(value));
        } else if (field.enumeration || field.controlId == m_layout.sectionCombo) {
            auto* combo = static_cast<CComboBox*>(control);
            combo->SetCurSel(combo->FindString(-1, value));
        } else {
            control->SetWindowText(value);
        }
    }
    const CString flag = row < 0 ? CString() : List()->GetItemText(row, ValueCount() - 1);
    m_done.SetCheck(flag == kDone ? BST_CHECKED : BST_UNCHECKED);
}

void CRequestRegisterDlg::OnAddButton()
{
    const CString caption = Caption(IDC_ADD);
    if (caption == kAddText) {
        m_nCurrent = -1;
        SetCtrlText(-1);
        EnableCtrl(TRUE);
    } else if (caption == kSaveText && Save()) {
        EnableCtrl(FALSE);
    }
}

void CRequestRegisterDlg::OnModifyButton()
{
    const CString caption = Caption(IDC_MODIFY);
    if (caption == kModifyText)
        EnableCtrl(TRUE);
    else if (caption == kCancelText)
        EnableCtrl(FALSE);
}

BOOL CRequestRegisterDlg::Refuse(int controlId, const char* text)
{
    MessageBox(text, "提示", MB_OK | MB_ICONINFORMATION);
    GetDlgItem(controlId)->SetFocus();
    return FALSE;
}

BOOL CRequestRegisterDlg::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    CStringArray values;
    GetCtrlText(values);
    const BOOL done = m_done.GetCheck() == BST_CHECKED;
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        const RequestField& field = m_layout.fields[index];
        if (field.required && (done || !field.handling) && values[static_cast<int>(index)].IsEmpty())
            return Refuse(field.controlId, field.required);
    }
    return Store(values);
}

BOOL CRequestRegisterDlg::Store(const CStringArray& values)
{
    CString statement;
    CString newId;
    if (m_nCurrent < 0) {
        newId = CMyHelper::CreateGUID();
        CString columns;
        CString literals;
        for (const RequestField& field : m_layout.fields)
            columns += CString(",") + field.column;
        for (int index = 0; index < values.GetSize(); ++index)
            literals += ",'" + DoubleQuotes(values[index]) + "'";
        statement.Format("INSERT INTO %s (id,pid%s,%s) VALUES('%s','0'%s)", m_layout.table, columns,
                         m_layout.flagColumn, newId, literals);
    } else {
        CString assignments;
        for (size_t index = 0; index < m_layout.fields.size(); ++index)
            assignments +=
                CString(m_layout.fields[index].column) + " = '" + DoubleQuotes(values[static_cast<int>(index)]) + "',";
        statement.Format("UPDATE %s SET %s%s = '%s' WHERE id = '%s'", m_layout.table, assignments, m_layout.flagColumn,
                         DoubleQuotes(values[ValueCount() - 1]), DoubleQuotes(RowId(m_nCurrent)));
    }
    CString reason;
    if (!RunInOneTransaction({statement}, &reason)) {
        ShowNotice(this, WriteFailed("保存失败！", reason));
        return FALSE;
    }
    if (m_nCurrent < 0) {
        m_nCurrent = List()->InsertItem(List()->GetItemCount(), values[0]);
        m_ids.push_back(std::make_unique<CString>(newId));
        List()->SetItemData(m_nCurrent, reinterpret_cast<DWORD_PTR>(m_ids.back().get()));
    } else {
        List()->SetItemText(m_nCurrent, 0, values[0]);
    }
    for (int column = 1; column < ValueCount(); ++column)
        List()->SetItemText(m_nCurrent, column, values[column]);
    return TRUE;
}

void CRequestRegisterDlg::OnDeleteButton()
{
    if (MessageBox("确认要删除吗？删除后数据将不可恢复！", "警告", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    std::vector<int> rows;
    std::vector<CString> statements;
    POSITION position = List()->GetFirstSelectedItemPosition();
    while (position) {
        const int row = List()->GetNextSelectedItem(position);
        CString statement;
        statement.Format("DELETE %s WHERE id = '%s'", m_layout.table, DoubleQuotes(RowId(row)));
        statements.push_back(statement);
        rows.push_back(row);
    }
    CString reason;
    if (!RunInOneTransaction(statements, &reason)) {
        ShowNotice(this, WriteFailed("删除失败！", reason));
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        List()->DeleteItem(*row);
    // Nothing deleted stays in the form, so no later change can reach another row.
    m_nCurrent = -1;
    SetCtrlText(-1);
    EnableCtrl(FALSE);
}

void CRequestRegisterDlg::OnQueryButton()
{
    // A pending entry is settled first: it belongs to a row of the list it was begun in.
    if (!IsSave())
        return;
    CString sql = SelectList() + " WHERE 1 = 1";
    for (size_t index = 0; index < m_layout.filters.size(); ++index) {
        CString text;
        m_filters[index]->GetWindowText(text);
        const CString pattern = text == "全部" ? CString("%") : LikeLiteral(text);
        sql += CString(" AND ") + m_layout.filters[index].column + " LIKE '" + pattern + "' escape '\\'";
    }
    FillListCtrl(sql);
    m_nCurrent = -1;
    SetCtrlText(-1);
}

void CRequestRegisterDlg::OnClickShowList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!IsSave())
        return;
    const int row = List()->GetSelectionMark();
    if (row < 0 || row >= List()->GetItemCount())
        return;
    m_nCurrent = row;
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    SetCtrlText(row);
}

BOOL CRequestRegisterDlg::IsSave()
{
    if (Caption(IDC_ADD) == kAddText) {
        EnableCtrl(FALSE);
        return TRUE;
    }
    if (WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}) && !Save())
        return FALSE;
    EnableCtrl(FALSE);
    return TRUE;
}

void CRequestRegisterDlg::OnCloseButton()
{
    if (IsSave())
        EndDialog(IDOK);
}

void CRequestRegisterDlg::OnClose()
{
    // The question is asked once; the dialog ends whatever the answer.
    if (Caption(IDC_ADD) == kSaveText && WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}))
        Save();
    EndDialog(IDOK);
}

void CRequestRegisterDlg::OnCancel()
{
    OnClose();
}
