/*
 * Loads a room's decoration application with its four deposits, lets the operator type refunds for
 * those still open, and passes them on as one DepositPayBack. SetMoneyInfo reads the row and
 * SetEditBox decides from it which deposits are settled; SetSum and Save then rely on those flags.
 * Save only gathers the values, while the button handlers call PayBackDeposits or EndFitment to
 * write them. The refund note is selected by the room number, the application and the cut-off time
 * kept in the dialog.
 */
#include "estatecore/services/CPayBackDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/services/FitmentWrites.h"
#include "platform/rowgate/RowGate.h"

#include <cstdlib>

namespace first {

namespace {

enum : int {
    IDC_PATH = 4001,
    IDC_OWNER = 3006,
    IDC_SUM = 4023,
    IDC_SAVE = 3147,
    IDC_OVER = 3004,
    IDC_PRINT = 3138,
    IDC_CLOSE = 3003
};

// One deposit: its edits and its columns.
struct Deposit {
    // All five members are control ids; remaining is the edit for what was paid less what was
    // refunded.
    int paid;
    int paidDate;
    int refund;
    int remaining;
    int refundTime;
};

// The order is owner, company, waste clearing, entry card, the same as the column pairs and refund
// dates in SetMoneyInfo's query. Index i ties together the controls, the settled flag and the
// stored amounts, so a reordering must cover them all.
const Deposit kDeposits[4] = {
    {4018, 4014, 4004, 4003, 4022},
    {4016, 4012, 4008, 4007, 4020},
    {4015, 4011, 4006, 4005, 4019},
    {4017, 4013, 4010, 4009, 4021},
};

// Three single edits plus four deposits of five edits make 23, the size of m_edits and the bound
// of the loop in DoDataExchange.
const int kEditIds[23] = {IDC_PATH, IDC_OWNER, IDC_SUM, 4018, 4014, 4004, 4003, 4022, 4016, 4012, 4008, 4007,
                          4020,     4015,      4011,    4006, 4005, 4019, 4017, 4013, 4010, 4009, 4021};

// One line per refunded deposit of the room's valid application; the names
// are those the refund note prints.
const char* const kRefundNoteSql =
    "select '%s' as '房间号', ((select o.name from ownerinfo o, room r where r.id in(select id from room where num = "
    "'%s') and r.ownerid = o.id) union all (select c.name from companyinfo c, room r1 where r1.id in(select id from "
    "room where num = '%s') and r1.ownerid = c.id)) as '名称', 退款时间, '' as '备注', 费用名称, 退款金额, (select "
    "pope.username from operatorpopedom pope where pope.id = opid) as '操作员', 单价, '' as '单位', 数量, '装修费' as "
    "'费用类型', isp, '%s' + 费用名称 as id from ("
    "select f.OEDATE as 退款时间, '业主保证金' as 费用名称, f.OWNERENSUREPB as 退款金额, f.opid as opid, "
    "c.OWNERPRICE as 单价, c.OWNERAM as 数量, f.isp as isp, f.pid as rid from fitmentapply f, charge c where c.pid = "
    "f.pid and c.id = f.id and f.isblank = '0' union all "
    "select f.CEDATE as 退款时间, '施工保证金' as 费用名称, f.COMPANYENSUREPB as 退款金额, f.opid as opid, "
    "c.COMPANYPRICE as 单价, c.COMAM as 数量, f.isp as isp, f.pid as rid from fitmentapply f, charge c where c.pid = "
    "f.pid and c.id = f.id and f.isblank = '0' union all "
    "select f.WEDATE as 退款时间, '垃圾清运保证金' as 费用名称, f.WASTATEENSUREPB as 退款金额, f.opid as opid, "
    "c.CLEANPRICE as 单价, c.WASTSURAM as 数量, f.isp as isp, f.pid as rid from fitmentapply f, charge c where c.pid "
    "= f.pid and c.id = f.id and f.isblank = '0' union all "
    "select f.IOEDATE as 退款时间, '装修出入证押金' as 费用名称, f.IOCARDENSUREPB as 退款金额, f.opid as opid, "
    "c.IOCARDENSUREPRICE as 单价, c.IOCSURAM as 数量, f.isp as isp, f.pid as rid from fitmentapply f, charge c where "
    "c.pid = f.pid and c.id = f.id and f.isblank = '0') as t where exists(select 1 from room r where r.id = t.rid and "
    "r.num = '%s') and 退款时间 <> '' and 退款时间 <= '%s'";

}  // namespace

// Each killfocus range spans a single id because the refund edits are not consecutive; the range
// form is what gives the shared handler the id of the edit being left.
BEGIN_MESSAGE_MAP(CPayBackDlg, CDialog)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_OVER, OnOverButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_EN_CHANGE(4004, OnChangeRefund)
    ON_EN_CHANGE(4008, OnChangeRefund)
    ON_EN_CHANGE(4006, OnChangeRefund)
    ON_EN_CHANGE(4010, OnChangeRefund)
    ON_EN_SETFOCUS(IDC_SUM, OnChangeRefund)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 4004, 4004, OnKillfocusRefund)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 4008, 4008, OnKillfocusRefund)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 4006, 4006, OnKillfocusRefund)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 4010, 4010, OnKillfocusRefund)
END_MESSAGE_MAP()

CPayBackDlg::CPayBackDlg(CWnd* parent) : CDialog(4115, parent)
{
    m_digit = CPopedomMng::GetPopedomMng()->GetDigit();
}

void CPayBackDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < 23; ++i)
        DDX_Control(dx, kEditIds[i], m_edits[i]);
}

BOOL CPayBackDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    SetRoomInfo();
    SetMoneyInfo();
    SetDlgItemText(IDC_SAVE, "保存");
    SetDlgItemText(IDC_OVER, "装修结束");
    return TRUE;
}

CString CPayBackDlg::Text(int id)
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

void CPayBackDlg::SetRoomInfo()
{
    CString sql;
    sql.Format("SELECT E.NAME, B.NAME, C.NAME, R.NAME, R.NUM FROM ESTATE E, BUILDING B, CELL C, ROOM R "
               "WHERE B.PID = E.ID AND C.PID = B.ID AND R.PID = C.ID AND R.ID = '%s'",
               DoubleQuotes(m_roomId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    if (!rows.empty()) {
        CString path;
        path.Format("%s %s %s %s房间", rows[0][0], rows[0][1], rows[0][2], rows[0][3]);
        SetDlgItemText(IDC_PATH, path);
        // Kept for GetSql, which finds the room by number and not by id.
        m_roomNum = rows[0][4];
    }
    const CString room = DoubleQuotes(m_roomId);
    // The room's ownerid may belong to a person or to a company, so both tables are searched.
    sql.Format("select o.name from ownerinfo o, room r where r.id = '%s' and o.id = r.ownerid union all "
               "select c.name from companyinfo c, room r where r.id = '%s' and c.id = r.ownerid",
               room, room);
    SetDlgItemText(IDC_OWNER, CAdoUtil::ExecuteString(sql));
}

void CPayBackDlg::SetMoneyInfo()
{
    CString sql;
    // Columns are read by position: paid and refunded pairs at 0 to 7, the charge date at 8, the
    // refund dates at 9 to 12, the stored sum at 13 and the id at 14.
    sql.Format("SELECT OWNERENSURE, OWNERENSUREPB, COMPANYENSURE, COMPANYENSUREPB, WASTATEENSURE, WASTATEENSUREPB, "
               "IOCARDENSURE, IOCARDENSUREPB, CHARGEDATE, OEDATE, CEDATE, WEDATE, IOEDATE, sumpb, ID "
               "FROM FITMENTAPPLY with(nolock) WHERE PID = '%s' and isblank = 0",
               DoubleQuotes(m_roomId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    CString amounts[8];
    if (!rows.empty()) {
        const auto& row = rows[0];
        // Must come before SetEditBox, which looks at whether this button is enabled when it
        // decides on the switch to IDC_OVER.
        GetDlgItem(IDC_SAVE)->EnableWindow(TRUE);
        for (int i = 0; i < 8; ++i)
            amounts[i] = CStringHelper::FormateFloat(CStringHelper::atold(row[i]), -1);
        for (int i = 0; i < 4; ++i) {
            // The column text as read, before formatting; Save copies it unchanged into the
            // DepositPayBack.
            m_listedPaid[i] = row[2 * i];
            m_listedRefunds[i] = row[2 * i + 1];
        }
        for (int i = 0; i < 4; ++i) {
            const Deposit& deposit = kDeposits[i];
            SetDlgItemText(deposit.remaining,
                           CStringHelper::FormateFloat(
                               CStringHelper::atold(amounts[2 * i]) - CStringHelper::atold(amounts[2 * i + 1]), -1));
            SetDlgItemText(deposit.paidDate, row[8]);
            SetDlgItemText(deposit.refundTime, row[9 + i]);
        }
        // Set before SetEditBox fills the refund edits, since their change notices run SetSum,
        // which starts from this value.
        m_storedSum = CStringHelper::FormateFloat(CStringHelper::atold(row[13]), -1);
        SetDlgItemText(IDC_SUM, m_storedSum);
        m_applyId = row[14];
    }
    SetEditBox(amounts);
}

// A deposit refunded, or never paid, is settled: its refund can no longer be typed.
void CPayBackDlg::SetEditBox(const CString (&amounts)[8])
{
    bool allSettled = true;
    for (int i = 0; i < 4; ++i) {
        const Deposit& deposit = kDeposits[i];
        SetDlgItemText(deposit.paid, amounts[2 * i]);
        SetDlgItemText(deposit.refund, amounts[2 * i + 1]);
        // With 1000 paid and 300 refunded the deposit is settled although 700 remains, because it
        // is paid back once only. With 1000 paid and nothing refunded it stays open.
        m_settled[i] = CStringHelper::atold(amounts[2 * i + 1]) > 0 || !(CStringHelper::atold(amounts[2 * i]) > 0);
        static_cast<CEdit*>(GetDlgItem(deposit.refund))->SetReadOnly(m_settled[i]);
        allSettled = allSettled && m_settled[i];
    }
    // Once nothing is left to refund, saving gives way to ending the decoration.
    if (allSettled && GetDlgItem(IDC_SAVE)->IsWindowEnabled()) {
        GetDlgItem(IDC_SAVE)->EnableWindow(FALSE);
        GetDlgItem(IDC_OVER)->EnableWindow(TRUE);
    }
}

void CPayBackDlg::SetSum()
{
    // Starts from the stored sum and not from the displayed one, so repeated change notices do not
    // add up. With 300 stored and open refunds of 200 and 50 it shows 550; settled deposits are
    // left out because their edits hold refunds made earlier.
    long double total = CStringHelper::atold(m_storedSum);
    for (int i = 0; i < 4; ++i) {
        if (!m_settled[i])
            total += CStringHelper::atold(Text(kDeposits[i].refund));
    }
    SetDlgItemText(IDC_SUM, CStringHelper::FormateFloat(total, m_digit));
}

void CPayBackDlg::OnChangeRefund()
{
    SetSum();
}

void CPayBackDlg::OnKillfocusRefund(UINT id)
{
    CheckNumberEdit(GetDlgItem(static_cast<int>(id)));
}

BOOL CPayBackDlg::Save(DepositPayBack& refund)
{
    for (int i = 0; i < 4; ++i) {
        const Deposit& deposit = kDeposits[i];
        // A settled deposit would raise the question wrongly: 1000 paid and 800 refunded leaves
        // 200, which is less than the 800 in its refund edit.
        if (m_settled[i])
            continue;
        const double remaining = std::atof(Text(deposit.remaining).toStdString().c_str());
        if (remaining < std::atof(Text(deposit.refund).toStdString().c_str())) {
            if (MessageBox("您所退的费用已大于所交费用。\n 确认要退费吗？", "提示", MB_OKCANCEL | MB_ICONINFORMATION) !=
                IDOK)
                return FALSE;
            // One confirmation covers all the deposits, so the remaining ones are not compared.
            break;
        }
    }
    // A single time serves both the refund times and the cut-off. The note takes refund times up
    // to and including the cut-off, so this run's refunds fall within it.
    const CString now = CStringHelper::GetCurTime();
    for (int i = 0; i < 4; ++i) {
        const Deposit& deposit = kDeposits[i];
        refund.amounts[i] = Text(deposit.refund);
        CStringHelper::FormateFloat(refund.amounts[i], -1);
        refund.times[i] = Text(deposit.refundTime);
        // An open deposit with no refund typed keeps the time its edit shows and can still be
        // refunded in a later run.
        if (!m_settled[i] && CStringHelper::atold(refund.amounts[i]) > 0) {
            refund.times[i] = now;
            refund.refundsNow = true;
            SetDlgItemText(deposit.refundTime, now);
        }
    }
    m_cutOff = now;
    refund.applyId = m_applyId;
    refund.roomId = m_roomId;
    for (int i = 0; i < 4; ++i) {
        refund.listedPaid[i] = m_listedPaid[i];
        refund.listedRefunds[i] = m_listedRefunds[i];
    }
    refund.operatorId = CPopedomMng::GetPopedomMng()->GetID();
    // The total is read back from the edit, so it has to be brought up to date first.
    SetSum();
    refund.total = Text(IDC_SUM);
    CStringHelper::FormateFloat(refund.total, m_digit);
    return TRUE;
}

void CPayBackDlg::OnSaveButton()
{
    if (MessageBox("确认要退款吗？", "确认", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    DepositPayBack refund;
    if (!Save(refund))
        return;
    // A Notice that tests true means failure; the dialog then stays open with what was typed.
    if (const Notice failure = PayBackDeposits(refund)) {
        ShowNotice(this, failure);
        return;
    }
    // The note depends on the cut-off that Save has just set.
    if (MessageBox("退款成功！是否打印单据？", "成功", MB_YESNO | MB_ICONINFORMATION) == IDYES)
        ShowPrintDlg(GetSql(), FALSE, 1050, "现金", 0);
    EndDialog(IDOK);
}

void CPayBackDlg::OnOverButton()
{
    if (MessageBox("您确认要进行装修结束吗?", "确认", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    DepositPayBack refund;
    // With all four deposits settled, Save asks nothing and stamps no new times; it just fills the
    // record for EndFitment.
    if (!Save(refund))
        return;
    if (const Notice failure = EndFitment(refund)) {
        ShowNotice(this, failure);
        return;
    }
    EndDialog(IDOK);
}

// A reprint lists every deposit refunded so far.
void CPayBackDlg::OnPrintButton()
{
    if (MessageBox("确认要打印单据吗？\n 注：只能打印已经收过的费用 ！", "确认", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Save may not have run in this dialog, so the cut-off is set here; the note needs one to
    // compare refund times with.
    m_cutOff = CStringHelper::GetCurTime();
    ShowPrintDlg(GetSql(), FALSE, 1050, "现金", 0);
}

CString CPayBackDlg::GetSql() const
{
    const CString room = DoubleQuotes(m_roomNum);
    CString sql;
    // The arguments follow the placeholders: three room numbers for the number and name columns,
    // the application id that prefixes each fee name to form the line's id, the room number of the
    // filter, then the cut-off.
    sql.Format(kRefundNoteSql, room, room, room, DoubleQuotes(m_applyId), room, DoubleQuotes(m_cutOff));
    return sql;
}

void CPayBackDlg::OnCloseButton()
{
    OnClose();
}

void CPayBackDlg::OnClose()
{
    // Closing also ends with IDOK, so the result does not tell whether a refund was saved.
    EndDialog(IDOK);
}

}  // namespace first

BOOL RunPayBackDlg(const RoomContext& room)
{
    first::CPayBackDlg dialog;
    // Has to be set before DoModal, because OnInitDialog already queries by it.
    dialog.m_roomId = room.roomId;
    dialog.DoModal();
    return TRUE;
}
