/*
 * Runs a register dialog for one table of requests, driven by a RequestLayout. The layout's fields
 * give the form controls, the list columns and the SELECT one common order, with the flag after
 * them and the row id last; one index therefore serves m_layout.fields, m_controls and the list
 * alike. The constructor makes the control objects, the data exchange attaches them, and
 * OnInitDialog fills the list and the combo boxes. From then on a click copies a row into the
 * form, and SaveForm turns the form back into texts for the base class to write.
 */
#include "estatecore/services/CRequestRegisterDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <utility>

namespace {

// The flag is stored as one of these two texts. SetCtrlText ticks the box only for exactly kDone,
// so a row with another text shows as not dealt with.
constexpr const char* kDone = "处理";
constexpr const char* kNotDone = "未处理";

// The form's columns, the flag last, each shown in the list column of its place.
RegisterLayout RequestRegister(const RequestLayout& layout)
{
    RegisterLayout request{{"添　加", "保　存", "修　改", "取　消"},
                           {"是否保存所作的设置？", NoticeIcon::Question, "提示"},
                           layout.table,
                           {},
                           layout.rowNoun,
                           0,
                           {"保存失败！", "保存"},
                           {"删除失败！", "删除"}};
    // The size before the push is the column's place in the list: three fields get 0, 1 and 2, and
    // the flag then gets 3.
    for (const RequestField& field : layout.fields)
        request.columns.push_back({field.column, static_cast<int>(request.columns.size())});
    request.columns.push_back({layout.flagColumn, static_cast<int>(request.columns.size())});
    return request;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRequestRegisterDlg, CRegisterDlg)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_REMOVE, OnDeleteButton)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CRequestRegisterDlg::CRequestRegisterDlg(UINT templateId, RequestLayout layout, CWnd* parent)
    : CRegisterDlg(templateId, RequestRegister(layout), parent), m_layout(std::move(layout))
{
    // The base was built from the argument before it was moved into m_layout, so from here on only
    // m_layout may be read.
    m_register.buttons = {IDC_ADD_SAVE, IDC_MODIFY, IDC_REMOVE};
    // The kind of control made here is the kind SetCtrlText and FillAllComBox cast back to, so the
    // tests must agree in all three. A field must not be both an enumeration and a date picker:
    // this loop tests the enumeration first, SetCtrlText the date picker.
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
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_DONE, m_done);
    // Relies on the constructor having made exactly one control for each field, in field order.
    for (size_t index = 0; index < m_layout.fields.size(); ++index)
        DDX_Control(dx, m_layout.fields[index].controlId, *m_controls[index]);
    for (size_t index = 0; index < m_layout.filters.size(); ++index)
        DDX_Control(dx, m_layout.filters[index].controlId, *m_filters[index]);
}

BOOL CRequestRegisterDlg::OnInitDialog()
{
    // MFC runs the data exchange from the base OnInitDialog. Before it the list and the form
    // controls have no window, so nothing below may move ahead of it.
    CRegisterDlg::OnInitDialog();
    // The limit for the whole dialog comes first, so that the 4000 characters of the long edits
    // are what stays.
    SetEditLimit(this);
    for (int id : m_layout.longEdits)
        static_cast<CEdit*>(GetDlgItem(id))->LimitText(4000);
    CloseForm();
    DisableRowButtons();
    SetDlgItemText(IDC_REMOVE, "删  除");
    // The titles are a separate string and must name the columns in the order of SelectList.
    CViewKitHelper::FillListHeader(List(), m_layout.titles, 80);
    CViewKitHelper::SetStyle(List(), RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    FillList(SelectList());
    FillAllComBox();
    return TRUE;
}

CListCtrl* CRequestRegisterDlg::List() const
{
    return const_cast<CListCtrlEx*>(&m_list);
}

// Fields A and B with the flag F give "SELECT A,B,F,id FROM table". The id stands behind the shown
// columns for ListedScope, and the text ends without a WHERE so that OnQueryButton can append its
// own.
CString CRequestRegisterDlg::SelectList() const
{
    CString sql = "SELECT ";
    for (const RequestField& field : m_layout.fields)
        sql += CString(field.column) + ",";
    return sql + m_layout.flagColumn + ",id FROM " + m_layout.table;
}

CString CRequestRegisterDlg::ListedScope(const std::vector<CString>& texts) const
{
    // With three fields, places 0 to 3 hold the values and the flag, and ValueCount() is 4, the
    // place of the id. A row without an id makes at() throw instead of giving a wrong condition.
    return FormatQuoted("id = '%s'", texts.at(static_cast<size_t>(ValueCount())));
}

// The button's caption is the state: an entry is open while it reads as the save caption. Changing
// that caption by any other way would mislead each handler that asks here.
BOOL CRequestRegisterDlg::Editing() const
{
    return Caption(IDC_ADD_SAVE) == m_register.captions.save;
}

void CRequestRegisterDlg::SetInfState(BOOL enable)
{
    // The handling fields are switched with the rest, whatever the check box says; GetCtrlText
    // leaves their texts out when it is not ticked.
    for (const auto& control : m_controls)
        control->EnableWindow(enable);
    m_done.EnableWindow(enable);
}

void CRequestRegisterDlg::DisableRowButtons()
{
    EnableButton(IDC_MODIFY, FALSE);
    EnableButton(IDC_REMOVE, FALSE);
}

// A null enumeration stands for the department names, which is how the section combo box gets its
// choices from FillAllComBox.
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
    // Filters start with "全部", which OnQueryButton turns into the pattern "%". The names are
    // joined with commas and split at them again, so a name must not contain one.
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

std::vector<CString> CRequestRegisterDlg::GetCtrlText() const
{
    const BOOL done = m_done.GetCheck() == BST_CHECKED;
    std::vector<CString> values;
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        CString text;
        // A handling field that is left out still adds its empty text, so that each value keeps
        // the index of its column.
        if (done || !m_layout.fields[index].handling)
            m_controls[index]->GetWindowText(text);
        values.push_back(text);
    }
    values.emplace_back(done ? kDone : kNotDone);
    return values;
}

void CRequestRegisterDlg::SetCtrlText(int row)
{
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        const RequestField& field = m_layout.fields[index];
        CWnd* control = m_controls[index].get();
        const CString value = row < 0 ? CString() : List()->GetItemText(row, static_cast<int>(index));
        if (field.datePicker) {
            // An empty text has no time to convert, so the picker is left as it stands.
            if (!value.IsEmpty())
                static_cast<CDateTimeCtrl*>(control)->SetTime(CStringHelper::StringToTime(value));
        } else if (field.enumeration || field.controlId == m_layout.sectionCombo) {
            auto* combo = static_cast<CComboBox*>(control);
            // FindString gives -1 when nothing matches, and SetCurSel(-1) then clears the choice.
            combo->SetCurSel(combo->FindString(-1, value));
        } else {
            control->SetWindowText(value);
        }
    }
    const CString flag = row < 0 ? CString() : List()->GetItemText(row, ValueCount() - 1);
    m_done.SetCheck(flag == kDone ? BST_CHECKED : BST_UNCHECKED);
}

void CRequestRegisterDlg::OnModifyButton()
{
    // Read before OnEditButton, which may change the caption; afterwards a cancelled entry could
    // not be told from one just begun.
    const BOOL cancelling = Editing();
    OnEditButton();
    if (cancelling)
        DisableRowButtons();
}

BOOL CRequestRegisterDlg::Refuse(int controlId, const char* text)
{
    MessageBox(text, "提示", MB_OK | MB_ICONINFORMATION);
    // The focus moves once the message box is closed, so the user lands in the field that was
    // refused.
    GetDlgItem(controlId)->SetFocus();
    return FALSE;
}

void CRequestRegisterDlg::SaveForm()
{
    if (!IsEditLegit(this))
        return;
    const std::vector<CString> values = GetCtrlText();
    const BOOL done = m_done.GetCheck() == BST_CHECKED;
    for (size_t index = 0; index < m_layout.fields.size(); ++index) {
        const RequestField& field = m_layout.fields[index];
        // A handling field is required only with the box ticked, as GetCtrlText has emptied it
        // otherwise. The first empty field ends the save before anything is written.
        if (field.required && (done || !field.handling) && values[index].IsEmpty()) {
            Refuse(field.controlId, field.required);
            return;
        }
    }
    // Requests have no key that must be unique, so the check handed to the base returns an empty
    // notice.
    const auto noCheck = [] { return Notice(); };
    BOOL saved = FALSE;
    if (m_nEdit) {
        saved = SaveEditedRow(values, values, noCheck);
    } else {
        const CString id = CMyHelper::CreateGUID();
        // The texts follow SelectList, the values and then the id, so that ListedScope can find
        // the id of the new row. The statement takes the id apart from the values.
        std::vector<CString> texts = values;
        texts.push_back(id);
        RegisterTable table{m_register.table, {}};
        // One column for each field and then the flag, the same order in which GetCtrlText gives
        // the values.
        for (const RegisterColumn& column : m_register.columns)
            table.columns.emplace_back(column.column);
        // The result counts as saved from 0 upwards, so it must be compared and not tested as a
        // truth value.
        saved = SaveNewRow(texts, values, noCheck,
                           [&] { return std::vector<CString>{InsertRegisterRow(table, id, "0", values)}; }) >= 0;
    }
    if (saved)
        DisableRowButtons();
}

void CRequestRegisterDlg::OnDeleteButton()
{
    if (MessageBox("确认要删除吗？删除后数据将不可恢复！", "警告", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // When the delete does not go through, the form and the buttons stay as they are.
    if (!DeleteListedRows(SelectedRows()))
        return;
    // Nothing deleted stays in the form, so no later change can reach another row.
    SetCtrlText(-1);
    DisableRowButtons();
}

void CRequestRegisterDlg::OnQueryButton()
{
    // A pending entry is settled first: it belongs to a row of the list it was begun in.
    if (!IsSave())
        return;
    // The condition that always holds lets every filter be added with AND, the first one included.
    CString sql = SelectList() + " WHERE 1 = 1";
    for (size_t index = 0; index < m_layout.filters.size(); ++index) {
        CString text;
        m_filters[index]->GetWindowText(text);
        // A chosen text passes through LikeLiteral, which goes with the backslash named as escape
        // in the clause. For the column C, "全部" adds " AND C LIKE '%' escape '\'".
        const CString pattern = text == "全部" ? CString("%") : LikeLiteral(text);
        sql += CString(" AND ") + m_layout.filters[index].column + " LIKE '" + pattern + "' escape '\\'";
    }
    FillList(sql);
    // The row shown so far may be missing from the new list, so the form is emptied and a new
    // click is needed.
    SetCtrlText(-1);
    DisableRowButtons();
}

void CRequestRegisterDlg::OnClickShowList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
    const int row = List()->GetSelectionMark();
    // During an entry the Modify button serves as Cancel, so its state is left alone. The mark is
    // also checked against the number of rows before it counts as a shown request.
    if (Editing() || row < 0 || row >= List()->GetItemCount())
        return;
    EnableButton(IDC_MODIFY, TRUE);
    EnableButton(IDC_REMOVE, TRUE);
}

void CRequestRegisterDlg::OnCloseButton()
{
    // Unlike OnClose, this keeps the dialog open when IsSave returns FALSE.
    if (IsSave())
        EndDialog(IDOK);
}

void CRequestRegisterDlg::OnClose()
{
    // The question is asked once; the dialog ends whatever the answer.
    if (Editing() && WantsToSave(this, m_register.leaveQuestion))
        SaveForm();
    EndDialog(IDOK);
}

void CRequestRegisterDlg::OnCancel()
{
    // MFC sends Esc here; going through OnClose gives a pending entry the same question as the
    // close box does.
    OnClose();
}
