#pragma once
// CXInfoTip: the information tooltip of a window's tools. A tool's tip is a
// fixed text or a function asked for the text each time the tip shows.

#include "platform/afx/win/Wnd.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CXInfoTip : public CWnd {
public:
    ~CXInfoTip() override;
    BOOL Create(CWnd* parent);
    void AddTool(CWnd* tool, const CString& tip, HICON icon = nullptr);
    void AddTool(CWnd* tool, std::function<CString()> tip, HICON icon = nullptr);
    void RemoveTool(CWnd* tool);
    // The text the tool's tip would show now; empty for a window that is no tool.
    CString GetTipText(CWnd* tool) const;
    void SetShowDelay(int milliseconds) { m_delay = milliseconds; }
    int GetShowDelay() const { return m_delay; }
    // Shows a tip at a screen point (at the mouse when none is given), or hides it.
    void Show(const CString& text, CPoint* at = nullptr);
    void Hide();
    // Tips show by themselves as the mouse rests on a tool; relaying is not needed.
    void RelayEvent(MSG*) {}

private:
    class ToolWatcher;
    std::map<QWidget*, std::function<CString()>> m_tools;
    std::vector<QMetaObject::Connection> m_connections;
    // The tools' watchers reach the tip through this, cleared when the tip goes.
    std::shared_ptr<CXInfoTip*> m_self = std::make_shared<CXInfoTip*>(this);
    int m_delay = 500;
};
