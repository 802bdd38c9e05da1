/*
 * Keeps the documents on employee assessments and trainings in one dialog, with the mode choosing
 * table, person column, captions and access right. SendMessageA sets the mode, ShowDialog checks
 * the right, and OnInitDialog puts the mode's names into the register layout before the first
 * search. The search fills the list, a click marks a row, and SaveForm and OnDelButton write
 * through the base class. A document has two shapes: ten values as stored, and the list's twelve
 * texts, which add the employee's name and department, followed by the id.
 */
#include "estatecore/stockstaff/CEmployeeCheckDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/CEmployeeInfDlg.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <algorithm>

namespace {

enum : int {
    IDC_LIST = 5015,
    IDC_BNUM = 19132,
    IDC_PERSON = 3008,
    IDC_FDATE = 3058,
    IDC_ENUM = 19184,
    IDC_EMPLOYEE_NAME = 3007,
    IDC_EMPLOYEE_DEPARTMENT = 3009,
    IDC_BDATE = 19010,
    IDC_EDATE = 3057,
    IDC_CONTENT = 4080,
    IDC_REQUEST = 19183,
    IDC_RESULT = 19095,
    IDC_REMARK = 3015,
    IDC_FILTER_ENUM = 19185,
    IDC_FILTER_BNUM = 19186,
    IDC_FROM = 3059,
    IDC_TO = 3060,
    IDC_PICK = 4135,
    IDC_PERSON_LABEL = 19016,
    IDC_MODIFY = 3004,
    IDC_SEARCH = 8013
};

// The position of an id here is its index in m_edits. IDC_BNUM must stay first, since SaveForm
// puts the focus on m_edits[0] after a failed save.
const int kEditIds[] = {IDC_BNUM,    IDC_PERSON, IDC_ENUM,   IDC_EMPLOYEE_NAME, IDC_EMPLOYEE_DEPARTMENT, IDC_CONTENT,
                        IDC_REQUEST, IDC_RESULT, IDC_REMARK, IDC_FILTER_ENUM,   IDC_FILTER_BNUM};
const int kLongEditIds[] = {IDC_REMARK, IDC_REQUEST, IDC_RESULT, IDC_CONTENT};
const int kDateIds[] = {IDC_FDATE, IDC_BDATE, IDC_EDATE};
// The control of each value of the ten-value row.
const int kValueIds[10] = {IDC_BNUM,  IDC_PERSON,  IDC_FDATE,   IDC_ENUM,   IDC_BDATE,
                           IDC_EDATE, IDC_CONTENT, IDC_REQUEST, IDC_RESULT, IDC_REMARK};
// The columns of the ten values, the person's named by the mode, each with
// the list column that shows it; the list columns 4 and 5 show the employee.
RegisterLayout DocumentRegister()
{
    // The table employeecheck and the column checker are starting values; OnInitDialog replaces
    // them according to the mode.
    return {{"添  加", "保  存", "修  改", "取  消"},
            {"是否保存所作的设置？", NoticeIcon::Question, "提示"},
            "employeecheck",
            {{"bnum", 0},
             {"checker", 1},
             {"fdate", 2},
             {"enum", 3},
             {"bdate", 6},
             {"edate", 7},
             {"content", 8},
             {"request", 9},
             {"result", 10},
             {"remark", 11}},
            "单据",
            0,
            {"保存失败！", "保存"},
            {"删除失败！", "删除"}};
}

// Brings the picker's text into the form yyyy-mm-dd, whatever way the control displays it, so
// stored dates and search limits are written alike.
CString PickerDate(const CWnd* dialog, int id)
{
    CString date;
    dialog->GetDlgItemText(id, date);
    CStringHelper::DateFormate(date, "yyyy-mm-dd");
    return date;
}

}  // namespace

// IDC_ADD_SAVE has no entry here, so a click on it is passed on to the map of CRegisterDlg.
BEGIN_MESSAGE_MAP(CEmployeeCheckDlg, CRegisterDlg)
    ON_BN_CLICKED(IDC_SEARCH, OnSearchButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickEmployeeinfList)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_PICK, OnFindButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CEmployeeCheckDlg::CEmployeeCheckDlg(CWnd* parent) : CRegisterDlg(20030, DocumentRegister(), parent)
{
    m_register.buttons = {IDC_ADD_SAVE, IDC_MODIFY, IDC_DELETE};
}

// Must be called before ShowDialog, which tests the mode. Other ids leave the mode as it is and
// still return TRUE.
BOOL CEmployeeCheckDlg::SendMessageA(UINT id, void*)
{
    if (id == 15007)
        m_nMode = ASSESSMENT;
    else if (id == 15008)
        m_nMode = TRAINING;
    return TRUE;
}

// Each mode has its own right, and a mode that is neither of the two is refused like a missing
// right. TRUE means that the dialog was shown, not that something was saved.
BOOL CEmployeeCheckDlg::ShowDialog()
{
    CPopedomMng* session = CPopedomMng::GetPopedomMng();
    if ((m_nMode == ASSESSMENT && session->HavePopedom("CEmployeeCheck1", 0)) ||
        (m_nMode == TRAINING && session->HavePopedom("CEmployeeCheck2", 0))) {
        DoModal();
        return TRUE;
    }
    ShowNotice(nullptr, {"对不起，您的权限不足，不能执行此操作。", NoticeIcon::Information, "提示"});
    return FALSE;
}

// Must agree with PersonColumn: both treat every mode other than TRAINING as an assessment, so the
// table and its column always fit together.
const char* CEmployeeCheckDlg::Table() const
{
    return m_nMode == TRAINING ? "employeetrain" : "employeecheck";
}

const char* CEmployeeCheckDlg::PersonColumn() const
{
    return m_nMode == TRAINING ? "trainer" : "checker";
}

void CEmployeeCheckDlg::DoDataExchange(CDataExchange* dx)
{
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    for (size_t index = 0; index < std::size(kEditIds); ++index)
        DDX_Control(dx, kEditIds[index], m_edits[index]);
}

BOOL CEmployeeCheckDlg::OnInitDialog()
{
    CRegisterDlg::OnInitDialog();
    // Done here and not in the constructor, because the mode is set after construction. Index 1 is
    // the person's entry in DocumentRegister; the search and all saves come later and need both
    // names.
    m_register.table = Table();
    m_register.columns[1].column = PersonColumn();
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    if (m_nMode == TRAINING) {
        SetDlgItemText(IDC_PERSON_LABEL, "培训人员:");
        SetWindowText("员工培训");
        // The twelve headings follow the order of the first twelve columns selected in
        // OnSearchButton. The id selected as the thirteenth has no heading.
        CViewKitHelper::FillListHeader(&m_list,
                                       "单据编号,培训人员,填单日期,员工编号,员工姓名,所属部门,培训始日,培训止日,"
                                       "培训内容,培训要求,\t\t培训结果,备注信息",
                                       80);
    } else {
        CViewKitHelper::FillListHeader(&m_list,
                                       "单据编号,考评人员,填单日期,员工编号,员工姓名,所属部门,考评始日,考评止日,"
                                       "考评内容,考评要求,\t\t考评结果,备注信息",
                                       80);
    }
    CloseForm();
    DisableRowButtons();
    SetEditLimit(this);
    // Comes after SetEditLimit so that 4000 is the limit that stays in force for these four edits.
    for (int id : kLongEditIds)
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(4000);
    // Runs last, as it reads the date pickers and fills the list prepared above.
    OnSearchButton();
    return TRUE;
}

CListCtrl* CEmployeeCheckDlg::List() const
{
    return const_cast<CListCtrlEx*>(&m_list);
}

// Text 12 is the document's id, selected last by the search and appended by SaveForm for a new
// row. at() throws if a row comes without it.
CString CEmployeeCheckDlg::ListedScope(const std::vector<CString>& texts) const
{
    return FormatQuoted("id = '%s'", texts.at(12));
}

// The caption of the add/save button is the state itself; there is no separate flag. Whoever
// changes that caption changes what the click, modify and search paths do.
BOOL CEmployeeCheckDlg::Editing() const
{
    return Caption(IDC_ADD_SAVE) == m_register.captions.save;
}

// The employee's number, name and department are left out on purpose of the list: their texts come
// from OnFindButton or from a listed row, so the three always belong to one employee.
void CEmployeeCheckDlg::SetInfState(BOOL enable)
{
    for (int id : {IDC_BNUM, IDC_PERSON, IDC_FDATE, IDC_BDATE, IDC_EDATE, IDC_CONTENT, IDC_REQUEST, IDC_RESULT,
                   IDC_REMARK, IDC_PICK})
        GetDlgItem(id)->EnableWindow(enable);
}

void CEmployeeCheckDlg::FocusForm(bool)
{
    GetDlgItem(IDC_BNUM)->SetFocus();
}

void CEmployeeCheckDlg::DisableRowButtons()
{
    EnableButton(IDC_MODIFY, FALSE);
    EnableButton(IDC_DELETE, FALSE);
}

// Returns the ten values in the order of kValueIds. Dates go through PickerDate, the rest is taken
// as typed.
std::vector<CString> CEmployeeCheckDlg::GetTextCtrl() const
{
    std::vector<CString> values;
    for (int id : kValueIds) {
        if (std::find(std::begin(kDateIds), std::end(kDateIds), id) != std::end(kDateIds)) {
            values.push_back(PickerDate(this, id));
        } else {
            CString text;
            GetDlgItemText(id, text);
            values.push_back(text);
        }
    }
    return values;
}

// A row outside the list, such as -1, clears the edits.
void CEmployeeCheckDlg::SetCtrlText(int row)
{
    const bool shown = row >= 0 && row < m_list.GetItemCount();
    auto text = [&](int column) { return shown ? m_list.GetItemText(row, column) : CString(); };
    const std::pair<int, int> edits[] = {
        {IDC_BNUM, 0},    {IDC_PERSON, 1},  {IDC_ENUM, 3},    {IDC_EMPLOYEE_NAME, 4}, {IDC_EMPLOYEE_DEPARTMENT, 5},
        {IDC_CONTENT, 8}, {IDC_REQUEST, 9}, {IDC_RESULT, 10}, {IDC_REMARK, 11}};
    for (const auto& [id, column] : edits)
        SetDlgItemText(id, text(column));
    const std::pair<int, int> dates[] = {{IDC_FDATE, 2}, {IDC_BDATE, 6}, {IDC_EDATE, 7}};
    for (const auto& [id, column] : dates) {
        CString date = text(column);
        // An empty date is replaced by today's, so a cleared form starts with the current date in
        // all three pickers.
        if (date.IsEmpty())
            date = CStringHelper::GetCurDate();
        static_cast<CDateTimeCtrl*>(GetDlgItem(id))->SetTime(CStringHelper::StringToTime(date));
    }
}

void CEmployeeCheckDlg::OnSearchButton()
{
    // A pending entry is settled first. If that fails or is called off, the list stays as it is,
    // so the entry does not lose its row.
    if (!IsSave())
        return;
    CString employee;
    CString number;
    GetDlgItemText(IDC_FILTER_ENUM, employee);
    GetDlgItemText(IDC_FILTER_BNUM, number);
    CString sql;
    // The join with employeeinfo supplies name and department. A document whose employee number is
    // not found there is not listed.
    sql.Format("select c.bnum, c.%s, c.fdate, c.enum, e.name, e.department, c.bdate, c.edate, c.content, "
               "c.request, c.result, c.remark, c.id from %s c, employeeinfo e where c.enum = e.number",
               PersonColumn(), Table());
    CString condition;
    // An empty filter adds no condition, whereas the date range below always applies.
    if (!employee.IsEmpty()) {
        condition.Format(" and c.enum = '%s'", DoubleQuotes(employee));
        sql += condition;
    }
    if (!number.IsEmpty()) {
        condition.Format(" and c.bnum = '%s'", DoubleQuotes(number));
        sql += condition;
    }
    // Both ends count: with the same day in both pickers the documents of that day are found, and
    // with a start after the end none are.
    condition.Format(" and c.fdate between '%s' and '%s'", DoubleQuotes(PickerDate(this, IDC_FROM)),
                     DoubleQuotes(PickerDate(this, IDC_TO)));
    m_list.SetRedraw(FALSE);
    FillList(sql + condition);
    m_list.SetRedraw(TRUE);
    // The refilled list has no row chosen yet, so modify and delete wait for a click.
    DisableRowButtons();
}

void CEmployeeCheckDlg::OnClickEmployeeinfList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
    // While an entry is open the modify button serves as cancel and must not be switched off by a
    // click in the list.
    if (Editing())
        return;
    const int row = m_list.GetSelectionMark();
    const BOOL marked = row >= 0 && row < m_list.GetItemCount();
    EnableButton(IDC_DELETE, marked);
    EnableButton(IDC_MODIFY, marked);
}

void CEmployeeCheckDlg::OnModifyButton()
{
    // Read before OnEditButton, which changes the caption that Editing looks at. After a cancel
    // the row has to be clicked again; after a start the button stays enabled because it is now
    // the cancel button.
    const BOOL cancelling = Editing();
    OnEditButton();
    if (cancelling)
        DisableRowButtons();
}

void CEmployeeCheckDlg::OnFindButton()
{
    first::CEmployeeInfDlg picker(this);
    CString number;
    GetDlgItemText(IDC_ENUM, number);
    // Hands the current number to the picker and reads the number back after it closes.
    picker.SetNum(number, 1);
    picker.DoModal();
    number = picker.GetNum();
    SetDlgItemText(IDC_ENUM, number);
    CString sql;
    sql.Format("select name, department from employeeinfo where number = '%s'", DoubleQuotes(number));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    // Name and department are read afresh for the number; if no employee has it, both are emptied
    // so that no earlier employee's data stays beside it.
    SetDlgItemText(IDC_EMPLOYEE_NAME, rows.empty() ? CString() : rows[0][0]);
    SetDlgItemText(IDC_EMPLOYEE_DEPARTMENT, rows.empty() ? CString() : rows[0][1]);
}

void CEmployeeCheckDlg::Refuse(const char* text, int focusId)
{
    ShowNotice(this, {text, NoticeIcon::Warning, "提示"});
    GetDlgItem(focusId)->SetFocus();
}

// Turns the ten values into the twelve list texts by putting name and department after the fourth.
// Value 4, the start date, thus lands in list column 6, as DocumentRegister says. At least four
// values must be given.
std::vector<CString> CEmployeeCheckDlg::RowTexts(const std::vector<CString>& values) const
{
    CString name;
    CString department;
    GetDlgItemText(IDC_EMPLOYEE_NAME, name);
    GetDlgItemText(IDC_EMPLOYEE_DEPARTMENT, department);
    std::vector<CString> texts(values.begin(), values.begin() + 4);
    texts.push_back(name);
    texts.push_back(department);
    texts.insert(texts.end(), values.begin() + 4, values.end());
    return texts;
}

// Asks first, then checks the input, and writes last. Each refusal returns before anything is
// written and puts the focus on the control concerned.
void CEmployeeCheckDlg::SaveForm()
{
    // No keeps the entry pending.
    if (ShowNotice(this, {"确认要保存吗？", NoticeIcon::Question, "确认"}, MB_YESNO) != IDYES)
        return;
    if (!IsEditLegit(this))
        return;
    const std::vector<CString> values = GetTextCtrl();
    if (values[0].IsEmpty())
        return Refuse("单据编号不能为空！", IDC_BNUM);
    if (values[1].IsEmpty())
        return Refuse(m_nMode == TRAINING ? "培训人员不能为空！" : "考评人员不能为空！", IDC_PERSON);
    if (values[3].IsEmpty())
        return Refuse("员工编号不能为空！", IDC_ENUM);
    // -1 stands for a new document and decides below between insert and update.
    const int row = m_nEdit ? m_nEditRow : -1;
    const std::vector<CString> listed = ListedValues(row);
    const CString listedNumber = listed.empty() ? CString() : listed[0];
    // Gives an empty Notice when the number may be used. An edited document may keep its own: if
    // A1 was listed and A1 is still typed, the row found is accepted, while a change to B2 is
    // refused when B2 exists. For a new document any match refuses.
    const auto numberTaken = [&] {
        CString sql;
        sql.Format("select id from %s where bnum = '%s'", Table(), DoubleQuotes(values[0]));
        if (CAdoUtil::ExecuteString(sql).IsEmpty() || (row >= 0 && values[0] == listedNumber))
            return Notice();
        return Notice{"此单据编号已经存在，请重新输入!", NoticeIcon::Information, "提示"};
    };
    std::vector<CString> texts = RowTexts(values);
    BOOL saved = FALSE;
    if (row >= 0) {
        saved = SaveEditedRow(texts, values, numberTaken);
    } else {
        const CString id = CMyHelper::CreateGUID();
        RegisterTable table{Table(), {}};
        for (const RegisterColumn& column : m_register.columns)
            table.columns.emplace_back(column.column);
        // The table gets an eleventh column beyond the ten of the register, and the empty value
        // added to inserted fills it. Names and values must stay equal in number and order.
        table.columns.emplace_back("name");
        std::vector<CString> inserted = values;
        inserted.emplace_back();
        // Becomes text 12 of the new row, where ListedScope looks for the id when the row is
        // changed or deleted later.
        texts.push_back(id);
        saved = SaveNewRow(texts, values, numberTaken,
                           [&] { return std::vector<CString>{InsertRegisterRow(table, id, "0", inserted)}; }) >= 0;
    }
    // Selects the whole document number, so that typing replaces it at once.
    if (!saved) {
        m_edits[0].SetFocus();
        m_edits[0].SetSel(0, -1);
        return;
    }
    DisableRowButtons();
    ShowNotice(this, {"你的记录已成功保存！", NoticeIcon::Information, "成功"});
}

// Without a marked row it returns before asking. The buttons are switched off only after a
// successful delete; otherwise the row stays marked and can be tried again.
void CEmployeeCheckDlg::OnDelButton()
{
    const int row = m_list.GetSelectionMark();
    if (row < 0 ||
        ShowNotice(this, {"确认要删除吗？删除后数据将无法恢复！", NoticeIcon::Question, "确认"}, MB_YESNO) != IDYES)
        return;
    if (DeleteListedRows({row}))
        DisableRowButtons();
}

// Stays open when a pending entry could not be settled, so what was typed is not lost.
void CEmployeeCheckDlg::OnCloseButton()
{
    if (IsSave())
        EndDialog(IDOK);
}

void CEmployeeCheckDlg::OnClose()
{
    OnCloseButton();
}

// Escape arrives here; the default handler would end the dialog without asking about a pending
// entry.
void CEmployeeCheckDlg::OnCancel()
{
    OnCloseButton();
}
