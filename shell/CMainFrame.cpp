#include "shell/CMainFrame.h"

#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/CTime.h"
#include "platform/afx/Module.h"
#include "platform/afx/Process.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/Menu.h"
#include "shell/ShellXml.h"
#include "shell/ViewDocking.h"
#include "shell/CVtFrameWorkView.h"
#include "shell/LoginWindow.h"
#include "viewkit/CMenuMng.h"
#include "viewkit/IMyDialog.h"
#include "viewkit/IMyViewCtrl.h"
#include "viewkit/MyViewInfo.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolBar>

#include <memory>

namespace {

constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kLockMode = 1266;
constexpr UINT kTbStyleCheck = 0x0002;
constexpr UINT kAboutTemplate = 100;

using CreateMyDialogProc = IMyDialog* (*)(CString);

// Minimising has no size message of its own here; the frame hears it as one.
class MinimiseWatch : public QObject {
public:
    MinimiseWatch(CWnd* frame, QWidget* window) : QObject(window), m_frame(frame) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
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

QAction* CommandAction(QObject* parent, CWnd* target, const QString& text, UINT id)
{
    auto* action = new QAction(text, parent);
    action->setData(id);
    QObject::connect(action, &QAction::triggered, parent, [target, id] { target->SendMessage(WM_COMMAND, id, 0); });
    return action;
}

CString Clock() { return CTime::GetCurrentTime().Format("%H:%M:%S"); }

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CWnd)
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
END_MESSAGE_MAP()

CString CMainFrame::ProgramTitle() { return "物业管理系统"; }

const IIdleClock& CMainFrame::SystemIdleClock()
{
    static const CSystemIdleClock clock;
    return clock;
}

CMainFrame::CMainFrame(const IIdleClock& clock)
    : m_pMenuMng(new CMenuMng),
      m_pViewMng(std::make_unique<CViewDocking>()),
      m_router(*this),
      m_idleLock(clock, {[] { return LoginWindowOpen(); },
                         [this] { return m_hWnd && m_hWnd->isVisible(); },
                         [this] { RunLockDialog(); }})
{
    m_router.SetMenuMng(m_pMenuMng);
}

CMainFrame::~CMainFrame()
{
    RemoveTrayIcon();
    ReleaseViewsAndMenus();
    DestroyWindow();
}

BOOL CMainFrame::LoadFrame()
{
    return CreateEx(0, ProgramTitle(), WS_OVERLAPPEDWINDOW, RECT{0, 0, 1024, 720}, nullptr, 0);
}

QWidget* CMainFrame::CreateWidget(QWidget* parent)
{
    auto* window = new QMainWindow(parent);
    window->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    window->installEventFilter(new MinimiseWatch(this, window));
    return window;
}

QMainWindow* CMainFrame::MainWindow() const { return static_cast<QMainWindow*>(m_hWnd); }

int CMainFrame::OnCreate(LPCREATESTRUCT)
{
    m_pView = std::make_unique<CVtFrameWorkView>(m_pMenuMng);
    m_pView->Create(CString(), WS_CHILD | WS_VISIBLE, RECT{}, this, 0xE900);
    MainWindow()->setCentralWidget(m_pView->widget());

    m_pTrayIcon = new QSystemTrayIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon), m_hWnd);
    m_pTrayIcon->setToolTip(ProgramTitle().toQString());
    QObject::connect(m_pTrayIcon, &QSystemTrayIcon::activated, m_hWnd, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDBLCLK);
        else if (reason == QSystemTrayIcon::Context)
            SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONUP);
    });
    m_pTrayIcon->show();

    if (!CreateStandardBars())
        return -1;
    SetPaneText(m_pTimePane, "时间: " + Clock());
    SetPaneText(m_pOperatorPane, "操作员: " + CPopedomMng::GetPopedomMng()->GetUserNameA());
    if (!ReadShellXml())
        return -1;
    m_pStandardBar->hide();
    SetTimer(kClockTimer, 1000);
    SetWindowText(ProgramTitle());
    return 0;
}

BOOL CMainFrame::CreateStandardBars()
{
    m_pStandardBar = new QToolBar("标准", m_hWnd);
    m_pStandardBar->setObjectName("standard");
    m_pStandardBar->addAction(CommandAction(m_pStandardBar, this, "关于", ID_APP_ABOUT));
    MainWindow()->addToolBar(Qt::TopToolBarArea, m_pStandardBar);

    m_pStatusBar = new QStatusBar(m_hWnd);
    m_pOperatorPane = new QLabel(m_pStatusBar);
    m_pTimePane = new QLabel(m_pStatusBar);
    m_pStatusBar->addPermanentWidget(m_pOperatorPane);
    m_pStatusBar->addPermanentWidget(m_pTimePane);
    for (const char* indicator : {"CAP", "NUM", "SCRL"})
        m_pStatusBar->addPermanentWidget(new QLabel(indicator, m_pStatusBar));
    MainWindow()->setStatusBar(m_pStatusBar);
    m_pStatusBar->showMessage("就绪");
    return TRUE;
}

BOOL CMainFrame::ReadShellXml()
{
    CShellXml xml;
    xml.Load();
    for (xercesc::DOMElement* child : xml.RootChildren()) {
        const CString name = QString::fromUtf16(child->getNodeName());
        if (name == CString("Menus")) {
            SetMenuBar(m_pMenuMng->CreateMainMenu(child));
        } else if (name == CString("Views") && !m_viewsRead) {
            m_router.SetViews(m_pViewMng->GetAllViewCtrl(this, MainWindow(), child));
            m_viewsRead = true;
        }
    }
    LinkListeners();
    return m_viewsRead && CreateViewToolBars() ? TRUE : FALSE;
}

void CMainFrame::SetMenuBar(CMenu& menu)
{
    SetMenu(&menu);
    auto* bar = new QMenuBar(m_hWnd);
    if (menu.m_hMenu) {
        for (QAction* action : menu.m_hMenu->actions()) {
            bar->addAction(action);
            // Every command is enabled whenever its menu opens.
            if (QMenu* popup = action->menu()) {
                QObject::connect(popup, &QMenu::aboutToShow, bar, [popup] {
                    for (QAction* item : popup->findChildren<QAction*>())
                        item->setEnabled(true);
                });
            }
        }
    }
    QObject::connect(bar, &QMenuBar::triggered, m_hWnd, [this](QAction* action) {
        if (!action->menu() && !action->isSeparator())
            SendMessage(WM_COMMAND, action->data().toUInt(), 0);
    });
    MainWindow()->setMenuBar(bar);
}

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

BOOL CMainFrame::CreateViewToolBars()
{
    for (tagMyViewInfo* view : m_router.Views()) {
        tagToolBarInfo* info = view->pViewCtrl->GetToolBarInfo();
        if (!info || info->items.IsEmpty())
            continue;
        auto* bar = new QToolBar(view->displayname.toQString(), m_hWnd);
        bar->setObjectName("toolbar-" + view->ctrlname.toQString());
        bar->setIconSize(QSize(19, 19));
        const bool pictures = info->pImageList && info->pImageList->GetImageCount() > 0;
        bar->setToolButtonStyle(pictures ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextOnly);
        for (POSITION at = info->items.GetHeadPosition(); at;) {
            const auto* item = static_cast<const tagToolBarItem*>(info->items.GetNext(at));
            QAction* action = CommandAction(bar, this, item->text.toQString(), item->id);
            if (info->pImageList && item->image >= 0 && item->image < info->pImageList->GetImageCount())
                action->setIcon(QPixmap::fromImage(info->pImageList->GetImage(item->image)));
            const bool checked = (item->state & 0xffff) != 0;
            action->setCheckable(checked || (item->style & kTbStyleCheck));
            action->setChecked(checked);
            bar->addAction(action);
        }
        MainWindow()->addToolBar(Qt::TopToolBarArea, bar);
        m_toolBars.push_back({bar, view->ctrlname});
    }
    return TRUE;
}

void CMainFrame::SetPaneText(QLabel* pane, const CString& text)
{
    pane->setText(text.toQString());
    pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(text.toQString()) + 8);
}

CString CMainFrame::OperatorPaneText() const { return m_pOperatorPane ? CString(m_pOperatorPane->text()) : CString(); }
CString CMainFrame::TimePaneText() const { return m_pTimePane ? CString(m_pTimePane->text()) : CString(); }

QToolBar* CMainFrame::ViewToolBar(const CString& ctrlname) const
{
    for (const tagViewToolBar& record : m_toolBars) {
        if (record.ctrlname == ctrlname)
            return record.toolBar;
    }
    return nullptr;
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM)
{
    m_router.Route(wParam);
    return TRUE;
}

void CMainFrame::RouteAsUsual(UINT id) { CWnd::OnCommand(id, 0); }

BOOL CMainFrame::ToggleViewToolBars(const CString& ctrlname)
{
    BOOL visible = FALSE;
    for (const tagViewToolBar& record : m_toolBars) {
        if (record.ctrlname != ctrlname)
            continue;
        record.toolBar->setHidden(!record.toolBar->isHidden());
        visible = record.toolBar->isHidden() ? visible : TRUE;
    }
    return visible;
}

void CMainFrame::CheckMenuCommand(UINT id, BOOL checked)
{
    if (CMenu* menu = GetMenu())
        menu->CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void CMainFrame::ExitThroughView()
{
    RemoveTrayIcon();
    ReleaseViewsAndMenus();
    ExitProcess(0);
}

void CMainFrame::ReleaseViewsAndMenus()
{
    m_router.Forget();
    m_router.SetMenuMng(nullptr);
    for (const tagViewToolBar& record : m_toolBars)
        delete record.toolBar;
    m_toolBars.clear();
    m_pViewMng.reset();
    SetMenu(nullptr);
    delete m_pMenuMng;
    m_pMenuMng = nullptr;
}

void CMainFrame::RemoveTrayIcon()
{
    delete m_pTrayIcon;
    m_pTrayIcon = nullptr;
}

void CMainFrame::OnClose()
{
    for (tagMyViewInfo* view : m_router.Views())
        view->pViewCtrl->SendMessageA(ID_APP_EXIT, nullptr);
    RemoveTrayIcon();
    DestroyWindow();
    QCoreApplication::quit();
}

void CMainFrame::OnDestroy()
{
    RemoveTrayIcon();
    KillTimer(kClockTimer);
    CWnd::OnDestroy();
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED)
        ShowWindow(SW_HIDE);
    else if (type == SIZE_MAXIMIZED)
        m_idleLock.OnMaximised();
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id != kClockTimer)
        return;
    SetPaneText(m_pTimePane, Clock());
    m_idleLock.OnTick(CPopedomMng::GetPopedomMng()->GetMaxSec());
}

LRESULT CMainFrame::OnTrayNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam != kTrayIconId)
        return 0;
    if (lParam == WM_LBUTTONDBLCLK)
        ShowWindow(SW_SHOWMAXIMIZED);
    else if (lParam == WM_RBUTTONUP)
        ShowTrayMenu();
    return 0;
}

void CMainFrame::ShowTrayMenu()
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_TRAY_MAXIMIZE, "最大化(&X)");
    menu.AppendMenu(MF_STRING, ID_TRAY_MINIMIZE, "最小化(&N)");
    if (!LoginWindowOpen())
        menu.AppendMenu(MF_STRING, ID_APP_EXIT, "退出程序(&E)");
    POINT cursor;
    GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

LRESULT CMainFrame::OnLoginDone(WPARAM, LPARAM)
{
    SetPaneText(m_pOperatorPane, "操作员: " + CPopedomMng::GetPopedomMng()->GetUserNameA());
    return 0;
}

void CMainFrame::OnTrayMaximize() { ShowWindow(SW_SHOWMAXIMIZED); }
void CMainFrame::OnTrayMinimize() { ShowWindow(SW_MINIMIZE); }

void CMainFrame::OnAppAbout()
{
    CDialog about(kAboutTemplate, this);
    about.DoModal();
}

void CMainFrame::OnAppExit() { SendMessage(WM_CLOSE); }

void CMainFrame::RunLockDialog()
{
    const auto create = reinterpret_cast<CreateMyDialogProc>(
        GetProcAddress(LoadLibrary("EstateCore.dll"), "CreateMyDialog"));
    std::unique_ptr<IMyDialog> login(create ? create("CEnterDlg") : nullptr);
    if (!login)
        return;
    login->SendMessageA(kLockMode, nullptr);
    login->ShowDialog();
}
