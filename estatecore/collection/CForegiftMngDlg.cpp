/*
 * Lists a company's unrefunded deposits for one of its rooms and takes or refunds one at a time.
 * The captions of two buttons carry the state: idle, or an edit under way that they then offer to
 * save or cancel. Whether a save is a payment or a refund follows from m_selectedId, which a click
 * in the list sets and starting a new deposit clears. After a successful write the list row is
 * updated in place, and the receipt is queried by the time that was written.
 */
#include "estatecore/collection/CForegiftMngDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CollectionWrites.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_ROOM = 4001,
    IDC_COMPANY = 3006,
    IDC_NAME = 19073,
    IDC_PAID = 19071,
    IDC_PAY_REMARK = 3015,
    IDC_REFUNDED = 19072,
    IDC_REFUND_REMARK = 3016,
    IDC_TAKE = 19069,
    IDC_REFUND = 19063
};

// The list header, the first seven fields of the deposit query and these indexes share one order,
// so OnInitDialog can copy field n to column n. Moving one means moving it in the header text and
// the query too.
enum Column { NAME, PAID, PAY_DATE, PAY_REMARK, REFUNDED, REFUND_DATE, REFUND_REMARK };

// Runs parallel to the columns array in OnClickList: entry k here shows the list text of column k
// there.
const int kFormIds[] = {IDC_NAME, IDC_PAID, IDC_PAY_REMARK, IDC_REFUNDED, IDC_REFUND_REMARK};

}  // namespace

BEGIN_MESSAGE_MAP(CForegiftMngDlg, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_BN_CLICKED(IDC_TAKE, OnTakeOrSave)
    ON_BN_CLICKED(IDC_REFUND, OnRefundOrCancel)
    ON_EN_KILLFOCUS(IDC_PAID, OnKillfocusPaid)
    ON_EN_KILLFOCUS(IDC_REFUNDED, OnKillfocusRefunded)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CForegiftMngDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CForegiftMngDlg::OnInitDialog()
{
    // The base call binds m_list through DoDataExchange, so the list can't be used before it.
    CDialog::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    CViewKitHelper::FillListHeader(&m_list, "名称,交费金额,交费日期,交费备注,退还金额,退还日期,退还备注", 80);
    CString sql;
    // The join matches the room's ownerid against companies. A room owned by anyone else yields no
    // row, and m_companyId stays empty.
    sql.Format("select c.id, c.name from companyinfo c, room r where c.id = r.ownerid and r.num = '%s'",
               DoubleQuotes(m_strRoomID));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    if (!rows.empty()) {
        m_companyId = rows[0][0];
        SetDlgItemText(IDC_COMPANY, rows[0][1]);
    }
    SetDlgItemText(IDC_ROOM, m_strRoomID);
    sql.Format("select name, paysum, paydate, remark, qsum, qdate, qremark, id from foregiftmng where companyid = '%s' "
               "and isblank = '0' and state <> '1'",
               DoubleQuotes(m_companyId));
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        for (int column = PAID; column <= REFUND_REMARK; ++column)
            m_list.SetItemText(index, column, row[column]);
        // The eighth field, the deposit's id, has no column. m_ids keeps the text and the item
        // data leads back to it, which is how OnClickList finds the record to refund.
        m_list.SetItemData(index, m_ids.Keep(row[7]));
    }
    SetMode(Mode::Idle);
    // A deposit is paid by the company that rents the room.
    GetDlgItem(IDC_TAKE)->EnableWindow(!m_companyId.IsEmpty());
    return TRUE;
}

CString CForegiftMngDlg::Field(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

// Disables the five edits first and then enables those the mode needs, so none stays open from the
// mode before. OnTakeOrSave and OnRefundOrCancel compare the captions set here to tell the state;
// changing a text here without changing it there breaks the buttons.
void CForegiftMngDlg::SetMode(Mode mode)
{
    for (int id : kFormIds)
        GetDlgItem(id)->EnableWindow(FALSE);
    SetDlgItemText(IDC_TAKE, mode == Mode::Idle ? "交押金" : "保存");
    SetDlgItemText(IDC_REFUND, mode == Mode::Idle ? "退押金" : "取消");
    if (mode == Mode::Idle) {
        GetDlgItem(IDC_REFUND)->EnableWindow(FALSE);
        return;
    }
    GetDlgItem(IDC_REFUND)->EnableWindow(TRUE);
    const bool paying = mode == Mode::Paying;
    for (int id : {IDC_NAME, IDC_PAID, IDC_PAY_REMARK})
        GetDlgItem(id)->EnableWindow(paying);
    for (int id : {IDC_REFUNDED, IDC_REFUND_REMARK})
        GetDlgItem(id)->EnableWindow(!paying);
    GetDlgItem(paying ? IDC_NAME : IDC_REFUNDED)->SetFocus();
}

void CForegiftMngDlg::OnClickList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_list.GetSelectionMark();
    if (row < 0)
        return;
    m_row = row;
    m_selectedId = CItemTexts::Of(m_list.GetItemData(row));
    // A deposit refunded in this session stays in the list with its refund date, and that date
    // keeps the button disabled for it.
    GetDlgItem(IDC_REFUND)->EnableWindow(m_list.GetItemText(row, REFUND_DATE).IsEmpty());
    const int columns[] = {NAME, PAID, PAY_REMARK, REFUNDED, REFUND_REMARK};
    for (int k = 0; k < 5; ++k)
        SetDlgItemText(kFormIds[k], m_list.GetItemText(row, columns[k]));
}

void CForegiftMngDlg::OnTakeOrSave()
{
    if (Field(IDC_TAKE) == "交押金") {
        // The empty id marks the coming save as a payment; a refund leaves the clicked row's id in
        // place.
        m_selectedId.Empty();
        SetMode(Mode::Paying);
        for (int id : kFormIds)
            SetDlgItemText(id, "");
        GetDlgItem(IDC_NAME)->SetFocus();
        return;
    }
    if (m_selectedId.IsEmpty())
        SavePayment();
    else
        SaveRefund();
}

// Writes the new deposit and then appends its row by hand instead of reloading the list. If
// TakeDeposit reports a failure, the mode isn't changed, so the typed texts stay for another try.
void CForegiftMngDlg::SavePayment()
{
    if (m_companyId.IsEmpty() || !CheckNumberEdit(GetDlgItem(IDC_PAID)))
        return;
    if (ShowNotice(this, {"确认要交押金？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    const CString id = CMyHelper::CreateGUID();
    CString time;
    if (const Notice failed =
            TakeDeposit({id, m_companyId, Field(IDC_NAME), Field(IDC_PAID), Field(IDC_PAY_REMARK),
                         CPopedomMng::GetPopedomMng()->GetID(), CStringHelper::GetCurTime(), m_strRoomID},
                        time)) {
        ShowNotice(this, failed);
        return;
    }
    const int row = m_list.InsertItem(m_list.GetItemCount(), Field(IDC_NAME));
    m_list.SetItemText(row, PAID, Field(IDC_PAID));
    m_list.SetItemText(row, PAY_DATE, time);
    m_list.SetItemText(row, PAY_REMARK, Field(IDC_PAY_REMARK));
    // Keeping the new id lets this row be clicked and refunded without reopening the dialog.
    m_list.SetItemData(row, m_ids.Keep(id));
    if (ShowNotice(this, {"收取费用成功,是否要打印收据？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) == IDOK)
        ShowPrintDlg(ReceiptSql(time, FALSE), FALSE, 1049, "现金", 0);
    SetMode(Mode::Idle);
}

void CForegiftMngDlg::SaveRefund()
{
    if (!CheckNumberEdit(GetDlgItem(IDC_REFUNDED)))
        return;
    const CString refunded = Field(IDC_REFUNDED);
    // Refunding more than was paid is allowed, but asks first: with 500 paid, 600 brings up this
    // question while 500 goes straight to the confirmation.
    if (CStringHelper::atold(refunded) > CStringHelper::atold(Field(IDC_PAID)) &&
        ShowNotice(this, {"您的退款金额已大于交款金额，\n 是否继续？", NoticeIcon::Question, "提示"}, MB_YESNO) !=
            IDYES)
        return;
    if (ShowNotice(this, {"确认要退还押金？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    CString time;
    if (const Notice refused =
            RefundDeposit({m_selectedId, m_companyId, Field(IDC_PAID), refunded, Field(IDC_REFUND_REMARK),
                           CPopedomMng::GetPopedomMng()->GetID(), CStringHelper::GetCurTime(), m_strRoomID},
                          time)) {
        ShowNotice(this, refused);
        return;
    }
    m_list.SetItemText(m_row, REFUNDED, refunded);
    m_list.SetItemText(m_row, REFUND_DATE, time);
    m_list.SetItemText(m_row, REFUND_REMARK, Field(IDC_REFUND_REMARK));
    if (ShowNotice(this, {"您已经成功退款。是否打印单据？", NoticeIcon::Question, "成功"}, MB_YESNO) == IDYES)
        ShowPrintDlg(ReceiptSql(time, TRUE), FALSE, 1050, "现金", 0);
    SetMode(Mode::Idle);
}

void CForegiftMngDlg::OnRefundOrCancel()
{
    if (Field(IDC_REFUND) == "退押金")
        SetMode(Mode::Refunding);
    else
        SetMode(Mode::Idle);
}

// Both queries give one row per deposit of the company at that exact time, with blank unit and
// price and a quantity of 1. A payment is sought with state '0', so its query no longer finds the
// deposit once it has been refunded.
CString CForegiftMngDlg::ReceiptSql(const CString& time, BOOL refund) const
{
    CString sql;
    if (refund) {
        sql.Format("select '%s' as 房间号, c.name as 名称, f.qdate as 退款时间, f.qremark as 备注, f.name as 费用名称, "
                   "f.qsum as 退款金额, (select username from operatorpopedom where id = f.qopid) as 操作员, '' as "
                   "单位, '' as 单价, '1' as 数量, '押金' as 费用类型, f.qisp as isp, f.id from foregiftmng f, "
                   "companyinfo c where c.id = f.companyid and f.companyid = '%s' and f.isblank = '0' and f.state = "
                   "'1' and f.qdate = '%s'",
                   DoubleQuotes(m_strRoomID), DoubleQuotes(m_companyId), DoubleQuotes(time));
    } else {
        sql.Format(
            "select '%s' as 房间号, c.name as 名称, f.paydate as 收费时间, f.remark as 描述, f.name as 费用名称, "
            "f.paysum as 收费金额, (select username from operatorpopedom where id = f.opid) as 操作员, '' as "
            "单位, '' as 单价, '1' as 数量, '押金' as 费用类型, f.isp, f.id from foregiftmng f, companyinfo c "
            "where c.id = f.companyid and f.companyid = '%s' and f.isblank = '0' and f.state = '0' and "
            "f.paydate = '%s'",
            DoubleQuotes(m_strRoomID), DoubleQuotes(m_companyId), DoubleQuotes(time));
    }
    return sql;
}

void CForegiftMngDlg::OnKillfocusPaid()
{
    CheckNumberEdit(GetDlgItem(IDC_PAID));
}

void CForegiftMngDlg::OnKillfocusRefunded()
{
    CheckNumberEdit(GetDlgItem(IDC_REFUNDED));
}

void CForegiftMngDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void CForegiftMngDlg::OnDestroy()
{
    // The list's item data refers to texts held by m_ids, so they are given up only as the window
    // goes.
    m_ids.Free();
    CDialog::OnDestroy();
}

void CForegiftMngDlg::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure)
{
    if (controlId == IDC_LIST)
        measure->itemHeight = 20;
}

BOOL RunForegiftMngDlg(const RoomContext& room)
{
    CForegiftMngDlg dialog(nullptr);
    // The room must be set before DoModal, since OnInitDialog already queries by it.
    dialog.SetRoomID(room.roomNum);
    dialog.DoModal();
    return TRUE;
}
