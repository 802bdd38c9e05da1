/*
 * Hosts five pages about one room in a single dialog and shows one at a time. SetRoomNum has to be
 * called before DoModal, because the pages load their room when OnInitDialog creates their
 * windows. Saving validates the pages, gathers their forms into one RoomHub, writes it with one
 * call and then tells each page what was stored. The remaining buttons switch pages or open other
 * dialogs for the room, with m_kind choosing between the company and the owner variant.
 */
#include "estatecore/owners/CInfoDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/InternalOpener.h"
#include "estatecore/core/Notice.h"
#include "estatecore/owners/HolderWrites.h"
#include "estatecore/owners/OwnerChange.h"
#include "estatecore/owners/RoomHubWrites.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int {
    IDC_VARY = 4125,
    IDC_BACKPAY = 4124,
    IDC_SAVE = 3147,
    IDC_CHARGEITEM = 4121,
    IDC_CLOSE = 3003,
    IDC_OWNERINFO = 4120,
    IDC_RESIDENT = 4122,
    IDC_ROOMINFO = 4119,
    IDC_READING = 4123,
    IDC_CLONE = 4148,
    IDC_CHARGE = 4085
};

const char* const kNoRight = "对不起，您的权限不足，不能执行此操作。";

}  // namespace

BEGIN_MESSAGE_MAP(CInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_ROOMINFO, OnRoominfoButton)
    ON_BN_CLICKED(IDC_OWNERINFO, OnOwnerinfoButton)
    ON_BN_CLICKED(IDC_RESIDENT, OnResidentButton)
    ON_BN_CLICKED(IDC_CLONE, OnCloneButton)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_CHARGEITEM, OnChargeitemButton)
    ON_BN_CLICKED(IDC_READING, OnChangownerButton)
    ON_BN_CLICKED(IDC_BACKPAY, OnBackpayButton)
    ON_BN_CLICKED(IDC_VARY, OnVaryButton)
    ON_BN_CLICKED(IDC_CHARGE, OnChargeButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CInfoDlg::CInfoDlg(CWnd* parent)
    : CDialog(4116, parent), m_clonePage(this), m_residentPage(this), m_ownerPage(this), m_roomPage(this),
      m_companyPage(this)
{
}

void CInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
}

void CInfoDlg::SetRoomNum(CString num, UINT kind, int newRoom)
{
    m_num = num;
    m_kind = kind;
    m_newRoom = newRoom;
    m_roomPage.SetRoomNum(num, kind, newRoom);
    // A room being added has nothing stored for the other pages to load; Forms gives them its
    // number at save time.
    if (newRoom != 0)
        return;
    // The owner and company pages take kind 0: their kind 1 is a car space.
    m_ownerPage.SetRoomID(num, 0);
    m_residentPage.SetRoomNum(num);
    m_clonePage.SetSourceNum(num);
    m_companyPage.SetRoomNum(num, 0);
}

BOOL CInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Each page loads the room it was given when its window is made.
    m_ownerPage.Create(4117, this);
    m_roomPage.Create(4014, this);
    m_residentPage.Create(4017, this);
    m_clonePage.Create(5015, this);
    m_companyPage.Create(19012, this);
    // WM_SIZE can arrive before the pages have windows, so PlacePages does nothing until this is
    // set, and is then called once by hand.
    m_pagesMade = true;
    PlacePages();
    m_clonePage.SetCloneType(0);

    // Kind 1 is held by a company: the captions change to match and the residents button is
    // hidden.
    const bool commercial = m_kind == 1;
    SetDlgItemText(IDC_VARY, commercial ? "公司变更" : "业主变更");
    SetDlgItemText(IDC_OWNERINFO, commercial ? "公司资料" : "业主资料");
    SetDlgItemText(IDC_BACKPAY, commercial ? "押金管理" : "退业主押金");
    GetDlgItem(IDC_RESIDENT)->ShowWindow(commercial ? SW_HIDE : SW_SHOW);
    SetWindowText(m_num + "号房间基本信息");
    ShowPage(&m_roomPage);
    // Without the edit right on an existing room the listed buttons are disabled, while the pages
    // can still be viewed. A room being added skips the check, and OnChargeButton makes its own.
    if (m_newRoom == 0 && !CPopedomMng::GetPopedomMng()->HavePopedom(m_num, "e", CPopedomMng::Room)) {
        for (int id : {IDC_SAVE, IDC_VARY, IDC_BACKPAY, IDC_CLONE, IDC_READING, IDC_CHARGEITEM})
            GetDlgItem(id)->EnableWindow(FALSE);
    }
    return TRUE;
}

void CInfoDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    PlacePages();
}

void CInfoDlg::PlacePages()
{
    if (!m_pagesMade)
        return;
    CRect client;
    GetClientRect(&client);
    // Leaves a strip of 30 above and 60 below the pages: a client area 400 high gives pages from
    // 30 to 340, 310 high.
    client.top += 30;
    client.bottom -= 60;
    for (CWnd* page :
         std::initializer_list<CWnd*>{&m_ownerPage, &m_roomPage, &m_residentPage, &m_clonePage, &m_companyPage})
        page->MoveWindow(client.left, client.top, client.Width(), client.Height(), TRUE);
}

void CInfoDlg::ShowPage(CWnd* shown)
{
    for (CWnd* page :
         std::initializer_list<CWnd*>{&m_ownerPage, &m_roomPage, &m_residentPage, &m_clonePage, &m_companyPage})
        page->ShowWindow(page == shown ? SW_SHOW : SW_HIDE);
}

// Shows the refusal itself, so callers only have to stop on FALSE.
BOOL CInfoDlg::HavePopedom(const CString& name)
{
    if (CPopedomMng::GetPopedomMng()->HavePopedom(name, 1))
        return TRUE;
    MessageBox(kNoRight, "提示", MB_ICONINFORMATION);
    return FALSE;
}

void CInfoDlg::OnRoominfoButton()
{
    ShowPage(&m_roomPage);
}

void CInfoDlg::OnOwnerinfoButton()
{
    if (m_kind == 1)
        ShowPage(&m_companyPage);
    else
        ShowPage(&m_ownerPage);
}

void CInfoDlg::OnResidentButton()
{
    ShowPage(&m_residentPage);
}

void CInfoDlg::OnCloneButton()
{
    if (HavePopedom("维护房间信息"))
        ShowPage(&m_clonePage);
}

// The number must reach the pages before their Form calls below, so that the forms of a new room
// carry it.
RoomHub CInfoDlg::Forms()
{
    if (m_newRoom != 0) {
        // The pages keep what was typed before the room existed.
        const CString num = m_roomPage.GetPendingNum();
        m_ownerPage.SetNumberOnly(num);
        m_residentPage.SetRoomNum(num);
        m_companyPage.SetNumberOnly(num);
    }
    return {m_roomPage.Form(), m_ownerPage.Form(), m_residentPage.Form(), m_companyPage.Form()};
}

// Hidden pages are validated too, and the first failure stops the save before anything is written.
// The pages' Saved calls come only after a successful write, so a refused save leaves their state
// as it was.
void CInfoDlg::OnSaveButton()
{
    for (CInfoPage* page : std::initializer_list<CInfoPage*>{&m_ownerPage, &m_residentPage, &m_companyPage}) {
        if (!page->Validate())
            return;
    }
    if (!m_roomPage.Validate())
        return;
    const RoomHub hub = Forms();
    if (const Notice outcome = SaveRoomHub(hub)) {
        ShowNotice(this, outcome);
        return;
    }
    m_roomPage.Saved();
    // Worked out once from both forms and handed to both pages, so that they agree on who holds
    // the room.
    const CString holder = HolderAfter(hub.owner, hub.company);
    m_ownerPage.Saved(hub.owner, holder);
    m_residentPage.Saved(hub.resident);
    m_companyPage.Saved(hub.company, holder);
    // The new room now exists: later saves treat it as an existing one, and the clone page gets
    // the source number SetRoomNum held back.
    if (m_newRoom != 0) {
        m_num = m_roomPage.GetRoomNum();
        m_newRoom = 0;
        m_clonePage.SetSourceNum(m_num);
    }
    MessageBox("你的记录已成功保存。", "保存成功", MB_ICONINFORMATION);
}

// The number and kind come from the hub; roomId stays empty unless the caller supplies it.
BOOL CInfoDlg::OpenForRoom(const char* className, const CString& roomId)
{
    RoomContext room;
    room.roomId = roomId;
    room.roomNum = m_num;
    room.kind = static_cast<int>(m_kind);
    return OpenInternalDialog(className, room);
}

void CInfoDlg::OnChargeitemButton()
{
    if (HavePopedom("添加用户费用"))
        OpenForRoom("CAddChargeDlg");
}

// Opens the readings dialog, despite the method's name. The right is asked with 0 where the
// HavePopedom helper passes 1, so the helper cannot be used here.
void CInfoDlg::OnChangownerButton()
{
    if (!CPopedomMng::GetPopedomMng()->HavePopedom("CBatchInPut", 0)) {
        MessageBox(kNoRight, "提示", MB_ICONINFORMATION);
        return;
    }
    OpenForRoom("CInputReadingDlg");
}

void CInfoDlg::OnBackpayButton()
{
    if (!HavePopedom("退押金"))
        return;
    if (m_kind == 1) {
        OpenForRoom("CForegiftMngDlg");
        return;
    }
    // The refund dialog is given the room's id as well, looked up here because the hub keeps only
    // the number.
    CString sql;
    sql.Format("select id from room where num = '%s'", DoubleQuotes(m_num));
    OpenForRoom("first::CPayBackDlg", CAdoUtil::ExecuteString(sql));
}

void CInfoDlg::OnVaryButton()
{
    RunOwnerChange(this, m_num);
    // Both holders and the room (whose occupancy the change sets) are shown
    // again, so that a later save cannot write the previous ones back.
    m_ownerPage.SetRoomID(m_num, 0);
    m_companyPage.SetRoomNum(m_num, 0);
    m_roomPage.Reread();
}

void CInfoDlg::OnChargeButton()
{
    // Collecting needs the edit right on the room, as the room tile asks.
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(m_num, "e", CPopedomMng::Room)) {
        MessageBox(kNoRight, "提示", MB_ICONINFORMATION);
        return;
    }
    OpenForRoom("CGetChargeDlg");
}

void CInfoDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

// A nonzero room.extra opens the hub for adding a room. The result is TRUE however the dialog was
// closed.
BOOL RunInfoDlg(const RoomContext& room)
{
    CInfoDlg dialog(nullptr);
    dialog.SetRoomNum(room.roomNum, static_cast<UINT>(room.kind), room.extra);
    dialog.DoModal();
    return TRUE;
}
