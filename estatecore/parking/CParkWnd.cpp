#include "estatecore/parking/CParkWnd.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/EstateRemoval.h"
#include "estatecore/estate/StructureEditors.h"
#include "estatecore/parking/CCarBarnInfoDlg.h"
#include "estatecore/parking/CCarBarnWnd.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Menu.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/IMyViewCtrl.h"

namespace {

constexpr COLORREF kGray = RGB(109, 109, 109);
constexpr int kGap = 5;
constexpr int kWidth = 60;
constexpr int kHeight = 30;
constexpr int kColumns = 6;

// The park-group pictures show parks by this tile.
const bool kParkTileMade = [] {
    CGropuCell::SetTileMaker("ParkWnd", [](CAdoRecordSet* row) -> CBaseWnd* { return new CParkWnd(row); });
    return true;
}();

CPopedomMng& Session()
{
    return *CPopedomMng::GetPopedomMng();
}

CRect GridCell(int index)
{
    return CBaseWnd::GetGridRect(index % kColumns, index / kColumns, kGap, kWidth, kHeight);
}

}  // namespace

BEGIN_MESSAGE_MAP(CParkWnd, CBaseWnd)
    ON_WM_PAINT()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(1164, OnCarSpaceLeaves)
END_MESSAGE_MAP()

CParkWnd::CParkWnd(CAdoRecordSet* records) : CBaseWnd(records)
{
    if (records && !records->IsEOF())
        LoadData(records);
}

CParkWnd::~CParkWnd()
{
    for (CPtrList* list : {&m_carSpaces, &m_leftCarSpaces}) {
        for (POSITION pos = list->GetHeadPosition(); pos;)
            delete static_cast<CCarBarnWnd*>(list->GetNext(pos));
        list->RemoveAll();
    }
}

void CParkWnd::LoadData(CAdoRecordSet* records)
{
    m_entityId = records->GetCollectStr(0);
    m_name = records->GetCollectStr(1);
    m_number = records->GetCollectStr(2);
    m_amount = records->GetCollectStr(3);
}

CCarBarnWnd* CParkWnd::GetCarSpace(int index) const
{
    POSITION pos = m_carSpaces.FindIndex(index);
    return pos ? static_cast<CCarBarnWnd*>(m_carSpaces.GetAt(pos)) : nullptr;
}

void CParkWnd::AddCarSpaceTile(CAdoRecordSet* records, const RECT& rect)
{
    auto* carSpace = new CCarBarnWnd(records);
    carSpace->CreateWnd(this, rect);
    GetTip().AddTool(carSpace, [carSpace] { return carSpace->GetText(); });
    m_carSpaces.AddTail(carSpace);
}

void CParkWnd::CreateWnd(CWnd* parent, const RECT& rect)
{
    CRect tile(rect);
    if (tile.left == 0 && tile.top == 0 && tile.right == 0 && tile.bottom == 0)
        parent->GetClientRect(&tile);
    tile.bottom = tile.top + 200;
    SetStoredRect(tile);
    CreateAt(parent, tile, WS_BORDER);
    CString sql;
    sql.Format("SELECT NAME, OWNERID, ID, NUM, ISCHARGE, AREA, COLOR, usetype FROM CARBARN WHERE PID = '%s'",
               DoubleQuotes(m_entityId));
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return;
    for (int index = 0; !records.IsEOF(); ++index, records.MoveNext())
        AddCarSpaceTile(&records, GridCell(index));
}

// Car spaces at their stored places; one without a place takes the grid
// cell of its running number in name order, placed or not.
void CParkWnd::CreateFromRecord(CAdoRecordSet* records, CWnd* parent, int dx, int dy)
{
    if (records->IsEOF())
        return;
    const int left = records->GetCollectInt(0);
    const int top = records->GetCollectInt(1);
    SetStoredRect(CRect(left, top, left + records->GetCollectInt(2), top + records->GetCollectInt(3)));
    CRect shown = GetStoredRect();
    shown.OffsetRect(dx, dy);
    CreateAt(parent, shown, WS_BORDER);

    CString sql;
    sql.Format("SELECT c.NAME AS rname, c.OWNERID, c.ID AS rid, c.NUM, c.ISCHARGE, c.AREA, c.COLOR, c.usetype, g.L, "
               "g.T, g.W, g.H FROM CARBARN c LEFT JOIN GRAPHCELL g ON g.ENTITYID = c.ID WHERE c.PID = '%s' "
               "ORDER BY c.NAME",
               DoubleQuotes(m_entityId));
    CAdoRecordSet carSpaces;
    if (!CAdoUtil::ExecuteQuery(sql, carSpaces))
        return;
    for (int index = 0; !carSpaces.IsEOF(); ++index, carSpaces.MoveNext()) {
        const int l = carSpaces.GetCollectInt(8);
        const int t = carSpaces.GetCollectInt(9);
        const int w = carSpaces.GetCollectInt(10);
        const int h = carSpaces.GetCollectInt(11);
        const bool stored = l || t || w || h;
        AddCarSpaceTile(&carSpaces, stored ? CRect(l, t, l + w, t + h) : GridCell(index));
    }
}

BOOL CParkWnd::SaveCell(CString pid)
{
    CString sql;
    sql.Format("delete from graphcell where pid = '%s'", DoubleQuotes(m_entityId));
    BOOL saved = CAdoUtil::ExecuteNonQuerySql(sql);
    for (POSITION pos = m_carSpaces.GetHeadPosition(); pos && saved;)
        saved = static_cast<CCarBarnWnd*>(m_carSpaces.GetNext(pos))->SaveCell(m_entityId);
    return saved && CBaseWnd::SaveCell(pid);
}

void CParkWnd::UpdateRect(CString pid, int dx, int dy)
{
    CBaseWnd::UpdateRect(pid, dx, dy);
    for (POSITION pos = m_carSpaces.GetHeadPosition(); pos;)
        static_cast<CCarBarnWnd*>(m_carSpaces.GetNext(pos))->UpdateRect(m_entityId, dx, dy);
}

CString CParkWnd::GetCellType()
{
    return "ParkWnd";
}

void CParkWnd::OnWarningTick(const CString& updateWarn, const CString& lastWarnDate)
{
    for (POSITION pos = m_carSpaces.GetHeadPosition(); pos;)
        static_cast<CCarBarnWnd*>(m_carSpaces.GetNext(pos))->OnWarningTick(updateWarn, lastWarnDate);
}

BOOL CParkWnd::PreTranslateMessage(MSG* msg)
{
    m_tip.RelayEvent(msg);
    return CBaseWnd::PreTranslateMessage(msg);
}

void CParkWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kGray);
    // The picture behind is the same gray: a raised edge tells the park apart.
    dc.Draw3dRect(&client, RGB(210, 210, 210), RGB(40, 40, 40));
    dc.SelectObject(&m_font);
    dc.SetBkColor(kGray);
    CRect inside = client;
    inside.DeflateRect(2, 2);
    dc.DrawText(m_name, &inside, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
}

// A park tile reports no double click.
void CParkWnd::OnLButtonDblClk(UINT, CPoint) {}

void CParkWnd::OnRButtonUp(UINT flags, CPoint point)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1145, "添加车位");
    menu.AppendMenu(MF_STRING, 1144, "修改停车场");
    menu.AppendMenu(MF_STRING, 1147, "删除停车场");
    const BOOL enabled = Session().HavePopedom(m_number, "e", CPopedomMng::CellOrPark) && Session().GetEdit();
    for (UINT id : {1145u, 1144u, 1147u})
        menu.EnableMenuItem(id, enabled ? MF_ENABLED : MF_GRAYED);
    CPoint cursor;
    GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
    CWnd::OnRButtonUp(flags, point);
}

BOOL CParkWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT command = LOWORD(wParam);
    if (command != 1144 && command != 1145 && command != 1147)
        return CBaseWnd::OnCommand(wParam, lParam);
    if (!CheckPopedom("编辑图层"))
        return FALSE;
    switch (command) {
    case 1144:
        RunFloorEditor(CString(), m_entityId, TRUE);
        Reread();
        Invalidate();
        break;
    case 1145: AddCarSpace(); break;
    default: DeletePark(); break;
    }
    return TRUE;
}

void CParkWnd::Reread()
{
    CString sql;
    sql.Format("select p.id, p.name, p.num, p.cbamount from park p where p.id = '%s'", DoubleQuotes(m_entityId));
    CAdoRecordSet records;
    if (CAdoUtil::ExecuteQuery(sql, records) && !records.IsEOF())
        LoadData(&records);
}

CString CParkWnd::NextCarSpaceNumber() const
{
    CString sql;
    const CString number = DoubleQuotes(m_number);
    sql.Format(
        "select num from carbarn where pid='%s' order by cast((substring(num, len('%s')+2,\tlen(num)-1-len('%s')+2)) "
        "as int) desc",
        DoubleQuotes(m_entityId), number, number);
    const CString highest = CAdoUtil::ExecuteString(sql);
    const int tailLength = highest.GetLength() - m_number.GetLength() - 1;
    const int last = tailLength > 0 ? LeadingNumber(highest.Right(tailLength)) : 0;
    CString proposal;
    proposal.Format("%s-%02d", m_number, last + 1);
    return proposal;
}

void CParkWnd::AddCarSpace()
{
    CString sql;
    sql.Format("select e.type from estate e, parks s, park p where e.id = s.pid and s.id = p.pid and p.id = '%s'",
               DoubleQuotes(m_entityId));
    const CString estateKind = CAdoUtil::ExecuteString(sql);
    const int kind = estateKind == "商务楼" ? 1 : estateKind == "商铺" ? 2 : 0;
    CCarBarnInfoDlg sheet(this);
    sheet.SetCarBarn(NextCarSpaceNumber(), kind, 1);
    sheet.DoModal();
    // The operator may have changed the number; nothing saved, no tile.
    sql.Format("SELECT NAME, OWNERID, ID, NUM, ISCHARGE, AREA, COLOR, usetype FROM CARBARN WHERE NUM = '%s'",
               DoubleQuotes(sheet.GetCarBarnNum()));
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records) || records.IsEOF())
        return;
    for (POSITION pos = m_carSpaces.GetHeadPosition(); pos;) {
        if (static_cast<CCarBarnWnd*>(m_carSpaces.GetNext(pos))->GetEntityID() == records.GetCollectStr(2))
            return;
    }
    AddCarSpaceTile(&records, CRect(0, 0, kWidth, kHeight));
    // The sheet's save counted the new car space in the park.
    Reread();
}

void CParkWnd::DeletePark()
{
    if (MessageBox("确实要删除" + m_name + "吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The car spaces go with the park, with their fee settings, holder rows,
    // tile positions and rights; nothing goes while one has fee records.
    if (!ReportRemoval(this, RemoveParks({m_entityId}), "此停车场"))
        return;
    CString* id = new CString(m_entityId);
    if (m_listener)
        m_listener->SendMessageA(1164, id);
    delete id;
}

LRESULT CParkWnd::OnCarSpaceLeaves(WPARAM, LPARAM lParam)
{
    const CString id = *reinterpret_cast<CString*>(lParam);
    for (POSITION pos = m_carSpaces.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* carSpace = static_cast<CCarBarnWnd*>(m_carSpaces.GetNext(pos));
        if (carSpace->GetEntityID() == id) {
            m_tip.RemoveTool(carSpace);
            m_carSpaces.RemoveAt(at);
            m_leftCarSpaces.AddTail(carSpace);
            // The removal lowered the stored count.
            Reread();
            break;
        }
    }
    return 0;
}
