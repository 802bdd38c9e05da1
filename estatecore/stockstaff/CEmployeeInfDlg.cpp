#include "estatecore/stockstaff/CEmployeeInfDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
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
    IDC_ADD = 3001,
    IDC_MODIFY = 5020,
    IDC_DELETE = 3139,
    IDC_CLOSE = 3003
};

// The form's control of each of the 24 values; 0 for the photo, which has none.
const int kValueIds[first::CEmployeeInfDlg::kValues] = {
    IDC_NUMBER, 3006, 4123,         IDC_DEPARTMENT, 5011, 5042, 5049, 5047, 5045, 5046, 5027, 5028,
    4015,       5030, IDC_BIRTHDAY, 5048,           5033, 5044, 5035, 5036, 5037, 5038, 0,    5009};

const int kEditIds[] = {IDC_NUMBER,        3006,           5027, 5028, 4015, 5030, 5033, 5035, 5036, 5037, 5038, 5009,
                        IDC_FILTER_NUMBER, IDC_FILTER_NAME};
const int kLongEditIds[] = {5009, 5035, 5036, 5037};

// The combo boxes in the order they are filled, with their enumerations.
const std::pair<int, const char*> kEnumerationBoxes[] = {
    {4123, "性别"}, {5011, "职务"},     {5042, "工种"},     {5049, "职称"},     {5047, "学历"},
    {5045, "民族"}, {5046, "政治面貌"}, {5048, "健康状况"}, {5044, "婚姻状况"},
};

const char kColumns[] = "NUMBER, NAME, SEX, DEPARTMENT, DUTY, SORT, JOBNAME, DEGREE, FOLK, POLITYVISAGE, EMAIL, "
                        "HANDSET, TELEPHONE, IDCARDNUMBER, BIRTHDAY, HEALTHSTATUS, DWELLINGPLACE, MARRIAGESTATUS, "
                        "NATIVEPLACE, CHARACTER, TASTE, INDIVIDUALWEB, PHOTO, RESUME";

bool IsCombo(CWnd* control)
{
    return control->IsKindOf(RUNTIME_CLASS(CComboBox)) != FALSE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEmployeeInfDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnEdit1Button)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(8013, OnSearchButton)
    ON_BN_CLICKED(3147, OnCancelButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedEmployeeinfList)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickEmployeeinfList)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CEmployeeInfDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    for (size_t index = 0; index < std::size(kEditIds); ++index)
        DDX_Control(dx, kEditIds[index], m_edits[index]);
}

void CEmployeeInfDlg::SetNum(const CString& number, int picker)
{
    m_strNum = number;
    m_nPicker = picker;
}

BOOL CEmployeeInfDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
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
    SetInfState(FALSE);
    m_nChange = 0;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    SetDlgItemText(IDC_DELETE, "删  除");
    SetDlgItemText(IDC_MODIFY, "修  改");
    SetEditLimit(this);
    for (int id : kLongEditIds)
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(4000);
    OnCancelButton();
    if (m_nPicker)
        SetDlgItemText(IDC_CLOSE, "确  定");
    return TRUE;
}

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
    static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DUTY))->InsertString(0, "所有");
}

BOOL CEmployeeInfDlg::Adding() const
{
    CString caption;
    GetDlgItemText(IDC_ADD, caption);
    return caption == "添  加";
}

void CEmployeeInfDlg::SetCaptions(const char* add, const char* modify)
{
    SetDlgItemText(IDC_ADD, add);
    SetDlgItemText(IDC_MODIFY, modify);
}

void CEmployeeInfDlg::SetInfState(BOOL enable)
{
    for (int id : kValueIds) {
        if (id != 0)
            GetDlgItem(id)->EnableWindow(enable);
    }
}

void CEmployeeInfDlg::EnableModifyForSelection()
{
    GetDlgItem(IDC_MODIFY)->EnableWindow(m_list.GetSelectedCount() == 1);
}

void CEmployeeInfDlg::SetStateAfterSave()
{
    SetCaptions("添  加", "修  改");
    SetInfState(FALSE);
    EnableModifyForSelection();
}

void CEmployeeInfDlg::InitCtrl()
{
    EnableModifyForSelection();
    SetInfState(FALSE);
    SetCaptions("添  加", "修  改");
    m_nChange = 0;
    GetDlgItem(IDC_DELETE)->EnableWindow(m_list.GetSelectedCount() > 0);
}

void CEmployeeInfDlg::GetText(CString* values)
{
    for (int index = 0; index < kValues; ++index) {
        const int id = kValueIds[index];
        values[index] = "";
        if (id == 0)
            continue;
        CWnd* control = GetDlgItem(id);
        if (IsCombo(control))
            values[index] = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(control));
        else
            control->GetWindowText(values[index]);
    }
}

void CEmployeeInfDlg::SetText(const CString* values)
{
    for (int index = 0; index < kValues; ++index) {
        const int id = kValueIds[index];
        if (id == 0)
            continue;
        CWnd* control = GetDlgItem(id);
        if (id == IDC_BIRTHDAY) {
            if (!values[index].IsEmpty())
                static_cast<CDateTimeCtrl*>(control)->SetTime(CStringHelper::StringToTime(values[index]));
        } else if (IsCombo(control)) {
            auto* combo = static_cast<CComboBox*>(control);
            combo->SetCurSel(values[index].IsEmpty() ? -1 : combo->FindString(-1, values[index]));
        } else {
            control->SetWindowText(values[index]);
        }
    }
}

void CEmployeeInfDlg::FillListCtrl(const CString& query)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows(query, rows);
    if (rows.empty())
        ShowNotice(this, {"未找到相关记录！", NoticeIcon::None, "提示"});
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        for (int column = 1; column < kValues; ++column)
            m_list.SetItemText(index, column, row[static_cast<size_t>(column)]);
        if (!m_strNum.IsEmpty() && row[0] == m_strNum) {
            m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.SetSelectionMark(index);
        }
    }
    m_list.SetRedraw(TRUE);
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
    sql.Format("select %s from EMPLOYEEINFO where NAME like '%s%%' escape '\\' and number like '%s' escape '\\'",
               kColumns, LikeLiteral(name), number.IsEmpty() ? CString("%") : LikeWildcards(number));
    CString condition;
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
        combo->SetCurSel(combo->FindStringExact(-1, all));
    }
    CString sql;
    sql.Format("select %s from EMPLOYEEINFO", kColumns);
    FillListCtrl(sql);
}

void CEmployeeInfDlg::OnAddButton()
{
    if (!Adding()) {
        Save();
        return;
    }
    SetInfState(TRUE);
    const CString empty[kValues];
    SetText(empty);
    GetDlgItem(IDC_NUMBER)->SetFocus();
    SetCaptions("保  存", "取  消");
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
}

BOOL CEmployeeInfDlg::Refuse(const CString& text, int focusId)
{
    ShowNotice(this, {text, NoticeIcon::Warning, "提示："});
    GetDlgItem(focusId)->SetFocus();
    return FALSE;
}

BOOL CEmployeeInfDlg::IfSave()
{
    const std::pair<int, const char*> required[] = {
        {IDC_NUMBER, "对不起，编号不能为空！"}, {3006, "对不起，姓名不能为空！"},
        {4123, "对不起，性别不能为空！"},       {IDC_DEPARTMENT, "对不起，所有部门不能为空！"},
        {5011, "对不起，职务不能为空！"},       {5042, "对不起，工种不能为空！"},
        {5049, "对不起，职称不能为空！"},
    };
    CString values[kValues];
    GetText(values);
    for (const auto& [id, message] : required) {
        const int index = static_cast<int>(std::find(std::begin(kValueIds), std::end(kValueIds), id) - kValueIds);
        if (values[index].IsEmpty())
            return Refuse(message, id);
    }
    return TRUE;
}

BOOL CEmployeeInfDlg::isNumExist(const CString& number)
{
    CString sql;
    sql.Format("select * from EMPLOYEEINFO where NUMBER = '%s'", DoubleQuotes(number));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    if (rows.empty())
        return FALSE;
    m_edits[0].SetFocus();
    m_edits[0].SetSel(0, -1);
    return TRUE;
}

BOOL CEmployeeInfDlg::Save()
{
    if (!IfSave() || !IsEditLegit(this))
        return FALSE;
    CString values[kValues];
    GetText(values);
    const CString remembered = m_nModifyRow >= 0 ? m_list.GetItemText(m_nModifyRow, 0) : CString();
    CString taken;
    Notice failed;
    {
        CTransactionGuard guard;
        if (isNumExist(values[0]) && (m_nChange == 0 || values[0] != remembered)) {
            taken.Format("对不起，编号为“%s”的记录已存在！", values[0].GetString());
        } else {
            CString list;
            CViewKitHelper::GetReplaceString(list, values, kValues);
            CString sql;
            if (m_nChange == 1) {
                CString assignments;
                CStringArray names;
                SplitToArray(CString(kColumns), names);
                for (int index = 0; index < kValues; ++index) {
                    CString name = names[index];
                    name.Trim();
                    assignments += name + " = '" + DoubleQuotes(values[index]) + "',";
                }
                assignments.TrimRight(',');
                sql.Format("update EMPLOYEEINFO set %s where NUMBER = '%s'", assignments.GetString(),
                           DoubleQuotes(remembered).GetString());
            } else {
                sql.Format("insert into EMPLOYEEINFO (ID, PID, %s) values ('%s', '0', %s)", kColumns,
                           CMyHelper::CreateGUID().GetString(), list.GetString());
            }
            CAdoUtil::ExecuteNonQuerySql(sql);
            if (!guard.Commit())
                failed = WriteFailed("保存失败！", guard.GetLastError());
        }
    }
    if (failed) {
        ShowNotice(this, failed);
        return FALSE;
    }
    if (!taken.IsEmpty())
        return Refuse(taken, IDC_NUMBER);
    SetStateAfterSave();
    EditListCtrl(values, kValues);
    InitCtrl();
    return TRUE;
}

void CEmployeeInfDlg::EditListCtrl(const CString* values, int count)
{
    int row = m_nModifyRow;
    if (m_nChange != 1 || row < 0 || row >= m_list.GetItemCount())
        row = m_list.InsertItem(m_list.GetItemCount(), values[0]);
    for (int column = 0; column < count; ++column)
        m_list.SetItemText(row, column, values[column]);
}

void CEmployeeInfDlg::OnEdit1Button()
{
    if (!Adding()) {
        InitCtrl();
        return;
    }
    SetInfState(TRUE);
    m_nModifyRow = m_list.GetSelectionMark();
    SetCaptions("保  存", "取  消");
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    m_nChange = 1;
}

void CEmployeeInfDlg::OnDelButton()
{
    if (ShowNotice(this, {"确认要删除吗？\n 删除后数据将无法恢复！", NoticeIcon::Question, "提示"}, MB_OKCANCEL) !=
        IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_list);
    Notice failed;
    {
        CTransactionGuard guard;
        for (int row : rows) {
            CString sql;
            sql.Format("delete from EMPLOYEEINFO where NUMBER = '%s'", DoubleQuotes(m_list.GetItemText(row, 0)));
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
        if (!guard.Commit())
            failed = WriteFailed("删除失败！", guard.GetLastError());
    }
    if (failed) {
        ShowNotice(this, failed);
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
}

void CEmployeeInfDlg::InfChgAsListCtrlSelChg()
{
    const int row = m_list.GetSelectionMark();
    if (!Adding() || row < 0 || row >= m_list.GetItemCount())
        return;
    CString values[kValues];
    for (int column = 0; column < kValues; ++column)
        values[column] = m_list.GetItemText(row, column);
    SetText(values);
}

void CEmployeeInfDlg::OnItemchangedEmployeeinfList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const UINT selected = m_list.GetSelectedCount();
    if (selected > 0) {
        if (Adding())
            GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
        GetDlgItem(IDC_MODIFY)->EnableWindow(selected == 1);
    } else {
        CString caption;
        GetDlgItemText(IDC_MODIFY, caption);
        if (caption == "修  改")
            GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    }
    InfChgAsListCtrlSelChg();
}

void CEmployeeInfDlg::OnClickEmployeeinfList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (IsSave())
        InfChgAsListCtrlSelChg();
}

BOOL CEmployeeInfDlg::IsSave()
{
    if (Adding())
        return TRUE;
    if (WantsToSave(this, {"是否保存当前的设置。"}))
        return Save();
    InitCtrl();
    return TRUE;
}

void CEmployeeInfDlg::OnCloseButton()
{
    if (!IsSave())
        return;
    const int row = m_list.GetSelectionMark();
    if (row >= 0 && row < m_list.GetItemCount())
        m_strNum = m_list.GetItemText(row, 0);
    EndDialog(IDOK);
}

void CEmployeeInfDlg::OnClose()
{
    if (IsSave())
        EndDialog(IDCANCEL);
}

void CEmployeeInfDlg::OnCancel()
{
    OnClose();
}

}  // namespace first
