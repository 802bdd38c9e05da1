/*
 * Runs a dialog that lists the rows of one table under one parent and edits one of them in a form,
 * driven by a layout the derived class supplies. The constructor creates one control per field,
 * and OnInitDialog prepares them and fills the list. A save goes from SaveForm through IfSave to
 * Add or Modify, which hand the base class the values and callbacks for checks and statements. One
 * index addresses field, control, list column and value, so all four must keep the same order.
 */
#include "estatecore/estate/CListFormDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/EstateDates.h"
#include "estatecore/estate/StructureChanges.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "viewkit/CViewKitHelper.h"

#include <utility>

namespace {

RegisterLayout RegisterOf(const ListFormLayout& layout)
{
    RegisterLayout cycle{.captions = layout.captions,
                         .leaveQuestion = {"是否保存当前的设置？"},
                         .table = layout.table,
                         .columns = {},
                         .rowNoun = layout.rowNoun,
                         .nameColumn = layout.keyColumn,
                         .save = {"保存失败", "保存"},
                         .removal = {"删除失败", "删除"}};
    // Pairs each table column with the list column of the same index, which is why the fields must
    // be given in list order.
    for (size_t column = 0; column < layout.fields.size(); ++column)
        cycle.columns.push_back({layout.fields[column].column, static_cast<int>(column)});
    return cycle;
}

// The values as a comma list of quoted SQL literals.
CString QuotedList(const CStringArray& values)
{
    CString list;
    // Only the first value goes without a leading comma. Empty values stay as '', so a, b and an
    // empty value give 'a','b','' and the count still matches the column names.
    for (int index = 0; index < values.GetSize(); ++index)
        list += (index ? ",'" : "'") + DoubleQuotes(values[index]) + "'";
    return list;
}

std::vector<CString> Texts(const CStringArray& values)
{
    std::vector<CString> texts;
    for (int index = 0; index < values.GetSize(); ++index)
        texts.push_back(values[index]);
    return texts;
}

}  // namespace

// OnDelButton is pure virtual in this class; the entry still works for derived classes because the
// call is dispatched to their override.
BEGIN_MESSAGE_MAP(CListFormDlg, CRegisterDlg)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
END_MESSAGE_MAP()

CListFormDlg::CListFormDlg(UINT templateId, ListFormLayout layout, CWnd* parent)
    : CRegisterDlg(templateId, RegisterOf(layout), parent), m_layout(std::move(layout))
{
    // The base is initialised before m_layout, so RegisterOf reads layout before the move. From
    // here on only m_layout holds the fields.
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
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, m_layout.listId, m_list);
    for (int column = 0; column < ColumnCount(); ++column)
        DDX_Control(dx, m_layout.fields[static_cast<size_t>(column)].controlId,
                    *m_controls[static_cast<size_t>(column)]);
}

// The caller must already have set what ListQuery reads, and m_strTitle if the layout sets the
// title. The base call goes first because the steps below need the list and controls attached to
// their windows.
BOOL CListFormDlg::OnInitDialog()
{
    CRegisterDlg::OnInitDialog();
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
    // SetInfState reaches only the fields that belong to the form, so the loop below has to
    // disable the others; nothing in this class enables them again.
    SetInfState(FALSE);
    for (int column = 0; column < ColumnCount(); ++column) {
        if (!m_layout.fields[static_cast<size_t>(column)].partOfForm)
            Control(column)->EnableWindow(FALSE);
    }
    FillList();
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
            ShowStoredDate(*static_cast<CDateTimeCtrl*>(Control(column)), value);
            continue;
        }
        if (!field.enumeration) {
            Control(column)->SetWindowText(value);
            continue;
        }
        auto* combo = static_cast<CComboBox*>(Control(column));
        const CString wanted = value.IsEmpty() && field.emptyChoice ? CString(field.emptyChoice) : value;
        // FindString takes the first item that begins with the text, not just an exact match. When
        // none fits it answers -1, and SetCurSel(-1) leaves the combo box without a selection.
        combo->SetCurSel(combo->FindString(-1, wanted));
    }
}

// Reads disabled controls too, so a composed number the operator cannot type into is saved with
// the rest.
void CListFormDlg::GetText(CStringArray& values) const
{
    values.SetSize(ColumnCount());
    for (int column = 0; column < ColumnCount(); ++column) {
        CString text;
        if (m_layout.fields[static_cast<size_t>(column)].datePicker)
            text = ChosenDate(*static_cast<const CDateTimeCtrl*>(Control(column)));
        else
            Control(column)->GetWindowText(text);
        values[column] = text;
    }
}

void CListFormDlg::StartEntry()
{
    CStringArray empty;
    empty.SetSize(ColumnCount());
    SetText(empty);
}

// When a row is changed the whole key is selected, so typing replaces it. The cast requires the
// key column to be a plain edit field.
void CListFormDlg::FocusForm(bool changing)
{
    KeyEdit()->SetFocus();
    if (changing)
        static_cast<CEdit*>(KeyEdit())->SetSel(0, -1);
}

// Fills the form from the texts in the list, not from the database, so the list must carry each
// field's value in full.
void CListFormDlg::ShowRow(int row)
{
    CStringArray values;
    values.SetSize(ColumnCount());
    for (int column = 0; column < ColumnCount(); ++column)
        values[column] = List()->GetItemText(row, column);
    SetText(values);
}

void CListFormDlg::SaveForm()
{
    CString key;
    KeyEdit()->GetWindowText(key);
    IfSave(key);
}

CString CListFormDlg::ListedScope(const std::vector<CString>&) const
{
    return FormatQuoted("PID = '%s'", m_strPID);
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

// Takes a non-empty answer to DuplicateQuery as a duplicate, so that query must yield a non-empty
// text for a row it finds.
BOOL CListFormDlg::isNumExist(CString key)
{
    if (CAdoUtil::ExecuteString(DuplicateQuery(key)).IsEmpty())
        return FALSE;
    auto* edit = static_cast<CEdit*>(KeyEdit());
    edit->SetFocus();
    edit->SetSel(0, -1);
    return TRUE;
}

// Works with three versions of the input: values as typed for the checks, normalized, and stored
// as the table takes them. The id is made beforehand so that the inserted row and the message to
// the views carry the same one.
void CListFormDlg::Add(CString key)
{
    CStringArray values;
    GetText(values);
    const CStringArray normalized = NormalizedText();
    const CStringArray stored = StoredValues(normalized);
    const CString id = CMyHelper::CreateGUID();
    // A negative result means the row was not saved, so no change is told. A new row passes true
    // because its key has to be tested for duplicates.
    if (SaveNewRow(
            Texts(normalized), Texts(stored), [&] { return CheckSave(key, true, values); },
            [&] { return InsertStatements(id, stored); }) < 0)
        return;
    TellStructureChanged(StructureChange::Added, {id});
}

void CListFormDlg::Modify(CString key)
{
    const int row = m_nEditRow;
    const CString oldKey = List()->GetItemText(row, m_layout.keyColumn);
    const std::vector<CString> listed = ListedValues(row);
    const CString oldLocator = listed.empty() ? CString() : listed[static_cast<size_t>(LocatorColumn())];
    CStringArray values;
    GetText(values);
    const CStringArray normalized = NormalizedText();
    const CStringArray stored = StoredValues(normalized);
    // An unchanged key skips the duplicate test, which would otherwise find the row itself: 101
    // saved again as 101 is not looked up, 101 changed to 102 is.
    if (!SaveEditedRow(
            Texts(normalized), Texts(stored), [&] { return CheckSave(key, key != oldKey, values); },
            [&] { return AfterUpdate(oldLocator, stored); }))
        return;
    // Comes after the save, so ListedIds finds the row by its new listed values.
    TellStructureChanged(StructureChange::Changed, ListedIds(row));
}

std::vector<CString> CListFormDlg::ListedIds(int row) const
{
    CAdoRows rows;
    CAdoUtil::ReadRows(CString("SELECT ID FROM ") + m_layout.table + " WHERE " + ListedCondition(row), rows);
    std::vector<CString> ids;
    for (const std::vector<CString>& found : rows)
        ids.push_back(found.front());
    return ids;
}

// A duplicate key is refused first; CheckBeforeWrite runs only when the key passes or has not
// changed.
Notice CListFormDlg::CheckSave(const CString& key, bool keyChanged, const CStringArray& values)
{
    return keyChanged && isNumExist(key) ? Refusal(DuplicateMessage(key)) : CheckBeforeWrite(values);
}

CStringArray CListFormDlg::NormalizedText() const
{
    CStringArray values;
    GetText(values);
    NormalizeValues(values);
    return values;
}

// The column names start with a comma because they follow ID and PID: fields NUM and NAME give
// (ID,PID,NUM,NAME). stored must hold one value per field in the same order. The statements of
// AfterInsert come behind the insert, so they can refer to the new row.
std::vector<CString> CListFormDlg::InsertStatements(const CString& id, const CStringArray& stored) const
{
    CString columns;
    for (const ListFormField& field : m_layout.fields)
        columns += CString(",") + field.column;
    CString insert;
    insert.Format("INSERT INTO %s (ID,PID%s) VALUES('%s','%s',%s)", m_layout.table, columns, id, DoubleQuotes(m_strPID),
                  QuotedList(stored));
    std::vector<CString> statements{insert};
    for (const CString& statement : AfterInsert(id))
        statements.push_back(statement);
    return statements;
}

CString CListFormDlg::ListedName(int row) const
{
    return CString(m_layout.rowNoun) + "“" + List()->GetItemText(row, m_layout.keyColumn) + "”";
}

BOOL CListFormDlg::DeleteSelectedRows()
{
    return DeleteListedRows(SelectedRows());
}
