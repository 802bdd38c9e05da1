#pragma once
// CCmdTarget and CWnd: a window over a Qt widget, found by its control id,
// reached by messages, and answering them through its class's message map.

#include "platform/afx/CString.h"
#include "platform/afx/win/Geometry.h"
#include "platform/afx/win/MessageMap.h"
#include "platform/afx/win/WinStyles.h"

#include <QMetaObject>
#include <QPointer>

#include <map>
#include <memory>
#include <typeinfo>

class CDC;
class CMenu;
class CFont;
class CDataExchange;
class QFont;

// Names a class for IsKindOf: RUNTIME_CLASS(CEdit).
struct CRuntimeClass {
    bool (*isInstance)(const CCmdTarget* object);
};
template <class T>
const CRuntimeClass* afxRuntimeClassOf()
{
    static const CRuntimeClass runtimeClass{
        [](const CCmdTarget* object) { return dynamic_cast<const T*>(object) != nullptr; }};
    return &runtimeClass;
}
#define RUNTIME_CLASS(theClass) (afxRuntimeClassOf<theClass>())

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const { return runtimeClass->isInstance(this); }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Calls the first handler of this class's map chain that matches; FALSE when none does.
    BOOL DispatchFromMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The window object of a widget: the object bound to it, else one made for it.
    static CWnd* FromHandle(HWND hWnd);
    // The visible top-level window with that title (the class name is not looked at).
    static CWnd* FindWindow(LPCTSTR className, const CString& windowName);
    // Places for SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;
    // Only an object bound to the widget (a member bound by data exchange, a created window).
    static CWnd* FromHandlePermanent(HWND hWnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL Create(const CString& windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, const CString& windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();

    // Identity and family.
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetParent() const;
    // Moves the window into another parent (a dialog into a tab control's page area);
    // nullptr makes it a top-level window. Returns the old parent.
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const { return GetParent(); }
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int id) const;
    CWnd* GetWindow(UINT relation) const;
    CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const { return GetWindow(relation); }
    CWnd* GetTopWindow() const { return GetWindow(GW_CHILD); }
    DWORD GetStyle() const { return m_style; }
    DWORD GetExStyle() const { return m_exStyle; }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // Text.
    void SetWindowText(const CString& text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, const CString& text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // State, place and focus.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    void BringWindowToTop();
    BOOL SetForegroundWindow();

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    // Paints the window and its children now, without waiting for the event loop.
    void UpdateWindow();
    void RedrawWindow() { UpdateWindow(); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    void SetRedraw(BOOL redraw = TRUE);

    // Messages and timers.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* timerProc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Scroll bars, of a window made by CreateScrollingWidget (FALSE for others).
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    // Moves the picture of the client area (or of the rectangle); the uncovered part is repainted.
    void ScrollWindow(int dx, int dy, LPCRECT rect = nullptr, LPCRECT clip = nullptr);
    // The window of the application under a screen point; nullptr over none.
    static CWnd* WindowFromPoint(POINT point);

    int MessageBox(const CString& text, const CString& caption = CString(), UINT type = MB_OK);
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar() {}

    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs this window's handler of a command (menu, toolbar, control); FALSE when it has none.
    virtual BOOL OnCmdMsg(UINT id, int code);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void PostNcDestroy() {}
    virtual void DoDataExchange(CDataExchange*) {}
    virtual BOOL PreCreateWindow(CREATESTRUCT&) { return TRUE; }

    QWidget* widget() const { return m_hWnd; }
    // The widget of the client area: where the window paints and takes the mouse.
    virtual QWidget* ClientWidget() const { return m_hWnd; }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A control's own look at the notification it sends its parent, before the parent's handlers.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled.
    LRESULT Default();

    // Makes the Qt widget of a window this class creates (a plain paintable widget by default).
    virtual QWidget* CreateWidget(QWidget* parent);
    // Called once the widget is bound, to connect the widget's signals to notifications.
    virtual void OnAttached() {}
    // Called by ModifyStyle after the style changed.
    virtual void OnStyleChanged(DWORD oldStyle) { (void)oldStyle; }
    void BindWidget(QWidget* widget, bool ownsPaint);
    // A window with scroll bars: its CreateWidget returns CreateScrollingWidget, its ClientWidget
    // ScrollingClient. The bars send WM_HSCROLL and WM_VSCROLL; the window sets their positions.
    static QWidget* CreateScrollingWidget(QWidget* parent);
    static QWidget* ScrollingClient(QWidget* widget);

    // Sends WM_COMMAND with the given code to the parent, as a control does.
    void NotifyParentCommand(UINT code);
    // Sends WM_NOTIFY with the given record (its header is filled here) to the parent.
    LRESULT NotifyParent(NMHDR& header, UINT code);

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
    afx_msg void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);

    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    // The widget goes with this object (it made the widget rather than bound a control).
    bool m_ownsWidget = false;

private:
    friend class WndBridge;
    friend class UiSeam;
    friend class DialogBuilder;
    void ReleaseWidget();

    MSG m_currentMsg;
    std::map<UINT_PTR, class QTimer*> m_timers;
    CMenu* m_menu = nullptr;
    CFont* m_font = nullptr;
    QPointer<class WndBridge> m_bridge;
    QPointer<class WndBridge> m_clientBridge;
    QMetaObject::Connection m_destroyedConnection;
};

// Free functions over window handles.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hWnd);
BOOL GetCursorPos(LPPOINT point);

// Makes sure a Qt application object exists (tests and tools may have none).
void AfxEnsureApplication();
