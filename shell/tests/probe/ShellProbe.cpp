// A module that makes view controls by class name, as the business module
// does, and writes down what the main window asks of them.

#include "viewkit/IMyViewCtrl.h"

#include "platform/afx/win/Frame.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/Wnd.h"

#include <string>

namespace {

std::string g_events;

class CProbeView : public IMyViewCtrl {
public:
    explicit CProbeView(const CString& name) : m_name(name) {}
    ~CProbeView() override { delete m_window; }

    CWnd* GetParentGraph() override { return m_window; }
    BOOL CreateMyViewCtrl(CWnd* parent) override
    {
        return m_window->Create(m_name, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, parent, 1);
    }
    BOOL AddListener(UINT, IMyViewCtrl* listener) override
    {
        g_events +=
            m_name.toStdString() + " heard by " + static_cast<CProbeView*>(listener)->m_name.toStdString() + ";";
        return TRUE;
    }
    BOOL SendMessageA(UINT id, void*) override
    {
        g_events += m_name.toStdString() + " " + std::to_string(id) + ";";
        if (id == kTogglePane)
            TogglePane();
        return TRUE;
    }

private:
    // As the installation's views do: the menu item's check says whether the bar
    // holding the view is shown; the command hides a shown bar and shows a hidden one.
    void TogglePane()
    {
        auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
        auto* bar = dynamic_cast<CControlBar*>(m_window->GetParent());
        if (!frame || !bar || !frame->GetMenu())
            return;
        const bool shown = frame->GetMenu()->GetMenuState(kTogglePane, MF_BYCOMMAND) & MF_CHECKED;
        frame->ShowControlBar(bar, shown ? FALSE : TRUE, FALSE);
        frame->GetMenu()->CheckMenuItem(kTogglePane, MF_BYCOMMAND | (shown ? MF_UNCHECKED : MF_CHECKED));
        frame->RecalcLayout();
    }

    static constexpr UINT kTogglePane = 1901;
    CString m_name;
    CWnd* m_window = new CWnd;
};

}  // namespace

// "CProbeGraph" declares a toolbar of two buttons; "CProbeTree" none.
extern "C" IMyViewCtrl* CreateViewCtrl(CString className)
{
    if (className != "CProbeGraph" && className != "CProbeTree")
        return nullptr;
    auto* view = new CProbeView(className);
    if (className == "CProbeGraph") {
        view->SetToolBarItem("放大", 4001, 0, 0, 0);
        view->SetToolBarItem("", 0, 1, 0, 0);
        view->SetToolBarItem("缩小", 4002, 0, 1, 0);
    }
    return view;
}

// What happened so far, each event followed by ";"; the call starts afresh.
extern "C" const char* TakeProbeEvents()
{
    static std::string taken;
    taken = g_events;
    g_events.clear();
    return taken.c_str();
}
