// A module that makes view controls by class name, as the business module
// does, and writes down what happens to them for the view manager's tests.

#include "viewkit/IMyViewCtrl.h"

#include "platform/afx/win/Wnd.h"

#include <functional>
#include <string>

namespace {

std::string g_events;

void Note(const CString& event)
{
    g_events += event.toStdString() + ";";
}

class ProbeWindow : public CWnd {
public:
    std::function<void()> onGone;

protected:
    void PostNcDestroy() override
    {
        if (onGone)
            onGone();
    }
};

// A control of type "View" deletes itself when its window goes.
class CProbeCtrl : public IMyViewCtrl {
public:
    CProbeCtrl(const CString& name, const CString& type) : m_name(name), m_type(type)
    {
        if (m_type == "View")
            m_window->onGone = [this] { delete this; };
    }
    ~CProbeCtrl() override
    {
        Note("delete " + m_name);
        m_window->onGone = nullptr;
        delete m_window;
    }

    CString GetType() override { return m_type; }
    CWnd* GetParentGraph() override { return m_window; }
    BOOL CreateMyViewCtrl(CWnd* parent) override
    {
        Note("create " + m_name);
        return m_window->Create(m_name, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, parent, 1);
    }
    void Resize(UINT, int cx, int cy) override
    {
        CString event;
        event.Format("resize %s %dx%d", m_name, cx, cy);
        Note(event);
    }

private:
    CString m_name;
    CString m_type;
    ProbeWindow* m_window = new ProbeWindow;
};

}  // namespace

extern "C" IMyViewCtrl* CreateViewCtrl(CString className)
{
    if (className == "CProbeTree")
        return new CProbeCtrl(className, "");
    if (className == "CProbeGraph")
        return new CProbeCtrl(className, "View");
    return nullptr;
}

// What happened so far, each event followed by ";"; the call starts afresh.
extern "C" const char* TakeProbeEvents()
{
    static std::string taken;
    taken = g_events;
    g_events.clear();
    return taken.c_str();
}
