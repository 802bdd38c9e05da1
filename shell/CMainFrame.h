#pragma once
// The main window: menus and docking views from the shell's XML file, one
// toolbar per view that declares buttons, the operator and a clock in the
// status bar, the tray icon, command routing, the idle lock and both ways of
// ending the program.

#include "platform/afx/win/Frame.h"
#include "shell/CommandRouter.h"
#include "shell/IdleLock.h"
#include "viewkit/CNotifyIcon.h"

#include <memory>
#include <vector>

class CMenuMng;
class CViewMng;
class CVtFrameWorkView;

constexpr UINT WM_TRAY_NOTIFY = 1147;
constexpr UINT WM_LOGIN_DONE = 1092;
constexpr UINT ID_TRAY_MAXIMIZE = 1125;
constexpr UINT ID_TRAY_MINIMIZE = 1126;
constexpr UINT ID_INDICATOR_OPERATOR = 61447;
constexpr UINT ID_INDICATOR_TIME = 61446;
constexpr UINT kTrayIconId = 128;

// Frames live on the heap and delete themselves when their window is gone.
class CMainFrame : public CFrameWnd, private ICommandFrame {
public:
    // The program title: the frame's caption and the tray icon's tip.
    static CString ProgramTitle();

    explicit CMainFrame(const IIdleClock& clock = SystemIdleClock());
    ~CMainFrame() override;

    // Creates the window and all it holds; FALSE when that fails (the frame
    // is then gone).
    BOOL LoadFrame();

    using CFrameWnd::MainWindow;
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
    afx_msg void OnUpdateAnyCommand(CCmdUI* cmdUI);

private:
    BOOL ToggleViewToolBars(const CString& ctrlname) override;
    void CheckMenuCommand(UINT id, BOOL checked) override;
    void ExitThroughView() override;
    void RouteAsUsual(UINT id) override;

    BOOL CreateStandardBars();
    BOOL ReadShellXml();
    void LinkListeners();
    BOOL CreateViewToolBars();
    void SetPaneText(UINT id, const CString& text);
    void ShowTrayMenu();
    void RunLockDialog();
    void RemoveTrayIcon();
    void ReleaseViewsAndMenus();

    struct tagViewToolBar {
        std::unique_ptr<CToolBar> toolBar;
        CString ctrlname;
    };

    CMenuMng* m_pMenuMng;
    CViewMng* m_pViewMng;
    CVtFrameWorkView* m_pView = nullptr;  // deletes itself with its window
    CNotifyIcon m_trayIcon;
    NOTIFYICONDATA m_notifyData;
    std::vector<tagViewToolBar> m_toolBars;
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CCommandRouter m_router;
    CIdleLock m_idleLock;
    bool m_viewsRead = false;
};
