/*
 * Settles and ends the ownership of one room. FillList looks up the room in m_num, remembers its
 * owner in m_ownerId, and lets FillSettlement report arrears and advance payments, which decide
 * the buttons that can be pressed. Both the plain and the forced change end in ChangeOwner, which
 * uses the number and owner id of that last lookup. A refund is made in a separate dialog, after
 * which the list is read again.
 */
#include "estatecore/owners/COwnerVaryDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/InternalOpener.h"
#include "estatecore/core/Notice.h"
#include "estatecore/owners/OwnerChange.h"
#include "platform/afx/win/Dc.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_ROOM = 3007,
    IDC_FIND = 4135,
    IDC_OWNER = 3006,
    IDC_OPERATOR = 3054,
    IDC_SPARE = 3008,
    IDC_WARNING = 19105,
    IDC_LIST = 3000,
    IDC_VARY = 3138,
    IDC_REFUND = 19128,
    IDC_FORCEVARY = 4125,
    IDC_CLOSE = 3003
};

}  // namespace

BEGIN_MESSAGE_MAP(COwnerVaryDlg, CDialog)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
    ON_BN_CLICKED(IDC_VARY, OnVaryButton)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_REFUND, OnRefundButton)
    ON_BN_CLICKED(IDC_FORCEVARY, OnForceVaryButton)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void COwnerVaryDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ROOM, m_roomEdit);
    DDX_Control(dx, IDC_OWNER, m_ownerEdit);
    DDX_Control(dx, IDC_OPERATOR, m_operatorEdit);
    DDX_Control(dx, IDC_SPARE, m_spareEdit);
    DDX_Control(dx, IDC_WARNING, m_warning);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_VARY, m_vary);
    DDX_Control(dx, IDC_REFUND, m_refund);
    DDX_Control(dx, IDC_FORCEVARY, m_forceVary);
}

BOOL COwnerVaryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    // A control does not copy the font it is given, so the font is a member and lives as long as
    // the dialog.
    m_warningFont.CreateFont(18, 14, 0, 0, 500, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "宋体");
    m_warning.SetFont(&m_warningFont);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    CViewKitHelper::FillListHeader(&m_list, "费用名称,状态", 120);
    m_operatorEdit.SetWindowText(CPopedomMng::GetPopedomMng()->GetUserNameA());
    m_roomEdit.SetWindowText(m_num);
    FillList();
    m_vary.SetWindowText("变更结算");
    m_refund.SetWindowText("退　款");
    m_forceVary.SetWindowText("强制变更");
    return TRUE;
}

HBRUSH COwnerVaryDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // This message comes for each control about to be drawn, so the id check keeps the red to the
    // warning text.
    if (wnd->GetDlgCtrlID() == IDC_WARNING)
        dc->SetTextColor(RGB(250, 0, 0));
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void COwnerVaryDlg::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure)
{
    if (controlId == IDC_LIST)
        measure->itemHeight = 20;
}

// Resets everything first and enables buttons only at the end. An unknown number or a room without
// a named owner therefore returns early with an empty owner id and all three action buttons
// disabled. An empty m_num gives no message.
void COwnerVaryDlg::FillList()
{
    m_list.DeleteAllItems();
    m_spareEdit.SetWindowText("");
    m_warning.ShowWindow(SW_HIDE);
    // Nothing found for this room may act on the owner of the room loaded before.
    m_ownerId = "";
    m_ownerEdit.SetWindowText("");
    m_vary.EnableWindow(FALSE);
    m_refund.EnableWindow(FALSE);
    m_forceVary.EnableWindow(FALSE);

    const CString num = DoubleQuotes(m_num);
    CString sql;
    sql.Format("select name from room where num='%s'", num);
    if (CAdoUtil::ExecuteString(sql).IsEmpty()) {
        if (!m_num.IsEmpty())
            MessageBox("对不起，此编号不存在\n　请输入正确的房间编号!", "提示", MB_ICONINFORMATION);
        return;
    }
    // The holder may be a person or a company; both halves return name, date and id in the same
    // order, so index 2 is the id in either case.
    sql.Format("(SELECT O.NAME, o.BELONGDATE, o.id FROM OWNERINFO O,ROOM R WHERE O.ID=R.OWNERID AND \t\tR.NUM = '%s') "
               "union all (SELECT c.NAME, c.bpactdate, c.id FROM companyinfo c,ROOM R1 \t\tWHERE c.ID=R1.OWNERID AND "
               "R1.NUM = '%s')",
               num, num);
    CAdoRows owners;
    if (!CAdoUtil::ReadRows(sql, owners) || owners.empty() || owners.front()[0].IsEmpty())
        return;
    m_ownerEdit.SetWindowText(owners.front()[0]);
    m_ownerId = owners.front()[2];

    bool arrears = false;
    bool advance = false;
    FillSettlement(arrears, advance);
    // Arrears block the plain change and open the forced one, while an advance only opens the
    // refund. A room with both shows the warning and offers refund and forced change.
    m_warning.ShowWindow(arrears ? SW_SHOW : SW_HIDE);
    m_vary.EnableWindow(!arrears);
    m_refund.EnableWindow(advance);
    m_forceVary.EnableWindow(arrears);
}

// Gathers four sources: arrears, deposits of the room's holder, fees charged for later months, and
// periodic fees that end after today. Months are compared as year * 12 + month, so May 2024 is
// 24293 and a June charge, 24294, counts as advance while one for May does not; GetCurMonth has to
// use the same scale. The outer grouping shows entries equal in name, status and type once.
void COwnerVaryDlg::FillSettlement(bool& arrears, bool& advance)
{
    const CString num = DoubleQuotes(m_num);
    CString sql;
    sql.Format(
        "select 费用名称, 备注, 类型 from (\tselect name as '费用名称', '欠费' as '备注', type as '类型' from oweinfo "
        "where roomid = '%s'\t\tunion all select '押金' as '费用名称', '剩余' as '备注', '押金' as '类型'  from "
        "foregiftmng where state ='0' and isblank='0' and companyid in (select ownerid from room where num = "
        "'%s') union all  select name as '费用名称', '剩余' as '备注', style as '类型' from propertyfee where "
        "isblank='0' and cast(chargeyear as int)*12+cast(chargemonth as int)> %d and charge > '0' and  "
        "isrefundment <> '已退' and roomid = '%s' union all  select name as '费用名称', '剩余' as '备注', "
        "'周期性费用' as '类型' from view4 where roomid = '%s' and endtime > '%s' ) as tw group by 类型,备注,"
        "费用名称",
        num, num, CStringHelper::GetCurMonth(), num, num, CStringHelper::GetCurDate());
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int item = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        m_list.SetItemText(item, 1, row[1]);
        // These two words are the literals the query puts in its second column, so both places
        // must change together. The flags are only ever raised here; the caller starts them at
        // false.
        arrears = arrears || row[1] == "欠费";
        advance = advance || row[1] == "剩余";
    }
}

void COwnerVaryDlg::OnFindButton()
{
    // m_num takes the typed number only here, together with a fresh owner lookup. Text typed
    // without a search does not change which room the buttons act on.
    m_roomEdit.GetWindowText(m_num);
    FillList();
}

void COwnerVaryDlg::Refund()
{
    // Refunding collected money needs the collecting right, as the room tile asks.
    if (!CPopedomMng::GetPopedomMng()->HavePopedom("收费", 1)) {
        MessageBox("对不起，您的权限不足，不能执行此操作。", "提示", MB_ICONINFORMATION);
        return;
    }
    RoomContext room;
    room.roomNum = m_num;
    OpenInternalDialog("CRefundmentDlg", room);
    // The refund may have altered what is left, so the list, the owner and the buttons are worked
    // out anew.
    FillList();
}

void COwnerVaryDlg::OnRefundButton()
{
    Refund();
}

// Relies on m_ownerId from the last FillList. If MoveOwnerOut reports a notice, the dialog stays
// open with its content unchanged.
void COwnerVaryDlg::ChangeOwner()
{
    CString name;
    m_ownerEdit.GetWindowText(name);
    if (const Notice outcome = MoveOwnerOut({m_num, m_ownerId, name})) {
        ShowNotice(this, outcome);
        return;
    }
    MessageBox("变更成功！", "提示", MB_ICONINFORMATION);
    EndDialog(IDOK);
}

void COwnerVaryDlg::OnVaryButton()
{
    if (MessageBox("确认要变更吗？", "提示", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    // This button is enabled only without arrears, so any listed row is an advance. Declining to
    // go on leads to the refund and returns, and the change has to be started again afterwards.
    if (m_list.GetItemCount() > 0 &&
        MessageBox("有未退的费用，确认不退款直接进行变更吗？", "提示", MB_OKCANCEL) != IDOK) {
        Refund();
        return;
    }
    ChangeOwner();
}

// Asks twice, and declining either question leaves everything as it was. After that it takes the
// same path as the plain change.
void COwnerVaryDlg::OnForceVaryButton()
{
    if (MessageBox("本操作将使业主欠费信息清零，\n 确认进行强制变更操作吗？", "警告",
                   MB_ICONEXCLAMATION | MB_OKCANCEL) != IDOK)
        return;
    if (MessageBox("该业主该业主变更后，\n 所有欠费记录将被删除，\n 请再次确认！", "警告",
                   MB_ICONEXCLAMATION | MB_OKCANCEL) != IDOK)
        return;
    ChangeOwner();
}

void COwnerVaryDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void COwnerVaryDlg::OnClose()
{
    // Closing the window gives IDOK, the same result as the close button and a completed change,
    // so a caller cannot tell them apart by it.
    EndDialog(IDOK);
}
