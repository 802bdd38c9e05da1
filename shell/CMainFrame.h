#pragma once
// The main window: menus and docking views from the shell's XML file, one
// toolbar per view that declares buttons, the operator and a clock in the
// status bar, the tray icon, command routing, the idle lock and both ways of
// ending the program.

#include "platform/afx/win/Wnd.h"
#include "shell/CommandRouter.h"
#include "shell/IdleLock.h"

#include <memory>
#include <vector>

class CMenuMng;
class CViewDocking;
class CVtFrameWorkView;
class QLabel;
class QMainWindow;
class QStatusBar;
class QSystemTrayIcon;
class QToolBar;

constexpr UINT WM_TRAY_NOTIFY = 1147;
constexpr UINT WM_LOGIN_DONE = 1092;
constexpr UINT ID_TRAY_MAXIMIZE = 1125;
constexpr UINT ID_TRAY_MINIMIZE = 1126;
constexpr UINT ID_INDICATOR_OPERATOR = 61447;
constexpr UINT ID_INDICATOR_TIME = 61446;
constexpr UINT kTrayIconId = 128;

class CMainFrame : public CWnd, private ICommandFrame {
public:
    // The program title: the frame's caption and the tray icon's tip.
    static CString ProgramTitle();

    explicit CMainFrame(const IIdleClock& clock = SystemIdleClock());
    ~CMainFrame() override;

    // Creates the window and all it holds; FALSE when that fails.
    BOOL LoadFrame();

    QMainWindow* MainWindow() const;
    QToolBar* ViewToolBar(const CString& ctrlname) const;
    CString OperatorPaneText() const;
    CString TimePaneText() const;
    CIdleLock& IdleLock() { return m_idleLock; }
    CCommandRouter& Router() { return m_router; }

    static const IIdleClock& SystemIdleClock();

protected:
    DECLARE_MESSAGE_MAP()
    QWidget* CreateWidget(QWidget* parent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoginDone(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTrayMaximize();
    afx_msg void OnTrayMinimize();
    afx_msg void OnAppAbout();
    afx_msg void OnAppExit();

private:
    BOOL ToggleViewToolBars(const CString& ctrlname) override;
    void CheckMenuCommand(UINT id, BOOL checked) override;
    void ExitThroughView() override;
    void RouteAsUsual(UINT id) override;

    BOOL CreateStandardBars();
    BOOL ReadShellXml();
    void LinkListeners();
    BOOL CreateViewToolBars();
    void SetMenuBar(CMenu& menu);
    void SetPaneText(QLabel* pane, const CString& text);
    void ShowTrayMenu();
    void RunLockDialog();
    void RemoveTrayIcon();
    void ReleaseViewsAndMenus();

    struct tagViewToolBar {
        QToolBar* toolBar;
        CString ctrlname;
    };

    CMenuMng* m_pMenuMng;
    std::unique_ptr<CViewDocking> m_pViewMng;
    std::unique_ptr<CVtFrameWorkView> m_pView;
    QSystemTrayIcon* m_pTrayIcon = nullptr;
    std::vector<tagViewToolBar> m_toolBars;
    QToolBar* m_pStandardBar = nullptr;
    QStatusBar* m_pStatusBar = nullptr;
    QLabel* m_pOperatorPane = nullptr;
    QLabel* m_pTimePane = nullptr;
    CCommandRouter m_router;
    CIdleLock m_idleLock;
    bool m_viewsRead = false;
};
