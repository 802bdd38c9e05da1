#include "estatecore/stockstaff/CEmployeeCheckDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/stockstaff/CEmployeeInfDlg.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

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
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3139
};

const int kEditIds[] = {IDC_BNUM,    IDC_PERSON, IDC_ENUM,   IDC_EMPLOYEE_NAME, IDC_EMPLOYEE_DEPARTMENT, IDC_CONTENT,
                        IDC_REQUEST, IDC_RESULT, IDC_REMARK, IDC_FILTER_ENUM,   IDC_FILTER_BNUM};
const int kLongEditIds[] = {IDC_REMARK, IDC_REQUEST, IDC_RESULT, IDC_CONTENT};
const int kDateIds[] = {IDC_FDATE, IDC_BDATE, IDC_EDATE};
// The list column each value of the ten-value row goes to.
const int kValueColumns[10] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11};
// The control of each value of the ten-value row.
const int kValueIds[10] = {IDC_BNUM,  IDC_PERSON,  IDC_FDATE,   IDC_ENUM,   IDC_BDATE,
                           IDC_EDATE, IDC_CONTENT, IDC_REQUEST, IDC_RESULT, IDC_REMARK};

CString PickerDate(CWnd* dialog, int id)
{
    CString date;
    dialog->GetDlgItemText(id, date);
    CStringHelper::DateFormate(date, "yyyy-mm-dd");
    return date;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEmployeeCheckDlg, CBusinessDlg)
    ON_BN_CLICKED(8013, OnSearchButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickEmployeeinfList)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_PICK, OnFindButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

BOOL CEmployeeCheckDlg::SendMessageA(UINT id, void*)
{
    if (id == 15007)
        m_nMode = ASSESSMENT;
    else if (id == 15008)
        m_nMode = TRAINING;
    return TRUE;
}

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
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    for (size_t index = 0; index < std::size(kEditIds); ++index)
        DDX_Control(dx, kEditIds[index], m_edits[index]);
}

BOOL CEmployeeCheckDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    if (m_nMode == TRAINING) {
        SetDlgItemText(IDC_PERSON_LABEL, "培训人员:");
        SetWindowText("员工培训");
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
    EnableCtrl(FALSE);
    SetEditLimit(this);
    for (int id : kLongEditIds)
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(4000);
    OnSearchButton();
    return TRUE;
}

BOOL CEmployeeCheckDlg::Pending() const
{
    CString caption;
    GetDlgItemText(IDC_ADD, caption);
    return caption == "保  存";
}

void CEmployeeCheckDlg::EnableCtrl(BOOL enable)
{
    for (int id : {IDC_BNUM, IDC_PERSON, IDC_FDATE, IDC_BDATE, IDC_EDATE, IDC_CONTENT, IDC_REQUEST, IDC_RESULT,
                   IDC_REMARK, IDC_PICK})
        GetDlgItem(id)->EnableWindow(enable);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(enable);
    SetDlgItemText(IDC_ADD, enable ? "保  存" : "添  加");
    SetDlgItemText(IDC_MODIFY, enable ? "取  消" : "修  改");
}

void CEmployeeCheckDlg::GetTextCtrl(CString* values)
{
    for (int index = 0; index < 10; ++index) {
        const int id = kValueIds[index];
        if (std::find(std::begin(kDateIds), std::end(kDateIds), id) != std::end(kDateIds))
            values[index] = PickerDate(this, id);
        else
            GetDlgItemText(id, values[index]);
    }
}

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
        if (date.IsEmpty())
            date = CStringHelper::GetCurDate();
        static_cast<CDateTimeCtrl*>(GetDlgItem(id))->SetTime(CStringHelper::StringToTime(date));
    }
}

CString CEmployeeCheckDlg::RowId(int row) const
{
    if (row < 0 || row >= m_list.GetItemCount())
        return "";
    return *reinterpret_cast<const CString*>(m_list.GetItemData(row));
}

void CEmployeeCheckDlg::FillListCtrl(const CString& query)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    m_ids.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows(query, rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[1]);
        for (int column = 1; column < 12; ++column)
            m_list.SetItemText(index, column, row[static_cast<size_t>(column + 1)]);
        m_ids.push_back(row[0]);
        m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(&m_ids.back()));
    }
    m_list.SetRedraw(TRUE);
}

void CEmployeeCheckDlg::OnSearchButton()
{
    if (!IsSave())
        return;
    CString employee;
    CString number;
    GetDlgItemText(IDC_FILTER_ENUM, employee);
    GetDlgItemText(IDC_FILTER_BNUM, number);
    CString sql;
    sql.Format("select c.id, c.bnum, c.%s, c.fdate, c.enum, e.name, e.department, c.bdate, c.edate, c.content, "
               "c.request, c.result, c.remark from %s c, employeeinfo e where c.enum = e.number",
               PersonColumn(), Table());
    CString condition;
    if (!employee.IsEmpty()) {
        condition.Format(" and c.enum = '%s'", DoubleQuotes(employee));
        sql += condition;
    }
    if (!number.IsEmpty()) {
        condition.Format(" and c.bnum = '%s'", DoubleQuotes(number));
        sql += condition;
    }
    condition.Format(" and c.fdate between '%s' and '%s'", DoubleQuotes(PickerDate(this, IDC_FROM)),
                     DoubleQuotes(PickerDate(this, IDC_TO)));
    FillListCtrl(sql + condition);
    m_nRow = -1;
}

void CEmployeeCheckDlg::OnClickEmployeeinfList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!IsSave())
        return;
    const int row = m_list.GetSelectionMark();
    m_nRow = row >= 0 && row < m_list.GetItemCount() ? row : -1;
    SetCtrlText(m_nRow);
    GetDlgItem(IDC_DELETE)->EnableWindow(m_nRow >= 0);
    GetDlgItem(IDC_MODIFY)->EnableWindow(m_nRow >= 0);
}

void CEmployeeCheckDlg::OnAddButton()
{
    if (Pending()) {
        Save();
        return;
    }
    m_nRow = -1;
    SetCtrlText(-1);
    EnableCtrl(TRUE);
    GetDlgItem(IDC_BNUM)->SetFocus();
}

void CEmployeeCheckDlg::OnModifyButton()
{
    if (Pending()) {
        EnableCtrl(FALSE);
        return;
    }
    EnableCtrl(TRUE);
    GetDlgItem(IDC_BNUM)->SetFocus();
}

void CEmployeeCheckDlg::OnFindButton()
{
    first::CEmployeeInfDlg picker(this);
    CString number;
    GetDlgItemText(IDC_ENUM, number);
    picker.SetNum(number, 1);
    picker.DoModal();
    number = picker.GetNum();
    SetDlgItemText(IDC_ENUM, number);
    CString sql;
    sql.Format("select name, department from employeeinfo where number = '%s'", DoubleQuotes(number));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    SetDlgItemText(IDC_EMPLOYEE_NAME, rows.empty() ? CString() : rows[0][0]);
    SetDlgItemText(IDC_EMPLOYEE_DEPARTMENT, rows.empty() ? CString() : rows[0][1]);
}

BOOL CEmployeeCheckDlg::Refuse(const char* text, int focusId)
{
    ShowNotice(this, {text, NoticeIcon::Warning, "提示"});
    GetDlgItem(focusId)->SetFocus();
    return FALSE;
}

void CEmployeeCheckDlg::SetRowTexts(int row, const CString* values)
{
    for (int index = 0; index < 10; ++index)
        m_list.SetItemText(row, kValueColumns[index], values[index]);
    CString text;
    GetDlgItemText(IDC_EMPLOYEE_NAME, text);
    m_list.SetItemText(row, 4, text);
    GetDlgItemText(IDC_EMPLOYEE_DEPARTMENT, text);
    m_list.SetItemText(row, 5, text);
}

BOOL CEmployeeCheckDlg::Save()
{
    // No keeps the entry pending: the caller must not go on as if it were done.
    if (ShowNotice(this, {"确认要保存吗？", NoticeIcon::Question, "确认"}, MB_YESNO) != IDYES)
        return FALSE;
    if (!IsEditLegit(this))
        return FALSE;
    CString values[10];
    GetTextCtrl(values);
    if (values[0].IsEmpty())
        return Refuse("单据编号不能为空！", IDC_BNUM);
    if (values[1].IsEmpty())
        return Refuse(m_nMode == TRAINING ? "培训人员不能为空！" : "考评人员不能为空！", IDC_PERSON);
    if (values[3].IsEmpty())
        return Refuse("员工编号不能为空！", IDC_ENUM);
    const CString markedId = RowId(m_nRow);
    const CString newId = m_nRow < 0 ? CMyHelper::CreateGUID() : CString();
    BOOL taken = FALSE;
    Notice failed;
    {
        CTransactionGuard guard;
        CString sql;
        sql.Format("select id from %s where bnum = '%s' and id <> '%s'", Table(), DoubleQuotes(values[0]),
                   DoubleQuotes(markedId));
        taken = !CAdoUtil::ExecuteString(sql).IsEmpty();
        if (!taken) {
            if (m_nRow >= 0) {
                sql.Format("update %s set bnum = '%s', %s = '%s', fdate = '%s', enum = '%s', bdate = '%s', "
                           "edate = '%s', content = '%s', request = '%s', result = '%s', remark = '%s' "
                           "where id = '%s'",
                           Table(), DoubleQuotes(values[0]), PersonColumn(), DoubleQuotes(values[1]),
                           DoubleQuotes(values[2]), DoubleQuotes(values[3]), DoubleQuotes(values[4]),
                           DoubleQuotes(values[5]), DoubleQuotes(values[6]), DoubleQuotes(values[7]),
                           DoubleQuotes(values[8]), DoubleQuotes(values[9]), DoubleQuotes(markedId));
            } else {
                CString list;
                CViewKitHelper::GetReplaceString(list, values, 10);
                sql.Format("insert into %s (id, pid, name, bnum, %s, fdate, enum, bdate, edate, content, request, "
                           "result, remark) values ('%s', '0', '', %s)",
                           Table(), PersonColumn(), newId.GetString(), list.GetString());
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
    if (taken) {
        ShowNotice(this, {"此单据编号已经存在，请重新输入!", NoticeIcon::Information, "提示"});
        m_edits[0].SetFocus();
        m_edits[0].SetSel(0, -1);
        return FALSE;
    }
    if (m_nRow < 0) {
        m_nRow = m_list.InsertItem(m_list.GetItemCount(), values[0]);
        m_ids.push_back(newId);
        m_list.SetItemData(m_nRow, reinterpret_cast<DWORD_PTR>(&m_ids.back()));
    }
    SetRowTexts(m_nRow, values);
    ShowNotice(this, {"你的记录已成功保存！", NoticeIcon::Information, "成功"});
    EnableCtrl(FALSE);
    return TRUE;
}

void CEmployeeCheckDlg::OnDelButton()
{
    if (m_nRow < 0 ||
        ShowNotice(this, {"确认要删除吗？删除后数据将无法恢复！", NoticeIcon::Question, "确认"}, MB_YESNO) != IDYES)
        return;
    CString sql;
    sql.Format("delete from %s where id = '%s'", Table(), DoubleQuotes(RowId(m_nRow)));
    if (!CAdoUtil::ExecuteNonQuerySql(sql)) {
        ShowNotice(this, WriteFailed("删除失败！"));
        return;
    }
    m_list.DeleteItem(m_nRow);
    m_nRow = -1;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
}

BOOL CEmployeeCheckDlg::IsSave()
{
    if (!Pending())
        return TRUE;
    if (WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}))
        return Save();
    EnableCtrl(FALSE);
    return TRUE;
}

void CEmployeeCheckDlg::OnCloseButton()
{
    if (IsSave())
        EndDialog(IDOK);
}

void CEmployeeCheckDlg::OnClose()
{
    OnCloseButton();
}

void CEmployeeCheckDlg::OnCancel()
{
    OnCloseButton();
}

void CEmployeeCheckDlg::OnDestroy()
{
    m_list.DeleteAllItems();
    m_ids.clear();
    CBusinessDlg::OnDestroy();
}
