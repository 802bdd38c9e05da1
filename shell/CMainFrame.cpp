/*
 * Builds the main window while it is being created and takes it apart in one of two ways. OnCreate
 * makes the central view, the tray icon and the standard bars, then reads the shell XML: its menus
 * go to the frame and its views to the router, from whose list the listeners and view toolbars are
 * made. Commands go to the router first, which acts on the frame through the ICommandFrame
 * overrides. A one-second timer drives both the clock pane and the idle lock. Closing the window
 * and ExitThroughView are separate ways out, but both end in the same release of views and menus.
 */
#include "shell/CMainFrame.h"

#include "estatecore/core/CEnterDlg.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/TrayIcon.h"
#include "shell/CVtFrameWorkApp.h"
#include "shell/CVtFrameWorkView.h"
#include "shell/LoginWindow.h"
#include "shell/ShellXml.h"
#include "viewkit/CMenuMng.h"
#include "viewkit/CViewMng.h"
#include "viewkit/IMyViewCtrl.h"
#include "viewkit/MyViewInfo.h"
// After the windowing headers, whose SW_ constants it would otherwise replace.
#include "platform/afx/Process.h"

#include <QEvent>
#include <QMainWindow>

namespace {

constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kStandardToolBar = 128;
constexpr DWORD kToolBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr UINT kStatusPanes[] = {ID_SEPARATOR,      ID_INDICATOR_OPERATOR, ID_INDICATOR_TIME,
                                 ID_INDICATOR_CAPS, ID_INDICATOR_NUM,      ID_INDICATOR_SCRL};

// Minimising has no size message of its own here; the frame hears it as one.
class MinimiseWatch : public QObject {
public:
    // The window is the parent, so Qt deletes the watch together with it and nobody else has to.
    MinimiseWatch(CWnd* frame, QWidget* window) : QObject(window), m_frame(frame) {}

    // Turns a change of window state into the WM_SIZE that OnSize expects. A return to normal size
    // sends nothing. The result is false so that the window still gets the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            // Minimised is tested first because Qt can keep the maximised flag on a window while
            // it is minimised; the other order would report such a window as maximised.
            if (window->isMinimized())
                m_frame->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
            else if (window->isMaximized())
                m_frame->SendMessage(WM_SIZE, SIZE_MAXIMIZED, 0);
        }
        return false;
    }

private:
    CWnd* m_frame;
};

CString Clock()
{
    return CTime::GetCurrentTime().Format("%H:%M:%S");
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
    ON_MESSAGE(WM_LOGIN_DONE, OnLoginDone)
    ON_COMMAND(ID_TRAY_MAXIMIZE, OnTrayMaximize)
    ON_COMMAND(ID_TRAY_MINIMIZE, OnTrayMinimize)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI_RANGE(0, 65535, OnUpdateAnyCommand)
END_MESSAGE_MAP()

CString CMainFrame::ProgramTitle()
{
    return "物业管理系统";
}

// The clock is a static local, so the reference that the idle lock is given stays valid for the
// life of the program.
const IIdleClock& CMainFrame::SystemIdleClock()
{
    static const CSystemIdleClock clock;
    return clock;
}

// The lambdas give the idle lock its view of the program: whether a login window is open, whether
// the frame is visible, and how to lock. The second tests m_hWnd first, since the frame exists
// before its window does.
CMainFrame::CMainFrame(const IIdleClock& clock)
    : m_pMenuMng(new CMenuMng), m_pViewMng(new CViewMng), m_router(*this),
      m_idleLock(clock, {[] { return LoginWindowOpen(); }, [this] { return m_hWnd && m_hWnd->isVisible(); },
                         [this] { RunLockDialog(); }})
{
    m_router.SetMenuMng(m_pMenuMng);
}

CMainFrame::~CMainFrame()
{
    RemoveTrayIcon();
    ReleaseViewsAndMenus();
}

BOOL CMainFrame::LoadFrame()
{
    return Create(nullptr, ProgramTitle(), WS_OVERLAPPEDWINDOW, CRect(0, 0, 1024, 720));
}

QWidget* CMainFrame::CreateWidget(QWidget* parent)
{
    QWidget* window = CFrameWnd::CreateWidget(parent);
    window->installEventFilter(new MinimiseWatch(this, window));
    return window;
}

// A result of -1 makes the window creation fail, and with it LoadFrame. The status bar has to
// exist before its panes are filled.
int CMainFrame::OnCreate(LPCREATESTRUCT)
{
    m_pView = new CVtFrameWorkView(m_pMenuMng);
    m_pView->Create(CString(), WS_CHILD | WS_VISIBLE, CRect(), this, AFX_IDW_PANE_FIRST);
    MainWindow()->setCentralWidget(m_pView->widget());
    m_trayIcon.Create(m_hWnd, kTrayIconId, WM_TRAY_NOTIFY, AfxLoadIcon(kTrayIconId), ProgramTitle());

    if (!CreateStandardBars())
        return -1;
    SetPaneText(ID_INDICATOR_TIME, "时间: " + Clock());
    SetPaneText(ID_INDICATOR_OPERATOR, "操作员: " + CPopedomMng::GetPopedomMng()->GetUserNameA());
    if (!ReadShellXml())
        return -1;
    // The standard toolbar is created and docked but starts hidden.
    ShowControlBar(&m_wndToolBar, FALSE, FALSE);
    SetTimer(kClockTimer, 1000);
    // Window and id together name the tray icon; OnDestroy uses them to delete it.
    m_notifyData.hWnd = m_hWnd;
    m_notifyData.uID = kTrayIconId;
    SetWindowText(ProgramTitle());
    return 0;
}

BOOL CMainFrame::CreateStandardBars()
{
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle) || !m_wndToolBar.LoadToolBar(kStandardToolBar))
        return FALSE;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kStatusPanes, std::size(kStatusPanes)))
        return FALSE;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return TRUE;
}

// Succeeds only if a Views element was found and the view toolbars could be made. A missing Menus
// element does not count as a failure.
BOOL CMainFrame::ReadShellXml()
{
    CShellXml xml;
    xml.Load();
    for (xercesc::DOMElement* child : xml.RootChildren()) {
        const CString name = QString::fromUtf16(child->getNodeName());
        if (name == CString("Menus")) {
            CMenu& menu = m_pMenuMng->CreateMainMenu(child);
            // A menu without a handle is passed on as null, which leaves the frame with no menu
            // bar.
            SetMenu(menu.m_hMenu ? &menu : nullptr);
        } else if (name == CString("Views")) {
            std::vector<tagMyViewInfo*> views;
            // The list may be null, in which case the loop does not run. The views still count as
            // read, so a Views element with nothing in it does not stop the program from starting.
            CPtrList* list = m_pViewMng->GetAllViewCtrl(this, child);
            for (POSITION at = list ? list->GetHeadPosition() : nullptr; at;)
                views.push_back(static_cast<tagMyViewInfo*>(list->GetNext(at)));
            m_router.SetViews(views);
            m_viewsRead = true;
        }
    }
    LinkListeners();
    return m_viewsRead && CreateViewToolBars() ? TRUE : FALSE;
}

// Splits listenerID at each "||" and links the view to the views with those ids. For "12||15" the
// cut is at 2, so the first piece is 12 and the rest, from position 4, is 15; that has no cut, so
// it is the last piece. An id that no view has is passed over, and if two views share an id the
// first one is taken. It needs the full list, since a view may name one that comes after it.
void CMainFrame::LinkListeners()
{
    const std::vector<tagMyViewInfo*>& views = m_router.Views();
    for (tagMyViewInfo* view : views) {
        CString pieces = view->listenerID;
        while (!pieces.IsEmpty()) {
            const int cut = pieces.Find("||");
            const CString piece = cut >= 0 ? pieces.Left(cut) : pieces;
            pieces = cut >= 0 ? pieces.Mid(cut + 2) : CString();
            for (tagMyViewInfo* listener : views) {
                if (listener->id == piece) {
                    view->pViewCtrl->AddListener(0, listener->pViewCtrl);
                    break;
                }
            }
        }
    }
}

// Views without toolbar information or without buttons get no bar. One bar that cannot be created
// fails the whole step, and with it the creation of the window.
BOOL CMainFrame::CreateViewToolBars()
{
    for (tagMyViewInfo* view : m_router.Views()) {
        tagToolBarInfo* info = view->pViewCtrl->GetToolBarInfo();
        if (!info || info->items.IsEmpty())
            continue;
        auto bar = std::make_unique<CToolBar>();
        if (!bar->CreateEx(this, TBSTYLE_FLAT, kToolBarStyle))
            return FALSE;
        CToolBarCtrl& buttons = bar->GetToolBarCtrl();
        buttons.SetButtonWidth(20, 80);
        if (info->pImageList)
            buttons.SetImageList(info->pImageList);
        bar->ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
        for (POSITION at = info->items.GetHeadPosition(); at;) {
            const auto* item = static_cast<const tagToolBarItem*>(info->items.GetNext(at));
            // The button holds only a raw pointer to this text, so the caption must stay alive
            // until AddButtons has returned.
            const QString caption = item->text.toQString();
            TBBUTTON button;
            button.iBitmap = item->image;
            button.idCommand = static_cast<int>(item->id);
            button.fsStyle = static_cast<BYTE>(item->style);
            // The enabled bit is always added, so no button starts greyed out whatever the XML
            // says. Only the low byte of the state survives the cast: 0x10001 gives 1, and with
            // the enabled bit 4 it becomes 5.
            button.fsState = static_cast<BYTE>(TBSTATE_ENABLED | (item->state & 0xffff));
            button.iString = reinterpret_cast<INT_PTR>(caption.utf16());
            buttons.AddButtons(1, &button);
        }
        bar->SetSizes(CSize(0, 0), CSize(19, 19));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP);
        // The bar is moved into the list last, because docking still needs the pointer. The
        // control name is kept beside it for ToggleViewToolBars to search by.
        m_toolBars.push_back({std::move(bar), view->ctrlname});
    }
    return TRUE;
}

// The pane is made as wide as the text measures, so it changes width whenever the text does. The
// pane is looked up by id, which leaves the order in kStatusPanes free to change.
void CMainFrame::SetPaneText(UINT id, const CString& text)
{
    const int index = m_wndStatusBar.CommandToIndex(id);
    CClientDC dc(this);
    m_wndStatusBar.SetPaneInfo(index, id, SBPS_NORMAL, dc.GetTextExtent(text).cx);
    m_wndStatusBar.SetPaneText(index, text);
}

CString CMainFrame::OperatorPaneText() const
{
    return m_wndStatusBar.GetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_OPERATOR));
}

CString CMainFrame::TimePaneText() const
{
    return m_wndStatusBar.GetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_TIME));
}

// Reports each command as handled, so nothing further happens to it unless the router calls
// RouteAsUsual.
BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM)
{
    m_router.Route(wParam);
    return TRUE;
}

void CMainFrame::RouteAsUsual(UINT id)
{
    // Names the base class on purpose: a plain OnCommand would land in the override above and go
    // back to the router without end.
    CFrameWnd::OnCommand(id, 0);
}

// MFC greys out an item whose command has no handler in the message maps. Commands that only the
// router knows have none, so without this their menu items and buttons could not be used.
void CMainFrame::OnUpdateAnyCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
}

// Flips each bar of that control by its own state, so with one shown and one hidden the two swap.
// The result is TRUE if at least one bar was turned on, and FALSE if none was or if the name
// matches no bar.
BOOL CMainFrame::ToggleViewToolBars(const CString& ctrlname)
{
    BOOL visible = FALSE;
    for (const tagViewToolBar& record : m_toolBars) {
        if (record.ctrlname != ctrlname)
            continue;
        // In Qt isHidden tells whether the bar itself was hidden. It stays false for a bar that is
        // out of sight only because the main window is.
        const BOOL show = record.toolBar->DockWidget()->isHidden() ? TRUE : FALSE;
        ShowControlBar(record.toolBar.get(), show, FALSE);
        visible = show ? TRUE : visible;
    }
    RecalcLayout();
    return visible;
}

void CMainFrame::CheckMenuCommand(UINT id, BOOL checked)
{
    if (CMenu* menu = GetMenu())
        menu->CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// ExitProcess does not return, so the tray icon, views and menus have to go first. The views are
// not sent ID_APP_EXIT here, as they are in OnClose.
void CMainFrame::ExitThroughView()
{
    RemoveTrayIcon();
    ReleaseViewsAndMenus();
    ExitProcess(0);
}

// The order matters: the router drops its pointers before the views and menus behind them are
// deleted, and the frame lets go of its menu before the manager that made it is gone. Setting both
// pointers to null makes a second call harmless.
void CMainFrame::ReleaseViewsAndMenus()
{
    m_router.Forget();
    m_router.SetMenuMng(nullptr);
    m_toolBars.clear();
    delete m_pViewMng;
    m_pViewMng = nullptr;
    if (m_hWnd)
        SetMenu(nullptr);
    delete m_pMenuMng;
    m_pMenuMng = nullptr;
}

void CMainFrame::RemoveTrayIcon()
{
    m_trayIcon.Remove();
}

// The views are told while the window and its controls still exist, since the base class goes on
// to destroy them.
void CMainFrame::OnClose()
{
    for (tagMyViewInfo* view : m_router.Views())
        view->pViewCtrl->SendMessageA(ID_APP_EXIT, nullptr);
    RemoveTrayIcon();
    CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    // Covers a window that is destroyed without WM_CLOSE and so has not passed through OnClose,
    // which removes the icon otherwise.
    Shell_NotifyIcon(NIM_DELETE, &m_notifyData);
    KillTimer(kClockTimer);
    CFrameWnd::OnDestroy();
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    // Minimising sends the program to the tray: the window loses its task bar button and is
    // hidden, leaving the tray icon as the way back.
    if (type == SIZE_MINIMIZED) {
        CNotifyIcon::ShowWndOnTaskBar(m_hWnd, FALSE);
        ShowWindow(SW_HIDE);
    } else if (type == SIZE_MAXIMIZED) {
        m_idleLock.OnMaximised();
    }
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id != kClockTimer)
        return;
    SetPaneText(ID_INDICATOR_TIME, Clock());
    // The idle limit is asked for again on each tick rather than kept here.
    m_idleLock.OnTick(CPopedomMng::GetPopedomMng()->GetMaxSec());
}

// wParam carries the icon id and lParam the mouse message. Anything but a double click or a
// released right button is ignored.
LRESULT CMainFrame::OnTrayNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam != kTrayIconId)
        return 0;
    if (lParam == WM_LBUTTONDBLCLK) {
        CNotifyIcon::ShowWndOnTaskBar(m_hWnd, IsWindowVisible() ? FALSE : TRUE);
        ShowWindow(SW_SHOWMAXIMIZED);
    } else if (lParam == WM_RBUTTONUP) {
        ShowTrayMenu();
    }
    return 0;
}

void CMainFrame::ShowTrayMenu()
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_TRAY_MAXIMIZE, "最大化(&X)");
    menu.AppendMenu(MF_STRING, ID_TRAY_MINIMIZE, "最小化(&N)");
    // While a login window is open, as it is during the idle lock, the menu offers no way to end
    // the program.
    if (!LoginWindowOpen())
        menu.AppendMenu(MF_STRING, ID_APP_EXIT, "退出程序(&E)");
    POINT cursor;
    GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

LRESULT CMainFrame::OnLoginDone(WPARAM, LPARAM)
{
    SetPaneText(ID_INDICATOR_OPERATOR, "操作员: " + CPopedomMng::GetPopedomMng()->GetUserNameA());
    return 0;
}

void CMainFrame::OnTrayMaximize()
{
    ShowWindow(SW_SHOWMAXIMIZED);
}
// Minimising changes the window state, which MinimiseWatch reports as WM_SIZE, and OnSize then
// hides the window.
void CMainFrame::OnTrayMinimize()
{
    ShowWindow(SW_MINIMIZE);
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

// Goes through WM_CLOSE so that OnClose can tell the views first.
void CMainFrame::OnAppExit()
{
    SendMessage(WM_CLOSE);
}

void CMainFrame::RunLockDialog()
{
    CEnterDlg login;
    // The lock command has to reach the dialog before ShowDialog, which does not return until the
    // dialog is done.
    login.SendMessageA(CEnterDlg::LockCommand, nullptr);
    login.ShowDialog();
}
