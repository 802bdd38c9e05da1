/*
 * Lists deposits paid or refunded within a time window, prints selected records that have no bill
 * yet, and exports the list. OnQueryButton fixes m_paid from the option button before it builds
 * the SQL; the printing steps use that stored value, so switching the button afterwards does not
 * change how the listed rows are treated. Each list row carries its deposit id as item data, kept
 * by m_data, and OnPrintButton collects these ids for PrintSql. The printed state shown in the
 * list decides what may be printed.
 */
#include "estatecore/queries/CQueryForegiftDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_PAID = 19201,
    IDC_REFUNDED = 19202,
    IDC_START = 4019,
    IDC_START_TIME = 19127,
    IDC_END = 4020,
    IDC_END_TIME = 19088,
    IDC_NUM_CHECK = 19074,
    IDC_NUM = 4001,
    IDC_NAME_CHECK = 19076,
    IDC_NAME = 3006,
    IDC_ROOMNAME_CHECK = 19078,
    IDC_ROOMNAME = 19170,
    IDC_OP_CHECK = 19077,
    IDC_OP = 4002,
    IDC_STATE = 3115,
    IDC_TREE = 19075,
    IDC_QUERY = 3148,
    IDC_PRINT = 3138,
    IDC_EXPORT = 3179,
    IDC_LIST = 4154
};

// The text filters: each check box and the edit it switches.
constexpr FilterEdit kFilters[] = {
    {IDC_NUM_CHECK, IDC_NUM}, {IDC_NAME_CHECK, IDC_NAME}, {IDC_OP_CHECK, IDC_OP}, {IDC_ROOMNAME_CHECK, IDC_ROOMNAME}};

// Titles 1 to 13 stand in the same order as columns 1 to 13 selected by QuerySql. Column 0 shows a
// running number, while the id selected in that place goes into the item data.
const char kDepositTitles[] =
    "序号,客户编号,客户名称,费用名称,交费金额,交费日期,收费员,交费备注,交费单据,退还金额,退还日期,退费员,"
    "退还备注,退还单据";

}  // namespace

BEGIN_MESSAGE_MAP(CQueryForegiftDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NUM_CHECK, IDC_NUM_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAME_CHECK, IDC_NAME_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_OP_CHECK, IDC_OP_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ROOMNAME_CHECK, IDC_ROOMNAME_CHECK, OnFilterCheck)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickResultList)
    ON_NOTIFY(NM_CLICK, IDC_TREE, OnClickEstateTree)
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CQueryForegiftDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_TREE, m_estateTree);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CQueryForegiftDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CheckDlgButton(IDC_PAID, BST_CHECKED);
    FillEstateTree(&m_estateTree, m_data, 1, FALSE, 3);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    CViewKitHelper::FillListHeader(&m_list, kDepositTitles, 80);
    m_list.SetColumnWidth(0, 60);
    // The edits wait for their check boxes, export waits for a result with rows, and print waits
    // for a click on an unprinted row.
    for (int id : {IDC_NUM, IDC_NAME, IDC_ROOMNAME, IDC_OP, IDC_EXPORT, IDC_PRINT})
        GetDlgItem(id)->EnableWindow(FALSE);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    SetDlgItemText(IDC_PRINT, "打  印");
    // The start picker is set one day back; the end picker keeps its own value.
    const CString yesterday = CStringHelper::GetDate(CStringHelper::GetCurDate(), 0, 0, -1);
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_START))->SetTime(CStringHelper::StringToTime(yesterday));
    auto* state = static_cast<CComboBox*>(GetDlgItem(IDC_STATE));
    for (const char* text : {"全部", "否", "是"})
        state->AddString(text);
    state->SetCurSel(0);
    return TRUE;
}

void CQueryForegiftDlg::OnDestroy()
{
    CBusinessDlg::OnDestroy();
    // m_data serves both the estate tree and the item data of the list rows, so FillListCtrl
    // cannot free it between queries. Ids from earlier queries stay in it until the dialog is
    // destroyed.
    m_data.Free();
}

void CQueryForegiftDlg::OnFilterCheck(UINT id)
{
    FollowFilterCheck(this, kFilters, id);
}

void CQueryForegiftDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    CheckItemUnderCursor(&m_estateTree);
}

CString CQueryForegiftDlg::Moment(int dateId, int timeId) const
{
    CTime date;
    CTime time;
    static_cast<CDateTimeCtrl*>(GetDlgItem(dateId))->GetTime(date);
    static_cast<CDateTimeCtrl*>(GetDlgItem(timeId))->GetTime(time);
    // The day comes from one picker and the clock time from the other. Mid(11) drops the ten
    // characters of the day and the blank after them.
    return CStringHelper::TimeToString(date, 0) + " " + CStringHelper::TimeToString(time, 1).Mid(11);
}

// "" when the filter is off.
CString CQueryForegiftDlg::Filter(int checkId, int editId) const
{
    // A checked box with an empty edit also gives an empty text, so QuerySql adds no condition for
    // it.
    CString text;
    if (IsDlgButtonChecked(checkId) == BST_CHECKED)
        GetDlgItemText(editId, text);
    return text;
}

CString CQueryForegiftDlg::QuerySql() const
{
    CString conditions;
    CString part;
    if (const CString room = Filter(IDC_ROOMNAME_CHECK, IDC_ROOMNAME); !room.IsEmpty()) {
        // The name is tested in a subquery rather than a join, so a deposit appears once however
        // many room rows match.
        part.Format(" AND exists(select 1 from room r where r.num = c.roomid and r.name like '%s%%' escape '\\')",
                    LikeLiteral(room));
        conditions += part;
    }
    if (const CString num = Filter(IDC_NUM_CHECK, IDC_NUM); !num.IsEmpty()) {
        part.Format(" AND C.ROOMID LIKE '%s%%' escape '\\'", LikeLiteral(num));
        conditions += part;
    }
    if (const CString name = Filter(IDC_NAME_CHECK, IDC_NAME); !name.IsEmpty()) {
        part.Format(" AND C.NAME LIKE '%s%%' escape '\\'", LikeLiteral(name));
        conditions += part;
    }
    // The operator's pattern is taken as typed: "%" in it is a wildcard, a "[" is itself.
    if (const CString op = Filter(IDC_OP_CHECK, IDC_OP); !op.IsEmpty()) {
        part.Format(m_paid ? " AND f.opid in (select id from operatorpopedom where username like '%s' escape '\\')"
                           : " AND f.qopid in (select id from operatorpopedom where name like '%s' escape '\\')",
                    LikeWildcards(op));
        conditions += part;
    }
    // A date stored without its clock time is compared by its day.
    const CString start = Moment(IDC_START, IDC_START_TIME);
    const CString end = Moment(IDC_END, IDC_END_TIME);
    const char* date = m_paid ? "f.paydate" : "f.qdate";
    // Values of up to ten characters are compared with both bounds cut to the day. With a window
    // starting at 08:00, a deposit stored with just the starting day is still found, although its
    // time is unknown.
    part.Format(" And ((len(%s) > 10 and %s between '%s' and '%s') or (len(%s) <= 10 and %s between '%s' and '%s'))",
                date, date, start, end, date, date, start.Left(10), end.Left(10));
    conditions += part;
    CString state;
    GetDlgItemText(IDC_STATE, state);
    if (state != "全部") {
        // The filter goes to the printed flag of the side being queried, so a deposit with a
        // printed receipt can still count as an unprinted refund.
        part.Format(" and %s = '%s'", m_paid ? "f.isp" : "f.qisp", DoubleQuotes(state));
        conditions += part;
    }
    // The conditions are appended and not formatted in, because they contain percent signs from
    // the LIKE patterns. The texts "未打印" and "打印" produced here are compared literally by
    // OnClickResultList and OnPrintButton and must be changed together with them.
    return "select f.id, c.roomid, c.name, f.name, f.paysum, f.paydate, (select username from operatorpopedom where "
           "id = f.opid), f.remark, CASE f.isp WHEN '否' THEN '未打印' ELSE '打印' END, f.qsum, f.qdate, (select "
           "username from operatorpopedom where id = f.qopid), f.qremark, CASE f.qisp WHEN '否' THEN '未打印' ELSE "
           "'打印' END from foregiftmng f, companyinfo c where f.isblank = '0' and f.companyid = c.id" +
           conditions;
}

void CQueryForegiftDlg::OnQueryButton()
{
    if (!IsEditLegit(this))
        return;
    // The new result has no clicked row yet, so printing stays off until OnClickResultList allows
    // it.
    GetDlgItem(IDC_PRINT)->EnableWindow(FALSE);
    m_paid = IsDlgButtonChecked(IDC_PAID) == BST_CHECKED;
    m_list.SetColumnWidth(0, 60);
    FillListCtrl(QuerySql());
    // No totals rows are added here, so a single row already means a record to export.
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 0);
}

void CQueryForegiftDlg::FillListCtrl(const CString& sql)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    CAdoRows rows;
    if (CAdoUtil::ReadRows(sql, rows)) {
        for (const auto& row : rows) {
            CString number;
            number.Format("%d", m_list.GetItemCount() + 1);
            const int index = m_list.InsertItem(m_list.GetItemCount(), number);
            // The id is not visible in the list; OnPrintButton reads it back from the item data to
            // select the deposits.
            m_list.SetItemData(index, m_data.Keep(row[0]));
            // Starts at 1 because result column 0 is the id. The bound of 14 matches both the
            // titles and the select list.
            for (int column = 1; column < 14; ++column)
                m_list.SetItemText(index, column, row[static_cast<size_t>(column)]);
        }
    }
    m_list.SetRedraw(TRUE);
}

void CQueryForegiftDlg::OnClickResultList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_list.GetSelectionMark();
    // The selection mark is -1 when there is none, hence the range test. Just the marked row is
    // looked at here; with several rows selected, OnPrintButton checks each of them.
    const BOOL open = row >= 0 && row < m_list.GetItemCount() && m_list.GetItemText(row, StateColumn()) == "未打印";
    GetDlgItem(IDC_PRINT)->EnableWindow(open);
}

// Both variants return their columns in the same order and differ in the time, remark, amount,
// operator and printed flag they take. A deposit has no unit or unit price, so these are blank,
// with a quantity of 1. The ids must arrive as a quoted, comma-separated list.
CString CQueryForegiftDlg::PrintSql(const CString& ids) const
{
    const char* paid = "select c.roomid as 房间号, c.name as 名称, f.paydate as 收费时间, f.remark as 描述, f.name as "
                       "费用名称, f.paysum as 收费金额, (select username from operatorpopedom where id = f.opid) as "
                       "操作员, '' as 单位, '' as 单价, '1' as 数量, '押金' as 费用类型, f.isp, f.id";
    const char* refunded = "select c.roomid as 房间号, c.name as 名称, f.qdate as 退款时间, f.qremark as 备注, f.name "
                           "as 费用名称, f.qsum as 退款金额, (select username from operatorpopedom where id = "
                           "f.qopid) as 操作员, '' as 单位, '' as 单价, '1' as 数量, '押金' as 费用类型, f.qisp as "
                           "isp, f.id";
    CString sql;
    sql.Format("%s from foregiftmng f, companyinfo c where f.companyid = c.id and f.id in (%s)",
               m_paid ? paid : refunded, ids.GetString());
    return sql;
}

void CQueryForegiftDlg::OnPrintButton()
{
    if (ShowNotice(this, {"确实要打印单据吗？", NoticeIcon::Warning, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    // The empty literal lets each id be added with a comma before it: ids 7 and 9 give '','7','9'.
    CString ids = "''";
    std::vector<int> rows;
    for (POSITION position = m_list.GetFirstSelectedItemPosition(); position;) {
        const int row = m_list.GetNextSelectedItem(position);
        // One printed record in the selection stops the whole job before the print dialog opens,
        // so nothing is printed in part.
        if (m_list.GetItemText(row, StateColumn()) == "打印") {
            ShowNotice(this,
                       {"存在打印过的单据！\n只能打印没有打印过的单据，要打印已打印过的单据，请到单据查询中去打印！",
                        NoticeIcon::Information, "提示"});
            return;
        }
        ids += ",'" + DoubleQuotes(CItemTexts::Of(m_list.GetItemData(row))) + "'";
        rows.push_back(row);
    }
    // When the print dialog returns false, the rows keep their state and can be printed later.
    if (!ShowPrintDlg(PrintSql(ids), FALSE, m_paid ? 1049 : 1050, "现金", 0))
        return;
    // The remembered rows are marked without a new query, and the check above then refuses them on
    // the next attempt.
    for (int row : rows)
        m_list.SetItemText(row, StateColumn(), "打印");
}

void CQueryForegiftDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "押金记录");
}
