/*
 * Builds a docking bar for each View element whose control can be made: the library's factory
 * makes the control, a host window inside the bar carries it, and the host passes size changes on.
 * The infos and hosts are kept here, and callers get plain pointers that are valid as long as this
 * object.
 */
#include "shell/ViewDocking.h"

#include "platform/afx/Module.h"
#include "viewkit/IMyViewCtrl.h"
#include "viewkit/ViewKitXml.h"

#include <QDockWidget>
#include <QMainWindow>

namespace {

using CreateViewCtrlProc = IMyViewCtrl* (*)(CString);

// The window inside a docking bar; the control learns every new size.
class CViewHost : public CWnd {
public:
    explicit CViewHost(IMyViewCtrl* control) : m_control(control) {}

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSize(UINT type, int cx, int cy) { m_control->Resize(type, cx, cy); }

private:
    IMyViewCtrl* m_control;
};

BEGIN_MESSAGE_MAP(CViewHost, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

Qt::DockWidgetArea AreaOf(const CString& docking)
{
    switch (DockingSideOfWord(docking)) {
    case DockingSide::Right: return Qt::RightDockWidgetArea;
    case DockingSide::Top: return Qt::TopDockWidgetArea;
    case DockingSide::Bottom: return Qt::BottomDockWidgetArea;
    default: return Qt::LeftDockWidgetArea;
    }
}

}  // namespace

CViewDocking::~CViewDocking()
{
    // A control of type "View" goes with its window; the others are ours.
    for (const auto& view : m_views) {
        if (view->type != CString("View"))
            delete view->pViewCtrl;
    }
}

std::vector<tagMyViewInfo*> CViewDocking::GetAllViewCtrl(CWnd* frame, QMainWindow* window, xercesc::DOMElement* views)
{
    if (!m_built) {
        // Set before the loop and whatever its outcome, so a view that could not be made is not
        // tried again; later calls return the same list and ignore their arguments.
        m_built = true;
        for (const xercesc::DOMElement* view : viewkit::ChildElements(views, "View"))
            MakeView(frame, window, ReadMyViewInfo(view));
    }
    std::vector<tagMyViewInfo*> list;
    for (const auto& view : m_views)
        list.push_back(view.get());
    return list;
}

void CViewDocking::MakeView(CWnd* frame, QMainWindow* window, tagMyViewInfo info)
{
    const auto create = reinterpret_cast<CreateViewCtrlProc>(
        GetProcAddress(LoadLibrary(info.hmodule), "CreateViewCtrl"));
    info.pViewCtrl = create ? create(info.ctrlname) : nullptr;
    // Leaving before the bar is made means that a failed view leaves no empty bar behind.
    if (!info.pViewCtrl)
        return;

    auto* dock = new QDockWidget(info.displayname.toQString(), window);
    dock->setObjectName(info.id.toQString());
    // Qt draws its own title bar unless another widget takes its place; the empty one hides it.
    if (info.havetitle == CString("FALSE"))
        dock->setTitleBarWidget(new QWidget(dock));
    auto host = std::make_unique<CViewHost>(info.pViewCtrl);
    host->Create(CString(), WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 200}, frame, 0);
    dock->setWidget(host->widget());
    const int width = viewkit::LeadingNumber(info.width);
    const int height = viewkit::LeadingNumber(info.height);
    // A width or height that is not above zero becomes 200.
    host->widget()->resize(width > 0 ? width : 200, height > 0 ? height : 200);
    info.pViewCtrl->CreateMyViewCtrl(host.get());
    // Kept in the info because the destructor decides by it whether to delete the control.
    info.type = info.pViewCtrl->GetType();
    window->addDockWidget(AreaOf(info.docking), dock);
    // AreaOf has no area for None and answers left, so such a bar is added there and then floated.
    if (DockingSideOfWord(info.docking) == DockingSide::None)
        dock->setFloating(true);

    m_hosts.push_back(std::move(host));
    m_views.push_back(std::make_unique<tagMyViewInfo>(info));
}
