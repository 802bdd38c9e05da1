/*
 * Lists a room's past charges for a time span in one of two shapes, single records or bills with
 * their lines, as the check box says. OnQuery builds the list statement and the print statement
 * from the same conditions, so printing follows the last query and not what the pickers show by
 * then. Each row's id lives in m_ids and is reached through the item data; voiding reads it back
 * together with the bill number in column 1. Printing and a successful void both close the dialog.
 */
#include "estatecore/collection/CHistoryFeeDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/CollectionWrites.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/collection/PickedTime.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <vector>

namespace {

enum : int {
    IDC_START = 4019,
    IDC_START_TIME = 4021,
    IDC_END = 4020,
    IDC_END_TIME = 4022,
    IDC_BILLS = 19167,
    IDC_QUERY = 3148,
    IDC_LIST = 4154,
    IDC_EXPORT = 3179,
    IDC_PRINT = 3,
    IDC_VOID = 19165
};

// The titles must keep the order of the columns selected in OnQuery. Column 0 shows a running
// number in place of the selected id, so 数量 is column 5 here and field 5 of the record query.
const char* const kRecordTitles = "序号,房间号,名称,收费时间,费用名称,数量,单价,单位,收费金额,备注";
const char* const kBillTitles = "序号,单据号,房间号,名称,收费时间,费用名称,数量,单价,单位,收费金额,备注";

}  // namespace

BEGIN_MESSAGE_MAP(CHistoryFeeDlg, CDialog)
    ON_BN_CLICKED(IDC_QUERY, OnQuery)
    ON_BN_CLICKED(IDC_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_PRINT, OnPrint)
    ON_BN_CLICKED(IDC_VOID, OnVoid)
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CHistoryFeeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CHistoryFeeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    CViewKitHelper::FillListHeader(&m_list, kRecordTitles, 80);
    for (int id : {IDC_EXPORT, IDC_VOID, IDC_PRINT})
        GetDlgItem(id)->EnableWindow(FALSE);
    // The start date and the check box must be set before OnQuery, which reads both for the first
    // listing.
    PickYesterday(this, IDC_START);
    CheckDlgButton(IDC_BILLS, BST_CHECKED);
    OnQuery();
    return TRUE;
}

void CHistoryFeeDlg::OnQuery()
{
    const CString start = PickedMoment(this, IDC_START, IDC_START_TIME);
    const CString end = PickedMoment(this, IDC_END, IDC_END_TIME);
    // Kept from the moment of the query: the buttons then act on the shape that is listed, even if
    // the box is changed afterwards.
    m_bills = IsDlgButtonChecked(IDC_BILLS) ? TRUE : FALSE;
    const CString room = DoubleQuotes(m_strRoomID);
    CString list;
    if (!m_bills) {
        const CString records = GetChargeListSql(start, end, m_strRoomID, "%", "%", "%", "%", "%", 1, 1, 1);
        m_printSql.Format("select * from (%s) as tst where isp = '%s'", records, "否");
        list.Format(
            "select id,房间号,名称,收费时间,费用名称,数量,单价,单位,收费金额,描述 from (%s) as tst where isp = '%s'",
            records, "否");
    } else {
        // The join gives one row per bill line, so a bill with three lines fills three rows with
        // the same number. Both ends of the time span are included.
        const CString bills = "from feebill f, feebillitem fi where fi.pid = f.id and f.state = '1' and f.roomid = '" +
                              room + "' and f.chargetime between '" + start + "' and '" + end + "'";
        m_printSql = "select f.roomid, f.name as oname, f.chargetime, fi.remark as firemark, fi.name, fi.charge, "
                     "f.billnum, fi.unit, fi.unitprice, fi.amount, f.remark " +
                     bills;
        list = "select fi.entityid, f.billnum, f.roomid, f.name, f.chargetime, fi.name, fi.amount, fi.unitprice, "
               "fi.unit, fi.charge, fi.remark " +
               bills + " order by f.billnum, f.chargetime, fi.name";
    }
    CViewKitHelper::FillListHeader(&m_list, m_bills ? kBillTitles : kRecordTitles, 80);
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    // The rows go first, because their item data refers to the texts freed here.
    m_ids.Free();
    // The bill shape has the bill number as an extra column 1, which moves quantity from 5 to 6
    // and amount from 8 to 9.
    const int quantity = m_bills ? 6 : 5;
    const int amount = m_bills ? 9 : 8;
    CAdoRows rows;
    CAdoUtil::ReadRows(list, rows);
    for (const auto& row : rows) {
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        m_list.SetItemData(index, m_ids.Keep(row[0]));
        // Starts at 1 because field 0, the id, went into the item data.
        for (int column = 1; column < static_cast<int>(row.size()); ++column) {
            const bool number = column == quantity || column == amount;
            m_list.SetItemText(index, column,
                               number ? CStringHelper::FormateFloat(CStringHelper::atold(row[column]), -1)
                                      : row[column]);
        }
    }
    m_list.SetRedraw(TRUE);
    UpdateButtons();
}

void CHistoryFeeDlg::UpdateButtons()
{
    const BOOL rows = m_list.GetItemCount() > 0;
    GetDlgItem(IDC_EXPORT)->EnableWindow(rows);
    GetDlgItem(IDC_PRINT)->EnableWindow(rows);
    // Only the bill shape can be voided: in the record shape column 1 holds the room number, which
    // VoidListed would take for a bill number.
    GetDlgItem(IDC_VOID)->EnableWindow(rows && m_bills);
}

void CHistoryFeeDlg::OnExport()
{
    CExportHelper::ExportListToExcel(&m_list, "最近收费记录");
}

void CHistoryFeeDlg::OnPrint()
{
    ShowPrintDlg(m_printSql, m_bills, 1049, "现金", 0);
    EndDialog(IDOK);
}

Notice CHistoryFeeDlg::VoidListed()
{
    std::vector<ListedBillRow> rows;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        rows.push_back({m_list.GetItemText(row, 1), CItemTexts::Of(m_list.GetItemData(row))});
    return VoidBills(m_strRoomID, rows);
}

void CHistoryFeeDlg::OnVoid()
{
    if (ShowNotice(this, {"确认要作废这些单据吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    // A notice means the void did not go through, so the dialog stays open with its rows.
    if (const Notice refused = VoidListed()) {
        ShowNotice(this, refused);
        return;
    }
    GetDlgItem(IDC_VOID)->EnableWindow(FALSE);
    GetDlgItem(IDC_PRINT)->EnableWindow(FALSE);
    EndDialog(IDOK);
}

void CHistoryFeeDlg::OnDestroy()
{
    m_ids.Free();
    CDialog::OnDestroy();
}

void CHistoryFeeDlg::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure)
{
    if (controlId == IDC_LIST)
        measure->itemHeight = 20;
}

BOOL RunHistoryFeeDlg(const RoomContext& room)
{
    CHistoryFeeDlg dialog(nullptr);
    dialog.SetRoomID(room.roomNum);
    dialog.DoModal();
    return TRUE;
}
