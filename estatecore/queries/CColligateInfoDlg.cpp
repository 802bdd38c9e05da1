/*
 * Runs one of three room and contract queries for the checked cells and shows the rows in a shared
 * list. OnQueryButton reads the tree and the combo, sets the title and columns, and hands the cell
 * ids to the matching fill method; the two contract queries differ only in their end-date
 * condition and share FillPactRows. A kind is recognised by its combo text, so the literals in
 * FillComBox, OnSelchangeTypeCombo and OnQueryButton have to stay equal.
 */
#include "estatecore/queries/CColligateInfoDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_TREE = 19075,
    IDC_KIND = 4054,
    IDC_DAYS = 3121,
    IDC_DAYS_LABEL = 19196,
    IDC_TITLE = 3178,
    IDC_LIST = 4154,
    IDC_QUERY = 3148,
    IDC_PRINT = 3138,
    IDC_EXPORT = 3179
};

// Field n of a row goes to column n + 1, after the serial number, so these headings have to keep
// the order of the select in FillNullListCtrl.
const char kVacantHeader[] = "序号,房间编号,房间名称,建筑面积,套内面积";
const char kPactHeader[] = "序号,房间编号,房间名称,客户名称,合同开始日,合同结束日";

// Companies of the rooms of the cells; one without a contract end date has no
// ended contract. The end date's condition follows.
const char kPactSql[] = "select r.num, r.name, c.name, c.bpactdate, c.epactdate from room r, companyinfo c where r.num "
                        "= c.roomid and r.pid in(%s) and c.epactdate is not null and c.epactdate <> '' and ";

}  // namespace

BEGIN_MESSAGE_MAP(CColligateInfoDlg, CBusinessDlg)
    ON_NOTIFY(NM_CLICK, IDC_TREE, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_TREE, OnItemexpandingEstateTree)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_CBN_SELCHANGE(IDC_KIND, OnSelchangeTypeCombo)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CColligateInfoDlg::~CColligateInfoDlg()
{
    // OnDestroy has already freed the texts if there was a window, so Free has to accept a second
    // call.
    FreeData();
}

void CColligateInfoDlg::FreeData()
{
    m_data.Free();
}

void CColligateInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_TREE, m_estateTree);
    DDX_Control(dx, IDC_KIND, m_kind);
    DDX_Control(dx, IDC_LIST, m_list);
}

int CColligateInfoDlg::OnCreate(LPCREATESTRUCT create)
{
    // Returning -1 from WM_CREATE makes Windows give up the window, so the progress window is made
    // only after the base class succeeds.
    if (CBusinessDlg::OnCreate(create) == -1)
        return -1;
    m_progress.Create(19043, nullptr);
    return 0;
}

void CColligateInfoDlg::OnDestroy()
{
    CBusinessDlg::OnDestroy();
    FreeData();
}

BOOL CColligateInfoDlg::OnInitDialog()
{
    // The base call comes first: in MFC it runs DoDataExchange, which binds the tree, combo and
    // list members to their controls.
    CBusinessDlg::OnInitDialog();
    // The tree builds its check box images when the style is switched on, so the bit is cleared
    // first to make setting it a real change. This has to happen before the tree is filled.
    m_estateTree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_estateTree.ModifyStyle(0, TVS_CHECKBOXES);
    FillEstateTree(&m_estateTree, m_data, 1, FALSE, 3);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    m_titleFont.CreateFont(12, 6, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    GetDlgItem(IDC_TITLE)->SetFont(&m_titleFont);
    FillComBox();
    CViewKitHelper::FillListHeader(&m_list, kVacantHeader, 80);
    return TRUE;
}

void CColligateInfoDlg::FillComBox()
{
    for (const char* kind : {"空房", "到期合同", "即将到期合同"})
        m_kind.AddString(kind);
    // A selection made from code sends no CBN_SELCHANGE, so OnSelchangeTypeCombo does not run here
    // and the days box keeps the visibility it was created with.
    m_kind.SelectString(-1, "空房");
}

void CColligateInfoDlg::OnSelchangeTypeCombo()
{
    CString kind;
    // During CBN_SELCHANGE the combo's window text can still be the old choice, so the text is
    // taken from the selected list entry.
    m_kind.GetLBText(m_kind.GetCurSel(), kind);
    const int show = kind == "即将到期合同" ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_DAYS)->ShowWindow(show);
    GetDlgItem(IDC_DAYS_LABEL)->ShowWindow(show);
}

void CColligateInfoDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    CheckItemUnderCursor(&m_estateTree);
}

void CColligateInfoDlg::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (HTREEITEM item = m_estateTree.GetSelectedItem())
        OnTreeCheckClick(&m_estateTree, item, FALSE);
}

void CColligateInfoDlg::OnQueryButton()
{
    const CString cells = GetCheckedCellIDs(&m_estateTree);
    CString kind;
    m_kind.GetWindowText(kind);
    m_list.DeleteAllItems();
    // Stays 0 if the combo text matches no branch, which turns both buttons off.
    int records = 0;
    if (kind == "空房") {
        m_title = "空房信息";
        CViewKitHelper::FillListHeader(&m_list, kVacantHeader, 80);
        FillNullListCtrl(cells);
        // FillNullListCtrl ends with a blank row and a total row even without any rooms. Three
        // vacant rooms give 5 rows and 3 records; none give 2 rows and 0 records. The contract
        // lists have no such rows.
        records = m_list.GetItemCount() - 2;
    } else if (kind == "到期合同") {
        m_title = "到期合同信息";
        CViewKitHelper::FillListHeader(&m_list, kPactHeader, 80);
        FillEndPactListCtrl(cells);
        records = m_list.GetItemCount();
    } else if (kind == "即将到期合同") {
        m_title = "即将到期合同信息";
        CViewKitHelper::FillListHeader(&m_list, kPactHeader, 80);
        FillWarnPactListCtrl(cells);
        records = m_list.GetItemCount();
    }
    SetDlgItemText(IDC_TITLE, m_title);
    GetDlgItem(IDC_EXPORT)->EnableWindow(records > 0);
    GetDlgItem(IDC_PRINT)->EnableWindow(records > 0);
}

void CColligateInfoDlg::FillNullListCtrl(const CString& cells)
{
    // Vacancy is judged in one of two ways: in the NAME state by a missing owner, where null and
    // empty text both count, otherwise by the room's own isbelong mark.
    const char* vacant = CPopedomMng::GetPopedomMng()->GetBelongState() == "NAME"
                             ? " (r.ownerid = '' or r.ownerid is null) "
                             : " r.isbelong = '否'";
    CString sql;
    sql.Format("select r.num, r.name, r.buildarea, r.usearea from room r where %s and r.pid in(%s)", vacant, cells);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    long double building = 0;
    long double usable = 0;
    for (const auto& row : rows) {
        // The count is read before the row is added, so the first row gets index 0 and serial
        // number 1.
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        for (int column = 0; column < 4; ++column)
            m_list.SetItemText(index, column + 1, row[static_cast<size_t>(column)]);
        // Fields 2 and 3 are the two areas, shown in columns 3 and 4, where the total row puts
        // their sums.
        building += CStringHelper::atold(row[2]);
        usable += CStringHelper::atold(row[3]);
    }
    m_list.InsertItem(m_list.GetItemCount(), "");
    const int total = m_list.InsertItem(m_list.GetItemCount(), "合计");
    m_list.SetItemText(total, 3, CStringHelper::FormateFloat(building, -1));
    m_list.SetItemText(total, 4, CStringHelper::FormateFloat(usable, -1));
}

void CColligateInfoDlg::FillPactRows(const CString& sql)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        for (int column = 0; column < 5; ++column)
            m_list.SetItemText(index, column + 1, row[static_cast<size_t>(column)]);
    }
}

void CColligateInfoDlg::FillEndPactListCtrl(const CString& cells)
{
    CString sql;
    // A contract that ends today already counts as ended. The appended condition follows the cell
    // list, so the arguments have to stay in the order cells, date.
    sql.Format(CString(kPactSql) + "c.epactdate <= '%s'", cells, CStringHelper::GetCurDate());
    FillPactRows(sql);
}

void CColligateInfoDlg::FillWarnPactListCtrl(const CString& cells)
{
    CString typed;
    GetDlgItemText(IDC_DAYS, typed);
    // Anything that is not a number, such as an empty box, counts as 0 days.
    const int days = CStringHelper::IsNumber(typed) ? LeadingNumber(typed) : 0;
    const CString today = CStringHelper::GetCurDate();
    CString limit = CStringHelper::GetDate(today, 0, 0, days);
    // The limit is brought to yyyy-mm-dd before it goes into the query, a form in which text order
    // is also date order. Both ends of the range are inclusive, so a contract ending today appears
    // here as well as among the ended ones.
    CStringHelper::DateFormate(limit, "yyyy-mm-dd");
    CString sql;
    sql.Format(CString(kPactSql) + "c.epactdate <= '%s' and c.epactdate >= '%s'", cells, limit, today);
    FillPactRows(sql);
}

void CColligateInfoDlg::OnExportButton()
{
    // Uses the title of the last query, not the combo's present choice, which may have changed
    // since the list was filled.
    CExportHelper::ExportListToExcel(&m_list, m_title);
}

void CColligateInfoDlg::OnPrintButton()
{
    PrintListCtrl(&m_list);
}
