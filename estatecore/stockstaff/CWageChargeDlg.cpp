/*
 * Shows and saves the wage sheet of one month, with columns built from the wage items in use.
 * OnInitDialog loads the items, then OnQueryButton lists the matching employees and fills their
 * amounts through GetCharge and SetItemText. An edited cell reaches ColChange, which recomputes
 * the row's totals; OnSaveButton collects the item cells for SaveWageSheet. The item vectors fix
 * the column positions throughout, and each list row carries a pointer into m_listed, so rows must
 * go before the entries they point to.
 */
#include "estatecore/stockstaff/CWageChargeDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/WageWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_YEAR = 3141,
    IDC_MONTH = 4003,
    IDC_FILTER_NUMBER = 4002,
    IDC_FILTER_NAME = 3006,
    IDC_FILTER_DEPARTMENT = 19182,
    IDC_FILTER_DUTY = 5011
};

// These words are the values of wagename.type in the queries and also choose between the two item
// vectors, so they must match the stored text exactly.
const char kIncome[] = "收入";
const char kDeduction[] = "扣款";

}  // namespace

BEGIN_MESSAGE_MAP(CWageChargeDlg, CBusinessDlg)
    ON_BN_CLICKED(3148, OnQueryButton)
    ON_BN_CLICKED(3147, OnSaveButton)
    ON_BN_CLICKED(3138, OnPrintButton)
    ON_BN_CLICKED(3179, OnExportButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_MESSAGE(WM_LISTCTRL_EDITED, ColChange)
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CWageChargeDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CWageChargeDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    const std::pair<int, int> limits[] = {
        {IDC_YEAR, 4}, {IDC_MONTH, 2}, {IDC_FILTER_NUMBER, 100}, {IDC_FILTER_NAME, 20}};
    for (const auto& [id, limit] : limits)
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(limit);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    // GetWageNames also loads the two item vectors, so it must run before the loop below and the
    // first query, which both rely on their sizes.
    CViewKitHelper::FillListHeader(&m_list, GetWageNames(), 80);
    m_editor.AcceptSeparators();  // every amount is read and stored without them
    m_editor.CreateEx(this, &m_list, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_WANTRETURN, static_cast<UINT>(-1));
    // Columns 0 to 5 describe the employee. With 3 incomes and 2 deductions, 6 to 8 are incomes, 9
    // the gross pay, 10 and 11 deductions and 12 the net pay. The loop runs through 12 and so
    // includes both totals, which Recompute writes again after an edit.
    for (int column = 6; column <= 7 + Incomes() + Deductions(); ++column)
        m_editor.Insert(column);
    const CString today = CStringHelper::GetCurDate();
    // A date such as 2024-03-15 gives "2024" and "03".
    SetDlgItemText(IDC_YEAR, today.Left(4));
    SetDlgItemText(IDC_MONTH, today.Mid(5, 2));
    // The filters must be filled before the query reads them.
    FillComBox();
    OnQueryButton();
    return TRUE;
}

CString CWageChargeDlg::GetWageNames()
{
    // Fills the item vectors and builds the header titles in one pass, so the order of titles and
    // items agrees. A total follows each kind, even one without items, which keeps the column
    // arithmetic valid.
    m_incomes.clear();
    m_deductions.clear();
    CString titles = "年度,月份,员工编号,员工姓名,所属部门,职务";
    for (const char* kind : {kIncome, kDeduction}) {
        CString sql;
        sql.Format("select name, charge, id from wagename where isuse = '1' and type = '%s' order by odr", kind);
        CAdoRows rows;
        CAdoUtil::ReadRows(sql, rows);
        auto& items = CString(kind) == kIncome ? m_incomes : m_deductions;
        for (const auto& row : rows) {
            // Items past the limit, in display order, get no column and are therefore neither
            // shown nor saved.
            if (static_cast<int>(items.size()) < kMaxItems)
                items.push_back({row[0], row[1], row[2]});
        }
        for (const WageItem& item : items)
            titles += "," + item.name;
        titles += CString(kind) == kIncome ? ",应发合计" : ",实发合计";
    }
    return titles;
}

void CWageChargeDlg::FillComBox()
{
    CAdoRows rows;
    CAdoUtil::ReadRows("select sectionname from sectionctrl", rows);
    CString departments = "所有,";
    for (const auto& row : rows)
        departments += row[0] + ",";
    CViewKitHelper::FillComboBox(static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DEPARTMENT)), departments, ",");
    auto* duty = static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DUTY));
    CViewKitHelper::initComBox(duty, "职务");
    duty->InsertString(0, "所有");
    duty->SetCurSel(0);
}

CString CWageChargeDlg::DefaultList(const std::vector<WageItem>& items) const
{
    CString list;
    for (const WageItem& item : items)
        list += item.charge + ",";
    return list;
}

// An item without an amount of the sheet's month takes the amount of the
// employee's latest earlier month that holds the item.
CString CWageChargeDlg::GetCharge(const CString& employeeId, const CString& kind)
{
    const bool income = kind == kIncome;
    const auto& items = income ? m_incomes : m_deductions;
    CString amounts;
    // Adds exactly one comma per item, with or without an amount, so that positions in the text
    // match the columns. Each item costs one to three queries for each employee.
    for (const WageItem& item : items) {
        CString sql;
        // The match is by name and type, with no test of isuse, so an amount stored under a
        // retired version of the item is still found.
        sql.Format("select w.charge from wagecharge w, wagename n where w.nameid = n.id and w.ownerid = '%s' "
                   "and n.type = '%s' and w.name = '%s' and w.cyear = '%s' and w.cmonth = '%s'",
                   DoubleQuotes(employeeId), DoubleQuotes(kind), DoubleQuotes(item.name), DoubleQuotes(m_strYear),
                   DoubleQuotes(m_strMonth));
        CAdoRows rows;
        CAdoUtil::ReadRows(sql, rows);
        if (rows.empty()) {
            // Months are compared as text, which works for two digits: '09' sorts before '10', but
            // '9' would not. For January 2024 no month of 2024 is smaller, so the search falls to
            // 2023, where '12' comes first. Unlike the query above, this one goes by the item's
            // current id.
            sql.Format("select top 1 cyear, cmonth from wagecharge where ownerid = '%s' and nameid = '%s' and "
                       "(cast(cyear as integer) < %d or (cast(cyear as integer) = %d and cmonth < '%s')) "
                       "order by cast(cyear as integer) desc, cmonth desc",
                       DoubleQuotes(employeeId), DoubleQuotes(item.id), LeadingNumber(m_strYear),
                       LeadingNumber(m_strYear), DoubleQuotes(m_strMonth));
            CAdoRows month;
            CAdoUtil::ReadRows(sql, month);
            if (!month.empty()) {
                sql.Format("select w.charge from wagecharge w, wagename n where w.nameid = n.id and "
                           "w.ownerid = '%s' and n.type = '%s' and w.name = '%s' and w.cyear = '%s' and "
                           "w.cmonth = '%s'",
                           DoubleQuotes(employeeId), DoubleQuotes(kind), DoubleQuotes(item.name),
                           DoubleQuotes(month[0][0]), DoubleQuotes(month[0][1]));
                CAdoUtil::ReadRows(sql, rows);
            }
        }
        // Without any stored amount, a deduction takes its default while an income stays blank for
        // now.
        if (!rows.empty())
            amounts += rows[0][0];
        else if (!income)
            amounts += item.charge;
        amounts += ",";
    }
    // Only commas left means that no item has an amount, and then the defaults apply to the whole
    // kind. With income defaults 3000 and 200, an employee with nothing stored gets "3000,200,";
    // one with only the first stored as 3500 gets "3500,,", which shows as 3500 and 0.
    CString bare = amounts;
    bare.Remove(',');
    return bare.IsEmpty() ? DefaultList(items) : amounts;
}

void CWageChargeDlg::SetItemText(int row, int firstColumn, CString amounts, long double& sum)
{
    // Every comma ends one cell, so an amount must not contain one itself, or the later amounts
    // would shift to the right. The amounts are added to sum, which the caller sets to zero first.
    int column = firstColumn;
    while (!amounts.IsEmpty()) {
        CString amount;
        CStringHelper::DismemberCString(amount, amounts, ",");
        // Blank text and other forms of zero are all shown as "0".
        if (CStringHelper::atold(amount) == 0)
            amount = "0";
        m_list.SetItemText(row, column++, amount);
        sum += CStringHelper::atold(amount);
    }
}

void CWageChargeDlg::OnQueryButton()
{
    // The rows go first because their item data points into m_listed. An early return below leaves
    // the sheet empty.
    m_list.DeleteAllItems();
    m_listed.clear();
    m_nCurRow = -1;
    // Year and month are kept in members, so GetCharge and a later save use the queried month even
    // if the boxes have been changed since.
    GetDlgItemText(IDC_YEAR, m_strYear);
    CString month;
    GetDlgItemText(IDC_MONTH, month);
    if (m_strYear.IsEmpty()) {
        ShowNotice(this, {"请输入您要查询的年度！", NoticeIcon::Information, "提示"});
        GetDlgItem(IDC_YEAR)->SetFocus();
        return;
    }
    if (month.IsEmpty()) {
        ShowNotice(this, {"请输入您要查询的月份！", NoticeIcon::Information, "提示"});
        GetDlgItem(IDC_MONTH)->SetFocus();
        return;
    }
    // "3" becomes "03", the form in which months are stored and compared as text.
    m_strMonth.Format("%02d", LeadingNumber(month));
    CString name;
    CString number;
    GetDlgItemText(IDC_FILTER_NAME, name);
    GetDlgItemText(IDC_FILTER_NUMBER, number);
    if (name.Find('\'') >= 0 || number.Find('\'') >= 0) {
        AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！");
        return;
    }
    // The condition that is true for every row lets each filter be appended with "and", whichever
    // of them are set.
    CString sql = "select number, name, department, duty, id from employeeinfo where 1 = 1";
    CString condition;
    if (!name.IsEmpty()) {
        condition.Format(" and name like '%s%%' escape '\\'", LikeLiteral(name));
        sql += condition;
    }
    if (!number.IsEmpty()) {
        condition.Format(" and number like '%s%%' escape '\\'", LikeLiteral(number));
        sql += condition;
    }
    const CString duty = CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DUTY)));
    // The entry "所有" means no restriction, so no condition is added for it.
    if (duty != "所有") {
        condition.Format(" and duty = '%s'", DoubleQuotes(duty));
        sql += condition;
    }
    const CString department =
        CViewKitHelper::GetComBoxItemText(static_cast<CComboBox*>(GetDlgItem(IDC_FILTER_DEPARTMENT)));
    if (department != "所有") {
        condition.Format(" and department = '%s'", DoubleQuotes(department));
        sql += condition;
    }
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), m_strYear);
        m_list.SetItemText(index, 1, m_strMonth);
        // The first four values fill columns 2 to 5; the fifth, the employee's id, is kept only in
        // the row data.
        for (int column = 0; column < 4; ++column)
            m_list.SetItemText(index, column + 2, row[static_cast<size_t>(column)]);
        // The month's stored rows are kept as they are now, as the basis for the save. The amounts
        // stay empty until then.
        m_listed.push_back({row[4], {}, ReadMonthWages(row[4], m_strYear, m_strMonth)});
        // A std::list never moves its elements when it grows, so this pointer stays valid until
        // m_listed is cleared.
        m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(&m_listed.back()));
        // Incomes of 3500 and 0 with a deduction of 200 give a gross pay of 3500 and a net pay of
        // 3300.
        long double gross = 0;
        SetItemText(index, 6, GetCharge(row[4], kIncome), gross);
        m_list.SetItemText(index, 6 + Incomes(), CStringHelper::FormateFloat(gross, -1));
        long double deductions = 0;
        SetItemText(index, 7 + Incomes(), GetCharge(row[4], kDeduction), deductions);
        m_list.SetItemText(index, 7 + Incomes() + Deductions(), CStringHelper::FormateFloat(gross - deductions, -1));
    }
}

void CWageChargeDlg::OnClickShowList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    CListCtrlEditBase::OnOpen(&m_list, header);
}

long double CWageChargeDlg::SumOfCells(int row, int firstColumn, int count) const
{
    long double sum = 0;
    // Edited cells may hold separators, so "1,200" is read as 1200. A count of zero gives 0.
    for (int column = firstColumn; column < firstColumn + count; ++column)
        sum += CStringHelper::atold(WithoutCommas(m_list.GetItemText(row, column)));
    return sum;
}

void CWageChargeDlg::Recompute(int row)
{
    // Works from the cells on screen and reads nothing from the database, so unsaved edits count.
    // The columns must be laid out as in OnQueryButton.
    const long double gross = SumOfCells(row, 6, Incomes());
    m_list.SetItemText(row, 6 + Incomes(), CStringHelper::FormateFloat(gross, -1));
    const long double deductions = SumOfCells(row, 7 + Incomes(), Deductions());
    m_list.SetItemText(row, 7 + Incomes() + Deductions(), CStringHelper::FormateFloat(gross - deductions, -1));
}

LRESULT CWageChargeDlg::ColChange(WPARAM wParam, LPARAM)
{
    // The message carries the edited cell's NMLVDISPINFO. Only its row matters, since both totals
    // are computed again whichever column changed.
    const int row = reinterpret_cast<const NMLVDISPINFO*>(wParam)->item.iItem;
    if (row < 0 || row >= m_list.GetItemCount())
        return 0;
    m_nCurRow = row;
    Recompute(row);
    return 0;
}

// The listed employees' rows of the sheet's month are replaced as one whole,
// while they are as the query read them; rows of employees the list does not
// show stay.
void CWageChargeDlg::OnSaveButton()
{
    if (ShowNotice(this, {"确实要保存吗？", NoticeIcon::Question, "确认"}, MB_YESNO) != IDYES)
        return;
    std::vector<EmployeeWages> employees;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        // The entry is copied and the amounts go into the copy, so a second attempt does not
        // append to those of the first.
        employees.push_back(*reinterpret_cast<const EmployeeWages*>(m_list.GetItemData(row)));
        // Each kind is paired with its first column; the two totals lie outside both ranges and
        // are not saved.
        const std::pair<const std::vector<WageItem>*, int> kinds[] = {{&m_incomes, 6}, {&m_deductions, 7 + Incomes()}};
        for (const auto& [items, first] : kinds) {
            for (size_t index = 0; index < items->size(); ++index) {
                const WageItem& item = (*items)[index];
                employees.back().amounts.push_back(
                    {item.id, item.name, WithoutCommas(m_list.GetItemText(row, first + static_cast<int>(index)))});
            }
        }
    }
    if (const Notice failed = SaveWageSheet(m_strYear, m_strMonth, employees)) {
        ShowNotice(this, failed);
        return;
    }
    ShowNotice(this, {"数据保存成功！", NoticeIcon::Information, "成功"});
}

void CWageChargeDlg::OnPrintButton()
{
    PrintListCtrl(&m_list);
}

void CWageChargeDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "工资信息");
}

void CWageChargeDlg::OnDestroy()
{
    // The list control still exists while its parent handles WM_DESTROY, so the rows can be
    // removed before the entries they point to.
    m_list.DeleteAllItems();
    m_listed.clear();
    CBusinessDlg::OnDestroy();
}
