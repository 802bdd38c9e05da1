/*
 * Builds the docked views of a frame window and owns their bars. Views described in XML are made
 * once: an entry gets a bar and a control from a loaded module and goes into m_pViewInfoList, or,
 * failing a control, its bar goes into m_lstEmptyView. Views described in rows are made on demand
 * by GetView for the application that Open stored, and are kept in m_lstDbView without a control.
 * Both ways create and place the bar through CreateBar.
 */
#include "viewkit/CViewMng.h"

#include "viewkit/CMyView.h"
#include "viewkit/IMyViewCtrl.h"
#include "viewkit/ViewKitXml.h"
#include "viewkit/ViewTables.h"

#include "platform/afx/Module.h"
#include "platform/afx/win/Frame.h"
#include "platform/rowgate/SqlText.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>

namespace {

using CreateViewCtrlFunction = IMyViewCtrl* (*)(CString className);

UINT DockBarOf(DockingSide side)
{
    switch (side) {
    case DockingSide::Left: return AFX_IDW_DOCKBAR_LEFT;
    case DockingSide::Right: return AFX_IDW_DOCKBAR_RIGHT;
    case DockingSide::Top: return AFX_IDW_DOCKBAR_TOP;
    case DockingSide::Bottom: return AFX_IDW_DOCKBAR_BOTTOM;
    case DockingSide::None: break;
    }
    return 0;
}

// Each bar gets a control id of its own.
UINT NextBarId()
{
    static UINT next = 0xE000;
    return next++;
}

// The module's control of that class; NULL when the module or its entry point is missing.
IMyViewCtrl* MakeViewCtrl(const CString& module, const CString& className)
{
    HMODULE library = LoadLibrary(module);
    if (!library)
        return nullptr;
    // The cast fixes the contract with the module: its entry point must take a CString and return
    // an IMyViewCtrl*. The module stays loaded, as the control runs its code.
    auto create = reinterpret_cast<CreateViewCtrlFunction>(GetProcAddress(library, "CreateViewCtrl"));
    return create ? create(className) : nullptr;
}

// The frame's own view keeps no room beside the docked views: whatever width
// it is given goes to the view docked on the right, which so fills the window
// beside the others whatever the window's width. Hidden or floating, that view
// leaves the room to the frame's view.
class RightViewFills : public QObject {
public:
    RightViewFills(QMainWindow* frame, QDockWidget* view) : QObject(frame), m_frame(frame), m_view(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* central = static_cast<QWidget*>(watched);
        // The width test ends the exchange: a view 300 wide beside a central widget of 120 is
        // asked to take 420, and a resize of the central widget to 0 then does nothing. The
        // pointer test covers a view that is gone before the frame.
        if (event->type() == QEvent::Resize && central->width() > 0 && m_view && m_view->isVisible() &&
            !m_view->isFloating())
            m_frame->resizeDocks({m_view}, {m_view->width() + central->width()}, Qt::Horizontal);
        return false;
    }

private:
    QMainWindow* m_frame;
    QPointer<QDockWidget> m_view;
};

void DeleteBars(CPtrList& bars)
{
    while (!bars.IsEmpty())
        delete static_cast<CMyView*>(bars.RemoveHead());
}

}  // namespace

CViewMng::CViewMng() : m_pViewInfoList(new CPtrList) {}

CViewMng::~CViewMng()
{
    DeleteViewLst();
    DeleteBars(m_lstEmptyView);
    while (!m_pViewInfoList->IsEmpty()) {
        auto* info = static_cast<tagMyViewInfo*>(m_pViewInfoList->RemoveHead());
        // BuildViews set the type from the control's GetType; a control that answers "View" is not
        // deleted here.
        if (info->type != "View")
            delete info->pViewCtrl;
        delete info->pView;
        delete info;
    }
    delete m_pViewInfoList;
}

CPtrList* CViewMng::GetAllViewCtrl(CFrameWnd* frame, xercesc::DOMElement* views)
{
    // Later calls get the same list, and their arguments are not used. The list stays the
    // manager's.
    if (!m_bBuilt) {
        BuildViews(frame, views);
        m_bBuilt = TRUE;
    }
    return m_pViewInfoList;
}

BOOL CViewMng::Open(CString application)
{
    // GetView reads its rows for this application, so Open must come before it.
    m_strApplication = application;
    return TRUE;
}

CMyView* CViewMng::GetView(CFrameWnd* frame, CString name)
{
    for (POSITION pos = m_lstDbView.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CMyView*>(m_lstDbView.GetNext(pos));
        if (bar->GetTitle() == name)
            return bar;
    }
    CMyView* last = nullptr;
    // Every row read gets a bar, but only the last one made is returned; NULL means that no row
    // gave one.
    for (const tagMyViewInfo& row : ReadViewRows(name, m_strApplication)) {
        if (CMyView* bar = CreateBar(frame, row)) {
            m_lstDbView.AddHead(bar);
            last = bar;
        }
    }
    return last;
}

void CViewMng::DeleteViewLst()
{
    DeleteBars(m_lstDbView);
}

void CViewMng::BuildViews(CFrameWnd* frame, xercesc::DOMElement* views)
{
    for (const xercesc::DOMElement* view : viewkit::ChildElements(views, "View")) {
        auto* info = new tagMyViewInfo(ReadMyViewInfo(view));
        CMyView* bar = CreateBar(frame, *info);
        IMyViewCtrl* ctrl = bar ? MakeViewCtrl(info->hmodule, info->ctrlname) : nullptr;
        // Entries of m_pViewInfoList have both a bar and a control, and GiveRoomToRightView relies
        // on the bar. A bar left without a control is kept apart so that the destructor still
        // deletes it.
        if (!ctrl) {
            if (bar)
                m_lstEmptyView.AddTail(bar);
            delete info;
            continue;
        }
        info->pViewCtrl = ctrl;
        info->type = ctrl->GetType();
        info->pView = bar;
        bar->SetSubCtrl(ctrl);
        bar->CreateSubCtrl();
        m_pViewInfoList->AddTail(info);
    }
    GiveRoomToRightView(frame);
}

void CViewMng::GiveRoomToRightView(CFrameWnd* frame)
{
    QDockWidget* right = nullptr;
    for (POSITION pos = m_pViewInfoList->GetHeadPosition(); pos;) {
        const auto* info = static_cast<tagMyViewInfo*>(m_pViewInfoList->GetNext(pos));
        // The loop does not stop at a match, so of several right views the last in the list gets
        // the room.
        if (DockingSideOfWord(info->docking) == DockingSide::Right)
            right = qobject_cast<QDockWidget*>(info->pView->DockWidget());
    }
    auto* window = qobject_cast<QMainWindow*>(frame->widget());
    if (right && window && window->centralWidget())
        window->centralWidget()->installEventFilter(new RightViewFills(window, right));
}

CMyView* CViewMng::CreateBar(CFrameWnd* frame, const tagMyViewInfo& info)
{
    auto* bar = new CMyView;
    const CSize size(LeadingNumber(info.width), LeadingNumber(info.height));
    if (!bar->Create(info.displayname, frame, size, TRUE, NextBarId(), WS_CHILD | WS_VISIBLE | CBRS_TOP)) {
        delete bar;
        return nullptr;
    }
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // Docking has to be enabled on the bar before the frame is asked to dock it.
    bar->EnableDocking(CBRS_ALIGN_ANY);
    const UINT dockBar = DockBarOf(DockingSideOfWord(info.docking));
    if (dockBar) {
        frame->DockControlBar(bar, dockBar);
    } else {
        CRect place;
        frame->GetWindowRect(&place);
        // A frame with its corner at (200, 150) floats the bar at (300, 250).
        frame->FloatControlBar(bar, CPoint(place.left + 100, place.top + 100));
    }
    return bar;
}
