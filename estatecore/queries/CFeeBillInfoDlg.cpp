/*
 * Shows the lines of one bill with their total and lets the operator void or print it. The caller
 * hands over the bill before the dialog runs; opening it fills the list and sets the buttons from
 * the read-only flag and the kind. Voiding and printing leave their outcome in one shared state
 * value for the caller to read afterwards, and a successful void keeps both buttons disabled so
 * that a later print cannot replace it.
 */
#include "estatecore/queries/CFeeBillInfoDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/queries/BillVoid.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int { IDC_LIST = 3000, IDC_VOID = 19169, IDC_PRINT = 3138 };

}  // namespace

BEGIN_MESSAGE_MAP(CFeeBillInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_VOID, OnBlankOutButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CFeeBillInfoDlg::SetBillInfo(const CString& billId, BOOL readOnly, const CString& kind)
{
    m_billId = billId;
    m_readOnly = readOnly;
    m_kind = kind;
}

void CFeeBillInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CFeeBillInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString sql;
    sql.Format("select billnum from feebill where id = '%s'", DoubleQuotes(m_billId));
    SetWindowText(CAdoUtil::ExecuteString(sql) + "单据详单");
    CViewKitHelper::FillListHeader(&m_list, "序号, 费用名称,数量,单价,单位,金额,备注", 80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    FillBillItems();
    // A bill of kind "1" can be printed but not voided; a read-only bill allows neither.
    GetDlgItem(IDC_VOID)->EnableWindow(!m_readOnly && m_kind != "1");
    GetDlgItem(IDC_PRINT)->EnableWindow(!m_readOnly);
    SetDlgItemText(IDC_VOID, "作  废");
    SetDlgItemText(IDC_PRINT, "打  印");
    return TRUE;
}

// Fields 0 to 5 of a row go to list columns 1 to 6, since column 0 holds the running number. The
// charge, row[4], thus lands in column 5, where the total goes too. A failed read returns before
// the total line is added.
void CFeeBillInfoDlg::FillBillItems()
{
    CString sql;
    sql.Format("select name, amount, unitprice, unit, charge, remark, entityid from feebillitem \t\twhere pid = '%s' "
               "order by name, unitprice, remark",
               DoubleQuotes(m_billId));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return;
    long double total = 0;
    for (const auto& row : rows) {
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        // The entity id is not shown. Its text belongs to m_entityIds, which has to keep it as
        // long as the list has its items.
        m_list.SetItemData(index, m_entityIds.Keep(row[6]));
        for (int column = 0; column < 6; ++column)
            m_list.SetItemText(index, column + 1, row[column]);
        total += CStringHelper::atold(row[4]);
    }
    const int last = m_list.InsertItem(m_list.GetItemCount(), "合 计");
    m_list.SetItemText(last, 5, CStringHelper::FormateFloat(total, -1));
}

void CFeeBillInfoDlg::OnBlankOutButton()
{
    CString sql;
    // The state is read again at the click, so a bill voided since the dialog opened is caught
    // here.
    sql.Format("select roomid, chargetime, state from feebill where id = '%s'", DoubleQuotes(m_billId));
    CAdoRows bill;
    CAdoUtil::ReadRows(sql, bill);
    if (!bill.empty() && bill[0][2] == "0") {
        ShowNotice(this, {"该单据已是作废单据！", NoticeIcon::Information, "提示"});
        return;
    }
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(kVoidBillRight, 0)) {
        ShowNotice(this, {"对不起，您的权限不足!", NoticeIcon::Information, "提示"});
        return;
    }
    // Both buttons stay disabled whatever follows, also when the void is refused.
    GetDlgItem(IDC_VOID)->EnableWindow(FALSE);
    GetDlgItem(IDC_PRINT)->EnableWindow(FALSE);
    if (m_kind != "0" && m_kind != "2") {
        ShowNotice(this, {"单据作废失败！", NoticeIcon::Information, "失败"});
        return;
    }
    // A Notice that tests true is a refusal; m_state then keeps its earlier value, such as
    // PRINTED.
    if (const Notice refused = VoidBill(m_billId, m_kind)) {
        ShowNotice(this, refused);
        return;
    }
    ShowNotice(this, {"您已经成功将这些单据作废", NoticeIcon::Information, "成功"});
    m_state = VOIDED;
}

void CFeeBillInfoDlg::OnPrintButton()
{
    const int mode = m_kind == "1" ? 1051 : m_kind == "2" ? 1050 : 1049;
    ShowPrintDlg(GetBillItemSql(m_billId), 1, mode, "现金", 0);
    m_state = PRINTED;
}

void CFeeBillInfoDlg::OnDestroy()
{
    m_entityIds.Free();
    CDialog::OnDestroy();
}

void CFeeBillInfoDlg::OnMeasureItem(int, LPMEASUREITEMSTRUCT measure)
{
    measure->itemHeight = 20;
}
