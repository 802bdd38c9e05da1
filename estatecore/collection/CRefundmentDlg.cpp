/*
 * Gathers what can be returned to a room's holder, lets the operator change amounts and remarks,
 * and refunds all the lines listed. LoadRoom finds the room and its holder and appends each row of
 * RefundableSql through AppendRow; OnAdd brings in a line saved by CRefundInfo the same way. Each
 * list row carries its record id as a text kept in m_ids. m_total runs alongside the list:
 * appending, editing and deleting adjust it, and OnRefund recomputes it from the cells before
 * Refund builds the data for RefundOwnerLines. The room number is set before DoModal, as
 * OnInitDialog loads the room.
 */
#include "estatecore/collection/CRefundmentDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CRefundInfo.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/collection/RefundWrites.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_TITLE = 19105,
    IDC_ROOM = 3007,
    IDC_LOAD = 4135,
    IDC_OWNER = 3006,
    IDC_OPERATOR = 3054,
    IDC_LIST = 3000,
    IDC_TOTAL = 3008,
    IDC_ADD = 3001,
    IDC_DELETE = 3139,
    IDC_REFUND = 19128
};

enum Column { NAME, PRICE, AMOUNT, TIME, REMARK, BELONG };

// Used for the total both in the box and in the refund data, so the two agree in their digits.
CString Digits(long double value)
{
    return CStringHelper::FormateFloat(value, CPopedomMng::GetPopedomMng()->GetDigit());
}

// Later months of property and car-space fees, cyclic charges not ended by
// now, pending hand-entered lines of the holder and the company's deposits:
// name, unit price, amount, collection time, remark, belong date, id.
CString RefundableSql(const CString& room, const CString& ownerId, const CString& now, int month)
{
    // The month must be counted as year * 12 + month, like the fee months in the query. May 2024
    // is 2024 * 12 + 5 = 24293, so a fee for June 2024, 24294, is listed and the one for May is
    // not.
    const CString r = DoubleQuotes(room);
    CString sql;
    // A union takes its column names from the first select and matches the others by position, so
    // each branch must give charge, name, unit price, remark, belong date, collection time and id
    // in that order. The id is part of the grouping, which keeps separate records on separate
    // lines. The arguments follow the placeholders branch by branch.
    sql.Format(
        "select name, unprice, sum(convert(float, charge)), chargetime, remark, belongdate, id from ("
        "select p.charge, p.name, c.unitprice as unprice, p.chargeyear + '-' + p.chargemonth as remark, "
        "p.chargeyear + '-' + p.chargemonth as belongdate, p.chargetime, p.id from propertyfee p, chargeitem c "
        "where c.name = p.name and p.roomid = '%s' and p.style = '物业费' and convert(int, p.chargeyear) * 12 + "
        "convert(int, p.chargemonth) > %d and p.charge > '0' and p.isrefundment <> '已退' and p.isblank = '0' "
        "union all select p.charge, b.name + p.name, i.unprice, p.chargeyear + '-' + p.chargemonth, "
        "p.chargeyear + '-' + p.chargemonth, p.chargetime, p.id from propertyfee p, carchargeitem i, carbarn b "
        "where b.num = i.carid and i.carid = p.pid and p.roomid = '%s' and p.style = '车位费' and "
        "convert(int, p.chargeyear) * 12 + convert(int, p.chargemonth) > %d and p.charge > '0' and "
        "p.isrefundment <> '已退' and p.isblank = '0' "
        "union all select o.charge, o.name, c.unitprice, o.starttime + '至' + o.endtime, o.chargetime, "
        "o.chargetime, o.id from othercharge o, chargeitem c where c.name = o.name and o.roomid = '%s' and "
        "o.endtime > '%s' and o.charge > '0' and o.isrefundment <> '已退' and o.isblank = '0' "
        "union all select o.charge, o.name, w.unitprice, o.starttime + '至' + o.endtime, o.chargetime, "
        "o.chargetime, o.id from othercharge o, waterchargeitem w where w.chargename = o.name and o.roomid = '%s' "
        "and o.endtime > '%s' and o.charge > '0' and o.isrefundment <> '已退' and o.isblank = '0' "
        "union all select charge, name, unprice, remark, belongdate, chargetime, id from refundmentc "
        "where pid = '%s' and charge <> '' "
        "union all select paysum, '押金', '1', '', substring(paydate, 1, 10), paydate, id from foregiftmng "
        "where state = '0' and isblank = '0' and companyid = (select ownerid from room where num = '%s')"
        ") as t group by name, unprice, remark, belongdate, chargetime, id",
        r, month, r, month, r, now, r, now, DoubleQuotes(ownerId), r);
    return sql;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRefundmentDlg, CDialog)
    ON_BN_CLICKED(IDC_REFUND, OnRefund)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_BN_CLICKED(IDC_LOAD, OnLoadRoom)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_EN_KILLFOCUS(IDC_TOTAL, OnKillfocusTotal)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_WM_CTLCOLOR()
    ON_WM_MEASUREITEM()
    ON_MESSAGE(WM_LISTCTRL_EDITED, OnCellEdited)
END_MESSAGE_MAP()

void CRefundmentDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CRefundmentDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.Create(19043, this);
    SetEditLimit(this);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    CViewKitHelper::FillListHeader(&m_list, "费用名称,单价,金额,交费时间,备注,归属日期", 120);
    SetDlgItemText(IDC_OPERATOR, CPopedomMng::GetPopedomMng()->GetUserNameA());
    SetDlgItemText(IDC_ROOM, m_strRoomID);
    const DWORD style = WS_CHILD | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL;
    // The two in-place editors are set up for the amount and remark columns alone; the other cells
    // identify the charge and get no editor.
    m_amountEditor.CreateEx(this, &m_list, style, static_cast<UINT>(-1));
    m_amountEditor.Insert(AMOUNT);
    m_remarkEditor.CreateEx(this, &m_list, style, static_cast<UINT>(-1));
    m_remarkEditor.Insert(REMARK);
    // Off until LoadRoom finds a holder, since a new line is saved under the owner id.
    GetDlgItem(IDC_ADD)->EnableWindow(FALSE);
    LoadRoom();
    SetDlgItemText(IDC_ADD, "新  增");
    SetDlgItemText(IDC_DELETE, "删  除");
    SetDlgItemText(IDC_REFUND, "退  款");
    m_titleFont.CreateFont(20, 16, 0, 0, 500, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "宋体");
    GetDlgItem(IDC_TITLE)->SetFont(&m_titleFont);
    return TRUE;
}

void CRefundmentDlg::LoadRoom()
{
    m_total = 0;
    m_currentRow = -1;
    // The rows go before the texts, because their item data refers to what m_ids keeps.
    m_list.DeleteAllItems();
    m_ids.Free();
    SetDlgItemText(IDC_TOTAL, "");
    CString sql;
    const CString room = DoubleQuotes(m_strRoomID);
    sql.Format("select name from room where num='%s'", room);
    CAdoRows rows;
    // An unknown room number is reported, while a blank one just leaves the page empty, as when it
    // is opened without a room.
    if (!CAdoUtil::ReadRows(sql, rows) || rows.empty()) {
        if (!m_strRoomID.IsEmpty())
            ShowNotice(this, {"对不起，此编号不存在\n　请输入正确的房间编号!", NoticeIcon::Information, "提示"});
        GetDlgItem(IDC_REFUND)->EnableWindow(FALSE);
        return;
    }
    sql.Format("select o.name, o.BELONGDATE, o.id from OWNERINFO o, ROOM r where o.id = r.OWNERID and r.NUM = '%s' "
               "union all select c.name, c.bpactdate, c.id from COMPANYINFO c, ROOM r where c.id = r.OWNERID and "
               "r.NUM = '%s'",
               room, room);
    CAdoUtil::ReadRows(sql, rows);
    const CString owner = rows.empty() ? CString() : rows[0][0];
    m_strOwnerID = rows.empty() ? CString() : rows[0][2];
    SetDlgItemText(IDC_OWNER, owner);
    // Without a holder name there is no one to refund, so no lines are read and both buttons go
    // off.
    if (owner.IsEmpty()) {
        GetDlgItem(IDC_ADD)->EnableWindow(FALSE);
        GetDlgItem(IDC_REFUND)->EnableWindow(FALSE);
        return;
    }
    GetDlgItem(IDC_ADD)->EnableWindow(TRUE);
    CAdoUtil::ReadRows(
        RefundableSql(m_strRoomID, m_strOwnerID, CStringHelper::GetCurTime(), CStringHelper::GetCurMonth()), rows);
    for (const auto& row : rows) {
        // The fields follow the outer select of RefundableSql. AppendRow parses the formatted
        // amount back into m_total, so the running total matches the text in the cells.
        AppendRow(row[0], CStringHelper::FormateFloat(CStringHelper::atold(row[1]), -1),
                  CStringHelper::FormateFloat(CStringHelper::atold(row[2]), -1), row[3], row[4], row[5], row[6]);
    }
    GetDlgItem(IDC_REFUND)->EnableWindow(m_list.GetItemCount() > 0);
    ShowTotal();
}

void CRefundmentDlg::AppendRow(const CString& name, const CString& price, const CString& amount, const CString& time,
                               const CString& remark, const CString& belong, const CString& id)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), name);
    m_list.SetItemText(row, PRICE, price);
    m_list.SetItemText(row, AMOUNT, amount);
    m_list.SetItemText(row, TIME, time);
    m_list.SetItemText(row, REMARK, remark);
    m_list.SetItemText(row, BELONG, belong);
    m_list.SetItemData(row, m_ids.Keep(id));
    m_total += AmountOf(amount);
}

void CRefundmentDlg::ShowTotal()
{
    SetDlgItemText(IDC_TOTAL, Digits(m_total));
}

// Reads the cells afresh and does not depend on m_total, so OnRefund can use it to set the total
// anew.
long double CRefundmentDlg::LinesTotal() const
{
    long double sum = 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        sum += AmountOf(m_list.GetItemText(row, AMOUNT));
    return sum;
}

void CRefundmentDlg::OnLoadRoom()
{
    GetDlgItemText(IDC_ROOM, m_strRoomID);
    LoadRoom();
    // The reloaded rows have no selection yet, so there is nothing to delete until a row is
    // clicked.
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CRefundmentDlg::OnClickList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    m_currentRow = m_list.GetSelectionMark();
    if (m_currentRow < 0)
        return;
    // Remembered before the cell editor opens, because OnCellEdited needs the old amount to work
    // out the change.
    m_previousAmount = m_list.GetItemText(m_currentRow, AMOUNT);
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    CListCtrlEditBase::OnOpen(&m_list, header);
}

LRESULT CRefundmentDlg::OnCellEdited(WPARAM wParam, LPARAM)
{
    const int row = reinterpret_cast<NMLVDISPINFO*>(wParam)->item.iItem;
    const CString amount = m_list.GetItemText(row, AMOUNT);
    // A changed remark leaves the amount equal and the total alone. For a new amount just the
    // difference is applied: 120 changed to 100 adds 100 - 120 = -20. The new amount then becomes
    // the base for a further edit of the same cell.
    if (amount != m_previousAmount) {
        m_list.SetItemText(row, AMOUNT, amount);
        m_total += AmountOf(amount) - AmountOf(m_previousAmount);
        m_previousAmount = amount;
        ShowTotal();
    }
    return 0;
}

void CRefundmentDlg::OnKillfocusTotal()
{
    // The typed total is checked as a number but not read back into m_total; the next ShowTotal
    // writes over it.
    CheckNumberEdit(GetDlgItem(IDC_TOTAL));
}

void CRefundmentDlg::OnAdd()
{
    CRefundInfo info(this);
    info.SetRoomID(m_strRoomID);
    info.SetOwnerID(m_strOwnerID);
    info.DoModal();
    // DoModal's result cannot tell saving from closing, since both end with IDOK, so the saved id
    // decides. The line is read back from the table, and the selected fields are in the order of
    // AppendRow's parameters.
    if (!info.GetSavedID().IsEmpty()) {
        CString sql;
        sql.Format("select name, unprice, charge, chargetime, remark, belongdate from refundmentc where id = '%s'",
                   DoubleQuotes(info.GetSavedID()));
        CAdoRows rows;
        CAdoUtil::ReadRows(sql, rows);
        for (const auto& row : rows)
            AppendRow(row[0], row[1], row[2], row[3], row[4], row[5], info.GetSavedID());
    }
    ShowTotal();
    GetDlgItem(IDC_REFUND)->EnableWindow(m_list.GetItemCount() > 0);
}

void CRefundmentDlg::OnDelete()
{
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    m_currentRow = -1;
    std::vector<int> rows;
    std::vector<CString> ids;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        rows.push_back(row);
        ids.push_back(CItemTexts::Of(m_list.GetItemData(row)));
    }
    // The records are deleted before the rows, so a failure leaves the list and the total as they
    // were.
    if (const Notice failed = DeleteRefundItems(ids)) {
        ShowNotice(this, failed);
        return;
    }
    // Going from the last row up keeps the remaining indexes valid. Each amount is taken off the
    // total before its row, and with it the text, is gone.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_total -= AmountOf(m_list.GetItemText(*row, AMOUNT));
        m_list.DeleteItem(*row);
    }
    ShowTotal();
    m_previousAmount = "0";
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_REFUND)->EnableWindow(m_list.GetItemCount() > 0);
}

// Takes the lines from the cells, so edited amounts and remarks are what gets refunded. The total
// comes from m_total, which OnRefund therefore brings up to date first. The fields of each line
// are id, name, price, amount, time, remark and belong date.
OwnerRefund CRefundmentDlg::Refund(const CString& time) const
{
    OwnerRefund refund{m_strRoomID, m_strOwnerID, Digits(m_total), time, CPopedomMng::GetPopedomMng()->GetID(), {}};
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        refund.lines.push_back({CItemTexts::Of(m_list.GetItemData(row)), m_list.GetItemText(row, NAME),
                                m_list.GetItemText(row, PRICE), m_list.GetItemText(row, AMOUNT),
                                m_list.GetItemText(row, TIME), m_list.GetItemText(row, REMARK),
                                m_list.GetItemText(row, BELONG)});
    }
    return refund;
}

void CRefundmentDlg::OnRefund()
{
    if (ShowNotice(this, {"确认要退款吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    m_progress.m_label.SetWindowText("正在保存数据，请稍等.......");
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    // Keeps the operator from changing lines while they are being saved; the page is enabled again
    // before either outcome is shown.
    EnableWindow(FALSE);
    // The refund is what its lines return, whatever the total box was typed over with.
    m_total = LinesTotal();
    ShowTotal();
    CString time;
    const Notice refused = RefundOwnerLines(
        Refund(CStringHelper::GetCurTime()), [this] { m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0); },
        time);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    EnableWindow(TRUE);
    // A refusal keeps the page open with its lines, so the operator can correct them and try
    // again; success ends the dialog.
    if (refused) {
        ShowNotice(this, refused);
        return;
    }
    if (ShowNotice(this, {"您已经成功退款。是否打印单据？", NoticeIcon::Information, "成功"}, MB_YESNO) == IDYES)
        PrintRefundBill(time, {m_strRoomID});
    EndDialog(IDOK);
}

void CRefundmentDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void CRefundmentDlg::OnDestroy()
{
    // The rows' item data refers to these texts, so no row id may be read from here on.
    m_ids.Free();
    CDialog::OnDestroy();
}

HBRUSH CRefundmentDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd->GetDlgCtrlID() == IDC_TITLE)
        dc->SetTextColor(RGB(255, 0, 0));
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CRefundmentDlg::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure)
{
    if (controlId == IDC_LIST)
        measure->itemHeight = 20;
}

// The result is TRUE whether or not a refund was made.
BOOL RunRefundmentDlg(const RoomContext& room)
{
    CRefundmentDlg dialog(nullptr);
    dialog.SetRoomID(room.roomNum);
    dialog.DoModal();
    return TRUE;
}
