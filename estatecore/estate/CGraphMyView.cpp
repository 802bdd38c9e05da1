/*
 * Shows the estate structure as pictures of tiles, one picture for an opened parent, in a scrolled
 * view. Commands arrive through SendMessageA: they open a picture, carry added, changed and
 * deleted rows into the tiles, switch edit mode, store the layout or start a dialog. m_pictures
 * owns the pictures and keeps them, hidden or shown, until their row is removed, they have to be
 * read again or the view goes. m_current is the shown one and may be null after a removal. Pending
 * layout changes are marked in the session and cleared by a successful save.
 */
#include "estatecore/estate/CGraphMyView.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/EstateNodeTypes.h"
#include "estatecore/estate/RoomDialogs.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/TrayIcon.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

#include <algorithm>

namespace {

struct ToolItem {
    const char* caption;  // nullptr: a separator
    UINT command;
    int image;
};

const ToolItem kToolItems[] = {
    {"委员登记", 61448, 0}, {"员工登记", 61450, 2}, {"业主登记", 61449, 1},  {nullptr, 0, 0}, {"读表录入", 61451, 3},
    {"手动收费", 61459, 4}, {"收费台帐", 61452, 5}, {"收费统计", 61453, 6},  {nullptr, 0, 0}, {"收费查询", 61454, 7},
    {"欠费查询", 61455, 8}, {"装修查询", 61456, 9}, {"车辆查询", 61457, 10}, {nullptr, 0, 0}, {"保存图形", 61458, 11},
    {nullptr, 0, 0},        {"退出", 57665, 12},
};

// The least scrolled surface, and the room kept below and right of the farthest tile.
constexpr int kTotalWidth = 1200;
constexpr int kTotalHeight = 1000;
constexpr int kTileMargin = 10;

// The image numbers in kToolItems are positions in this list, 0 to 12 for the 13 icons: "读表录入" has
// image 3 and so gets 19067. Inserting an icon shifts those behind it.
const UINT kToolIcons[] = {19074, 19075, 19076, 19067, 19072, 19070, 19071, 19069, 19068, 19073, 176, 19002, 19010};

struct DialogCommand {
    UINT command;
    const char* right;
    const char* dialog;
};

// The right is what gets checked and the dialog is what gets opened. They differ for 61454 and
// 61457, so one cannot stand in for the other.
const DialogCommand kDialogCommands[] = {
    {61448, "CCouncilMemberDlg", "CCouncilMemberDlg"}, {61449, "COwnerRegDlg", "COwnerRegDlg"},
    {61450, "CEmployeeInfDlg", "CEmployeeInfDlg"},     {61451, "CBatchInPut", "CBatchInPut"},
    {61452, "CStatisticsDlg", "CStatisticsDlg"},       {61453, "CStatChargeDlg", "CStatChargeDlg"},
    {61454, "CChargeQueryDlgQ", "CChargeQueryDlg"},    {61455, "COweQueryDlg", "COweQueryDlg"},
    {61456, "CFitQueryDlg", "CFitQueryDlg"},           {61457, "CCarQueryDlg", "CQueryCarDlg"},
};

// Null without a main window, or when that window has no menu, so callers test the result.
CMenu* MainMenu()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetMenu() : nullptr;
}

}  // namespace

CGraphMyView::CGraphMyView() = default;

CGraphMyView::~CGraphMyView()
{
    // The list holds untyped pointers; the cast is what makes the destructor of the picture run.
    for (POSITION pos = m_pictures.GetHeadPosition(); pos;)
        delete static_cast<CGropuCell*>(m_pictures.GetNext(pos));
    m_pictures.RemoveAll();
}

CString CGraphMyView::GetType()
{
    return "View";
}

CWnd* CGraphMyView::GetParentGraph()
{
    return nullptr;
}

void CGraphMyView::SetToolBarInfo()
{
    // A separator has no caption, so it is passed as an empty text with 1 in the third place,
    // where a button has 0.
    for (const ToolItem& item : kToolItems)
        SetToolBarItem(item.caption ? item.caption : "", item.command, item.caption ? 0 : 1, item.image, 0);
    CImageList* images = m_pToolBarInfo->pImageList;
    // Room for 9 icons at first, growing by 2 as the 13 are added.
    images->Create(19, 19, ILC_COLOR8 | ILC_MASK, 9, 2);
    for (UINT icon : kToolIcons)
        images->Add(AfxLoadIcon(icon));
}

BOOL CGraphMyView::CreateMyViewCtrl(CWnd* parent)
{
    SetToolBarInfo();
    CRect rect;
    parent->GetClientRect(&rect);
    // The left edge is taken from the right one before that moves in, so the view is 410 wide: a
    // client area of 1000 by 600 gives (580,10)-(990,590).
    rect.left = rect.right - 420;
    rect.top += 10;
    rect.right -= 10;
    rect.bottom -= 10;
    if (!Create("", WS_CHILD | WS_BORDER | WS_HSCROLL | WS_VSCROLL, rect, parent, 0))
        return FALSE;
    ShowWindow(SW_SHOW);
    // The view is created directly, not by a frame with a document, so the first update has to be
    // called by hand.
    OnInitialUpdate();
    return TRUE;
}

void CGraphMyView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(kTotalWidth, kTotalHeight));
    // Opens the root, unless a picture is already shown; running this again keeps the user's
    // place.
    if (!m_current)
        Open(3, "0");
}

// CView demands this method, but there is nothing to draw here: the pictures are windows of their
// own on the surface.
void CGraphMyView::OnDraw(CDC*) {}

void CGraphMyView::Resize(UINT, int, int)
{
    // The arguments are ignored; the view fills the whole client area of its parent.
    CRect rect;
    GetParent()->GetClientRect(&rect);
    MoveWindow(&rect, TRUE);
}

BOOL CGraphMyView::AddListener(UINT, IMyViewCtrl* listener)
{
    m_listener = listener;
    // The root's picture may be open before the listener is linked.
    for (POSITION pos = m_pictures.GetHeadPosition(); pos;)
        static_cast<CGropuCell*>(m_pictures.GetNext(pos))->SetListener(listener);
    return TRUE;
}

BOOL CGraphMyView::SendMessageA(UINT id, void* param)
{
    // The parameter, where one is used, points to a CString with the id of a row. Commands that
    // need an id do nothing when it is null.
    const CString* text = static_cast<CString*>(param);
    switch (id) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    // These command numbers are the picture types themselves, so the id of the message goes on as
    // the type.
    case 11: return text ? Open(id, *text) : TRUE;
    case 1145:
        if (text)
            AddCell(*text);
        // The new tile may lie beyond the present surface, so the scroll range is measured again.
        FitToPicture();
        Invalidate();
        return TRUE;
    case 1146:
        if (text)
            ChangeCell(*text);
        FitToPicture();
        return TRUE;
    case 1147:
        if (text)
            DeleteCell(*text, 1147);
        return TRUE;
    case 1164:
        if (text) {
            // The first call takes the tile out of the shown picture, the second clears the row
            // from the other pictures and removes its own picture.
            DeleteCell(*text, 1164);
            DeleteCell(*text, 1147);
        }
        return TRUE;
    case 1210: SetEditMode(TRUE); return TRUE;
    case 1211: SetEditMode(FALSE); return TRUE;
    case 1235: SavePos(); return TRUE;
    case 1902: TogglePane(); return TRUE;
    case 61458: SaveToDataBase(); return TRUE;
    case 61459:
        // The charge desk is checked at level 1 and opened by its own call, so it is handled here
        // and not through kDialogCommands.
        if (!Session().HavePopedom("收费", 1)) {
            MessageBox("对不起，您的权限不足，不能执行此操作！", "提示", MB_ICONINFORMATION);
            return FALSE;
        }
        RunChargeDesk(CString(), 0);
        return TRUE;
    default: break;
    }
    for (const DialogCommand& command : kDialogCommands) {
        if (command.command == id) {
            if (!HavePopedom(command.right))
                return FALSE;
            RunToolbarDialog(command.dialog, id);
            return TRUE;
        }
    }
    // FALSE stands both for an unknown command and, further up, for a missing right; in the latter
    // case the user has already been told.
    return FALSE;
}

BOOL CGraphMyView::HavePopedom(const CString& name)
{
    if (Session().HavePopedom(name, 0))
        return TRUE;
    MessageBox("对不起，您的权限不足，不能执行此操作。", "提示", MB_ICONINFORMATION);
    return FALSE;
}

CGropuCell* CGraphMyView::GetGroupCell(const CString& pid, UINT type) const
{
    for (POSITION pos = m_pictures.GetHeadPosition(); pos;) {
        auto* picture = static_cast<CGropuCell*>(m_pictures.GetNext(pos));
        // Id and type must both fit here, and the first match is returned. PictureOf goes by the
        // id alone and returns the last.
        if (picture->GetPID() == pid && picture->GetType() == type)
            return picture;
    }
    return nullptr;
}

BOOL CGraphMyView::Open(UINT type, const CString& id)
{
    CGropuCell* previous = m_current;
    // Pictures are kept once built; the type is not compared.
    CGropuCell* found = PictureOf(id);
    if (found) {
        m_current = found;
    } else {
        // The pictures lie on the scrolled surface, whose origin is the view's logical origin.
        m_current = new CGropuCell(id, type, this, m_listener, CPoint(0, 0));
        m_pictures.AddTail(m_current);
    }
    m_current->ShowWindow(SW_SHOW);
    // Opening the picture already shown must not hide it, hence the comparison.
    if (previous && previous != m_current)
        previous->ShowWindow(SW_HIDE);
    FitToPicture();
    return TRUE;
}

void CGraphMyView::FitToPicture()
{
    CSize total(kTotalWidth, kTotalHeight);
    if (m_current) {
        const CRect extent = m_current->TilesExtent();
        // The surface grows with the tiles but does not fall below the minimum: an extent of 1500
        // by 700 gives 1510 by 1000.
        total.cx = std::max(total.cx, static_cast<LONG>(extent.right + kTileMargin));
        total.cy = std::max(total.cy, static_cast<LONG>(extent.bottom + kTileMargin));
        // The picture is stretched over the whole surface, so scrolling does not run past its
        // edge.
        m_current->Cover(total);
    }
    SetScrollSizes(MM_TEXT, total);
}

// The parent of a row of the estate structure, "" for any other id.
CString CGraphMyView::ParentOf(const CString& id)
{
    CString sql;
    // The id does not tell its table, so the seven are asked in one statement. The first SELECT
    // goes without UNION ALL because sql is still empty then.
    for (const char* table : {"ESTATE", "BUILDING", "PARKS", "CELL", "PARK", "ROOM", "CARBARN"})
        sql += (sql.IsEmpty() ? CString() : CString(" UNION ALL ")) + "SELECT PID FROM " + table +
               FormatQuoted(" WHERE ID = '%s'", id);
    return CAdoUtil::ExecuteString(sql);
}

CGropuCell* CGraphMyView::PictureOf(const CString& pid) const
{
    CGropuCell* found = nullptr;
    for (POSITION pos = m_pictures.GetHeadPosition(); pos;) {
        auto* picture = static_cast<CGropuCell*>(m_pictures.GetNext(pos));
        if (picture->GetPID() == pid)
            found = picture;
    }
    return found;
}

// A new row gets its tile in the picture of its parent, or in the tile of its
// cell or park; a picture not opened yet shows it when it is opened.
void CGraphMyView::AddCell(const CString& id)
{
    if (id.IsEmpty())
        return;
    const CString parent = ParentOf(id);
    // If the parent's own picture has been built, the new row becomes a tile in it. Otherwise the
    // loop below looks for a tile of the parent that can show its children.
    if (CGropuCell* picture = parent.IsEmpty() ? nullptr : PictureOf(parent)) {
        AddTileTo(picture, id);
        return;
    }
    for (POSITION pos = m_pictures.GetHeadPosition(); pos && !parent.IsEmpty();) {
        CBaseWnd* holder = static_cast<CGropuCell*>(m_pictures.GetNext(pos))->GetCell(parent);
        if (holder && holder->ShowNewChildTiles())
            Session().SetChange(1);
    }
}

void CGraphMyView::AddTileTo(CGropuCell* picture, const CString& id)
{
    // A row announced twice does not get a second tile, nor does it mark the layout as changed.
    if (picture->GetCell(id))
        return;
    Session().SetChange(1);
    const UINT type = picture->GetType();
    CBaseWnd* tile = picture->CreateCell(type, id, picture->NextUnplacedRect());
    if (!IsEstateType(type))
        return;
    // A building or park group was added to the estate; the table that
    // holds the new id tells which (a new building may have no cell yet).
    const bool parkGroup = !CAdoUtil::ExecuteString(FormatQuoted("select id from parks where id = '%s'", id)).IsEmpty();
    // Park groups lead to 11. For a building the estate decides: type 1 gives 2, the other estate
    // types give 5.
    const UINT childType = parkGroup ? 11 : type == 1 ? 2 : 5;
    CAdoRecordSet ids;
    CAdoUtil::ExecuteQuery(
        FormatQuoted(parkGroup ? "select id from park where pid = '%s'" : "SELECT ID FROM CELL WHERE PID = '%s'", id),
        ids);
    // The picture of the new building or park group is built now and kept hidden under its id, so
    // a later Open finds it there and does not build another.
    auto* child = new CGropuCell(tile ? tile->GetEntityID() : id, childType, m_listener, &ids, this, CPoint(0, 0));
    m_pictures.AddTail(child);
    child->ShowWindow(SW_HIDE);
}

void CGraphMyView::ChangeCell(const CString& id)
{
    if (CGropuCell* picture = PictureOf(id)) {
        const UINT type = picture->GetType();
        // These are the pictures of buildings and park groups. The tiles that stand for the row in
        // other pictures are refreshed afterwards in any case.
        if (type == 2 || type == 5 || type == 11)
            picture->ChangeCell(id);
    }
    RefreshTilesOf(id);
}

void CGraphMyView::RefreshTilesOf(const CString& id)
{
    for (POSITION pos = m_pictures.GetHeadPosition(); pos;) {
        auto* picture = static_cast<CGropuCell*>(m_pictures.GetNext(pos));
        CBaseWnd* tile = picture->FindTile(id);
        if (!tile)
            continue;
        // The kind of tile decides the query, and the column order has to suit the LoadData of
        // that tile, which may read by position: CEstateWnd takes the id from 0 and the type from
        // 4.
        const CString cellType = tile->GetCellType();
        CString sql;
        if (cellType == "EstateWnd")
            sql = FormatQuoted("SELECT ID,NAME,PLACE,BAMOUNT,TYPE FROM ESTATE where id='%s'", id);
        else if (cellType == "BuildingWnd")
            sql = FormatQuoted("SELECT * from estateandbuild where BID='%s'", id);
        else if (cellType == "ParksWnd")
            sql = FormatQuoted("select * from estateandparks where pid = '%s'", id);
        else if (cellType == "CellWnd")
            sql = FormatQuoted("SELECT * from buildandcell where cID='%s'", id);
        else if (cellType == "ParkWnd")
            sql = FormatQuoted("select p.id, p.name, p.num, p.cbamount from park p where p.id = '%s'", id);
        else if (cellType == "RoomWnd")
            sql = FormatQuoted(
                "SELECT R.NAME,R.OWNERID,R.ISBELONG,R.WITHASUNNY,R.BUILDAREA,R.USEAREA,R.ID,R.NUM,r.usetype, "
                "r.color FROM ROOM AS R WHERE r.ID='%s'",
                id);
        else if (cellType == "CarBarnWnd")
            sql = FormatQuoted(
                "SELECT NAME, OWNERID, ID, NUM, ISCHARGE, AREA, COLOR, usetype FROM CARBARN WHERE ID = '%s'", id);
        CAdoRecordSet row;
        // With no query for the kind, a failed read or a vanished row, the tile keeps what it
        // shows and the search goes on.
        if (sql.IsEmpty() || !CAdoUtil::ExecuteQuery(sql, row) || row.IsEOF())
            continue;
        tile->LoadData(&row);
        tile->Invalidate();
    }
}

// A picture another desk saved meanwhile is built again from what that desk
// stored: at once when it is shown, otherwise when it is next opened.
void CGraphMyView::ReadAgain(CGropuCell* picture)
{
    // State, id and type are copied first, because RemovePicture deletes the object and clears
    // m_current. Open then finds no picture for the id and builds it from the database.
    const bool shown = picture == m_current;
    const CString pid = picture->GetPID();
    const UINT type = picture->GetType();
    RemovePicture(picture);
    if (shown)
        Open(type, pid);
}

void CGraphMyView::RemovePicture(CGropuCell* picture)
{
    // List and m_current let go of the picture before it is deleted, so neither is left pointing
    // at it. The caller may not use its pointer afterwards.
    if (POSITION pos = m_pictures.Find(picture))
        m_pictures.RemoveAt(pos);
    if (picture == m_current)
        m_current = nullptr;
    picture->ShowWindow(SW_HIDE);
    delete picture;
}

void CGraphMyView::DeleteCell(const CString& id, UINT code)
{
    // With this code just the shown picture is touched, and just if it belongs to a building or
    // park group.
    if (code == 1164) {
        const UINT type = m_current ? m_current->GetType() : 0;
        if (type == 2 || type == 5 || type == 11)
            m_current->DeleteCell(id);
        return;
    }
    // The removal took the row's layout rows with it.
    for (POSITION pos = m_pictures.GetHeadPosition(); pos;)
        static_cast<CGropuCell*>(m_pictures.GetNext(pos))->ForgetRemoved(id);
    // The tiles that showed the deleted row go from every picture; a cell or
    // park that held one shows its counts again.
    for (POSITION pos = m_pictures.GetHeadPosition(); pos;) {
        auto* picture = static_cast<CGropuCell*>(m_pictures.GetNext(pos));
        // If the picture had a tile for the row itself, that is enough. Otherwise the row may have
        // been shown inside the tile of a cell or park, which is returned so that its data can be
        // loaded again.
        if (CBaseWnd* holder = picture->DeleteCell(id) ? nullptr : picture->RemoveChildTile(id))
            RefreshTilesOf(holder->GetEntityID());
    }
    CGropuCell* found = nullptr;
    for (POSITION pos = m_pictures.GetHeadPosition(); pos && !found;) {
        auto* picture = static_cast<CGropuCell*>(m_pictures.GetNext(pos));
        if (picture->GetPID() == id)
            found = picture;
    }
    if (!found)
        return;
    if (IsEstateType(found->GetType())) {
        // The pictures of the estate's buildings and park groups go with it.
        CStringList children;
        // The ids are copied out while the estate's picture still exists, since its tiles are the
        // source for the search below.
        for (int index = 0; index < found->GetCellCount(); ++index)
            children.AddTail(found->GetCellAt(index)->GetEntityID());
        // GetNext has moved pos on before RemovePicture takes the entry out, so the walk stays
        // valid. The estate's own picture is left out here and removed last.
        for (POSITION pos = m_pictures.GetHeadPosition(); pos;) {
            auto* picture = static_cast<CGropuCell*>(m_pictures.GetNext(pos));
            if (picture != found && children.Find(picture->GetPID()))
                RemovePicture(picture);
        }
    }
    // If this was the shown picture, m_current is null until the next Open; FitToPicture and
    // SavePos allow for that.
    RemovePicture(found);
}

void CGraphMyView::SavePos()
{
    // The pictures scroll with the view's surface: positions need no scroll correction.
    if (m_current)
        m_current->Save(CPoint(0, 0));
}

void CGraphMyView::SaveToDataBase()
{
    // The positions of the shown picture are taken over first, so that the loop below stores them
    // along with the rest.
    SavePos();
    Notice outcome;
    CGropuCell* refused = nullptr;
    {
        // The block ends the guard's life before a message is shown, so the transaction does not
        // stay open while the user reads it.
        CTransactionGuard guard;
        for (POSITION pos = m_pictures.GetHeadPosition(); pos && !outcome;) {
            refused = static_cast<CGropuCell*>(m_pictures.GetNext(pos));
            // The loop stops at the first refusal, which leaves refused pointing at the picture it
            // came from.
            outcome = refused->SaveToDataBase();
        }
        // A picture refused or failed leaves the guard uncommitted: nothing of the save stays.
        if (!outcome && !guard.Commit())
            outcome = WriteFailed("保存失败！", guard.GetLastError());
    }
    if (outcome) {
        ShowNotice(this, outcome);
        // If the stored layout is no longer the one the picture was read from, saving again would
        // meet the same refusal, so the picture is built anew.
        if (refused && !refused->IsStoredAsRead())
            ReadAgain(refused);
        return;
    }
    // The pictures learn of the save after the commit alone, since a later picture could still
    // have undone the work of an earlier one.
    for (POSITION pos = m_pictures.GetHeadPosition(); pos;)
        static_cast<CGropuCell*>(m_pictures.GetNext(pos))->LayoutSaved();
    Session().SetChange(0);
    MessageBox("保存成功。", "保存成功", MB_ICONINFORMATION);
}

void CGraphMyView::SetEditMode(BOOL on)
{
    if (on) {
        // Without the right the method leaves here, so the session and the menu marks stay as they
        // were.
        if (!Session().HavePopedom("编辑图层", 1))
            return;
        Session().SetEdit(1);
    } else {
        // The question comes up only with changes pending, and the save runs while edit mode is
        // still on.
        if (Session().GetChangeState() && WantsToSave(this, {"是否保存所作图形的修改？", NoticeIcon::Question, "提示"}))
            SaveToDataBase();
        Session().SetEdit(0);
    }
    if (CMenu* menu = MainMenu()) {
        // The two commands act as a pair: the one just chosen gets the mark and the other loses
        // it.
        menu->CheckMenuItem(on ? 1211 : 1210, MF_UNCHECKED);
        menu->CheckMenuItem(on ? 1210 : 1211, MF_CHECKED);
    }
}

void CGraphMyView::TogglePane()
{
    CMenu* menu = MainMenu();
    // The view sits in a control bar, and it is the bar that is shown or hidden. If the parent or
    // main window is of another class, the cast gives null and nothing happens.
    auto* bar = dynamic_cast<CControlBar*>(GetParent());
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!menu || !bar || !frame)
        return;
    // The check mark of the menu item serves as the record of the state; the bar itself is not
    // asked. So mark and bar have to be changed together, as below.
    const bool shown = (menu->GetMenuState(1902, MF_BYCOMMAND) & MF_CHECKED) != 0;
    frame->ShowControlBar(bar, shown ? FALSE : TRUE, FALSE);
    menu->CheckMenuItem(1902, shown ? MF_UNCHECKED : MF_CHECKED);
    // The frame lays out its bars and view again, so that the space given up or needed by the bar
    // is taken into account.
    frame->RecalcLayout();
}
