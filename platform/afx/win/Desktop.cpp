/*
 * Keeps the process-wide mouse and cursor state that Qt has no direct counterpart for, and answers
 * key and colour queries from QApplication. The captured widget, the last cursor set and the
 * cursor clip are globals here. Capture affects cursors too: SetCursor prefers the captured widget
 * over the one under the pointer. The clip rectangle is only stored by ClipCursor and takes effect
 * where a caller passes a point through AfxClampToCursorClip.
 */
#include "platform/afx/win/Desktop.h"

#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/WinMessages.h"
#include "platform/afx/win/Wnd.h"

#include <QApplication>
#include <QCursor>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>

namespace {
// A QPointer turns null by itself when the widget is destroyed, so a window that dies while
// holding the capture leaves no dangling pointer.
QPointer<QWidget> g_capture;
HCURSOR g_cursor = nullptr;
}  // namespace

CWnd* SetCapture(CWnd* wnd)
{
    // Must be read before g_capture changes, as it is the return value. The old grab is then
    // released before the new one is taken; a null window just releases.
    CWnd* previous = GetCapture();
    if (g_capture)
        g_capture->releaseMouse();
    g_capture = wnd ? wnd->ClientWidget() : nullptr;
    if (g_capture)
        g_capture->grabMouse();
    return previous;
}

BOOL ReleaseCapture()
{
    if (g_capture)
        g_capture->releaseMouse();
    g_capture = nullptr;
    return TRUE;
}

CWnd* GetCapture()
{
    if (!g_capture)
        return nullptr;
    QWidget* widget = g_capture;
    // The capture is held by the client widget, which may be an inner child of the window, so this
    // climbs to the nearest widget with a permanent CWnd, stopping at the top-level window.
    while (widget && !CWnd::FromHandlePermanent(widget) && !widget->isWindow())
        widget = widget->parentWidget();
    return CWnd::FromHandle(widget);
}

HCURSOR AfxLoadStandardCursor(UINT id)
{
    static std::map<UINT, QCursor> cursors;
    static const std::map<UINT, Qt::CursorShape> shapes = {
        {IDC_ARROW, Qt::ArrowCursor},    {IDC_IBEAM, Qt::IBeamCursor},        {IDC_WAIT, Qt::WaitCursor},
        {IDC_CROSS, Qt::CrossCursor},    {IDC_SIZENWSE, Qt::SizeFDiagCursor}, {IDC_SIZENESW, Qt::SizeBDiagCursor},
        {IDC_SIZEWE, Qt::SizeHorCursor}, {IDC_SIZENS, Qt::SizeVerCursor},     {IDC_SIZEALL, Qt::SizeAllCursor},
        {IDC_NO, Qt::ForbiddenCursor},   {IDC_HAND, Qt::PointingHandCursor},
    };
    auto shape = shapes.find(id);
    if (shape == shapes.end())
        return nullptr;
    // Emplace keeps an existing entry, and a map never moves its elements, so the same id gives
    // the same pointer, valid until exit. Callers must not delete it.
    auto it = cursors.emplace(id, QCursor(shape->second)).first;
    return &it->second;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = g_cursor;
    g_cursor = cursor;
    AfxEnsureApplication();
    // The application must exist before the widget under the pointer can be looked up, hence the
    // call above.
    QWidget* under = g_capture ? g_capture.data() : QApplication::widgetAt(QCursor::pos());
    if (under) {
        if (cursor)
            under->setCursor(*cursor);
        else
            under->unsetCursor();
    }
    return previous;
}

namespace {
std::optional<RECT> g_clip;
}

BOOL ClipCursor(const RECT* rect)
{
    g_clip = rect ? std::optional<RECT>(*rect) : std::nullopt;
    return TRUE;
}

BOOL AfxClampToCursorClip(POINT* point)
{
    if (!g_clip)
        return FALSE;
    // The right edge is exclusive: with left 10 and right 20, an x of 25 becomes 19. The max keeps
    // the upper bound from falling below the lower one, which std::clamp requires; an empty span
    // of 10 to 10 gives 10.
    point->x = std::clamp<LONG>(point->x, g_clip->left, std::max(g_clip->left, g_clip->right - 1));
    point->y = std::clamp<LONG>(point->y, g_clip->top, std::max(g_clip->top, g_clip->bottom - 1));
    return TRUE;
}

// Knows only Shift, Control and Alt; other keys read as up. The high bit makes the result
// negative, so callers may test either the bit or the sign.
SHORT GetKeyState(int virtualKey)
{
    const Qt::KeyboardModifiers held = QApplication::keyboardModifiers();
    bool down = false;
    switch (static_cast<UINT>(virtualKey)) {
    case VK_SHIFT: down = held & Qt::ShiftModifier; break;
    case VK_CONTROL: down = held & Qt::ControlModifier; break;
    case VK_MENU: down = held & Qt::AltModifier; break;
    default: break;
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}

COLORREF GetSysColor(int index)
{
    AfxEnsureApplication();
    const QPalette palette = QApplication::palette();
    QPalette::ColorRole role = QPalette::Window;
    QPalette::ColorGroup group = QPalette::Active;
    switch (index) {
    case COLOR_WINDOW: role = QPalette::Base; break;
    case COLOR_WINDOWTEXT: role = QPalette::Text; break;
    case COLOR_HIGHLIGHT: role = QPalette::Highlight; break;
    case COLOR_HIGHLIGHTTEXT: role = QPalette::HighlightedText; break;
    case COLOR_BTNSHADOW: role = QPalette::Dark; break;
    // Grey text has no role of its own in a palette, so the normal text role is taken from the
    // disabled group.
    case COLOR_GRAYTEXT:
        role = QPalette::Text;
        group = QPalette::Disabled;
        break;
    case COLOR_BTNTEXT: role = QPalette::ButtonText; break;
    case COLOR_BTNHIGHLIGHT: role = QPalette::Light; break;
    case COLOR_3DDKSHADOW: role = QPalette::Shadow; break;
    case COLOR_INFOTEXT: role = QPalette::ToolTipText; break;
    case COLOR_INFOBK: role = QPalette::ToolTipBase; break;
    // Indexes not listed above, including any that callers add later, get the button face colour.
    default: role = QPalette::Button; break;
    }
    return COLORREFFromQColor(palette.color(group, role));
}
