/*
 * Shows the refunded items that match one room, year, fee, print state, car number and owner, and
 * exports them on request. SetParameter only stores the filter, and OnInitDialog reads it to fill
 * the labels and the list, so it must be called before DoModal.
 */
#include "estatecore/queries/CRefundInfoDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int { IDC_LIST = 3000, IDC_NAME = 3006, IDC_ROOM = 3007, IDC_EXPORT = 3179 };

}  // namespace

BEGIN_MESSAGE_MAP(CRefundInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CRefundInfoDlg::SetParameter(const CString& room, const CString& year, const CString& feeName,
                                  const CString& printed, const CString& carNumber, const CString& ownerId)
{
    m_room = room;
    m_year = year;
    m_feeName = feeName;
    m_printed = printed;
    m_carNumber = carNumber;
    m_ownerId = ownerId;
}

void CRefundInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CRefundInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(&m_list, "编号,费用名称,收费时间,退款时间,退款金额,归属日期,备注", 80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    m_list.SetColumnWidth(0, 40);
    SetDlgItemText(IDC_ROOM, m_room);
    CString sql;
    // The id may belong to a person or a company, so the same escaped value is looked up in both
    // tables and the union returns the name from whichever holds it.
    const CString owner = DoubleQuotes(m_ownerId);
    sql.Format("select o.name from ownerinfo o where o.id = '%s' union select c.name from companyinfo c where c.id = "
               "'%s'",
               owner, owner);
    SetDlgItemText(IDC_NAME, CAdoUtil::ExecuteString(sql));
    FillRefundList();
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 0);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    return TRUE;
}

void CRefundInfoDlg::FillRefundList()
{
    m_list.DeleteAllItems();
    CString fee;
    // The mixed water and electricity entry is no stored fee name; it stands for every name in
    // waterchargeitem.
    if (m_feeName == "水电混合费用")
        fee = " and rec.name in (select chargename from waterchargeitem) ";
    else
        fee.Format(" and rec.name like '%s'", DoubleQuotes(m_feeName));
    CString sql;
    // The print state is compared with like, so "%" takes both states. The car number is compared
    // with =, so an empty one selects only rows whose carnum is an empty string, not those where
    // it is null.
    sql.Format("select  rec.name, rec.chargetime, re.redate, rec.charge, rec.belongdate, rec.remark from refundment "
               "re, refundmentc rec where rec.pid = re.id and substring(rec.belongdate, 1, 4) = '%s' and re.roomid = "
               "'%s'  %s and re.isp like '%s' and rec.carnum = '%s' and re.isblank='0' and re.ownerid ='%s'",
               DoubleQuotes(m_year), DoubleQuotes(m_room), fee, DoubleQuotes(m_printed), DoubleQuotes(m_carNumber),
               DoubleQuotes(m_ownerId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        // The row number takes list column 0, which moves each result column one to the right:
        // rec.charge, result column 3, is formatted and lands in list column 4.
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        for (int column = 0; column < 6; ++column) {
            CString text = row[static_cast<size_t>(column)];
            if (column == 3)
                CStringHelper::FormateFloat(text, -1);
            m_list.SetItemText(index, column + 1, text);
        }
    }
}

void CRefundInfoDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "退款详单");
    // Exporting also closes the dialog, with the same result as OK.
    EndDialog(IDOK);
}

void CRefundInfoDlg::OnOK()
{
    EndDialog(IDOK);
}

void CRefundInfoDlg::OnMeasureItem(int, LPMEASUREITEMSTRUCT measure)
{
    measure->itemHeight = 20;
}
