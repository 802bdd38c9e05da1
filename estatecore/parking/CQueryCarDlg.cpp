/*
 * Searches the CARINFO table and shows the vehicles found in a sortable list that can be exported.
 * The query button builds a WHERE clause from the inputs, while the reset button clears them and
 * runs the bare query. Both end in FillListCtrl, which rebuilds the list and decides whether
 * export is enabled. The column titles and the selected columns are tied together by their order
 * alone.
 */
#include "estatecore/parking/CQueryCarDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_SORT = 3114,
    IDC_MASTER = 3006,
    IDC_PLATE = 4005,
    IDC_PERMIT = 4004,
    IDC_LIST = 4154,
    IDC_QUERY = 3148,
    IDC_RESET = 3147,
    IDC_EXPORT = 3179,
    IDC_CLOSE = 3003
};

// Eighteen titles: the running number, then one for each of the seventeen columns of kCarQuery in
// the same order. A column added to one needs its counterpart in the other.
const char* const kCarTitles = "序号,车牌号码,所属区域,车辆类型,停车证号,车主姓名,电话,驾驶证号,车辆特征,车辆型号,"
                               "车辆颜色,车位编号,出入证号, 行驶证号,车底盘号,车架号,发动机号,车辆备注";

const char* const kCarQuery =
    "SELECT BRANDNUMBER, SUBJECTAREA, SORT, PARKINGNUMBER, CARMASTER, TELEPHONE, DRIVERNUMBER, "
    "[CHARACTER], MODEL, COLOR, carid, outnum, runnum, downnum, racknum, enginenum, REMARK "
    "FROM CARINFO";

// A prefix match of the typed text, its "%" and "_" taken as they are.
CString StartsWith(const char* column, const CString& text)
{
    // Empty text gives an empty condition, which drops that filter from the query. The leading "
    // and " means the result must follow another condition; plate "A12" gives " and BRANDNUMBER
    // like 'A12%' escape '\'".
    CString condition;
    if (!text.IsEmpty())
        condition.Format(" and %s like '%s%%' escape '\\'", column, LikeLiteral(text));
    return condition;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQueryCarDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_RESET, OnCancelButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CQueryCarDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_SORT, m_sort);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CQueryCarDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // Must exist before a query runs, because OnQueryButton and FillListCtrl send it their
    // progress.
    m_progress.Create(19043, nullptr);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    SetSortListHeader(&m_list, kCarTitles, 80);
    // Sorts the running number as an integer; as text, "10" would come before "2".
    m_list.SetHeaderType(0, CSortListCtrl::SORT_INTEGER, "-");
    CViewKitHelper::initComBox(&m_sort, "车辆类别");
    // OnQueryButton compares the chosen text with this entry, so the wording must stay the same in
    // both.
    m_sort.AddString("全部");
    m_sort.SelectString(-1, "全部");
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    return TRUE;
}

void CQueryCarDlg::OnQueryButton()
{
    CString master, plate, permit, sort;
    GetDlgItemText(IDC_MASTER, master);
    GetDlgItemText(IDC_PLATE, plate);
    GetDlgItemText(IDC_PERMIT, permit);
    GetDlgItemText(IDC_SORT, sort);
    for (const CString& text : {master, plate, permit, sort}) {
        if (text.Find('\'') >= 0) {
            AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", MB_OK);
            return;
        }
    }
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 0);
    CString sql;
    // The SORT condition is present even for "全部", as the pattern "%", so that the optional
    // conditions can start with " and ". A chosen type must match in full, unlike the three prefix
    // filters.
    sql.Format("%s WHERE SORT like '%s' escape '\\'%s%s%s", kCarQuery,
               sort == "全部" ? CString("%") : LikeLiteral(sort), StartsWith("CARMASTER", master),
               StartsWith("BRANDNUMBER", plate), StartsWith("PARKINGNUMBER", permit));
    FillListCtrl(sql);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
}

void CQueryCarDlg::FillListCtrl(const CString& sql)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        // The count is taken before the item is added, so numbering starts at 1. The running
        // number fills column 0, which is why the row's values are shifted by one.
        const int index = m_list.AddItem(CStringHelper::IntToString(m_list.GetItemCount() + 1));
        // Cell by cell, so that a value holding a comma stays whole.
        for (size_t column = 0; column < row.size(); ++column)
            m_list.SetItemText(index, static_cast<int>(column) + 1, row[column]);
    }
    m_list.SetRedraw(TRUE);
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 0);
}

// Handles the reset button, not a cancel: it clears the filters, leaves the dialog open and lists
// the vehicles unfiltered.
void CQueryCarDlg::OnCancelButton()
{
    m_sort.SelectString(-1, "全部");
    for (int id : {IDC_PERMIT, IDC_PLATE, IDC_MASTER})
        SetDlgItemText(id, "");
    FillListCtrl(kCarQuery);
}

void CQueryCarDlg::OnExportButton()
{
    CExportHelper::GetExportHelper().ExportToExcel(&m_list, "车辆信息", kCarTitles);
}
