/*
 * Shows one CARBARN row as a tile and gives access to its sheet and its removal. LoadData fills
 * the members from a row, from the constructor or from Reload, and OnPaint draws from those
 * members without touching the database. Whatever may have changed the row ends in Reload, which
 * reads it by ID and repaints. The arrears mark has its own path: the warning tick and the showing
 * of the tile refresh it without reading the row again.
 */
#include "estatecore/parking/CCarBarnWnd.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/ModuleBitmaps.h"
#include "estatecore/estate/EstateRemoval.h"
#include "estatecore/estate/TilePainting.h"
#include "estatecore/parking/CCarBarnInfoDlg.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Menu.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

// LoadData reads these columns by position, 0 for NAME to 7 for usetype, so the order here must
// match its indexes and the rows given to the constructor.
const char* const kRow = "SELECT NAME, OWNERID, ID, NUM, ISCHARGE, AREA, COLOR, usetype FROM CARBARN WHERE ID = '%s'";

}  // namespace

BEGIN_MESSAGE_MAP(CCarBarnWnd, CBaseWnd)
    ON_WM_PAINT()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CCarBarnWnd::CCarBarnWnd(CAdoRecordSet* records) : CBaseWnd(records)
{
    // Without a current row the tile starts with empty members. Called from the constructor,
    // LoadData is this class's own version even if a derived class overrides it.
    if (records && !records->IsEOF())
        LoadData(records);
}

void CCarBarnWnd::LoadData(CAdoRecordSet* records)
{
    const CString holderId = records->GetCollectStr(1);
    m_name = records->GetCollectStr(0);
    m_entityId = records->GetCollectStr(2);
    m_number = records->GetCollectStr(3);
    m_color = records->GetCollectStr(6);
    m_useType = records->GetCollectStr(7);
    // The use type decides the holder table: "商用" looks in companyinfo, everything else, "商铺用"
    // included, in OWNERINFO.
    const bool company = m_useType == "商用";
    CString sql;
    sql.Format("SELECT NAME, roomid FROM %s WHERE ID = '%s'", company ? "companyinfo" : "OWNERINFO",
               DoubleQuotes(holderId));
    CAdoRows holder;
    CAdoUtil::ReadRows(sql, holder);
    // No holder row clears both texts, so a tile that is loaded again does not keep the name of a
    // former holder.
    m_holderName = holder.empty() ? CString() : holder.front()[0];
    m_holderRoom = holder.empty() ? CString() : holder.front()[1];
    const CString area = CStringHelper::FormateFloat(CStringHelper::atold(records->GetCollectStr(5)), -1);
    m_text.Format("车位名称：%s\n车位编号：%s\n%s%s\n房间编号：%s\n是否使用：%s\n是否收费：%s\n使用面积：%s", m_name,
                  m_number, company ? "公司名称：" : "业主名称：", m_holderName, m_holderRoom,
                  holderId.IsEmpty() ? "否" : "是", records->GetCollectStr(4), area);
    // Comes after the number is set, because the warnings are looked up by m_number and not by the
    // ID.
    LoadWarnings();
}

void CCarBarnWnd::LoadWarnings()
{
    CString sql;
    sql.Format("select distinct type from warninfo where pid = '%s'", DoubleQuotes(m_number));
    m_warning = CAdoUtil::ExecuteString(sql).IsEmpty() ? FALSE : TRUE;
    m_reloadPending = FALSE;
}

CString CCarBarnWnd::GetRoomLine() const
{
    // Cuts at the first dash: "3-2-101" gives "2-101". A room without a dash gives an empty line.
    const int dash = m_holderRoom.Find('-');
    return dash < 0 ? CString() : m_holderRoom.Mid(dash + 1);
}

void CCarBarnWnd::CreateWnd(CWnd* parent, const RECT& rect)
{
    CRect tile(rect);
    // A rectangle of four zeros means that no place was given; the tile then takes the first grid
    // cell.
    if (tile.left == 0 && tile.top == 0 && tile.right == 0 && tile.bottom == 0)
        tile = GetGridRect(0, 0, 5, 60, 30);
    CBaseWnd::CreateWnd(parent, tile);
}

// The tile moves with its park tile: only its place inside the park counts.
void CCarBarnWnd::UpdateRect(CString pid, int, int)
{
    CBaseWnd::UpdateRect(pid, 0, 0);
}

CString CCarBarnWnd::GetCellType()
{
    return "CarBarnWnd";
}

void CCarBarnWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF background = TileColor(m_color);
    dc.FillSolidRect(&client, background);
    dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TileTextColor(background));
    dc.DrawText(m_holderName, &client, DT_CENTER | DT_TOP | DT_SINGLELINE);
    dc.DrawText(GetRoomLine(), &client, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    // Drawn last, so that the mark lies on top of the background and the texts.
    if (m_warning)
        GetModuleBitmap(ModuleBitmap::CarSpaceFee).DrawDIB(&dc, client.left, client.top);
}

void CCarBarnWnd::OnRButtonUp(UINT flags, CPoint point)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1037, "车位信息");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 1147, "删除车位");
    // Deleting needs both the right to this car space and the edit mode. The two menu ids are the
    // ones OnCommand switches on.
    const BOOL deletable = Session().HavePopedom(m_number, "e", CPopedomMng::CarSpace) && Session().GetEdit();
    menu.EnableMenuItem(1147, deletable ? MF_ENABLED : MF_GRAYED);
    TrackAtCursor(menu);
    CWnd::OnRButtonUp(flags, point);
}

void CCarBarnWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    OpenSheet();
    CBaseWnd::OnLButtonDblClk(flags, point);
}

BOOL CCarBarnWnd::OnCommand(WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case 1037: OpenSheet(); return TRUE;
    case 1147: DeleteCarSpace(); return TRUE;
    default: Reload(); return FALSE;
    }
}

void CCarBarnWnd::OpenSheet()
{
    CCarBarnInfoDlg sheet(this);
    // Turns the stored use type into the sheet's kind: "商用" is 1, "商铺用" is 2, anything else 0. The
    // last 0 marks a saved car space.
    sheet.SetCarBarn(m_number, m_useType == "商用" ? 1 : m_useType == "商铺用" ? 2 : 0, 0);
    sheet.DoModal();
    // Done whatever the sheet returns, since it can save before it is closed.
    Reload();
}

void CCarBarnWnd::Reload()
{
    CString sql;
    // The ID is used because the sheet can change the car space's number. If the row cannot be
    // read, the old values stay and are painted again.
    sql.Format(kRow, DoubleQuotes(m_entityId));
    CAdoRecordSet records;
    if (CAdoUtil::ExecuteQuery(sql, records) && !records.IsEOF())
        LoadData(&records);
    Invalidate();
}

void CCarBarnWnd::DeleteCarSpace()
{
    if (!CheckPopedom("编辑图层"))
        return;
    // The menu grays the delete without the car-space right; a command that
    // arrives anyway is refused here as well.
    if (!Session().HavePopedom(m_number, "e", CPopedomMng::CarSpace)) {
        MessageBox("对不起，您的权限不足，不能执行此操作。", "提示", MB_ICONINFORMATION);
        return;
    }
    if (MessageBox("确实要删除" + m_name + "吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The car space goes with its fee settings, holder rows, tile position
    // and the park's count.
    if (!ReportRemoval(this, RemoveCarSpaces({m_entityId}), "此车位"))
        return;
    // Reached after a successful removal; on a refusal or a failure the tile stays where it is.
    LeaveHolderTile();
}

void CCarBarnWnd::OnWarningTick(const CString&, const CString& lastWarnDate)
{
    // The tick may repeat the same date; the warnings are queried once per new date, so two ticks
    // with one date cost one refresh.
    if (lastWarnDate == m_lastWarnDate)
        return;
    m_lastWarnDate = lastWarnDate;
    RefreshWarnings();
}

void CCarBarnWnd::OnShowWindow(BOOL show, UINT status)
{
    CWnd::OnShowWindow(show, status);
    RefreshPendingWarnings(show);
}
