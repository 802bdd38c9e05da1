/*
 * Gives tooltips to the tools of a window through Qt's tooltip events. AddTool keeps a text
 * function for each widget in m_tools and puts a ToolWatcher on the widget; on a tooltip request
 * the watcher asks GetTipText for the text and shows or hides the tip. Watchers reach the tip
 * through the shared m_self pointer, which the destructor sets to null.
 */
#include "platform/afx/win/InfoTip.h"

#include <QCursor>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

// Answers a tool's tooltip request with the text of its tip at that moment.
class CXInfoTip::ToolWatcher : public QObject {
public:
    ToolWatcher(std::shared_ptr<CXInfoTip*> tip, QWidget* tool) : QObject(tool), m_tip(std::move(tip)), m_tool(tool) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !*m_tip)
            return false;
        const CString text = (*m_tip)->GetTipText(CWnd::FromHandle(m_tool));
        if (text.IsEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text.toQString(), m_tool);
        // Also true for an empty text, so the widget does not go on to show a tooltip of its own.
        return true;
    }

private:
    std::shared_ptr<CXInfoTip*> m_tip;
    QWidget* m_tool;
};

// The tools may outlive the tip: they forget it.
CXInfoTip::~CXInfoTip()
{
    *m_self = nullptr;
    // The connected lambdas hold a plain this, so they must not run once the tip is gone.
    for (const auto& connection : m_connections)
        QObject::disconnect(connection);
}

BOOL CXInfoTip::Create(CWnd* parent)
{
    return CreateEx(0, CString(), WS_CHILD, CRect(0, 0, 0, 0), parent, 0);
}

void CXInfoTip::AddTool(CWnd* tool, const CString& tip, HICON icon)
{
    AddTool(
        tool, [tip] { return tip; }, icon);
}

void CXInfoTip::AddTool(CWnd* tool, std::function<CString()> tip, HICON)
{
    if (!m_hWnd || !tool || !tool->m_hWnd)
        return;
    QWidget* widget = tool->m_hWnd;
    // A tool added again while it is still known keeps its watcher and only gets a new text
    // function.
    if (!m_tools.count(widget)) {
        widget->installEventFilter(new ToolWatcher(m_self, widget));
        m_connections.push_back(
            QObject::connect(widget, &QObject::destroyed, [this, widget] { m_tools.erase(widget); }));
    }
    m_tools[widget] = std::move(tip);
}

void CXInfoTip::RemoveTool(CWnd* tool)
{
    if (tool)
        m_tools.erase(tool->m_hWnd);
}

CString CXInfoTip::GetTipText(CWnd* tool) const
{
    auto it = tool ? m_tools.find(tool->m_hWnd) : m_tools.end();
    return it == m_tools.end() ? CString() : it->second();
}

void CXInfoTip::Show(const CString& text, CPoint* at)
{
    QToolTip::showText(at ? at->toQPoint() : QCursor::pos(), text.toQString(), m_hWnd);
}

void CXInfoTip::Hide()
{
    QToolTip::hideText();
}
