/*
 * Fills the employee list from EMPLOYEEINFO and moves one employee's values between the list, the
 * form and the table. The values keep one fixed order throughout: kValueIds, kColumns, the list
 * titles, GetText and SetText go by the same index, and the row's ID follows as an extra text at
 * index kValues. Searching, resetting and closing first ask IsSave and stop when it refuses, so an
 * open entry is not dropped unasked. m_strNum carries the employee number in from the caller,
 * marks its row after each fill and carries the chosen number out.
 */
#include "estatecore/stockstaff/CEmployeeInfDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <vector>

namespace first {

namespace {

enum : int {
    IDC_LIST = 5015,
    IDC_NUMBER = 4001,
    IDC_BIRTHDAY = 5019,
    IDC_DEPARTMENT = 5041,
    IDC_FILTER_NUMBER = 4002,
    IDC_FILTER_NAME = 8012,
    IDC_FILTER_DEPARTMENT = 5040,
    IDC_FILTER_DUTY = 5012,
    IDC_MODIFY = 5020
};

// The form's control of each of the 24 values; 0 for the photo, which has none.
const int kValueIds[first::CEmployeeInfDlg::kValues] = {
    IDC_NUMBER, 3006, 4123,         IDC_DEPARTMENT, 5011, 5042, 5049, 5047, 5045, 5046, 5027, 5028,
    4015,       5030, IDC_BIRTHDAY, 5048,           5033, 5044, 5035, 5036, 5037, 5038, 0,    5009};

// Entry n is attached to m_edits[n]. The number must stay first, because SaveForm puts the focus
// on m_edits[0] when a save fails.
const int kEditIds[] = {IDC_NUMBER,        3006,           5027, 5028, 4015, 5030, 5033, 5035, 5036, 5037, 5038, 5009,
                        IDC_FILTER_NUMBER, IDC_FILTER_NAME};
// The edits of RESUME, NATIVEPLACE, CHARACTER and TASTE, which OnInitDialog allows 4000
// characters.
const int kLongEditIds[] = {5009, 5035, 5036, 5037};

// The combo boxes in the order they are filled, with their enumerations.
const std::pair<int, const char*> kEnumerationBoxes[] = {
    {4123, "性别"}, {5011, "职务"},     {5042, "工种"},     {5049, "职称"},     {5047, "学历"},
    {5045, "民族"}, {5046, "政治面貌"}, {5048, "健康状况"}, {5044, "婚姻状况"},
};

// Must match kValueIds entry for entry: index 14 is BIRTHDAY and IDC_BIRTHDAY, index 22 is PHOTO
// and 0. A column moved in one table alone would store a control's text under the wrong name.
const char* const kColumns[first::CEmployeeInfDlg::kValues] = {
    "NUMBER",      "NAME",         "SEX",      "DEPARTMENT",    "DUTY",          "SORT",
    "JOBNAME",     "DEGREE",       "FOLK",     "POLITYVISAGE",  "EMAIL",         "HANDSET",
    "TELEPHONE",   "IDCARDNUMBER", "BIRTHDAY", "HEALTHSTATUS",  "DWELLINGPLACE", "MARRIAGESTATUS",
    "NATIVEPLACE", "CHARACTER",    "TASTE",    "INDIVIDUALWEB", "PHOTO",         "RESUME"};

// The 24 values in the list's column order; an employee is named by his number.
RegisterLayout EmployeeRegister()
{
    RegisterLayout employees{{"添  加", "保  存", "修  改", "取  消"},
                             {"是否保存当前的设置。"},
                             "EMPLOYEEINFO",
                             {},
                             "员工",
                             0,
                             {"保存失败！", "保存"},
                             {"删除失败！", "删除"}};
    // The size before the push is the column's list position, so NUMBER gets 0 and RESUME gets 23.
    for (const char* column : kColumns)
        employees.columns.push_back({column, static_cast<int>(employees.columns.size())});
    return employees;
}

// "select NUMBER, NAME, ..., RESUME, ID from EMPLOYEEINFO".
CString SelectEmployees()
{
    CString sql = "select ";
    for (const char* column : kColumns)
        sql += CString(column) + ", ";
    // ID closes the trailing comma and lands at index 24, where ListedScope looks for it.
    return sql + "ID from EMPLOYEEINFO";
}

bool IsCombo(CWnd* control)
{
    return control->IsKindOf(RUNTIME_CLASS(CComboBox)) != FALSE;
}

}  // namespace

// Messages without an entry here go on to the map of CRegisterDlg.
BEGIN_MESSAGE_MAP(CEmployeeInfDlg, CRegisterDlg)
    ON_BN_CLICKED(IDC_MODIFY, OnEdit1Button)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(8013, OnSearchButton)
    ON_BN_CLICKED(3147, OnCancelButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedEmployeeinfList)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickEmployeeinfList)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CEmployeeInfDlg::CEmployeeInfDlg(CWnd* parent) : CRegisterDlg(5001, EmployeeRegister(), parent)
{
    m_register.buttons = {IDC_ADD_SAVE, IDC_MODIFY, IDC_DELETE};
}

void CEmployeeInfDlg::DoDataExchange(CDataExchange* dx)
{
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    // m_edits holds exactly as many elements as kEditIds, 14; a further id needs a larger array in
    // the header too.
    for (size_t index = 0; index < std::size(kEditIds); ++index)
        DDX_Control(dx, kEditIds[index], m_edits[index]);
}

// The number stays in force after the first load: every later search or reset marks this employee
// again if he is listed.
void CEmployeeInfDlg::SetNum(const CString& number, int picker)
{
    m_strNum = number;
    m_nPicker = picker;
}

// The order matters: the columns and combo boxes must be ready before OnCancelButton, which
// selects entries in the filter boxes and loads the list for the first time.
BOOL CEmployeeInfDlg::OnInitDialog()
{
    CRegisterDlg::OnInitDialog();
    SetSortListHeader(&m_list,
                      "编号,姓名,性别,所属部门,职务,工种,职称,学历,民族,面貌,邮箱,手机,电话,身份证号码,"
                      "出生日期,健康状况,家庭住址,婚姻状况,员工籍贯,员工特长,员工爱好,个人网站,个人照片,"
                      "个人简历",
                      60);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    CListCtrl::ApplyRowHeight(m_list.m_hWnd, 20);
    initAllCurComBox();
    static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DUTY))->SetCurSel(0);
    static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DEPARTMENT))->SetCurSel(0);
    CloseForm();
    EnableButton(IDC_DELETE, FALSE);
    EnableButton(IDC_MODIFY, FALSE);
    SetCaption(IDC_DELETE, "删  除");
    SetEditLimit(this);
    // Comes after SetEditLimit so that 4000 is the last limit these edits receive.
    for (int id : kLongEditIds)
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(4000);
    OnCancelButton();
    if (m_nPicker)
        SetCaption(IDC_CLOSE, "确  定");
    return TRUE;
}

CListCtrl* CEmployeeInfDlg::List() const
{
    return const_cast<CSortListCtrl*>(&m_list);
}

CString CEmployeeInfDlg::ListedScope(const std::vector<CString>& texts) const
{
    // Names the row by its ID and not by the employee number, since the number can itself be
    // changed in the form. at() throws if the row's texts end before index 24.
    return FormatQuoted("ID = '%s'", texts.at(kValues));
}

// Refills one combo box from the database. The two department boxes read the section table and
// ignore the name; any other box takes the values of the enumeration called name.
void CEmployeeInfDlg::initComBox(int boxId, const CString& name)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(boxId));
    combo->ResetContent();
    CString sql;
    if (boxId == IDC_DEPARTMENT || boxId == IDC_FILTER_DEPARTMENT) {
        sql = "select sectionname from sectionctrl";
    } else {
        sql.Format("select NAME from ENUMERATEVALUE where PID in (select ID from ENUMERATEMAIN where NAME = '%s')",
                   DoubleQuotes(name));
    }
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    // Puts the catch-all entry first in the filter box only. With sections A and B the filter gets
    // "所有部门,A,B," and the form's box gets "A,B,".
    CString list = boxId == IDC_FILTER_DEPARTMENT ? "所有部门," : "";
    for (const auto& row : rows)
        list += row[0] + ",";
    CViewKitHelper::FillComboBox(combo, list, ",");
}

void CEmployeeInfDlg::initAllCurComBox()
{
    for (const auto& [id, name] : kEnumerationBoxes)
        initComBox(id, name);
    initComBox(IDC_DEPARTMENT, "");
    initComBox(IDC_FILTER_DEPARTMENT, "");
    initComBox(IDC_FILTER_DUTY, "职务");
    // Must follow initComBox, which empties the box first. Position 0 is what OnInitDialog then
    // selects.
    static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DUTY))->InsertString(0, "所有");
}

void CEmployeeInfDlg::SetInfState(BOOL enable)
{
    // The search fields are not in kValueIds, so they stay usable while the form is disabled.
    for (int id : kValueIds) {
        if (id != 0)
            GetDlgItem(id)->EnableWindow(enable);
    }
}

void CEmployeeInfDlg::FocusForm(bool changing)
{
    // Only a new entry starts at the number; a change leaves the focus where it is.
    if (!changing)
        GetDlgItem(IDC_NUMBER)->SetFocus();
}

std::vector<CString> CEmployeeInfDlg::GetText() const
{
    // Starts with 24 empty texts, so the photo's place is kept and the values after it do not
    // shift.
    std::vector<CString> values(kValues);
    for (int index = 0; index < kValues; ++index) {
        const int id = kValueIds[index];
        if (id == 0)
            continue;
        CWnd* control = GetDlgItem(id);
        if (IsCombo(control))
            values[static_cast<size_t>(index)] = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(control));
        else
            control->GetWindowText(values[static_cast<size_t>(index)]);
    }
    return values;
}

// Needs at least kValues texts, since they are indexed without a check; StartEntry passes 24 empty
// ones.
void CEmployeeInfDlg::SetText(const std::vector<CString>& values)
{
    for (int index = 0; index < kValues; ++index) {
        const int id = kValueIds[index];
        if (id == 0)
            continue;
        const CString& value = values[static_cast<size_t>(index)];
        CWnd* control = GetDlgItem(id);
        if (id == IDC_BIRTHDAY) {
            // An empty date is not converted; the picker keeps the date it shows.
            if (!value.IsEmpty())
                static_cast<CDateTimeCtrl*>(control)->SetTime(CStringHelper::StringToTime(value));
        } else if (IsCombo(control)) {
            auto* combo = static_cast<CComboBox*>(control);
            // FindString gives -1 when nothing matches, so an unknown value clears the selection
            // just as an empty one does.
            combo->SetCurSel(value.IsEmpty() ? -1 : combo->FindString(-1, value));
        } else {
            control->SetWindowText(value);
        }
    }
}

void CEmployeeInfDlg::ShowRow(int row)
{
    std::vector<CString> values;
    for (int column = 0; column < kValues; ++column)
        values.push_back(m_list.GetItemText(row, column));
    SetText(values);
}

// The query must select its columns in the order of SelectEmployees, because rows are later read
// by position.
void CEmployeeInfDlg::FillListCtrl(const CString& query)
{
    m_list.SetRedraw(FALSE);
    FillList(query);
    // An empty m_strNum ends the loop at once, so rows without a number are not marked by
    // accident.
    for (int row = 0; row < m_list.GetItemCount() && !m_strNum.IsEmpty(); ++row) {
        if (m_list.GetItemText(row, 0) == m_strNum) {
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            // Selecting a row does not move the selection mark, and OnCloseButton reads the mark
            // to find the chosen employee.
            m_list.SetSelectionMark(row);
        }
    }
    // Redrawing is back on before the notice, so the list behind it shows the new result.
    m_list.SetRedraw(TRUE);
    if (m_list.GetItemCount() == 0)
        ShowNotice(this, {"未找到相关记录！", NoticeIcon::None, "提示"});
}

void CEmployeeInfDlg::OnSearchButton()
{
    if (!IsSave())
        return;
    CString number;
    CString name;
    GetDlgItemText(IDC_FILTER_NUMBER, number);
    GetDlgItemText(IDC_FILTER_NAME, name);
    const CString department =
        CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DEPARTMENT)));
    const CString duty = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DUTY)));
    // The number filter is a pattern as typed: "%" and "_" in it are wildcards, a "[" is itself.
    CString sql;
    // The name matches from its start: "王" becomes '王%', and an empty name matches any. The number
    // has to match as a whole: "10" finds only 10, while "10%" finds 10, 101 and so on.
    sql.Format("%s where NAME like '%s%%' escape '\\' and number like '%s' escape '\\'", SelectEmployees(),
               LikeLiteral(name), number.IsEmpty() ? CString("%") : LikeWildcards(number));
    CString condition;
    // The catch-all entries are no stored values, so they add no condition; comparing with them
    // would find nobody.
    if (department != "所有部门") {
        condition.Format(" and department = '%s'", DoubleQuotes(department));
        sql += condition;
    }
    if (duty != "所有") {
        condition.Format(" and duty = '%s'", DoubleQuotes(duty));
        sql += condition;
    }
    FillListCtrl(sql);
}

void CEmployeeInfDlg::OnCancelButton()
{
    if (!IsSave())
        return;
    SetDlgItemText(IDC_FILTER_NUMBER, "");
    SetDlgItemText(IDC_FILTER_NAME, "");
    for (const auto& [id, all] : {std::pair{IDC_FILTER_DEPARTMENT, "所有部门"}, std::pair{IDC_FILTER_DUTY, "所有"}}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        // The entry is found by its text, so the boxes must have been filled by initAllCurComBox
        // before.
        combo->SetCurSel(combo->FindStringExact(-1, all));
    }
    FillListCtrl(SelectEmployees());
}

void CEmployeeInfDlg::Refuse(const CString& text, int focusId)
{
    ShowNotice(this, {text, NoticeIcon::Warning, "提示："});
    GetDlgItem(focusId)->SetFocus();
}

BOOL CEmployeeInfDlg::IfSave()
{
    const std::pair<int, const char*> required[] = {
        {IDC_NUMBER, "对不起，编号不能为空！"}, {3006, "对不起，姓名不能为空！"},
        {4123, "对不起，性别不能为空！"},       {IDC_DEPARTMENT, "对不起，所有部门不能为空！"},
        {5011, "对不起，职务不能为空！"},       {5042, "对不起，工种不能为空！"},
        {5049, "对不起，职称不能为空！"},
    };
    const std::vector<CString> values = GetText();
    for (const auto& [id, message] : required) {
        // Turns a control id into its value's index: 5049 is at position 6, the JOBNAME value. An
        // id that is not in kValueIds would give 24, past the end of values, so each required id
        // must be listed there.
        const auto index = static_cast<size_t>(std::find(std::begin(kValueIds), std::end(kValueIds), id) - kValueIds);
        if (values[index].IsEmpty()) {
            Refuse(message, id);
            return FALSE;
        }
    }
    return TRUE;
}

void CEmployeeInfDlg::SaveForm()
{
    if (!IfSave() || !IsEditLegit(this))
        return;
    const std::vector<CString> values = GetText();
    // -1 stands for a new entry; from here on row decides between update and insert.
    const int row = m_nEdit ? m_nEditRow : -1;
    const std::vector<CString> listed = ListedValues(row);
    const CString remembered = listed.empty() ? CString() : listed[0];
    // Keeping one's own number while changing is no duplicate.
    const auto numberTaken = [&] {
        CString sql;
        sql.Format("select NUMBER from EMPLOYEEINFO where NUMBER = '%s'", DoubleQuotes(values[0]));
        // An empty Notice means the number is free. If the row lists 007, saving 007 again passes,
        // but changing it to 008 is refused when 008 exists.
        if (CAdoUtil::ExecuteString(sql).IsEmpty() || (row >= 0 && values[0] == remembered))
            return Notice();
        CString taken;
        taken.Format("对不起，编号为“%s”的记录已存在！", values[0].GetString());
        return Notice{taken, NoticeIcon::Warning, "提示："};
    };
    BOOL saved = FALSE;
    if (row >= 0) {
        saved = SaveEditedRow(values, values, numberTaken);
    } else {
        // Created before saving because the list row and the inserted record must carry the same
        // ID.
        const CString id = CMyHelper::CreateGUID();
        RegisterTable table{m_register.table, {}};
        for (const RegisterColumn& column : m_register.columns)
            table.columns.emplace_back(column.column);
        std::vector<CString> texts = values;
        // Places the ID at index 24, as in a row loaded by SelectEmployees, so that ListedScope
        // works on the new row as well.
        texts.push_back(id);
        saved = SaveNewRow(texts, values, numberTaken,
                           [&] { return std::vector<CString>{InsertRegisterRow(table, id, "0", values)}; }) >= 0;
    }
    // Selects the whole number so that typing replaces it.
    if (!saved) {
        m_edits[0].SetFocus();
        m_edits[0].SetSel(0, -1);
    }
}

void CEmployeeInfDlg::OnEdit1Button()
{
    OnEditButton();
}

void CEmployeeInfDlg::OnDelButton()
{
    if (ShowNotice(this, {"确认要删除吗？\n 删除后数据将无法恢复！", NoticeIcon::Question, "提示"}, MB_OKCANCEL) !=
        IDOK)
        return;
    DeleteListedRows(SelectedRows());
}

void CEmployeeInfDlg::OnItemchangedEmployeeinfList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

void CEmployeeInfDlg::OnClickEmployeeinfList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CEmployeeInfDlg::OnCloseButton()
{
    if (!IsSave())
        return;
    const int row = m_list.GetSelectionMark();
    // The mark may be -1 or lie beyond a shortened list; m_strNum then keeps its former number.
    if (row >= 0 && row < m_list.GetItemCount())
        m_strNum = m_list.GetItemText(row, 0);
    EndDialog(IDOK);
}

void CEmployeeInfDlg::OnClose()
{
    // Leaves m_strNum alone, so GetNum still returns what it held before.
    if (IsSave())
        EndDialog(IDCANCEL);
}

void CEmployeeInfDlg::OnCancel()
{
    OnClose();
}

}  // namespace first
