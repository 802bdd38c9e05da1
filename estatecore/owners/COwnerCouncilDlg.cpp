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
    const char* enumeration = nullptr;
    bool date = false;
};

// NUMBER, NAME, SEX, AGE, DUTY, TELEPHONE (the work unit), COMPANY (the
// telephone), BEGINTERM, ENDTERM, RESUME, REMARK.
const OfficerField kFields[] = {{4001},
                                {3006},
                                {4123, "性别"},
                                {3023},
                                {5011, "职务"},
                                {4076},
                                {4015},
                                {4019, nullptr, true},
                                {4020, nullptr, true},
                                {5009},
                                {3015}};
constexpr size_t kFieldCount = std::size(kFields);
enum : size_t { VAL_NUMBER = 0, VAL_NAME = 1 };

const char* const kUnknownDate = "不详";

}  // namespace

BEGIN_MESSAGE_MAP(COwnerCouncilDlg, CListEditDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_MODIFY, OnEditButton)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedOwnerinfList)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickOwnerinfList)
END_MESSAGE_MAP()

COwnerCouncilDlg::COwnerCouncilDlg(CWnd* parent) : CListEditDlg(5000, IDC_LIST, parent)
{
    for (const OfficerField& field : kFields)
        AddFormControl(field.id, field.enumeration != nullptr, field.date);
}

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
    CListEditDlg::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(&m_list,
                                   "编号,姓名,性别,年龄,职务,工作单位,联系电话,任职日期,离职日期,个人简历,备注", 60);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].enumeration)
            FillCombo(static_cast<CComboBox*>(m_form[i].get()), kFields[i].enumeration);
    }
    EnableForm(FALSE);
    CViewKitHelper::FillListCtrl(&m_list, "SELECT NUMBER,NAME,SEX,AGE,DUTY,TELEPHONE,COMPANY,BEGINTERM,ENDTERM,RESUME,"
                                          "REMARK\t\tFROM OWNERCOUNCIL");
    m_change = 0;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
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
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        return {};
    CString text;
    text.Format("对不起，编号为“%s”的记录已存在！", number);
    return DuplicateRefusal(VAL_NUMBER, text);
}

void COwnerCouncilDlg::IfSave()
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
    std::vector<CString> quoted;
    for (const CString& value : values)
        quoted.push_back(DoubleQuotes(value));
    const bool adding = m_change == 0;
    const CString oldNumber = adding ? CString() : m_list.GetItemText(m_changedRow, 0);
    CString sql;
    if (adding)
        sql.Format(
            "INSERT INTO OWNERCOUNCIL\t\t(ID,PID,NUMBER,NAME,SEX,AGE,DUTY,TELEPHONE,COMPANY,BEGINTERM,ENDTERM,RESUME,"
            "REMARK)\t\tVALUES('%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s')",
            CMyHelper::CreateGUID(), "0", quoted[0], quoted[1], quoted[2], quoted[3], quoted[4], quoted[5], quoted[6],
            quoted[7], quoted[8], quoted[9], quoted[10]);
    else
        sql.Format(
            "UPDATE OWNERCOUNCIL SET NUMBER = '%s',NAME = '%s',\t\tSEX = '%s',AGE = '%s',DUTY = '%s',TELEPHONE = "
            "'%s',COMPANY = '%s',\t\tBEGINTERM = '%s',ENDTERM = '%s',RESUME = '%s',REMARK = '%s'\t\tWHERE NUMBER = "
            "'%s'",
            quoted[0], quoted[1], quoted[2], quoted[3], quoted[4], quoted[5], quoted[6], quoted[7], quoted[8],
            quoted[9], quoted[10], DoubleQuotes(oldNumber));
    const auto check = [&] {
        return adding || values[VAL_NUMBER] != oldNumber ? NumberTaken(values[VAL_NUMBER]) : Notice();
    };
    if (!WriteChecked(check, sql))
        return;
    const int row = adding ? m_list.InsertItem(m_list.GetItemCount(), values[0]) : m_changedRow;
    for (size_t i = 0; i < kFieldCount; ++i)
        m_list.SetItemText(row, static_cast<int>(i), values[i]);
    CloseForm();
}

void COwnerCouncilDlg::OnDelButton()
{
    DeleteRows(SelectedRows(), "DELETE OWNERCOUNCIL WHERE NUMBER = '%s'");
}

}  // namespace first
