/*
 * Gives CWnd scroll bars with Windows behaviour on top of Qt's scroll area. A user action on a bar
 * is taken back and sent to the window as WM_HSCROLL or WM_VSCROLL; the bar moves once the window
 * answers through SetScrollInfo. The window's range, page and last track position are kept as
 * dynamic properties on the QScrollBar, where GetScrollInfo reads them back.
 */
#include "platform/afx/win/Wnd.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// The scroll bars belong to the window: keys and the wheel reach it as messages and
// only it moves the bars, as a window with its own scroll bars does.
class ScrollingWidget : public QAbstractScrollArea {
public:
    explicit ScrollingWidget(QWidget* parent) : QAbstractScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        // Focus and keys go to the client area, where the window takes them.
        viewport()->setFocusProxy(nullptr);
        // A viewport normally has the area as its focus proxy; that link is cut first, or the two
        // proxies would point at each other.
        setFocusProxy(viewport());
        viewport()->setFocusPolicy(Qt::StrongFocus);
        Connect(horizontalScrollBar(), WM_HSCROLL);
        Connect(verticalScrollBar(), WM_VSCROLL);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    bool viewportEvent(QEvent* event) override
    {
        // False lets the wheel event go on to the viewport instead of being turned into bar
        // movement here.
        return event->type() == QEvent::Wheel ? false : QAbstractScrollArea::viewportEvent(event);
    }

private:
    void Connect(QScrollBar* bar, UINT message)
    {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, message](int action) {
            UINT code = 0;
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            // Read before the position is put back below. The property keeps the full int because
            // the message carries only 16 bits: a track of 70000 arrives as 4464, while
            // GetScrollInfo still reports 70000.
            const int track = bar->sliderPosition();
            bar->setProperty("afxTrack", track);
            // The window decides where the bar goes; the move Qt proposed is taken back.
            bar->setSliderPosition(bar->value());
            if (CWnd* wnd = CWnd::FromHandlePermanent(this))
                wnd->SendMessage(message, MAKEWPARAM(code, static_cast<WORD>(track)), 0);
        });
    }
};

QScrollBar* ScrollBarOf(QWidget* widget, int bar)
{
    // A widget that is not a scroll area has no bars, which makes the scroll info calls return
    // FALSE.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area)
        return nullptr;
    return bar == SB_HORZ ? area->horizontalScrollBar() : area->verticalScrollBar();
}

// The bar keeps the window's range and page; Qt's range is that of the positions.
void ApplyRange(QScrollBar* bar)
{
    // The last position is the one that shows the final page: 0 to 99 with a page of 10 gives Qt 0
    // to 90. A page larger than the range leaves the single position minPos, and properties not
    // yet set read as 0.
    const int minPos = bar->property("afxMin").toInt();
    const int maxPos = bar->property("afxMax").toInt();
    const int page = bar->property("afxPage").toInt();
    bar->setPageStep(std::max(page, 1));
    bar->setRange(minPos, std::max(minPos, maxPos - std::max(page - 1, 0)));
}

}  // namespace

QWidget* CWnd::CreateScrollingWidget(QWidget* parent)
{
    return new ScrollingWidget(parent);
}

QWidget* CWnd::ScrollingClient(QWidget* widget)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    return area ? area->viewport() : widget;
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL)
{
    QScrollBar* scrollBar = ScrollBarOf(m_hWnd, bar);
    if (!scrollBar || !info)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        scrollBar->setProperty("afxMin", info->nMin);
        scrollBar->setProperty("afxMax", info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        scrollBar->setProperty("afxPage", static_cast<int>(info->nPage));
    if (info->fMask & (SIF_RANGE | SIF_PAGE))
        ApplyRange(scrollBar);
    // The position comes after range and page, because setValue clamps it to the range in force.
    if (info->fMask & SIF_POS) {
        // Without the blocker the scroll area would hear valueChanged and react with an update of
        // its own.
        const QSignalBlocker quiet(scrollBar);
        scrollBar->setValue(info->nPos);
        scrollBar->setSliderPosition(scrollBar->value());
    }
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    QScrollBar* scrollBar = ScrollBarOf(m_hWnd, bar);
    if (!scrollBar || !info)
        return FALSE;
    // The mask is only recorded; the fields below are filled whatever it asks for.
    info->fMask = mask;
    info->nMin = scrollBar->property("afxMin").toInt();
    info->nMax = scrollBar->property("afxMax").toInt();
    info->nPage = static_cast<UINT>(scrollBar->property("afxPage").toInt());
    info->nPos = scrollBar->value();
    const QVariant track = scrollBar->property("afxTrack");
    info->nTrackPos = track.isValid() ? track.toInt() : scrollBar->value();
    return TRUE;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO info;
    // With only the range flagged, the page set earlier still counts when the Qt range is worked
    // out.
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(bar, &info, redraw);
}

void CWnd::ScrollWindow(int dx, int dy, LPCRECT rect, LPCRECT)
{
    QWidget* client = ClientWidget();
    if (!client)
        return;
    // Qt moves child widgets along only in the call without a rectangle; with one, just the pixels
    // inside it shift.
    if (rect)
        client->scroll(dx, dy, CRect(*rect).toQRect());
    else
        client->scroll(dx, dy);
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    AfxEnsureApplication();
    QWidget* widget = QApplication::widgetAt(point.x, point.y);
    // The hit may be an inner widget such as a viewport, so the climb goes on to the nearest one
    // with a permanent CWnd, or stops at the top-level window.
    while (widget && !FromHandlePermanent(widget) && !widget->isWindow())
        widget = widget->parentWidget();
    return FromHandle(widget);
}
