/*
 * Runs an MFC-style window class on top of Qt widgets. CreateEx makes a widget and SubclassWindow
 * adopts one; both bind it to the CWnd in a permanent map and install a WndBridge, which turns Qt
 * events into messages. SendMessage passes a message through WindowProc to the class's message
 * map, and to DefWindowProc when no entry takes it, while a per-thread stack remembers it for
 * Default(). Widgets without a bound CWnd get a temporary wrapper on demand. A widget is marked
 * dead and released before Qt deletes it, so that late lookups do not find it.
 */
#include "platform/afx/win/Wnd.h"

#include "platform/afx/Ticks.h"

#include "platform/afx/win/DataExchange.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/WndPrivate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Holds one CWnd per widget and owns neither side. BindWidget adds the entry and ReleaseWidget
// removes it, so an entry means that the CWnd is attached right now.
std::unordered_map<QWidget*, CWnd*>& PermanentMap()
{
    static std::unordered_map<QWidget*, CWnd*> map;
    return map;
}

// Owns the wrappers that FromHandle makes for widgets without a CWnd of their own. Erasing an
// entry deletes the wrapper, so a pointer obtained this way must not be kept beyond the life of
// its widget.
std::unordered_map<QWidget*, std::unique_ptr<CWnd>>& TemporaryMap()
{
    static std::unordered_map<QWidget*, std::unique_ptr<CWnd>> map;
    return map;
}

// The messages being handled, innermost last; Default() answers the last.
thread_local std::vector<MSG> g_messageStack;

// Widgets of the layer under a parent, in creation order.
std::vector<QWidget*> LayerChildren(const QWidget* parent)
{
    std::vector<QWidget*> children;
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // Drops dialogs that merely have this parent, Qt's internal helper widgets, whose layer
        // order is 0, and windows already destroyed but not yet deleted.
        if (widget && !widget->isWindow() && afxwin::LayerOrder(widget) != 0 && !afxwin::IsDead(widget))
            children.push_back(widget);
    }
    // Qt's child list changes when a widget is raised, so the order is restored from the layer's
    // own numbers; GetWindow relies on it for first, last, next and previous.
    std::stable_sort(children.begin(), children.end(),
                     [](QWidget* a, QWidget* b) { return afxwin::LayerOrder(a) < afxwin::LayerOrder(b); });
    return children;
}

UINT VirtualKeyOf(const QKeyEvent* event)
{
    const int key = event->key();
    // Qt gives digits and capital letters their ASCII codes, as Win32 virtual keys do, so Key_A
    // passes through as 0x41.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<UINT>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    // An unmapped key still produces a key message, with 0 as its virtual key.
    default: return 0;
    }
}

// QMouseEvent::buttons() is the state after the event, so a left press includes MK_LBUTTON and the
// matching release does not.
UINT MouseFlags(const QMouseEvent* event)
{
    UINT flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The character a key press types (Tab, Enter, Backspace and Escape included), 0 for none.
UINT CharacterOf(const QKeyEvent* event)
{
    const QString text = event->text();
    // Text of several units, such as a surrogate pair, gives no character here, and neither does a
    // key pressed with Ctrl.
    if (text.size() != 1 || (event->modifiers() & Qt::ControlModifier))
        return 0;
    const char16_t ch = text.at(0).unicode();
    const bool control = ch == VK_TAB || ch == VK_RETURN || ch == VK_BACK || ch == VK_ESCAPE;
    return ch >= 0x20 || control ? ch : 0;
}

// Each coordinate is cut to 16 bits: x = -5 is stored as 0xFFFB. The receiver has to read the
// halves back through short, or points left of or above the origin become large positive numbers.
LPARAM PackPoint(const QPoint& p)
{
    return MAKELPARAM(static_cast<short>(p.x()), static_cast<short>(p.y()));
}

// Application-wide: the idle clock and the PreTranslateMessage walk for keys.
class AppFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        // An application-wide filter runs before the filters of single widgets, so a key that
        // PreTranslateMessage takes reaches neither the widget nor its WndBridge.
        case QEvent::KeyRelease: NoteUserInput(); return PreTranslate(watched, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel: NoteUserInput(); return false;
        default: return false;
        }
    }

private:
    // A key event travels up the widgets; the walk runs once, at its first stop
    // (a later stop of the same event is an ancestor of the first).
    bool PreTranslate(QObject* watched, QKeyEvent* event)
    {
        auto* target = qobject_cast<QWidget*>(watched);
        // Qt also hands keys to the QWindow behind a widget; that object is no QWidget and is
        // passed over.
        if (!target)
            return false;
        // For a key typed in an edit inside a dialog, the first stop is the edit and the walk
        // covers the dialog too; when the same event then reaches the dialog, it is skipped. The
        // target is compared as well because a later event can reuse the address: the same widget
        // again means a new key.
        if (event == m_lastEvent && m_lastTarget && target != m_lastTarget && target->isAncestorOf(m_lastTarget))
            return false;
        m_lastEvent = event;
        m_lastTarget = target;
        MSG msg;
        msg.hwnd = target;
        const bool alt = event->modifiers() & Qt::AltModifier;
        if (event->type() == QEvent::KeyPress)
            msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        else
            msg.message = alt ? WM_SYSKEYUP : WM_KEYUP;
        msg.wParam = VirtualKeyOf(event);
        msg.time = GetTickCount();
        // Offers the key to the target first, then to each bound ancestor; the first TRUE ends the
        // walk. msg.hwnd stays the original target throughout.
        for (QWidget* widget = target; widget; widget = widget->parentWidget()) {
            if (CWnd* wnd = CWnd::FromHandlePermanent(widget); wnd && wnd->PreTranslateMessage(&msg))
                return true;
            // Tested after the call, so the top-level window still gets its turn but the owner
            // behind it does not.
            if (widget->isWindow())
                break;
        }
        return false;
    }
    // Kept for comparison only and not dereferenced, since the event is gone by the next key.
    const QEvent* m_lastEvent = nullptr;
    QPointer<QWidget> m_lastTarget;
};

}  // namespace

// Turns the widget's events into the window's messages.
class WndBridge : public QObject {
public:
    // The window part (close, show) and the client part (paint, size, mouse, keys) may be
    // two widgets, as in a scrolling view whose client is the scroll area's viewport.
    enum Role { Window = 1, Client = 2 };
    // The watched widget is the bridge's parent, so Qt deletes the bridge together with it.
    // ownsPaint is true for windows made by CreateEx and false for adopted controls, which keep
    // their own painting and key handling.
    WndBridge(CWnd* wnd, QWidget* watched, bool ownsPaint, int roles)
        : QObject(watched), m_wnd(wnd), m_ownsPaint(ownsPaint), m_roles(roles)
    {
    }

    // ReleaseWidget sets this to null; the bridge may live on until the event loop deletes it and
    // then lets each event pass.
    CWnd* m_wnd;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!m_wnd)
            return false;
        const bool window = m_roles & Window;
        const bool client = m_roles & Client;
        switch (event->type()) {
        case QEvent::Paint: {
            if (!client)
                return false;
            if (m_ownsPaint) {
                m_wnd->SendMessage(WM_PAINT);
                // Returning true keeps the event from the widget's own paintEvent, which would
                // otherwise run after the window's drawing.
                return true;
            }
            // A control paints itself unless its class handles WM_PAINT.
            LRESULT result = 0;
            return m_wnd->OnWndMsg(WM_PAINT, 0, 0, &result);
        }
        case QEvent::Close:
            if (!window)
                return false;
            // The widget must not close by itself: only a WM_CLOSE handler, or DefWindowProc
            // through DestroyWindow, decides whether the window goes.
            event->ignore();
            m_wnd->SendMessage(WM_CLOSE);
            return true;
        case QEvent::Resize: {
            if (!client)
                return false;
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            // The state is asked of the window, not of the client widget, because a viewport is
            // not itself maximized.
            const UINT kind = m_wnd->m_hWnd->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
            m_wnd->SendMessage(WM_SIZE, kind, MAKELPARAM(size.width(), size.height()));
            return false;
        }
        case QEvent::Show:
        case QEvent::Hide:
            // Spontaneous events come from the window system, for example when the user minimises
            // or restores the window; they are not reported as a change of visibility.
            if (window && !event->spontaneous())
                m_wnd->SendMessage(WM_SHOWWINDOW, event->type() == QEvent::Show ? TRUE : FALSE, 0);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: return client && Mouse(static_cast<QMouseEvent*>(event));
        case QEvent::ContextMenu: {
            if (!client)
                return false;
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            LRESULT handled = 0;
            return m_wnd->OnWndMsg(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_wnd->m_hWnd),
                                   PackPoint(menuEvent->globalPos()), &handled)
                       ? true
                       : false;
        }
        case QEvent::KeyPress: {
            if (!m_ownsPaint || !client)
                return false;
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            LRESULT result = 0;
            // The WM_KEYDOWN handler may destroy the window. The QPointer tells whether the bridge
            // still exists and m_wnd whether it is still attached; both are needed before WM_CHAR
            // is sent.
            QPointer<WndBridge> alive(this);
            bool handled = m_wnd->OnWndMsg(WM_KEYDOWN, VirtualKeyOf(keyEvent), 1, &result);
            // A key that types a character also brings WM_CHAR, as the message loop's translation does.
            const UINT ch = CharacterOf(keyEvent);
            // Enter, for example, brings WM_KEYDOWN with VK_RETURN and then WM_CHAR with 13. The
            // call stands to the left of || so that it runs even when the key message was handled.
            if (alive && m_wnd && ch != 0)
                handled = m_wnd->OnWndMsg(WM_CHAR, ch, 1, &result) || handled;
            return handled;
        }
        case QEvent::Wheel: {
            if (!m_ownsPaint || !client)
                return false;
            auto* wheel = static_cast<QWheelEvent*>(event);
            // A notch towards the user has a delta of -120, which goes into the high word as
            // 0xFF88; handlers recover the sign through short.
            const auto delta = static_cast<short>(wheel->angleDelta().y());
            UINT flags = 0;
            if (wheel->modifiers() & Qt::ShiftModifier)
                flags |= MK_SHIFT;
            if (wheel->modifiers() & Qt::ControlModifier)
                flags |= MK_CONTROL;
            LRESULT result = 0;
            return m_wnd->OnWndMsg(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)),
                                   PackPoint(wheel->globalPosition().toPoint()), &result);
        }
        default: return false;
        }
    }

private:
    bool Mouse(QMouseEvent* event)
    {
        const bool left = event->button() == Qt::LeftButton;
        const bool right = event->button() == Qt::RightButton;
        UINT message = 0;
        switch (event->type()) {
        case QEvent::MouseButtonPress: message = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0; break;
        case QEvent::MouseButtonRelease: message = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0; break;
        case QEvent::MouseButtonDblClick: message = left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : 0; break;
        default: message = WM_MOUSEMOVE; break;
        }
        // A press, release or double click of another button, such as the middle one, has no
        // message here and is left to Qt.
        if (message == 0)
            return false;
        LRESULT result = 0;
        // Copied before the dispatch, because the handler may destroy the window and this bridge
        // with it.
        const bool ownsPaint = m_ownsPaint;
        // Where the cursor is confined, the window sees the point held inside the confinement.
        QPoint point = event->position().toPoint();
        if (auto* watched = qobject_cast<QWidget*>(parent())) {
            POINT screen = CPoint(watched->mapToGlobal(point));
            // The confinement is in screen coordinates, so the point is mapped out, clamped and
            // mapped back; it is replaced only when the clamp reports true.
            if (AfxClampToCursorClip(&screen))
                point = watched->mapFromGlobal(QPoint(screen.x, screen.y));
        }
        const bool handled = m_wnd->OnWndMsg(message, MouseFlags(event), PackPoint(point), &result);
        // An adopted control also receives the event after a handler has run, so its own clicking
        // and selecting keep working.
        return handled && ownsPaint;
    }

    bool m_ownsPaint;
    int m_roles;
};

// ---- message maps ----

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The entry with a null thunk ends the table; DispatchFromMap has no other bound.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// Starts at the table of the object's own class and moves towards the base classes, stopping at
// the first match, so a derived class's entry hides a base entry for the same message. *result is
// written only when TRUE is returned.
BOOL CCmdTarget::DispatchFromMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const bool matchesId = message == WM_COMMAND || message == WM_NOTIFY;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->thunk; ++entry) {
            if (entry->message != message)
                continue;
            // The id range includes both ends, so an entry for a single control has idFirst equal
            // to idLast. Messages other than commands and notifications skip this test.
            if (matchesId && (entry->code != code || id < entry->idFirst || id > entry->idLast))
                continue;
            *result = entry->thunk(this, wParam, lParam);
            return TRUE;
        }
    }
    return FALSE;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    // The base is stored as a function, not as a table address, so it is resolved during the walk
    // and does not depend on the order in which static data is set up.
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

// ---- life ----

CWnd::CWnd() = default;

// Releases before deleting: with the map entry and the destroyed connection gone, deleting the
// widget cannot call PostNcDestroy on an object that is itself being destroyed. An adopted widget
// is left alive, and a dead one is already due for deletion by Qt.
CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    QWidget* widget = m_hWnd;
    const bool owns = m_ownsWidget;
    ReleaseWidget();
    if (owns && !afxwin::IsDead(widget))
        delete widget;
}

// Expects a CWnd without a widget and a widget without a bound CWnd; CreateEx and SubclassWindow
// check this first.
void CWnd::BindWidget(QWidget* widget, bool ownsPaint)
{
    m_hWnd = widget;
    PermanentMap()[widget] = this;
    afxwin::MarkLayerWidget(widget);
    QWidget* client = ClientWidget();
    const bool separateClient = client && client != widget;
    // When the client is the widget itself, one bridge plays both roles. Otherwise the outer
    // widget reports close and show while a second bridge on the client reports paint, size, mouse
    // and keys.
    m_bridge = new WndBridge(this, widget, ownsPaint, WndBridge::Window | (separateClient ? 0 : WndBridge::Client));
    widget->installEventFilter(m_bridge);
    if (separateClient) {
        m_clientBridge = new WndBridge(this, client, ownsPaint, WndBridge::Client);
        client->installEventFilter(m_clientBridge);
    }
    // Covers a widget that Qt deletes on its own, for instance with its parent. The lambda
    // captures this without a context object, so ReleaseWidget must disconnect it before the CWnd
    // dies. PostNcDestroy comes last because it may delete the CWnd.
    m_destroyedConnection = QObject::connect(widget, &QObject::destroyed, [this, widget] {
        auto it = PermanentMap().find(widget);
        if (it == PermanentMap().end() || it->second != this)
            return;
        ReleaseWidget();
        PostNcDestroy();
    });
    OnAttached();
}

// Cuts the ties between the CWnd and its widget but deletes no widget; disposing of it is left to
// the caller. A second call does nothing, as m_hWnd is null by then.
void CWnd::ReleaseWidget()
{
    if (!m_hWnd)
        return;
    auto it = PermanentMap().find(m_hWnd);
    if (it != PermanentMap().end() && it->second == this) {
        PermanentMap().erase(it);
        QObject::disconnect(m_destroyedConnection);
    }
    for (WndBridge* bridge : {m_bridge.data(), m_clientBridge.data()}) {
        if (!bridge)
            continue;
        bridge->m_wnd = nullptr;
        bridge->parent()->removeEventFilter(bridge);
        // Deleted later, because this can run from inside the bridge's own eventFilter, for
        // example when WM_CLOSE destroys the window.
        bridge->deleteLater();
    }
    // The timers are children of the widget and their callbacks capture this CWnd, so they have to
    // go even if the widget lives on after Detach.
    for (auto& [id, timer] : m_timers)
        delete timer;
    m_timers.clear();
    m_bridge = nullptr;
    m_clientBridge = nullptr;
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

// Prefers the bound CWnd, then an existing wrapper, and makes a wrapper only when there is
// neither, so repeated calls for a living widget return the same object. A null handle gives null.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hWnd))
        return permanent;
    auto& temporaries = TemporaryMap();
    if (auto it = temporaries.find(hWnd); it != temporaries.end())
        return it->second.get();
    CWnd* wrapper = afxwin::MakeWrapperFor(hWnd);
    // The handle is set directly rather than through BindWidget: a wrapper installs no bridge and
    // sees only messages sent to it explicitly.
    wrapper->m_hWnd = hWnd;
    wrapper->m_style = hWnd->property("afxStyle").toUInt();
    temporaries[hWnd].reset(wrapper);
    // DestroyWindow may already have erased the wrapper, hence the lookup.
    QObject::connect(hWnd, &QObject::destroyed, [hWnd] {
        auto& map = TemporaryMap();
        if (auto it = map.find(hWnd); it != map.end()) {
            // Cleared before the erase, so that the wrapper's destructor returns early and does
            // not touch a widget that is half destroyed.
            it->second->m_hWnd = nullptr;
            map.erase(it);
        }
    });
    return wrapper;
}

BOOL CWnd::Attach(HWND hWnd)
{
    return SubclassWindow(hWnd);
}

// Gives up ownership before releasing, so the widget survives this CWnd and the caller becomes
// responsible for it. The handle is saved first because ReleaseWidget clears it.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    m_ownsWidget = false;
    ReleaseWidget();
    return hWnd;
}

// Fails for a null handle, when this CWnd already has a widget, or when the widget already has a
// bound CWnd. A widget that has only a temporary wrapper can be adopted, and from then on
// FromHandle returns this object.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    m_style = hWnd->property("afxStyle").toUInt();
    BindWidget(hWnd, false);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

QWidget* CWnd::CreateWidget(QWidget* parent)
{
    return new QWidget(parent);
}

BOOL CWnd::Create(LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, windowName ? CString(windowName) : CString(), style, rect, parent, id);
}

BOOL CWnd::Create(const CString& windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, windowName, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, const CString& windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    AfxEnsureApplication();
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT create;
    create.style = style;
    create.hwndParent = parent ? parent->m_hWnd : nullptr;
    create.x = rect.left;
    create.y = rect.top;
    create.cx = rect.right - rect.left;
    create.cy = rect.bottom - rect.top;
    // PreCreateWindow may change the style, place, size and parent as well as refuse, so the code
    // below reads them from create and not from the arguments.
    if (!PreCreateWindow(create))
        return FALSE;
    m_style = create.style;
    m_exStyle = exStyle;
    const bool child = (m_style & WS_CHILD) != 0;
    QWidget* widget = CreateWidget(child ? create.hwndParent : nullptr);
    // A child of a frame fills its client area.
    if (auto* frame = qobject_cast<QMainWindow*>(child ? create.hwndParent : nullptr))
        frame->setCentralWidget(widget);
    if (!child && create.hwndParent) {
        // A window that is not a child but has a parent becomes a separate window owned by the
        // parent's top-level window; the Qt::Window flag keeps it from being embedded there.
        widget->setParent(create.hwndParent->window(), widget->windowFlags() | Qt::Window);
    }
    widget->setGeometry(create.x, create.y, std::max(create.cx, 0), std::max(create.cy, 0));
    // A window that is not a child gets id 0, whatever id the caller passed.
    afxwin::SetWidgetId(widget, child ? static_cast<int>(id) : 0);
    // The style is stored on the widget too, since FromHandle and SubclassWindow read it from
    // there for a CWnd that did not create it.
    widget->setProperty("afxStyle", static_cast<uint>(m_style));
    afxwin::SetWidgetText(widget, windowName.toQString());
    widget->setEnabled(!(m_style & WS_DISABLED));
    m_ownsWidget = true;
    // Binding comes before WM_CREATE so that its handler already has a working handle, for
    // instance to create child windows.
    BindWidget(widget, true);
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        // DestroyWindow ends with PostNcDestroy, which may delete this object, so nothing after it
        // reads a member.
        DestroyWindow();
        return FALSE;
    }
    // Shown last, so WM_CREATE is finished before the window first appears.
    if (m_style & WS_VISIBLE)
        widget->show();
    return TRUE;
}

// WM_DESTROY goes to this window and then to its descendants while the widgets are still intact.
// After that they are marked dead and detached, and Qt deletes the widget once control is back in
// the event loop.
BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    QWidget* widget = m_hWnd;
    SendMessage(WM_DESTROY);
    std::vector<QWidget*> pending = LayerChildren(widget);
    // Works as a stack: with children A and B, B is told first, then B's children, then A.
    // Children without a bound CWnd get no message, but their own children are still visited.
    while (!pending.empty()) {
        QWidget* child = pending.back();
        pending.pop_back();
        if (CWnd* wnd = FromHandlePermanent(child))
            wnd->SendMessage(WM_DESTROY);
        for (QWidget* grandChild : LayerChildren(child))
            pending.push_back(grandChild);
    }
    // The widget may be the sender of the signal being handled: it goes later,
    // but from now on it is no window of ours.
    widget->hide();
    afxwin::MarkDead(widget);
    // All are marked first: a window's PostNcDestroy may delete an object whose member
    // windows would otherwise delete their widgets while the walk still holds them.
    const QList<QWidget*> descendants = widget->findChildren<QWidget*>();
    for (QWidget* descendant : descendants)
        afxwin::MarkDead(descendant);
    for (QWidget* descendant : descendants) {
        if (CWnd* wnd = FromHandlePermanent(descendant)) {
            // Released first, so PostNcDestroy sees an object without a widget and may delete it.
            wnd->ReleaseWidget();
            wnd->PostNcDestroy();
        }
        TemporaryMap().erase(descendant);
    }
    TemporaryMap().erase(widget);
    // Deletion is left to deleteLater, so ownership is dropped first. The local pointer is used
    // from here on because ReleaseWidget clears m_hWnd.
    m_ownsWidget = false;
    ReleaseWidget();
    widget->deleteLater();
    // Must stay the last use of this object, since an override may delete it.
    PostNcDestroy();
    return TRUE;
}

// ---- identity and family ----

int CWnd::GetDlgCtrlID() const
{
    return m_hWnd ? afxwin::WidgetId(m_hWnd) : 0;
}

int CWnd::SetDlgCtrlID(int id)
{
    const int old = GetDlgCtrlID();
    if (m_hWnd)
        afxwin::SetWidgetId(m_hWnd, id);
    return old;
}

CWnd* CWnd::GetParent() const
{
    if (!m_hWnd)
        return nullptr;
    return FromHandle(m_hWnd->parentWidget());
}

CWnd* CWnd::SetParent(CWnd* newParent)
{
    if (!m_hWnd)
        return nullptr;
    CWnd* old = GetParent();
    // Qt hides a widget when its parent changes and does not keep its place, so both are saved
    // here and restored afterwards.
    const bool visible = m_hWnd->isVisible();
    const QPoint place = m_hWnd->pos();
    m_hWnd->setParent(newParent ? newParent->m_hWnd : nullptr, newParent ? Qt::Widget : Qt::Window);
    m_hWnd->move(place);
    if (newParent) {
        m_style = (m_style & ~WS_POPUP) | WS_CHILD;
        m_hWnd->setProperty("afxStyle", static_cast<uint>(m_style));
    }
    if (visible)
        m_hWnd->show();
    return old;
}

CWnd* CWnd::GetTopLevelParent() const
{
    return m_hWnd ? FromHandle(m_hWnd->window()) : nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    if (!m_hWnd)
        return nullptr;
    QWidget* child = afxwin::FindLayerChild(m_hWnd, id);
    return child ? FromHandle(child) : nullptr;
}

// Siblings are walked in creation order, not in stacking order. With children A, B and C, the next
// of A is B and the next of C is null.
CWnd* CWnd::GetWindow(UINT relation) const
{
    if (!m_hWnd)
        return nullptr;
    if (relation == GW_CHILD) {
        const auto children = LayerChildren(m_hWnd);
        return children.empty() ? nullptr : FromHandle(children.front());
    }
    if (relation == GW_OWNER)
        return m_hWnd->isWindow() ? GetParent() : nullptr;
    QWidget* parent = m_hWnd->parentWidget();
    // First, last, next and previous are answered for child windows only; a top-level window gives
    // null.
    if (!parent || m_hWnd->isWindow())
        return nullptr;
    const auto siblings = LayerChildren(parent);
    auto it = std::find(siblings.begin(), siblings.end(), m_hWnd);
    if (it == siblings.end())
        return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return FromHandle(siblings.front());
    case GW_HWNDLAST: return FromHandle(siblings.back());
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : FromHandle(*(it + 1));
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : FromHandle(*(it - 1));
    default: return nullptr;
    }
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    const DWORD old = m_style;
    // Bits are removed before others are added, so a bit named in both arguments ends up set.
    m_style = (m_style & ~remove) | add;
    if (m_hWnd) {
        m_hWnd->setProperty("afxStyle", static_cast<uint>(m_style));
        // The XOR leaves the bits that changed, so the widget is enabled or disabled only when
        // WS_DISABLED really flips.
        if ((old ^ m_style) & WS_DISABLED)
            m_hWnd->setEnabled(!(m_style & WS_DISABLED));
        if (old != m_style)
            OnStyleChanged(old);
    }
    return old != m_style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    const DWORD old = m_exStyle;
    m_exStyle = (m_exStyle & ~remove) | add;
    return old != m_exStyle;
}

// ---- text ----

void CWnd::SetWindowText(const CString& text)
{
    if (m_hWnd)
        afxwin::SetWidgetText(m_hWnd, text.toQString());
}

void CWnd::GetWindowText(CString& text) const
{
    text = m_hWnd ? CString(afxwin::WidgetText(m_hWnd)) : CString();
}

int CWnd::GetWindowTextLength() const
{
    return m_hWnd ? static_cast<int>(afxwin::WidgetText(m_hWnd).size()) : 0;
}

void CWnd::SetDlgItemText(int id, const CString& text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    CWnd* item = GetDlgItem(id);
    if (!item) {
        text.Empty();
        return 0;
    }
    item->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    SetDlgItemText(id, isSigned ? QString::number(static_cast<int>(value)) : QString::number(value));
}

// Empty or non-numeric text gives 0, so only *translated tells it from a typed 0. With isSigned,
// "-5" comes back as the unsigned pattern of -5 and must be cast to int; without it, the same text
// fails.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    CString text;
    GetDlgItemText(id, text);
    bool ok = false;
    const QString trimmed = text.toQString().trimmed();
    const UINT value = isSigned ? static_cast<UINT>(trimmed.toInt(&ok)) : trimmed.toUInt(&ok);
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? value : 0;
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (CWnd* item = GetDlgItem(id))
        item->SendMessage(BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    CWnd* item = GetDlgItem(id);
    return item ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

// Checks one button and clears the others by walking each id from firstId to lastId inclusive, so
// the group's ids must be consecutive and belong to no other button.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? 1 : 0);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id) {
        if (IsDlgButtonChecked(id))
            return id;
    }
    return 0;
}

// ---- state, place, focus ----

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!m_hWnd)
        return FALSE;
    // Asked relative to the parent, so the answer reflects this window's own state and not a
    // disabled ancestor; IsWindowEnabled does include the ancestors.
    const BOOL wasDisabled = !m_hWnd->isEnabledTo(m_hWnd->parentWidget()) ? TRUE : FALSE;
    m_hWnd->setEnabled(enable != FALSE);
    m_style = enable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd && m_hWnd->isEnabled() ? TRUE : FALSE;
}

namespace {

// The window being minimised, and whether it was hidden meanwhile.
QWidget* g_minimising = nullptr;
bool g_hiddenWhileMinimising = false;

// The state change tells the window at once (a frame hears it as its size
// message); a handler that hides the window there, into the tray, keeps it
// hidden, where showMinimized would show it again. A window already minimised
// into hiding stays there.
void Minimise(QWidget* window)
{
    if (window->isMinimized() && window->isHidden())
        return;
    const QPointer<QWidget> alive(window);
    // The previous values are kept and put back below, because a handler may minimise another
    // window while this one is still in progress.
    QWidget* const outer = std::exchange(g_minimising, window);
    const bool outerHidden = std::exchange(g_hiddenWhileMinimising, false);
    // Handlers run inside this call and may hide or delete the window, which is why the flag and
    // the QPointer are read afterwards.
    window->setWindowState((window->windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
    const bool hidden = g_hiddenWhileMinimising;
    g_minimising = outer;
    g_hiddenWhileMinimising = outerHidden;
    if (alive && !hidden)
        alive->setVisible(true);
}

}  // namespace

BOOL CWnd::ShowWindow(int command)
{
    if (!m_hWnd)
        return FALSE;
    const BOOL wasVisible = m_hWnd->isVisible() ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        // Leaves a note for Minimise further up the call stack. The || keeps an earlier note when
        // another window is hidden in the meantime.
        g_hiddenWhileMinimising = g_hiddenWhileMinimising || m_hWnd == g_minimising;
        m_hWnd->hide();
        break;
    case SW_SHOWMAXIMIZED: m_hWnd->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: Minimise(m_hWnd); break;
    case SW_RESTORE: m_hWnd->showNormal(); break;
    default: m_hWnd->show(); break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd && m_hWnd->isVisible() ? TRUE : FALSE;
}
BOOL CWnd::IsIconic() const
{
    return m_hWnd && m_hWnd->isMinimized() ? TRUE : FALSE;
}
BOOL CWnd::IsZoomed() const
{
    return m_hWnd && m_hWnd->isMaximized() ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    if (!m_hWnd)
        return;
    // A window's rectangle includes its frame, as GetWindowRect reads it.
    QMargins frame;
    // setGeometry places the area inside the frame. With a frame of 8 left, right and below and 30
    // above, a request for 400 by 300 at (100, 100) becomes 384 by 262 at (108, 130). A child has
    // no frame, so its margins stay 0.
    if (m_hWnd->isWindow()) {
        const QRect outer = m_hWnd->frameGeometry();
        const QRect inner = m_hWnd->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    m_hWnd->setGeometry(x + frame.left(), y + frame.top(), std::max(width - frame.left() - frame.right(), 0),
                        std::max(height - frame.top() - frame.bottom(), 0));
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// These three have no widget; SetWindowPos recognises them by their address.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd* CWnd::FindWindow(LPCTSTR, const CString& windowName)
{
    if (!qApp)
        return nullptr;
    // The title must match exactly and the window must be visible; the class name argument is
    // ignored.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !afxwin::IsDead(window) && window->windowTitle() == windowName.toQString())
            return FromHandle(window);
    }
    return nullptr;
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    if (m_hWnd->isWindow() && (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost)) {
        // Changing a window flag makes Qt hide the window, so one that was visible is shown again.
        const bool wasVisible = m_hWnd->isVisible();
        m_hWnd->setWindowFlag(Qt::WindowStaysOnTopHint, insertAfter == &wndTopMost);
        if (wasVisible)
            m_hWnd->show();
    }
    if (!(flags & SWP_NOZORDER) && insertAfter == &wndTop)
        m_hWnd->raise();
    if (!(flags & SWP_NOMOVE))
        m_hWnd->move(x, y);
    if (!(flags & SWP_NOSIZE))
        m_hWnd->resize(std::max(cx, 0), std::max(cy, 0));
    if (flags & SWP_SHOWWINDOW)
        m_hWnd->show();
    if (flags & SWP_HIDEWINDOW)
        m_hWnd->hide();
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    if (!m_hWnd) {
        *rect = RECT{};
        return;
    }
    const QRect frame = m_hWnd->isWindow() ? m_hWnd->frameGeometry() : m_hWnd->geometry();
    // A child's geometry is relative to its parent, so its origin is mapped to the screen; a
    // top-level frame is in screen coordinates already.
    const QPoint origin = m_hWnd->isWindow() ? frame.topLeft() : m_hWnd->mapToGlobal(QPoint(0, 0));
    *rect = CRect(QRect(origin, frame.size()));
}

void CWnd::GetClientRect(LPRECT rect) const
{
    *rect = ClientWidget() ? CRect(ClientWidget()->rect()) : CRect();
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    if (ClientWidget())
        *point = CPoint(ClientWidget()->mapFromGlobal(QPoint(point->x, point->y)));
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    CPoint topLeft(rect->left, rect->top), bottomRight(rect->right, rect->bottom);
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    *rect = CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    if (ClientWidget())
        *point = CPoint(ClientWidget()->mapToGlobal(QPoint(point->x, point->y)));
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    CPoint topLeft(rect->left, rect->top), bottomRight(rect->right, rect->bottom);
    ClientToScreen(&topLeft);
    ClientToScreen(&bottomRight);
    *rect = CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    if (!m_hWnd)
        return;
    // Centres on the top-level window of the given owner or of the parent, and on the free area of
    // the screen when there is none. A 200 by 100 window over an 800 by 600 area at (0, 0) lands
    // at (300, 250).
    QWidget* owner = alternateOwner ? alternateOwner->m_hWnd : m_hWnd->parentWidget();
    QRect area = owner ? owner->window()->geometry() : QRect();
    if (area.isEmpty() && m_hWnd->screen())
        area = m_hWnd->screen()->availableGeometry();
    QRect frame = m_hWnd->geometry();
    frame.moveCenter(area.center());
    m_hWnd->move(frame.topLeft());
}

CWnd* CWnd::SetFocus()
{
    CWnd* previous = GetFocus();
    if (m_hWnd)
        m_hWnd->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus()
{
    QWidget* focus = QApplication::focusWidget();
    // A combo box's line edit stands for the combo box.
    while (focus && afxwin::LayerOrder(focus) == 0 && focus->parentWidget() && !focus->isWindow())
        focus = focus->parentWidget();
    return FromHandle(focus);
}

void CWnd::BringWindowToTop()
{
    if (m_hWnd)
        m_hWnd->raise();
}

BOOL CWnd::SetForegroundWindow()
{
    if (!m_hWnd)
        return FALSE;
    m_hWnd->raise();
    m_hWnd->activateWindow();
    return TRUE;
}

// ---- painting ----

void CWnd::Invalidate(BOOL)
{
    if (ClientWidget())
        ClientWidget()->update();
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL)
{
    if (!ClientWidget())
        return;
    if (rect)
        ClientWidget()->update(CRect(*rect).toQRect());
    else
        ClientWidget()->update();
}

// Qt paints only an exposed window; a window shown a moment ago is exposed once the
// window system's answer is read, so that is read first (input events stay queued).
void CWnd::UpdateWindow()
{
    if (!m_hWnd || !m_hWnd->isVisible())
        return;
    QWindow* window = m_hWnd->window()->windowHandle();
    // Limited to ten rounds of at most 20 ms each, so a window that does not become exposed cannot
    // hang the caller. Timers and posted messages may run during the wait.
    for (int attempt = 0; window && !window->isExposed() && attempt < 10; ++attempt)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    ClientWidget()->repaint();
}

void CWnd::SetFont(CFont* font, BOOL)
{
    // Only the pointer is stored, so the font object must outlive its use here: GetFont and
    // WM_GETFONT hand it out later. Null clears the pointer but leaves the widget's current font.
    m_font = font;
    if (m_hWnd && font)
        m_hWnd->setFont(font->toQFont());
}

CFont* CWnd::GetFont() const
{
    return m_font;
}

void CWnd::SetRedraw(BOOL redraw)
{
    if (m_hWnd)
        m_hWnd->setUpdatesEnabled(redraw != FALSE);
}

// ---- messages ----

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A CWnd without a widget answers 0 and runs no handler, which makes late calls after
    // DestroyWindow harmless as long as the object itself still exists.
    return m_hWnd ? WindowProc(message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* item = GetDlgItem(id);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG current;
    current.hwnd = m_hWnd;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
    // Pushed before the dispatch so that a handler calling Default() finds its own message; a
    // nested send pushes another on top and removes it before returning.
    g_messageStack.push_back(current);
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    // The handler may have deleted this CWnd, for example through WM_CLOSE, so from here on only
    // the per-thread stack and a local are used.
    g_messageStack.pop_back();
    return result;
}

// Returns whether the message was handled; the answer itself goes into *result. On FALSE,
// WindowProc falls back to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);
    // An entry for the exact colour message wins; the shared AFX_WM_CTLCOLOR_ANY entry is tried
    // after it.
    if (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC)
        return DispatchFromMap(message, 0, 0, wParam, lParam, result) ||
               DispatchFromMap(AFX_WM_CTLCOLOR_ANY, 0, 0, wParam, lParam, result);
    return DispatchFromMap(message, 0, 0, wParam, lParam, result);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A non-zero lParam names the control that sent the command. If it has a bound CWnd, it may
    // answer its own notification before the parent's map is searched.
    if (lParam) {
        CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        LRESULT ignored = 0;
        if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
    }
    LRESULT ignored = 0;
    // The low word is the control or command id and the high word the notification code: EN_CHANGE
    // from control 1001 arrives as 0x030003E9.
    return DispatchFromMap(WM_COMMAND, HIWORD(wParam), LOWORD(wParam), wParam, lParam, &ignored);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // lParam must point to a record that begins with an NMHDR, because the header is read without
    // a test.
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    CWnd* child = FromHandlePermanent(header->hwndFrom);
    if (child && child != this && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
        return TRUE;
    return DispatchFromMap(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

BOOL CWnd::OnCmdMsg(UINT id, int code)
{
    LRESULT ignored = 0;
    // The command goes to this object's own map with lParam 0, as it has no sending control; the
    // return value says whether an entry took it.
    return DispatchFromMap(WM_COMMAND, static_cast<UINT>(code), id, MAKEWPARAM(id, code), 0, &ignored);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_SETFONT:
        if (wParam && m_hWnd)
            m_hWnd->setFont(*reinterpret_cast<HFONT>(wParam));
        if (lParam && m_hWnd)
            m_hWnd->update();
        return 0;
    case WM_SETREDRAW: SetRedraw(static_cast<BOOL>(wParam)); return 0;
    case WM_NCHITTEST: {
        // Read as signed because a screen left of or above the main one has negative coordinates:
        // 0xFFF6 means -10.
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ScreenToClient(&point);
        CRect client;
        GetClientRect(&client);
        return client.PtInRect(point) ? HTCLIENT : HTNOWHERE;
    }
    case WM_GETFONT: return m_font ? reinterpret_cast<LRESULT>(static_cast<HFONT>(*m_font)) : 0;
    // Texts travel as zero-terminated UTF-16; WM_GETTEXT fills a buffer of wParam units.
    case WM_SETTEXT:
        SetWindowText(lParam ? CString(QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam))) : CString());
        return TRUE;
    case WM_GETTEXTLENGTH: return GetWindowTextLength();
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        CString text;
        GetWindowText(text);
        // One unit is reserved for the terminator. For "Hello" and a buffer of 4 units, 3 are
        // copied, buffer[3] becomes 0 and 3 is returned.
        const qsizetype length = std::min<qsizetype>(text.GetLength(), static_cast<qsizetype>(wParam) - 1);
        std::copy_n(text.GetString(), length, buffer);
        buffer[length] = 0;
        return length;
    }
    default: return 0;
    }
}

LRESULT CWnd::Default()
{
    if (g_messageStack.empty())
        return 0;
    // Uses the parameters as they were sent, so changes a handler makes to its own arguments do
    // not reach the default processing.
    const MSG current = g_messageStack.back();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CWnd::NotifyParentCommand(UINT code)
{
    // The widget goes along in lParam, so the parent's OnCommand can offer the command back to
    // this control first. The send is synchronous: handlers have run when it returns.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

// The header has to be the first member of the sender's record, since its address is what handlers
// cast to the full type. The result is the parent's answer, or 0 without a parent.
LRESULT CWnd::NotifyParent(NMHDR& header, UINT code)
{
    header.hwndFrom = m_hWnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = code;
    CWnd* parent = GetParent();
    return parent ? parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*)
{
    if (!m_hWnd)
        return 0;
    // A reference to the map's slot, so the new timer is stored at once. Setting an existing id
    // again reuses its timer with the new interval instead of adding a second one.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(m_hWnd);
        QObject::connect(timer, &QTimer::timeout, m_hWnd, [this, id] { SendMessage(WM_TIMER, id); });
    }
    timer->setInterval(static_cast<int>(elapse));
    // While a UiSeam is current, the timer is registered with its interval but not started, so no
    // WM_TIMER comes from it by itself.
    if (!UiSeam::Current())
        timer->start();
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return FALSE;
    delete it->second;
    m_timers.erase(it);
    return TRUE;
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT type)
{
    return AfxShowMessageBox(m_hWnd, text, caption.IsEmpty() ? AfxGetAppName() : caption, type);
}

CMenu* CWnd::GetMenu() const
{
    return m_menu;
}

BOOL CWnd::SetMenu(CMenu* menu)
{
    // Stored as a plain pointer and not deleted by this class, so the menu must outlive its use
    // here.
    m_menu = menu;
    if (m_hWnd)
        afxwin::InstallMenuBar(m_hWnd, menu ? menu->m_hMenu : nullptr);
    return TRUE;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    // One DoDataExchange serves both directions; the flag in the exchange object decides whether
    // controls are read or filled, and a failure recorded there becomes FALSE.
    DoDataExchange(&exchange);
    return exchange.Failed() ? FALSE : TRUE;
}

// ---- default handlers ----

void CWnd::OnTimer(UINT_PTR)
{
    // This and the base handlers below forward to Default(), which takes the message from the
    // stack and not from the arguments; an override calls its base version to get the default
    // processing.
    Default();
}
void CWnd::OnClose()
{
    // The default for WM_CLOSE is DestroyWindow, so the object may be gone when this returns.
    Default();
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT)
{
    Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
int CWnd::OnCreate(LPCREATESTRUCT)
{
    // The default answer is 0, which lets creation go on; an override returns -1 to stop it.
    return static_cast<int>(Default());
}
void CWnd::OnHScroll(UINT, UINT, CWnd*)
{
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CWnd*)
{
    Default();
}

// ---- free functions ----

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // FromHandle makes a wrapper when needed, so a widget without a bound CWnd can also be sent
    // messages such as WM_GETTEXT.
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd ? wnd->SendMessage(message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd)
        return FALSE;
    // A current UiSeam receives the message instead of Qt's event queue, and delivery is then up
    // to it.
    if (UiSeam* seam = UiSeam::Current()) {
        seam->Post(hWnd, message, wParam, lParam);
        return TRUE;
    }
    // The widget may be deleted before the queued call runs; the guard then reads null and the
    // message is dropped. An address passed in wParam or lParam must stay valid until delivery.
    QPointer<QWidget> guard(hWnd);
    QMetaObject::invokeMethod(
        hWnd,
        [guard, message, wParam, lParam] {
            if (guard)
                ::SendMessage(guard, message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    // While DestroyWindow is running, a widget marked dead still counts as a window until its CWnd
    // is released.
    return hWnd && (CWnd::FromHandlePermanent(hWnd) || !afxwin::IsDead(hWnd)) ? TRUE : FALSE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (UiSeam* seam = UiSeam::Current())
        *point = seam->cursor;
    else
        *point = CPoint(QCursor::pos());
    // Applied to either source, so callers do not see a point outside the current confinement.
    AfxClampToCursorClip(point);
    return TRUE;
}

namespace {

// The toolkit's own texts (standard dialogs, their buttons, edit menus) and
// dates in the language of the interface, whatever the desktop's.
void InstallToolkitTranslations()
{
    // Numbers are read and written through the C library's "C" locale, never through this one.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The application owns the translator once it is installed; if the catalogue cannot be loaded,
    // it is deleted and the toolkit's built-in texts remain.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace

// Can be called repeatedly, and CreateEx does so for each window. An application object that
// already exists is used as it is, but still gets the filter and translations once.
void AfxEnsureApplication()
{
    if (!qApp) {
        // Qt chooses its platform while QApplication is being constructed, so the variable must be
        // set before that. An explicit choice or an available display is respected.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv for its whole life, so these must be
        // static.
        static int argc = 1;
        static char name[] = "estate";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    static bool filterInstalled = false;
    if (!filterInstalled) {
        filterInstalled = true;
        qApp->installEventFilter(new AppFilter(qApp));
        InstallToolkitTranslations();
    }
}
