#include "estatecore/estate/CListFormDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/estate/EstateStatements.h"
#include "estatecore/estate/StructureChanges.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "viewkit/CViewKitHelper.h"

#include <utility>

BEGIN_MESSAGE_MAP(CListFormDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD_SAVE, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY_CANCEL, OnEditButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CListFormDlg::CListFormDlg(UINT templateId, ListFormLayout layout, CWnd* parent)
    : CBusinessDlg(templateId, parent), m_layout(std::move(layout))
{
    for (const ListFormField& field : m_layout.fields) {
        if (field.enumeration)
            m_controls.push_back(std::make_unique<CComboBox>());
        else if (field.datePicker)
            m_controls.push_back(std::make_unique<CDateTimeCtrl>());
        else
            m_controls.push_back(std::make_unique<CEdit>());
    }
}

void CListFormDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, m_layout.listId, m_list);
    for (int column = 0; column < ColumnCount(); ++column)
        DDX_Control(dx, m_layout.fields[static_cast<size_t>(column)].controlId,
                    *m_controls[static_cast<size_t>(column)]);
}

BOOL CListFormDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    if (m_layout.setsTitle)
        SetWindowText(m_strTitle);
    if (m_layout.limitsEdits)
        SetEditLimit(this);
    CListCtrl* list = List();
    CViewKitHelper::FillListHeader(list, m_layout.titles, 80);
    CViewKitHelper::SetStyle(list, RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    for (const ListFormField& field : m_layout.fields) {
        if (field.enumeration)
            CViewKitHelper::initComBox(static_cast<CComboBox*>(GetDlgItem(field.controlId)), field.enumeration);
    }
    SetInfState(FALSE);
    for (int column = 0; column < ColumnCount(); ++column) {
        if (!m_layout.fields[static_cast<size_t>(column)].partOfForm)
            Control(column)->EnableWindow(FALSE);
    }
    CViewKitHelper::FillListCtrl(list, ListQuery());
    m_nEdit = 0;
    EnableButton(IDC_DELETE, FALSE);
    EnableButton(IDC_MODIFY_CANCEL, FALSE);
    return TRUE;
}

CListCtrl* CListFormDlg::List() const
{
    return const_cast<CListCtrlEx*>(&m_list);
}

CWnd* CListFormDlg::Control(int column) const
{
    return m_controls[static_cast<size_t>(column)].get();
}

CString CListFormDlg::Caption(int buttonId) const
{
    CString caption;
    GetDlgItemText(buttonId, caption);
    return caption;
}

void CListFormDlg::SetCaption(int buttonId, const char* caption)
{
    GetDlgItem(buttonId)->SetWindowText(caption);
}

void CListFormDlg::EnableButton(int buttonId, BOOL enable)
{
    GetDlgItem(buttonId)->EnableWindow(enable);
}

void CListFormDlg::SetInfState(BOOL enable)
{
    for (int column = 0; column < ColumnCount(); ++column) {
        if (m_layout.fields[static_cast<size_t>(column)].partOfForm)
            Control(column)->EnableWindow(enable);
    }
}

void CListFormDlg::SetText(const CStringArray& values)
{
    for (int column = 0; column < ColumnCount(); ++column) {
        const ListFormField& field = m_layout.fields[static_cast<size_t>(column)];
        const CString value = column < values.GetSize() ? values[column] : CString();
        if (field.datePicker) {
            // An empty text leaves the picker at its last date.
            if (!value.IsEmpty())
                static_cast<CDateTimeCtrl*>(Control(column))->SetTime(CStringHelper::StringToTime(value));
            continue;
        }
        if (!field.enumeration) {
            Control(column)->SetWindowText(value);
            continue;
        }
        auto* combo = static_cast<CComboBox*>(Control(column));
        const CString wanted = value.IsEmpty() && field.emptyChoice ? CString(field.emptyChoice) : value;
        combo->SetCurSel(combo->FindString(-1, wanted));
    }
}

void CListFormDlg::GetText(CStringArray& values) const
{
    values.SetSize(ColumnCount());
    for (int column = 0; column < ColumnCount(); ++column) {
        CString text;
        Control(column)->GetWindowText(text);
        values[column] = text;
    }
}

void CListFormDlg::OnAddButton()
{
    ClickAddButton();
}

void CListFormDlg::ClickAddButton()
{
    const CString caption = Caption(IDC_ADD_SAVE);
    CString key;
    KeyEdit()->GetWindowText(key);
    if (caption == m_layout.captions.add) {
        SetInfState(TRUE);
        FillForm();
        KeyEdit()->SetFocus();
        SetCaption(IDC_ADD_SAVE, m_layout.captions.save);
        SetCaption(IDC_MODIFY_CANCEL, m_layout.captions.cancel);
        EnableButton(IDC_DELETE, FALSE);
        EnableButton(IDC_MODIFY_CANCEL, TRUE);
    }
    if (caption == m_layout.captions.save)
        IfSave(key);
}

void CListFormDlg::FillForm()
{
    CStringArray empty;
    empty.SetSize(ColumnCount());
    SetText(empty);
}

void CListFormDlg::OnEditButton()
{
    const CString caption = Caption(IDC_MODIFY_CANCEL);
    if (caption == m_layout.captions.cancel) {
        CloseForm();
    } else if (caption == m_layout.captions.modify) {
        SetInfState(TRUE);
        auto* key = static_cast<CEdit*>(KeyEdit());
        key->SetFocus();
        key->SetSel(0, -1);
        m_nEditRow = List()->GetSelectionMark();
        SetCaption(IDC_ADD_SAVE, m_layout.captions.save);
        SetCaption(IDC_MODIFY_CANCEL, m_layout.captions.cancel);
        EnableButton(IDC_DELETE, FALSE);
        m_nEdit = 1;
    }
}

void CListFormDlg::CloseForm()
{
    if (List()->GetSelectedCount() != 1)
        EnableButton(IDC_MODIFY_CANCEL, FALSE);
    SetInfState(FALSE);
    SetCaption(IDC_ADD_SAVE, m_layout.captions.add);
    SetCaption(IDC_MODIFY_CANCEL, m_layout.captions.modify);
    m_nEdit = 0;
    if (List()->GetSelectedCount() > 0)
        EnableButton(IDC_DELETE, TRUE);
}

void CListFormDlg::IfSave(CString key)
{
    if (!IsEditLegit(this))
        return;
    CStringArray values;
    GetText(values);
    if (!CheckRequired(values))
        return;
    if (m_nEdit == 1)
        Modify(key);
    else
        Add(key);
    if (List()->GetSelectedCount() > 0 && Caption(IDC_ADD_SAVE) == m_layout.captions.add)
        EnableButton(IDC_DELETE, TRUE);
}

BOOL CListFormDlg::CheckRequired(const CStringArray& values)
{
    (void)values;
    return TRUE;
}

BOOL CListFormDlg::Refuse(const CString& text)
{
    MessageBox(text, "提示：", MB_OK | MB_ICONWARNING);
    return FALSE;
}

CString CListFormDlg::DuplicateMessage(const CString& key) const
{
    CString text;
    text.Format("对不起，编号为“%s”的记录已存在！", key);
    return text;
}

BOOL CListFormDlg::isNumExist(CString key)
{
    if (CAdoUtil::ExecuteString(DuplicateQuery(key)).IsEmpty())
        return FALSE;
    auto* edit = static_cast<CEdit*>(KeyEdit());
    edit->SetFocus();
    edit->SetSel(0, -1);
    return TRUE;
}

void CListFormDlg::Add(CString key)
{
    CStringArray values;
    GetText(values);
    const CStringArray normalized = NormalizedText();
    const CString id = CMyHelper::CreateGUID();
    if (!WriteChecked(key, true, values, [&] { return InsertStatements(id, normalized); }))
        return;
    SetStateAfterSave();
    EditListCtrl(normalized, normalized.GetSize());
    TellStructureChanged(StructureChange::Added, {id});
}

void CListFormDlg::Modify(CString key)
{
    const CString oldKey = List()->GetItemText(m_nEditRow, m_layout.keyColumn);
    CStringArray values;
    GetText(values);
    const CStringArray normalized = NormalizedText();
    if (!WriteChecked(key, key != oldKey, values, [&] { return UpdateStatements(normalized); }))
        return;
    SetStateAfterSave();
    EditListCtrl(normalized, normalized.GetSize());
    m_nEdit = 0;
    TellStructureChanged(StructureChange::Changed, LocatedIds(normalized));
}

std::vector<CString> CListFormDlg::LocatedIds(const CStringArray& normalized) const
{
    const int column = LocatorColumn();
    CString sql;
    sql.Format("SELECT ID FROM %s WHERE %s = '%s' AND PID = '%s'", m_layout.table,
               m_layout.fields[static_cast<size_t>(column)].column, DoubleQuotes(StoredValues(normalized)[column]),
               DoubleQuotes(m_strPID));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    std::vector<CString> ids;
    for (const std::vector<CString>& row : rows)
        ids.push_back(row.front());
    return ids;
}

BOOL CListFormDlg::WriteChecked(const CString& key, bool keyChanged, const CStringArray& values,
                                const std::function<std::vector<CString>()>& statements)
{
    const Notice outcome = CheckAndWrite(
        [&] { return keyChanged && isNumExist(key) ? Refusal(DuplicateMessage(key)) : CheckBeforeWrite(values); },
        [&] {
            for (const CString& statement : statements())
                CAdoUtil::ExecuteNonQuerySql(statement);
        },
        "保存失败");
    if (!outcome)
        return TRUE;
    ShowNotice(this, outcome);
    return FALSE;
}

CStringArray CListFormDlg::NormalizedText() const
{
    CStringArray values;
    GetText(values);
    NormalizeValues(values);
    return values;
}

std::vector<CString> CListFormDlg::InsertStatements(const CString& id, const CStringArray& normalized) const
{
    CString columns;
    for (const ListFormField& field : m_layout.fields)
        columns += CString(",") + field.column;
    CString insert;
    insert.Format("INSERT INTO %s (ID,PID%s) VALUES('%s','%s',%s)", m_layout.table, columns, id, DoubleQuotes(m_strPID),
                  QuotedList(StoredValues(normalized)));
    std::vector<CString> statements{insert};
    for (const CString& statement : AfterInsert(id))
        statements.push_back(statement);
    return statements;
}

std::vector<CString> CListFormDlg::UpdateStatements(const CStringArray& normalized) const
{
    const CStringArray stored = StoredValues(normalized);
    CString assignments;
    for (int column = 0; column < ColumnCount(); ++column) {
        CString assignment;
        assignment.Format("%s%s = '%s'", column ? "," : "", m_layout.fields[static_cast<size_t>(column)].column,
                          DoubleQuotes(stored[column]));
        assignments += assignment;
    }
    const ListFormField& locator = m_layout.fields[static_cast<size_t>(LocatorColumn())];
    const CString oldLocator = List()->GetItemText(m_nEditRow, LocatorColumn());
    CString update;
    update.Format("UPDATE %s SET %s WHERE %s = '%s' AND PID = '%s'", m_layout.table, assignments, locator.column,
                  DoubleQuotes(oldLocator), DoubleQuotes(m_strPID));
    std::vector<CString> statements{update};
    for (const CString& statement : AfterUpdate(oldLocator, stored))
        statements.push_back(statement);
    return statements;
}

CString CListFormDlg::QuotedList(const CStringArray& values)
{
    CString list;
    for (int index = 0; index < values.GetSize(); ++index)
        list += (index ? ",'" : "'") + DoubleQuotes(values[index]) + "'";
    return list;
}

BOOL CListFormDlg::DeleteSelectedRows(const CString& format, int column)
{
    const std::vector<int> rows = SelectedRows();
    std::vector<CString> statements;
    for (int row : rows) {
        CString statement;
        statement.Format(format, DoubleQuotes(List()->GetItemText(row, column)), DoubleQuotes(m_strPID));
        statements.push_back(statement);
    }
    CString reason;
    if (!RunInOneTransaction(statements, &reason)) {
        ShowNotice(this, WriteFailed("删除失败", reason));
        return FALSE;
    }
    RemoveRows(rows);
    return TRUE;
}

std::vector<int> CListFormDlg::SelectedRows() const
{
    return CViewKitHelper::SelectedRows(*List());
}

void CListFormDlg::RemoveRows(const std::vector<int>& rows)
{
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        List()->DeleteItem(*row);
}

void CListFormDlg::SetStateAfterSave()
{
    SetCaption(IDC_ADD_SAVE, m_layout.captions.add);
    SetCaption(IDC_MODIFY_CANCEL, m_layout.captions.modify);
    SetInfState(FALSE);
    if (List()->GetSelectedCount() != 1)
        EnableButton(IDC_MODIFY_CANCEL, FALSE);
}

void CListFormDlg::EditListCtrl(const CStringArray& values, int count)
{
    CListCtrl* list = List();
    int row = m_nEditRow;
    if (m_nEdit == 1)
        list->SetItemText(row, 0, values[0]);
    else
        row = list->InsertItem(list->GetItemCount(), values[0]);
    for (int column = 1; column < count; ++column)
        list->SetItemText(row, column, values[column]);
}

void CListFormDlg::IsSave()
{
    if (Caption(IDC_ADD_SAVE) != m_layout.captions.save)
        return;
    if (WantsToSave(this, {LeaveQuestion()})) {
        CString key;
        KeyEdit()->GetWindowText(key);
        IfSave(key);
    } else {
        IfNotSave();
    }
}

void CListFormDlg::IfNotSave()
{
    CloseForm();
}

void CListFormDlg::InfChgAsListCtrlSelChg()
{
    if (Caption(IDC_ADD_SAVE) != m_layout.captions.add)
        return;
    const int row = List()->GetSelectionMark();
    if (row < 0 || row >= List()->GetItemCount())
        return;
    CStringArray values;
    values.SetSize(ColumnCount());
    for (int column = 0; column < ColumnCount(); ++column)
        values[column] = List()->GetItemText(row, column);
    SetText(values);
}

void CListFormDlg::ListClicked(LRESULT* result)
{
    IsSave();
    InfChgAsListCtrlSelChg();
    *result = 0;
}

void CListFormDlg::ListItemChanged(LRESULT* result)
{
    const UINT selected = List()->GetSelectedCount();
    if (selected == 0) {
        if (Caption(IDC_MODIFY_CANCEL) == m_layout.captions.modify)
            EnableButton(IDC_MODIFY_CANCEL, FALSE);
        EnableButton(IDC_DELETE, FALSE);
    } else {
        if (Caption(IDC_ADD_SAVE) != m_layout.captions.save)
            EnableButton(IDC_DELETE, TRUE);
        EnableButton(IDC_MODIFY_CANCEL, selected == 1);
    }
    InfChgAsListCtrlSelChg();
    *result = 0;
}
