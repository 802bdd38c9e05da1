#pragma once
// The road of a menu, toolbar or tray command in the main window: the menu
// item's receiver names a view (the command goes to its control) or a dialog
// of a library (the dialog is made, told the command and run), after the
// operator's right on the receiver's class was checked.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/Module.h"

#include <vector>

class CMenuMng;
struct tagMyViewInfo;

constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_APP_ABOUT = 57664;

// What the router asks of the frame it routes for.
class ICommandFrame {
public:
    virtual ~ICommandFrame() = default;
    // Shows each hidden toolbar of the view and hides each shown one; TRUE
    // when a toolbar is visible afterwards.
    virtual BOOL ToggleViewToolBars(const CString& ctrlname) = 0;
    virtual void CheckMenuCommand(UINT id, BOOL checked) = 0;
    // The exit command reached a view: the process ends without the normal end.
    virtual void ExitThroughView() = 0;
    // The frame's and the application's own handlers (about, exit, ...).
    virtual void RouteAsUsual(UINT id) = 0;
};

class CCommandRouter {
public:
    explicit CCommandRouter(ICommandFrame& frame);

    void SetMenuMng(CMenuMng* menus) { m_menus = menus; }
    // The docking views in list order (not owned).
    void SetViews(std::vector<tagMyViewInfo*> views) { m_views = std::move(views); }
    const std::vector<tagMyViewInfo*>& Views() const { return m_views; }
    void Forget();

    // wParam of WM_COMMAND, the command id as a whole (ids above 65535 occur).
    void Route(WPARAM wParam);

private:
    void SendToToolBarOwners(UINT id);
    tagMyViewInfo* FindView(const CString& module, const CString& className) const;
    void RunDialog(UINT id, const CString& module, const CString& className);
    HMODULE ModuleOf(const CString& module);

    struct tagModule {
        CString fileName;
        HMODULE handle;
    };

    ICommandFrame& m_frame;
    CMenuMng* m_menus = nullptr;
    std::vector<tagMyViewInfo*> m_views;
    std::vector<tagModule> m_modules;  // loaded for commands; they stay loaded
};
