/*
 * Edits the table OWNERCOUNCIL through a list and a form that both follow the order of kFields.
 * One index therefore addresses a list column, a form control, an entry of GetText and a database
 * column, and the headings, the SELECT and the INSERT must keep that order too. ShowRow copies a
 * list row into the form; GetText reads the form back for SaveForm, which checks it and hands it
 * to SaveNewRow or SaveEditedRow.
 */
#include "estatecore/owners/COwnerCouncilDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace first {

namespace {

enum : int { IDC_LIST = 5000 };

struct OfficerField {
    int id;
    const char* column;
    const char* enumeration = nullptr;
    bool date = false;
};

// The list's columns. TELEPHONE holds the work unit, COMPANY the telephone.
const OfficerField kFields[] = {{4001, "NUMBER"},
                                {3006, "NAME"},
                                {4123, "SEX", "性别"},
                                {3023, "AGE"},
                                {5011, "DUTY", "职务"},
                                {4076, "TELEPHONE"},
                                {4015, "COMPANY"},
                                {4019, "BEGINTERM", nullptr, true},
                                {4020, "ENDTERM", nullptr, true},
                                {5009, "RESUME"},
                                {3015, "REMARK"}};
constexpr size_t kFieldCount = std::size(kFields);
enum : size_t { VAL_NUMBER = 0, VAL_NAME = 1 };

// Stored as text in place of a missing date: GetText writes it for a picker without a date, and
// ShowRow turns it back into an empty picker.
const char* const kUnknownDate = "不详";

RegisterLayout CouncilRegister()
{
    RegisterLayout layout{.captions = listform::kOwnerCouncilCaptions,
                          .leaveQuestion = {"是否保存当前的设置。"},
                          .table = "OWNERCOUNCIL",
                          .columns = {},
                          .rowNoun = "委员",
                          .nameColumn = VAL_NAME,
                          .save = {"保存失败！", "保存"},
                          .removal = {"删除失败！", "删除"}};
    // This list has no id column, so value i sits in list column i: NAME is value 1 and column 1.
    for (size_t i = 0; i < kFieldCount; ++i)
        layout.columns.push_back({kFields[i].column, static_cast<int>(i)});
    return layout;
}

}  // namespace

BEGIN_MESSAGE_MAP(COwnerCouncilDlg, CListEditDlg)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedOwnerinfList)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickOwnerinfList)
END_MESSAGE_MAP()

COwnerCouncilDlg::COwnerCouncilDlg(CWnd* parent) : CListEditDlg(5000, IDC_LIST, CouncilRegister(), parent)
{
    for (const OfficerField& field : kFields)
        AddFormControl(field.id, field.enumeration != nullptr, field.date);
}

// Reads the entries filed under the named main record and selects the first one. The name goes
// into the SQL as it stands, so it must hold no single quote; the names come from kFields.
void COwnerCouncilDlg::FillCombo(CComboBox* combo, const char* enumeration)
{
    CString sql;
    sql.Format("SELECT NAME FROM ENUMERATEVALUE WHERE PID IN(SELECT ID FROM ENUMERATEMAIN WHERE NAME = '%s')",
               enumeration);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        combo->AddString(row[0]);
    combo->SetCurSel(0);
}

BOOL COwnerCouncilDlg::OnInitDialog()
{
    // The base call comes first because the data exchange binds m_list and the form controls to
    // their windows, and the steps below need those windows.
    CListEditDlg::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(&m_list,
                                   "编号,姓名,性别,年龄,职务,工作单位,联系电话,任职日期,离职日期,个人简历,备注", 60);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].enumeration)
            FillCombo(static_cast<CComboBox*>(m_form[i].get()), kFields[i].enumeration);
    }
    SetInfState(FALSE);
    FillList("SELECT NUMBER,NAME,SEX,AGE,DUTY,TELEPHONE,COMPANY,BEGINTERM,ENDTERM,RESUME,REMARK\t\tFROM OWNERCOUNCIL");
    // SaveForm takes 1 as a change to a listed row and other values as a new row.
    m_nEdit = 0;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY_CANCEL)->EnableWindow(FALSE);
    return TRUE;
}

void COwnerCouncilDlg::ShowRow(int row)
{
    for (size_t i = 0; i < kFieldCount; ++i) {
        const CString value = m_list.GetItemText(row, static_cast<int>(i));
        CWnd* control = m_form[i].get();
        if (kFields[i].date) {
            auto* picker = static_cast<CDateTimeCtrl*>(control);
            if (value.IsEmpty() || value == kUnknownDate)
                picker->SetTime(nullptr);
            else
                picker->SetTime(CStringHelper::StringToTime(value));
        } else if (kFields[i].enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            // FindString searches from the top for an entry that begins with the value. It returns
            // -1 when there is none, and SetCurSel(-1) then leaves the combo without a selection.
            combo->SetCurSel(combo->FindString(-1, value));
        } else {
            control->SetWindowText(value);
        }
    }
}

std::vector<CString> COwnerCouncilDlg::GetText() const
{
    std::vector<CString> values(kFieldCount);
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].date) {
            CTime time;
            const auto* picker = static_cast<const CDateTimeCtrl*>(m_form[i].get());
            values[i] =
                picker->GetTime(time) == GDT_VALID ? CStringHelper::TimeToString(time, 0) : CString(kUnknownDate);
        } else {
            m_form[i]->GetWindowText(values[i]);
        }
    }
    return values;
}

// Empties the edits and the date pickers but leaves the combos alone, so a new entry starts with
// the choices last shown in them.
void COwnerCouncilDlg::StartEntry()
{
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].date)
            static_cast<CDateTimeCtrl*>(m_form[i].get())->SetTime(nullptr);
        else if (!kFields[i].enumeration)
            m_form[i]->SetWindowText("");
    }
}

void COwnerCouncilDlg::OnItemchangedOwnerinfList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

void COwnerCouncilDlg::OnClickOwnerinfList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

Notice COwnerCouncilDlg::NumberTaken(const CString& number)
{
    CString sql;
    sql.Format("SELECT * FROM OWNERCOUNCIL WHERE NUMBER = '%s'", DoubleQuotes(number));
    // An empty result is taken to mean that the number is free, and the empty notice lets the save
    // go on.
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        return {};
    CString text;
    text.Format("对不起，编号为“%s”的记录已存在！", number);
    return DuplicateRefusal(VAL_NUMBER, text);
}

void COwnerCouncilDlg::SaveForm()
{
    if (!IsEditLegit(this))
        return;
    const std::vector<CString> values = GetText();
    if (values[VAL_NUMBER].IsEmpty()) {
        Refuse("对不起，编号不能为空！");
        return;
    }
    if (values[VAL_NAME].IsEmpty()) {
        Refuse("对不起，姓名不能为空！");
        return;
    }
    if (m_nEdit == 1) {
        // The number as listed decides whether to look for duplicates. Keeping 7 as 7 must not
        // search, since the officer's own record would be found; changing 7 to 8 searches for 8.
        const CString oldNumber = m_list.GetItemText(m_nEditRow, 0);
        // The values are passed twice because the list and the table hold the same columns here:
        // once as the row's texts, once as what is written.
        SaveEditedRow(values, values,
                      [&] { return values[VAL_NUMBER] != oldNumber ? NumberTaken(values[VAL_NUMBER]) : Notice(); });
        return;
    }
    // Only the INSERT text needs doubled quotes. SaveNewRow gets the values as typed, so that the
    // list does not show the doubling.
    std::vector<CString> quoted;
    for (const CString& value : values)
        quoted.push_back(DoubleQuotes(value));
    CString sql;
    // Thirteen placeholders: a fresh id, the fixed PID "0", then the eleven values in the order of
    // kFields. A new field needs a column, a placeholder and an argument at the same position.
    sql.Format(
        "INSERT INTO OWNERCOUNCIL\t\t(ID,PID,NUMBER,NAME,SEX,AGE,DUTY,TELEPHONE,COMPANY,BEGINTERM,ENDTERM,RESUME,"
        "REMARK)\t\tVALUES('%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s')",
        CMyHelper::CreateGUID(), "0", quoted[0], quoted[1], quoted[2], quoted[3], quoted[4], quoted[5], quoted[6],
        quoted[7], quoted[8], quoted[9], quoted[10]);
    SaveNewRow(
        values, values, [&] { return NumberTaken(values[VAL_NUMBER]); }, [&] { return std::vector<CString>{sql}; });
}

void COwnerCouncilDlg::OnDelButton()
{
    DeleteListedRows(SelectedRows());
}

}  // namespace first
