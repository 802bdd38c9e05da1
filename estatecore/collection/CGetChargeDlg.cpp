/*
 * Finds a room by estate, building, cell and name, loads its details and fee pages, and collects
 * what is ticked in one go. InitDlg is the centre: opening the dialog and a successful search both
 * end there, and it passes the room's areas and then its number to the pages. Pages report changes
 * by message to ChangeCharge, which adds up their totals and the owner's balance. Collecting
 * gathers the pages into one DeskCollection, hands it to CollectAtDesk and reloads the pages
 * whether the write succeeded or was refused.
 */
#include "estatecore/collection/CGetChargeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/CAddChargeDlg.h"
#include "estatecore/collection/DeskWrites.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/WinMessages.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int {
    IDC_ESTATE = 3157,
    IDC_BUILDING = 4156,
    IDC_CELL = 4145,
    IDC_SEARCH_NAME = 3141,
    IDC_SEARCH = 3138,
    IDC_ROOM_NUM = 3007,
    IDC_ROOM_NAME = 19170,
    IDC_ESTATE_NAME = 3008,
    IDC_OWNER_NAME = 3006,
    IDC_BUILD_AREA = 3142,
    IDC_INNER_AREA = 3144,
    IDC_TREE = 3154,
    IDC_TAB = 19001,
    IDC_TOTAL = 19173,
    IDC_BALANCE = 3155,
    IDC_DUE = 3152,
    IDC_RECEIVED = 3145,
    IDC_TENDERED = 3143,
    IDC_CHANGE = 3153,
    IDC_COLLECT = 3148,
    IDC_CLOSE = 3003,
};

constexpr UINT ID_CHANGE_CHARGES = 12;

const char* const kCollectCaption = "收  款";

CString WithDecimals(long double value, int digits)
{
    return CStringHelper::FormateFloat(value, digits);
}

}  // namespace

BEGIN_MESSAGE_MAP(CGetChargeDlg, CBusinessDlg)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_SEARCH, OnOkButton)
    ON_NOTIFY(NM_RCLICK, IDC_TREE, OnRclickChargeitemTree)
    ON_MESSAGE(CChargePage::WM_CHARGE_CHANGED, ChangeCharge)
    ON_BN_CLICKED(IDC_COLLECT, OnGetmoneyButton)
    ON_EN_CHANGE(IDC_TENDERED, OnChangeInputmoneyEdit)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_CBN_SELCHANGE(IDC_BUILDING, OnSelchangeBuildingCombo)
    ON_CBN_SELCHANGE(IDC_ESTATE, OnSelchangeEstateCombo)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CGetChargeDlg::CGetChargeDlg(CWnd* parent) : CBusinessDlg(3018, parent) {}

CGetChargeDlg::~CGetChargeDlg() = default;

void CGetChargeDlg::SetRoomID(const CString& room, int mode)
{
    m_room = room;
    m_mode = mode;
}

void CGetChargeDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_TREE, m_tree);
    DDX_Control(dx, IDC_ESTATE, m_estates);
    DDX_Control(dx, IDC_BUILDING, m_buildings);
    DDX_Control(dx, IDC_CELL, m_cells);
}

BOOL CGetChargeDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // Creating the tab control also creates its pages, so they are there before InitDlg loads the
    // room into them. m_tabMade is set only afterwards because WM_SIZE can arrive while the dialog
    // is still being built, and PlaceTab must not move a window that doesn't exist yet.
    m_tab.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, IDC_TAB);
    m_tabMade = true;
    PlaceTab();
    m_progress.Create(19043, this);

    m_combos.Attach(&m_estates, &m_buildings, &m_cells, false, "SELECT NAME,ID FROM CELL WHERE PID = '%s'");
    m_combos.FillEstates("select name, id from estate");
    GetDlgItem(IDC_SEARCH)->EnableWindow(m_buildings.GetCurSel() >= 0);
    GetDlgItem(IDC_COLLECT)->EnableWindow(FALSE);
    m_tip.Create(&m_tree);
    m_tip.AddTool(&m_tree, "右击可以添加或删除用户费用哦！");
    // Comes after the combos are attached and filled, since it selects the room's estate, building
    // and cell in them.
    InitDlg();
    SetDlgItemText(IDC_COLLECT, kCollectCaption);
    return TRUE;
}

BOOL CGetChargeDlg::PreTranslateMessage(MSG* msg)
{
    // The tip sees the tree's mouse messages only if they are relayed to it before dispatch.
    m_tip.RelayEvent(msg);
    return CBusinessDlg::PreTranslateMessage(msg);
}

void CGetChargeDlg::OnSize(UINT type, int cx, int cy)
{
    CBusinessDlg::OnSize(type, cx, cy);
    PlaceTab();
}

void CGetChargeDlg::PlaceTab()
{
    if (!m_tabMade)
        return;
    CRect client;
    GetClientRect(&client);
    // Keeps 175 free on the left, 75 above, 20 on the right and 100 below: a client area of 800 by
    // 600 gives a tab control of 605 by 425 at (175, 75).
    m_tab.MoveWindow(client.left + 175, client.top + 75, client.Width() - 175 - 20, client.Height() - 75 - 100);
    m_tab.PlacePages();
}

// Loads m_room into the whole dialog. A number that isn't found, or whose cell, building or estate
// is missing, gives no row: m_room and m_ownerId are then cleared, the areas show 0.00 and the
// pages are loaded with the empty number.
void CGetChargeDlg::InitDlg()
{
    CString sql;
    sql.Format("select r.ownerID, r.buildarea, r.usearea, r.num, r.name, e.name,b.name,c.name from\t\troom as r, "
               "estate as e, building as b, cell as c where r.num= '%s' and r.pid=c.id\t\tand c.pid=b.id and b.pid = "
               "e.id",
               DoubleQuotes(m_room));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    CString buildArea = "0.00";
    CString innerArea = "0.00";
    if (rows.empty()) {
        m_tree.DeleteAllItems();
        m_ownerId = "";
        m_room = "";
        for (int id : {IDC_OWNER_NAME, IDC_ROOM_NUM, IDC_ROOM_NAME, IDC_ESTATE_NAME, IDC_SEARCH_NAME})
            SetDlgItemText(id, "");
    } else {
        const auto& row = rows.front();
        m_ownerId = row[0];
        buildArea = row[1];
        innerArea = row[2];
        m_room = row[3];
        SetDlgItemText(IDC_ROOM_NUM, row[3]);
        SetDlgItemText(IDC_ROOM_NAME, row[4]);
        SetDlgItemText(IDC_ESTATE_NAME, row[5]);
        // The lists depend on one another, so estate, building and cell must be selected in this
        // order. Setting a selection by code sends no CBN_SELCHANGE, which is why EstateChanged
        // and BuildingChanged are called by hand.
        SelectStarting(m_estates, row[5]);
        m_combos.EstateChanged();
        SelectStarting(m_buildings, row[6]);
        m_combos.BuildingChanged();
        SelectStarting(m_cells, row[7]);
        GetDlgItem(IDC_SEARCH)->EnableWindow(m_buildings.GetCurSel() >= 0);
        SetDlgItemText(IDC_SEARCH_NAME, row[4]);
        SetDlgItemText(IDC_OWNER_NAME, GetUserNameA(m_ownerId));
        FillTree(m_room);
    }
    SetDlgItemText(IDC_BUILD_AREA, buildArea);
    SetDlgItemText(IDC_INNER_AREA, innerArea);
    ShowBalance();
    const double build = static_cast<double>(CStringHelper::atold(buildArea));
    const double inner = static_cast<double>(CStringHelper::atold(innerArea));
    // The areas go in before LoadPages, so these pages already have the new room's figures when
    // they load its rows.
    for (int tab : {PROPERTY_TAB, CAR_TAB, CYC_TAB}) {
        if (CChargePage* page = m_tab.GetPage(tab))
            page->SetArea(build, inner);
    }
    LoadPages();
}

// Matches by the beginning of the entry, searching from the top of the list; without a match the
// present selection stays.
void CGetChargeDlg::SelectStarting(CComboBox& combo, const CString& text)
{
    const int index = combo.FindString(-1, text);
    if (index >= 0)
        combo.SetCurSel(index);
}

// The id may belong to a person in ownerinfo or to a company in companyinfo, so one query asks
// both.
CString CGetChargeDlg::GetUserNameA(const CString& ownerId) const
{
    CString sql;
    sql.Format("select o.name from ownerinfo o with(nolock) where o.id = '%s' union all\t\tselect c.name from "
               "companyinfo c with(nolock) where c.id = '%s'",
               DoubleQuotes(ownerId), DoubleQuotes(ownerId));
    return CAdoUtil::ExecuteString(sql);
}

// Takes the names from two sources: the room's assigned charges that still exist as a charge item,
// and the charges of its meters. The union keeps duplicates, so a name found in both is listed
// twice.
void CGetChargeDlg::FillTree(const CString& room)
{
    m_tree.DeleteAllItems();
    CString sql;
    sql.Format("SELECT DISTINCT u.CHARGETYPE FROM USERCHARGE as u with(nolock), chargeitem as c with(nolock)\t\tWHERE "
               "u.ROOMID = '%s' and u.chargetype = c.name union all select distinct chargename from usermeter  "
               "with(nolock)\t\twhere roomid='%s'",
               DoubleQuotes(room), DoubleQuotes(room));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        m_tree.InsertItem(row[0]);
}

// Adds up the owner's account rows. No owner or an empty sum gives "0", so ChangeCharge has a
// number to add.
CString CGetChargeDlg::LoadBalance() const
{
    if (m_ownerId.IsEmpty())
        return "0";
    CString sql;
    sql.Format("select sum(convert(float, money)) from account where ownerid = '%s'", DoubleQuotes(m_ownerId));
    const CString sum = CAdoUtil::ExecuteString(sql);
    return sum.IsEmpty() ? CString("0") : WithDecimals(CStringHelper::atold(sum), -1);
}

// Due and received start at the bare balance. ChangeCharge overwrites both with the fees included,
// so both callers run LoadPages afterwards.
void CGetChargeDlg::ShowBalance()
{
    m_balance = LoadBalance();
    for (int id : {IDC_BALANCE, IDC_DUE, IDC_RECEIVED})
        SetDlgItemText(id, m_balance);
}

void CGetChargeDlg::OnSelchangeEstateCombo()
{
    m_combos.EstateChanged();
    GetDlgItem(IDC_SEARCH)->EnableWindow(m_buildings.GetCurSel() >= 0);
}

void CGetChargeDlg::OnSelchangeBuildingCombo()
{
    m_combos.BuildingChanged();
    GetDlgItem(IDC_SEARCH)->EnableWindow(m_buildings.GetCurSel() >= 0);
}

// m_room is replaced only after the room was found and the operator's right to it checked, so a
// failed search leaves the shown room as it was.
void CGetChargeDlg::OnOkButton()
{
    const CString name = TextOf(this, IDC_SEARCH_NAME);
    if (name.IsEmpty()) {
        ShowNotice(this, {"请你输入房间名称！", NoticeIcon::Warning, "提示"});
        return;
    }
    const CString cell = CEstateCombos::ChosenId(m_cells);
    if (cell.IsEmpty())
        return;
    CString sql;
    sql.Format("select num from room where pid = '%s' and name = '%s'", DoubleQuotes(cell), DoubleQuotes(name));
    const CString num = CAdoUtil::ExecuteString(sql);
    if (num.IsEmpty()) {
        ShowNotice(this, {"此房间不存在，请检查后输入", NoticeIcon::Warning, "提示"});
        return;
    }
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(num, "e", CPopedomMng::Room)) {
        ShowNotice(this, {"对不起，您的权限不足，不能对此房间进行收费！", NoticeIcon::Information, "提示"});
        return;
    }
    m_room = num;
    InitDlg();
}

void CGetChargeDlg::LoadPages()
{
    // Each page tells its total as it loads; the sum is shown once.
    m_loadingPages = true;
    m_tab.SetRoomID(m_room);
    m_loadingPages = false;
    ChangeCharge(0, 0);
}

// Runs when a page reports a change, and once at the end of LoadPages. Due is computed from the
// total as formatted, so the figures on screen add up: a total of 120.50 and a balance of 30 make
// 150.50 due. Received is reset to due, which drops an amount the operator had typed there.
LRESULT CGetChargeDlg::ChangeCharge(WPARAM, LPARAM)
{
    if (m_loadingPages || !GetDlgItem(IDC_RECEIVED))
        return 0;
    const int digit = CPopedomMng::GetPopedomMng()->GetDigit();
    double sum = 0;
    for (int tab : {WATER_TAB, CYC_TAB, OTHER_TAB, PROPERTY_TAB, CAR_TAB})
        sum += m_tab.Total(tab);
    const CString total = WithDecimals(sum, digit);
    const CString due = WithDecimals(CStringHelper::atold(total) + CStringHelper::atold(m_balance), -1);
    SetDlgItemText(IDC_TOTAL, total);
    SetDlgItemText(IDC_DUE, due);
    SetDlgItemText(IDC_RECEIVED, due);
    // A balance alone can't be collected: with a fee total of 0 the button stays disabled, however
    // much is due.
    GetDlgItem(IDC_COLLECT)->EnableWindow(CStringHelper::atold(total) > 0);
    return 0;
}

void CGetChargeDlg::OnChangeInputmoneyEdit()
{
    const CString received = TextOf(this, IDC_RECEIVED);
    if (received.IsEmpty())
        return;
    // With 150.50 to receive and 200 tendered the change is 49.50; it is negative while less than
    // the received amount has been tendered.
    const long double change = CStringHelper::atold(TextOf(this, IDC_TENDERED)) - CStringHelper::atold(received);
    SetDlgItemText(IDC_CHANGE, WithDecimals(change, -1));
}

CString CGetChargeDlg::ConfirmLines() const
{
    struct Line {
        int tab;
        const char* format;
    };
    const int digit = CPopedomMng::GetPopedomMng()->GetDigit();
    CString lines;
    for (const Line& line :
         {Line{WATER_TAB, "水电等费用 %s 元\n"}, Line{CYC_TAB, "周期性费用 %s 元\n"},
          Line{PROPERTY_TAB, "物业费 %s 元\n"}, Line{CAR_TAB, "车位费 %s 元\n"}, Line{OTHER_TAB, "其它费用 %s 元\n"}}) {
        const double total = m_tab.Total(line.tab);
        if (total > 0) {
            CString text;
            text.Format(line.format, WithDecimals(total, digit).GetString());
            lines += text;
        }
    }
    return lines;
}

// Disables the dialog while the write runs, so the operator can't change ticks or collect again
// meanwhile. The collect button isn't enabled again here: LoadPages, which follows both success
// and refusal, ends in ChangeCharge, and that enables it if the new total is above 0.
void CGetChargeDlg::OnGetmoneyButton()
{
    if (!CheckNumberEdit(GetDlgItem(IDC_RECEIVED)))
        return;
    const Notice confirm{"确认要收取以下费用吗？\n\n" + ConfirmLines(), NoticeIcon::Question, "确认"};
    if (ShowNotice(this, confirm, MB_OKCANCEL) != IDOK)
        return;
    GetDlgItem(IDC_COLLECT)->EnableWindow(FALSE);
    EnableWindow(FALSE);
    m_progress.SetDlgItemText(19137, "正在保存数据，请稍等......");
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);

    CString chargeTime = CStringHelper::GetCurTime();
    const Notice refused = Collect(chargeTime, TextOf(this, IDC_DUE), TextOf(this, IDC_RECEIVED));

    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    m_progress.ShowWindow(SW_HIDE);
    EnableWindow(TRUE);
    if (refused) {
        ShowNotice(this, refused);
        // What another desk collected meanwhile is no longer listed.
        LoadPages();
        return;
    }
    AfterCollect(chargeTime);
}

Notice CGetChargeDlg::Collect(CString& chargeTime, const CString& due, const CString& received)
{
    DeskCollection collection;
    collection.room = m_room;
    collection.ownerId = m_ownerId;
    collection.chargeTime = chargeTime;
    collection.operatorId = CPopedomMng::GetPopedomMng()->GetID();
    collection.due = due;
    collection.received = received;
    // The pages append to one shared collection before CollectAtDesk is called, so it receives
    // them together.
    for (int tab : {WATER_TAB, CYC_TAB, OTHER_TAB, PROPERTY_TAB, CAR_TAB}) {
        if (CChargePage* page = m_tab.GetPage(tab))
            page->Gather(collection);
    }
    return CollectAtDesk(
        collection, [this] { m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0); }, chargeTime);
}

CString CGetChargeDlg::GetSql(const CString& chargeTime) const
{
    // Only this room's rows: the list's pattern ends in the number and would
    // also take a room whose number ends the same, collected that second.
    CString sql;
    // Start and end are the same time, which narrows the list to what was collected at that
    // moment.
    sql.Format("select * from (%s) as tst where 房间号 = '%s'",
               GetChargeListSql(chargeTime, chargeTime, m_room, "%", "%", "%", "%", "%", 1, 1, 1),
               DoubleQuotes(m_room));
    return sql;
}

void CGetChargeDlg::AfterCollect(const CString& chargeTime)
{
    // The receipt finds its rows by the time handed in, so it has to be the one Collect brought
    // back, not the one read before the write.
    if (ShowNotice(this, {"收取费用成功,是否要打印收据？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) == IDOK)
        ShowPrintDlg(GetSql(chargeTime), FALSE, 1049, "现金", 0);
    // The room is shown afresh: what was left unticked is still owed, and the
    // cash of this collection belongs to it alone.
    ShowBalance();
    LoadPages();
    SetDlgItemText(IDC_TENDERED, "");
    SetDlgItemText(IDC_CHANGE, "0");
}

void CGetChargeDlg::OnRclickChargeitemTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_room.IsEmpty())
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_CHANGE_CHARGES, "修改费用");
    CPoint cursor;
    GetCursorPos(&cursor);
    // The choice comes back as a WM_COMMAND with ID_CHANGE_CHARGES, which OnCommand takes up.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

BOOL CGetChargeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A menu command has lParam 0, while a control's notification carries its window handle there.
    // A control with the id 12 would therefore still go to the base class.
    if (LOWORD(wParam) != ID_CHANGE_CHARGES || lParam != 0)
        return CBusinessDlg::OnCommand(wParam, lParam);
    if (m_room.IsEmpty()) {
        ShowNotice(this, {"请输入用户的房间号！", NoticeIcon::Information, "提示"});
        return TRUE;
    }
    CAddChargeDlg charges(this);
    charges.SetRoomID(m_room);
    charges.DoModal();
    FillTree(m_room);
    // m_loadingPages isn't set here, so the sum is brought up to date as the pages report. The
    // water page isn't told to reload.
    for (int tab : {OTHER_TAB, CYC_TAB, PROPERTY_TAB, CAR_TAB}) {
        if (CChargePage* page = m_tab.GetPage(tab))
            page->SetRoomID(m_room);
    }
    return TRUE;
}

BOOL RunGetChargeDlg(const RoomContext& room)
{
    CGetChargeDlg dialog;
    // Must precede DoModal, because OnInitDialog loads the room set here.
    dialog.SetRoomID(room.roomNum, room.kind);
    dialog.DoModal();
    return TRUE;
}
