#include "estatecore/estate/CRoomWnd.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/ModuleBitmaps.h"
#include "estatecore/estate/EstateRemoval.h"
#include "estatecore/estate/RoomDialogs.h"
#include "estatecore/estate/TilePainting.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Menu.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

const char* const kRefused = "对不起，您的权限不足，不能执行此操作。";

// The commands the room right "e" enables.
bool NeedsRoomRight(UINT command)
{
    switch (command) {
    case 1034:
    case 1035:
    case 1036:
    case 1038:
    case 1039:
    case 1040:
    case 1041:
    case 1042:
    case 1147: return true;
    default: return false;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CRoomWnd, CBaseWnd)
    ON_WM_PAINT()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CRoomWnd::CRoomWnd(CAdoRecordSet* records) : CBaseWnd(records)
{
    if (records && !records->IsEOF())
        LoadData(records);
}

void CRoomWnd::LoadData(CAdoRecordSet* records)
{
    m_ownerLabel = "业主姓名：";
    m_buildArea = records->GetCollectStr(4);
    m_useArea = records->GetCollectStr(5);
    m_name = records->GetCollectStr(0);
    m_entityId = records->GetCollectStr(6);
    m_number = records->GetCollectStr(7);
    m_useType = records->GetCollectStr(8);
    m_color = records->GetCollectStr(9);
    m_occupancy = records->GetCollectStr(2);
    m_orientation = records->GetCollectStr(3);
    CString sql;
    if (m_useType == "商用") {
        m_ownerLabel = "公司名称：";
        sql.Format("SELECT NAME FROM companyinfo WHERE ID = '%s' AND ISROOMNAME = '否'",
                   DoubleQuotes(records->GetCollectStr(1)));
    } else {
        sql.Format("SELECT NAME FROM OWNERINFO WHERE ID = '%s' AND ISROOMNAME = '否'",
                   DoubleQuotes(records->GetCollectStr(1)));
    }
    m_ownerName = CAdoUtil::ExecuteString(sql);
    LoadWarnings();
}

void CRoomWnd::LoadWarnings()
{
    m_water = m_electricity = m_property = m_cyclic = m_other = 0;
    CString sql;
    sql.Format("select distinct type, name from warninfo where roomid = '%s'", DoubleQuotes(m_number));
    CAdoRecordSet records;
    CString arrears;
    if (CAdoUtil::ExecuteQuery(sql, records)) {
        for (; !records.IsEOF(); records.MoveNext()) {
            const CString type = records.GetCollectStr(0);
            BYTE* mark = type == "水费"         ? &m_water
                         : type == "电费"       ? &m_electricity
                         : type == "物业费"     ? &m_property
                         : type == "周期性费用" ? &m_cyclic
                         : type == "其它费用"   ? &m_other
                                                : nullptr;
            if (mark)
                *mark = 1;
            CString line;
            line.Format("%s\n    %s", arrears, records.GetCollectStr(1));
            arrears = line;
        }
    }
    m_text.Format(
        "房间名称：%s\n房间编号：%s\n%s%s\n是否入住：%s\n朝向：%s\n建筑面积：%s\n使用面积：%s\n\n欠费项目：%s", m_name,
        m_number, m_ownerLabel, m_ownerName, m_occupancy, m_orientation, m_buildArea, m_useArea, arrears);
    m_reloadPending = FALSE;
}

std::array<bool, 5> CRoomWnd::GetMarks() const
{
    return {m_water != 0, m_electricity != 0, m_property != 0, m_cyclic != 0, m_other != 0};
}

// The tile moves with its cell tile: only its place inside the cell counts.
void CRoomWnd::UpdateRect(CString pid, int, int)
{
    CBaseWnd::UpdateRect(pid, 0, 0);
}

CString CRoomWnd::GetCellType()
{
    return "RoomWnd";
}

void CRoomWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF background = TileColor(m_color);
    dc.FillSolidRect(&client, background);
    dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TileTextColor(background));
    // The owner's name in the upper half stays clear of the room's name at the bottom.
    CRect upper = client;
    upper.bottom = client.top + client.Height() / 2;
    dc.DrawText(m_ownerName, &upper, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    DrawBottomName(dc, this, m_name);
    const int l = client.left;
    const int t = client.top;
    const int r = client.right;
    const int b = client.bottom;
    if (m_water)
        GetModuleBitmap(ModuleBitmap::Water).DrawDIB(&dc, l, t);
    if (m_electricity)
        GetModuleBitmap(ModuleBitmap::Electricity).DrawDIB(&dc, l + (r - l) / 3, t);
    if (m_property)
        GetModuleBitmap(ModuleBitmap::PropertyFee).DrawDIB(&dc, r - 10, t);
    if (m_cyclic)
        GetModuleBitmap(ModuleBitmap::Room).DrawDIB(&dc, l, b - 10);
    if (m_other)
        GetModuleBitmap(ModuleBitmap::Other).DrawDIB(&dc, r - 10, b - 10);
}

BOOL CRoomWnd::HasRoomRight() const
{
    return CPopedomMng::GetPopedomMng()->HavePopedom(m_number, "e", CPopedomMng::Room);
}

BOOL CRoomWnd::CheckRoomRight()
{
    if (HasRoomRight())
        return TRUE;
    MessageBox(kRefused, "提示", MB_ICONINFORMATION);
    return FALSE;
}

BOOL CRoomWnd::CheckMenuRight(const CString& name)
{
    if (CPopedomMng::GetPopedomMng()->HavePopedom(name, 0))
        return TRUE;
    MessageBox(kRefused, "提示", MB_ICONINFORMATION);
    return FALSE;
}

void CRoomWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (!HasRoomRight()) {
        MessageBox("对不起，你的权限不足，不能进行收费！", "提示", MB_ICONINFORMATION);
        return;
    }
    RunChargeDesk(m_number, m_useType == "商用" ? 1 : 0);
    CBaseWnd::OnLButtonDblClk(flags, point);
}

void CRoomWnd::OnRButtonUp(UINT flags, CPoint point)
{
    CMenu fitment;
    fitment.CreatePopupMenu();
    fitment.AppendMenu(MF_STRING, 1034, "装修申请");
    fitment.AppendMenu(MF_STRING, 1035, "退业主押金");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(fitment.Detach()), "装修管理");
    menu.AppendMenu(MF_STRING, 1036, "物业收费");
    menu.AppendMenu(MF_STRING, 1042, "还原退款");
    menu.AppendMenu(MF_STRING, 1040, "自定义退款");
    menu.AppendMenu(MF_STRING, 1037, "房间信息");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 1038, "表读数录入");
    menu.AppendMenu(MF_STRING, 1039, "其它费用录入");
    menu.AppendMenu(MF_STRING, 1041, "最近收费记录");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 1147, "删除房间");
    const BOOL right = HasRoomRight();
    for (UINT id : {1034u, 1035u, 1036u, 1038u, 1039u, 1040u, 1041u, 1042u})
        menu.EnableMenuItem(id, right ? MF_ENABLED : MF_GRAYED);
    menu.EnableMenuItem(1147, right && CPopedomMng::GetPopedomMng()->GetEdit() ? MF_ENABLED : MF_GRAYED);
    TrackAtCursor(menu);
    CWnd::OnRButtonUp(flags, point);
}

BOOL CRoomWnd::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT command = LOWORD(wParam);
    // The menu grays these without the room right; a command that arrives
    // anyway is refused here as well.
    if (NeedsRoomRight(command) && !CheckRoomRight())
        return TRUE;
    const int kind = m_useType == "商用" ? 1 : m_useType == "商铺用" ? 2 : 0;
    switch (command) {
    case 1034: RunFitmentApply(m_entityId); break;
    case 1035:
        if (!CheckPopedom("退押金"))
            return TRUE;
        RunDepositPayBack(m_entityId);
        break;
    case 1036:
        if (!CheckPopedom("收费"))
            return TRUE;
        RunChargeDesk(m_number, m_useType == "商用" ? 1 : 0);
        break;
    case 1037: RunRoomHub(m_number, kind, 0); break;
    case 1038:
        if (CheckMenuRight("CBatchInPut"))
            RunReadingInput(m_number);
        return TRUE;
    case 1039:
        if (CheckMenuRight("CInputOtherChargeDlg"))
            RunOtherChargeInput(m_number);
        return TRUE;
    case 1040:
        if (!CheckPopedom("收费"))
            return TRUE;
        RunRefundment(m_number);
        break;
    // The charge history and the pay-back void and refund money.
    case 1041:
        if (!CheckPopedom("收费"))
            return TRUE;
        RunChargeHistory(m_number);
        break;
    case 1042:
        if (!CheckPopedom("收费"))
            return TRUE;
        RunChargePayBack(m_number);
        break;
    case 1147:
        if (CheckPopedom("编辑图层"))
            DeleteRoom();
        return TRUE;
    default: break;
    }
    Reload();
    return TRUE;
}

void CRoomWnd::Reload()
{
    CString sql;
    sql.Format(
        "SELECT R.NAME,R.OWNERID,R.ISBELONG,R.WITHASUNNY,R.BUILDAREA,R.USEAREA,R.ID,R.NUM,\t\t\tr.usetype, r.color "
        "FROM BUILDING AS B,CELL AS C,ROOM AS R\t\t\tWHERE B.ID=C.PID AND C.ID=R.PID AND r.ID='%s' ORDER BY R.NAME",
        DoubleQuotes(m_entityId));
    CAdoRecordSet records;
    if (CAdoUtil::ExecuteQuery(sql, records) && !records.IsEOF())
        LoadData(&records);
    Invalidate();
}

void CRoomWnd::DeleteRoom()
{
    if (MessageBox("确实要删除" + m_name + "吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The room goes with its tile row, and its cell's room count follows.
    if (!ReportRemoval(this, RemoveRoom(m_entityId), "此房间"))
        return;
    LeaveHolderTile();
}

void CRoomWnd::OnWarningTick(const CString& updateWarn, const CString& lastWarnDate)
{
    if (lastWarnDate == m_lastWarnDate || updateWarn != "TRUE")
        return;
    m_lastWarnDate = lastWarnDate;
    RefreshWarnings();
}

void CRoomWnd::OnShowWindow(BOOL show, UINT status)
{
    CWnd::OnShowWindow(show, status);
    RefreshPendingWarnings(show);
}

void CRoomWnd::OnLButtonUp(UINT flags, CPoint point)
{
    Invalidate();
    CBaseWnd::OnLButtonUp(flags, point);
}
