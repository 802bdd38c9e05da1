/*
 * Shows one car space with its holder and room, lists the months paid beyond the current one,
 * refunds them and releases the space from its holder. FillRefundList is the one loader: it resets
 * the shared state (holder, room, total, kept row ids) and sets which buttons can be used, at
 * start and after each search. Edits in the list change the refund column and the running total,
 * and Refund gathers both for the write. A refund leaves the dialog open so that the release can
 * follow; a successful release closes it.
 */
#include "estatecore/parking/CCarVaryDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_NUMBER = 4005,
    IDC_FIND = 4135,
    IDC_HOLDER = 3006,
    IDC_ROOM = 3007,
    IDC_OPERATOR = 3054,
    IDC_TOTAL = 3008,
    IDC_WARNING = 19105,
    IDC_REFUND = 19128,
    IDC_CHANGE = 3138,
    IDC_FORCE = 4125,
    IDC_CLOSE = 3003
};

// The order is that of the header titles given to FillListHeader in OnInitDialog; both must change
// together.
enum Column { YEAR, MONTH, TIME, CHARGE, REFUND, REMARK };

}  // namespace

BEGIN_MESSAGE_MAP(CCarVaryDlg, CDialog)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
    ON_BN_CLICKED(IDC_REFUND, OnRefundButton)
    ON_BN_CLICKED(IDC_CHANGE, OnChangeButton)
    ON_BN_CLICKED(IDC_FORCE, OnForceChangeButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_MESSAGE(WM_LISTCTRL_EDITED, OnEditEnd)
    ON_WM_CTLCOLOR()
    ON_WM_MEASUREITEM()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CCarVaryDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CCarVaryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.Create(19043, this);
    SetEditLimit(this);
    m_warningFont.CreateFont(18, 14, 0, 0, 500, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "宋体");
    GetDlgItem(IDC_WARNING)->SetFont(&m_warningFont);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    CViewKitHelper::FillListHeader(&m_list, "交费年份,交费月份,收费时间,收费金额,退费金额,备注", 120);
    SetDlgItemText(IDC_OPERATOR, Session().GetUserNameA());
    SetDlgItemText(IDC_NUMBER, m_num);
    GetDlgItem(IDC_REFUND)->EnableWindow(FALSE);
    const DWORD style = WS_CHILD | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL;
    m_amountEditor.CreateEx(this, &m_list, style, static_cast<UINT>(-1));
    // The editors are tied to the refund and remark columns; the months, the time and the amount
    // paid get none.
    m_amountEditor.Insert(REFUND);
    m_remarkEditor.CreateEx(this, &m_list, style, static_cast<UINT>(-1));
    m_remarkEditor.Insert(REMARK);
    FillRefundList();
    SetDlgItemText(IDC_CHANGE, "变更结算");
    SetDlgItemText(IDC_REFUND, "退　款");
    SetDlgItemText(IDC_FORCE, "强制变更");
    return TRUE;
}

HBRUSH CCarVaryDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd->GetDlgCtrlID() == IDC_WARNING)
        dc->SetTextColor(RGB(250, 0, 0));
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CCarVaryDlg::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure)
{
    if (controlId == IDC_LIST)
        measure->itemHeight = 20;
}

void CCarVaryDlg::FillRefundList()
{
    // The rows go before the texts they point to: each row's item data comes from m_ids, and Free
    // would leave it stale.
    m_list.DeleteAllItems();
    m_ids.Free();
    m_clickedRow = -1;
    m_holderId.Empty();
    m_room.Empty();
    SetDlgItemText(IDC_TOTAL, "");
    SetDlgItemText(IDC_HOLDER, "");
    SetDlgItemText(IDC_ROOM, "");
    GetDlgItem(IDC_WARNING)->ShowWindow(SW_HIDE);
    m_total = 0;
    // All three buttons start disabled, so the early returns below leave an unknown or unheld car
    // space with nothing to act on.
    for (int id : {IDC_REFUND, IDC_CHANGE, IDC_FORCE})
        GetDlgItem(id)->EnableWindow(FALSE);

    const CString num = DoubleQuotes(m_num);
    CString sql;
    sql.Format("select name from carbarn where num = '%s'", num);
    // An unknown number is reported, while an empty one just leaves the dialog cleared.
    if (CAdoUtil::ExecuteString(sql).IsEmpty()) {
        if (!m_num.IsEmpty())
            MessageBox("对不起，此编号不存在\n　请输入正确的房间编号!", "提示", MB_ICONINFORMATION);
        return;
    }
    // The holder may be an owner or a company, so both tables are asked with the same four
    // columns: name, start date, id and room. A holder without a room gives no row, and the
    // buttons then stay disabled.
    sql.Format("select o.NAME, b.udate, o.ID, r.NUM from OWNERINFO o, ROOM r, carbarn b where r.OWNERID = o.ID and "
               "b.ownerid = o.ID and b.num = '%s' union all select c.NAME, b.udate, c.ID, r.NUM from COMPANYINFO c, "
               "ROOM r, carbarn b where r.OWNERID = c.ID and b.ownerid = c.ID and b.num = '%s'",
               num, num);
    CAdoRows holders;
    if (!CAdoUtil::ReadRows(sql, holders) || holders.empty() || holders.front()[0].IsEmpty())
        return;
    const auto& holder = holders.front();
    m_holderId = holder[2];
    m_room = holder[3];
    SetDlgItemText(IDC_HOLDER, holder[0]);
    SetDlgItemText(IDC_ROOM, m_room);

    // m_holderId and m_room must be set by now: the queries for the paid months filter on the
    // room.
    const bool arrears = ListRefundableMonths(holder[1], CStringHelper::GetCurMonth());
    GetDlgItem(IDC_WARNING)->ShowWindow(arrears ? SW_SHOW : SW_HIDE);
    // Only an operator who may edit the car space changes or refunds it,
    // whichever number Find brought.
    const BOOL allowed = Session().HavePopedom(m_num, "e", CPopedomMng::CarSpace);
    // Forced and plain change exclude each other: with months owed only the forced one can be
    // used, otherwise only the plain one. A refund needs at least one listed month.
    GetDlgItem(IDC_FORCE)->EnableWindow(allowed && arrears);
    GetDlgItem(IDC_CHANGE)->EnableWindow(allowed && !arrears);
    GetDlgItem(IDC_REFUND)->EnableWindow(allowed && m_list.GetItemCount() > 0);
    // The sum is rounded by way of its formatted text, so the total kept for the refund starts out
    // equal to the one ShowTotal displays.
    m_total = CStringHelper::atold(CStringHelper::FormateFloat(m_total, Session().GetDigit()));
    ShowTotal();
}

// Compares the number of months due with the number of payment rows up to the current month, and
// on the way fills the list and adds up m_total. The caller must have reset both.
bool CCarVaryDlg::ListRefundableMonths(const CString& useDate, int currentMonth)
{
    CString rest = useDate;
    CString startYear;
    CStringHelper::DismemberCString(startYear, rest, "-");
    CString startMonth;
    CStringHelper::DismemberCString(startMonth, rest, "-");
    // Both the first and the current month count, hence the + 1. With months numbered as year * 12
    // + month, a start in 2023-11 and a current month of 2024-02 give 24290 - 24287 + 1 = 4 months
    // due; three paid rows then mean arrears.
    const int due = currentMonth - (LeadingNumber(startYear) * 12 + LeadingNumber(startMonth)) + 1;

    const CString num = DoubleQuotes(m_num);
    const CString room = DoubleQuotes(m_room);
    CString sql;
    sql.Format("select count(*) from propertyfee where isrefundment <> '已退' and isblank = '0' and roomid = '%s' and "
               "name = '车位费' and pid = '%s' and %s <= %d",
               room, num, kMonthNumber, currentMonth);
    const int paid = CAdoUtil::ExecuteInt(sql);

    // Strictly later months only: the current month counts as used and is not offered for refund.
    // ID is in the grouping, so each payment row stays a list row of its own that can be refunded
    // by its id.
    sql.Format("select chargeyear, chargemonth, chargetime, sum(convert(float, charge)), chargeyear + '-' + "
               "chargemonth as remark, ID from propertyfee where %s > %d and charge > '0' and isrefundment <> '已退' "
               "and roomid = '%s' and style = '车位费' and pid = '%s' and isblank = '0' group by chargeyear, "
               "chargemonth, chargetime, ID having sum(convert(float, charge)) <> 0 order by %s",
               kMonthNumber, currentMonth, room, num, kMonthNumber);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int item = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        const CString amount = CStringHelper::FormateFloat(CStringHelper::atold(row[3]), -1);
        m_list.SetItemText(item, MONTH, row[1]);
        m_list.SetItemText(item, TIME, row[2]);
        m_list.SetItemText(item, CHARGE, amount);
        // The refund starts as the full amount paid; the operator may then edit it in place.
        m_list.SetItemText(item, REFUND, amount);
        m_list.SetItemText(item, REMARK, row[4]);
        // The item data leads back to the payment's id, which Refund reads through CItemTexts::Of.
        // The kept text must live as long as the row.
        m_list.SetItemData(item, m_ids.Keep(row[5]));
        m_total += AmountOf(amount);
    }
    return due > paid;
}

void CCarVaryDlg::ShowTotal()
{
    SetDlgItemText(IDC_TOTAL, CStringHelper::FormateFloat(m_total, Session().GetDigit()));
}

void CCarVaryDlg::OnFindButton()
{
    GetDlgItemText(IDC_NUMBER, m_num);
    FillRefundList();
}

void CCarVaryDlg::OnClickShowList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    m_clickedRow = m_list.GetSelectionMark();
    if (m_clickedRow < 0)
        return;
    // Remembered before an editor can change the cell: OnEditEnd needs the old amount to correct
    // the total or to undo the input.
    m_clickedAmount = m_list.GetItemText(m_clickedRow, REFUND);
    CListCtrlEditBase::OnOpen(&m_list, header);
}

// Runs after an edit in either column. A remark edit leaves the refund amount as it was, so it
// adds a difference of zero to the total.
LRESULT CCarVaryDlg::OnEditEnd(WPARAM wParam, LPARAM)
{
    const int row = reinterpret_cast<NMLVDISPINFO*>(wParam)->item.iItem;
    CString amount = m_list.GetItemText(row, REFUND);
    CString plain = amount;
    // Thousands separators are dropped for the number check only; the cell keeps them.
    plain.Replace(",", "");
    // A refund amount is a number: anything else puts the last one back.
    if (!CStringHelper::IsNumber(plain)) {
        m_list.SetItemText(row, REFUND, m_clickedAmount);
        return 0;
    }
    // Only the difference is added: with a total of 300, changing 100 to 80 gives 280. The new
    // amount then becomes the base, so a further edit of the row is not counted from the old one.
    m_total += AmountOf(amount) - AmountOf(m_clickedAmount);
    m_clickedAmount = amount;
    ShowTotal();
    return 0;
}

// Takes the amounts from the cells as they stand, edits included, and the total from m_total,
// which OnEditEnd keeps in step with them.
CarSpaceRefund CCarVaryDlg::Refund(const CString& time) const
{
    CarSpaceRefund refund{m_num, m_room, m_holderId, Session().GetID(), time, m_total, {}};
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        refund.months.push_back({CItemTexts::Of(m_list.GetItemData(row)), m_list.GetItemText(row, YEAR),
                                 m_list.GetItemText(row, MONTH), m_list.GetItemText(row, TIME),
                                 m_list.GetItemText(row, REMARK), m_list.GetItemText(row, REFUND)});
    return refund;
}

void CCarVaryDlg::OnRefundButton()
{
    if (ShowNotice(this, {"确认要退款吗？", NoticeIcon::Information, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    m_progress.m_label.SetWindowText("正在保存数据，请稍等.......");
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    // The dialog takes no input during the write, so the refund cannot be started twice. It is
    // enabled again before any notice is shown.
    EnableWindow(FALSE);
    CString time;
    const Notice refused = RefundCarSpaceMonths(Refund(CStringHelper::GetCurTime()), time);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    EnableWindow(TRUE);
    // A refused refund keeps the rows and their edited amounts, so the operator can try again.
    if (refused) {
        ShowNotice(this, refused);
        return;
    }
    GetDlgItem(IDC_REFUND)->EnableWindow(FALSE);
    if (ShowNotice(this, {"您已经成功退款。是否打印单据？", NoticeIcon::Information, "成功"}, MB_YESNO) == IDYES)
        PrintRefundBill(time, {m_room});
    // The rows are emptied only after printing. With no rows left, OnChangeButton no longer asks
    // about unrefunded fees.
    m_list.DeleteAllItems();
    m_ids.Free();
    m_clickedRow = -1;
}

void CCarVaryDlg::Change(bool forced)
{
    // A notice that tests true is a failure: it is shown and the dialog stays open with its data.
    // Only success ends the dialog here.
    if (Notice failure = ReleaseCarSpace({m_num, m_room, m_holderId, Session().GetID(), forced})) {
        ShowNotice(this, failure);
        return;
    }
    MessageBox("变更成功！", "提示", MB_ICONINFORMATION);
    EndDialog(IDOK);
}

void CCarVaryDlg::OnChangeButton()
{
    if (ShowNotice(this, {"确认要变更吗？", NoticeIcon::Information, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    // The second question comes only while paid months are still listed, since releasing now
    // leaves them unrefunded.
    if (m_list.GetItemCount() > 0 &&
        MessageBox("有未退的费用，确认不退款直接进行变更吗？", "提示", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
    Change(false);
}

void CCarVaryDlg::OnForceChangeButton()
{
    if (MessageBox("本操作将使业主欠费信息清零，\n 确认进行强制变更操作吗？", "警告",
                   MB_ICONEXCLAMATION | MB_OKCANCEL) != IDOK)
        return;
    // The forced change clears the holder's arrears, so it asks twice, and a cancel at either
    // question stops it before anything is written.
    if (MessageBox("该业主该业主变更后，\n 所有欠费记录将被删除，\n 请再次确认！", "警告",
                   MB_ICONEXCLAMATION | MB_OKCANCEL) != IDOK)
        return;
    Change(true);
}

void CCarVaryDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void CCarVaryDlg::OnDestroy()
{
    m_ids.Free();
    CDialog::OnDestroy();
}
