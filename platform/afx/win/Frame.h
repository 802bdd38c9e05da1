#pragma once
// Frames: the main window with its menu bar, toolbars, status bar and docking
// bars on the four sides; views (plain and scrolling) in its client area; and
// the command-update requests that enable and check menu items and buttons.

#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/Wnd.h"

#include <memory>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QDockWidget;
class CImageList;
class CView;

// ---- command-update requests ----

constexpr UINT AFX_WM_UPDATE_COMMAND_UI = 0x0363;

class CCmdUI {
public:
    CCmdUI(UINT id, QAction* action) : m_nID(id), m_action(action) {}
    UINT m_nID;
    void Enable(BOOL on = TRUE);
    void SetCheck(int check = 1);
    void SetText(const CString& text);

private:
    QAction* m_action;
};

#define ON_UPDATE_COMMAND_UI(id, fn)                                                                                   \
    {                                                                                                                  \
        AFX_WM_UPDATE_COMMAND_UI, 0, static_cast<UINT>(id), static_cast<UINT>(id),                                     \
            AFX_THUNK(self_->fn(reinterpret_cast<CCmdUI*>(lParam_)); return 0;)                                        \
    }                                                                                                                  \
    ,
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                                                    \
    {                                                                                                                  \
        AFX_WM_UPDATE_COMMAND_UI, 0, static_cast<UINT>(first), static_cast<UINT>(last),                                \
            AFX_THUNK(self_->fn(reinterpret_cast<CCmdUI*>(lParam_)); return 0;)                                        \
    }                                                                                                                  \
    ,

// ---- bar styles and ids ----

constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0400;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;

struct TBBUTTON {
    int iBitmap = 0;
    int idCommand = 0;
    BYTE fsState = TBSTATE_ENABLED;
    BYTE fsStyle = TBSTYLE_BUTTON;
    DWORD_PTR dwData = 0;
    INT_PTR iString = 0;  // a const char16_t* text, or 0
};

// ---- bars ----

class CControlBar : public CWnd {
public:
    DWORD GetBarStyle() const { return m_barStyle; }
    void SetBarStyle(DWORD style) { m_barStyle = style; }
    void EnableDocking(DWORD style);
    DWORD GetDockingStyle() const { return m_dockStyle; }
    BOOL IsVisible() const;
    // The Qt widget the frame docks: the toolbar itself, or the dock around a docking bar.
    virtual QWidget* DockWidget() const { return m_hWnd; }

protected:
    DWORD m_barStyle = 0;
    DWORD m_dockStyle = 0;
};

class CToolBarCtrl {
public:
    explicit CToolBarCtrl(QToolBar* bar = nullptr) : m_bar(bar) {}
    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const;
    BOOL AddButtons(int count, const TBBUTTON* buttons);
    int GetButtonCount() const;
    BOOL EnableButton(int id, BOOL enable = TRUE);
    BOOL CheckButton(int id, BOOL check = TRUE);
    BOOL HideButton(int id, BOOL hide = TRUE);
    BOOL IsButtonEnabled(int id) const;
    BOOL SetButtonWidth(int minWidth, int maxWidth);
    BOOL SetButtonSize(CSize size);
    BOOL SetBitmapSize(CSize size);

private:
    friend class CToolBar;
    QToolBar* m_bar;
};

class CToolBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
    // The buttons of a toolbar resource (toolbars/<id>.rc, pictures in bitmaps/<id>.bmp).
    BOOL LoadToolBar(UINT id);
    // ids of the buttons; ID_SEPARATOR makes a separator.
    BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(SIZE button, SIZE image);
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    BOOL SetButtonText(int index, const CString& text);
    CString GetButtonText(int index) const;
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    int GetCount() const;
    CToolBarCtrl& GetToolBarCtrl();

private:
    QToolBar* Bar() const;
    CToolBarCtrl m_ctrl;
    std::unique_ptr<CImageList> m_images;
};

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    // Panes in order; ID_SEPARATOR is the message pane.
    BOOL SetIndicators(const UINT* ids, int count);
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    BOOL SetPaneText(int index, const CString& text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    int GetCount() const;

private:
    struct Pane {
        UINT id;
        UINT style;
        class QLabel* label;
    };
    std::vector<Pane> m_panes;
};

// A docking bar the operator can resize, holding the windows made in it.
class CSizingControlBar : public CControlBar {
public:
    ~CSizingControlBar() override;
    BOOL Create(const CString& title, CWnd* parent, CSize size, BOOL hasGripper, UINT id,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);
    CSize GetDefaultSize() const { return m_size; }
    // However the frame is narrowed, the bar keeps this width for the
    // windows made in it while it is docked beside others.
    void SetMinimumWidth(int width);
    QWidget* DockWidget() const override;

private:
    QPointer<QDockWidget> m_dock;
    CSize m_size;
};

// ---- frames and views ----

class CFrameWnd : public CWnd {
public:
    static const CRect rectDefault;

    BOOL Create(LPCTSTR className, const CString& title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, UINT menuId = 0, DWORD exStyle = 0);
    // A frame with the menu resource of the id and the string of the id as its title.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr);

    void EnableDocking(DWORD style);
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    void FloatControlBar(CControlBar* bar, CPoint point);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    void RecalcLayout(BOOL notify = TRUE);
    CView* GetActiveView() const { return m_activeView; }
    void SetActiveView(CView* view) { m_activeView = view; }
    void SetMessageText(const CString& text);

    // Picks a command of the menu bar or a toolbar as the operator does; FALSE when
    // no enabled item has the id.
    BOOL ClickCommand(UINT id);
    // Asks the command-update handlers about every item of the menus and toolbars.
    void UpdateCommandUI();

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Frames live on the heap: the frame deletes itself when its window is gone.
    void PostNcDestroy() override;
    QMainWindow* MainWindow() const;

private:
    friend class CWnd;
    CView* m_activeView = nullptr;
};

class CView : public CWnd {
public:
    BOOL Create(const CString& name, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void OnDraw(CDC*) {}
    virtual void OnPrepareDC(CDC*) {}
    virtual void OnInitialUpdate() {}

protected:
    afx_msg void OnPaint();
    // Views live on the heap: a view deletes itself when its window is gone.
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

extern const SIZE sizeDefault;

// A view larger than its window: the scroll bars move the drawing.
class CScrollView : public CView {
public:
    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
    CSize GetTotalSize() const { return m_total; }
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT position);
    void OnPrepareDC(CDC* dc) override;
    QWidget* ClientWidget() const override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    void UpdateBars();
    int m_mapMode = 1;
    CSize m_total;
    CSize m_page;
    CSize m_line;
};

// The window the application ends with; WM_CLOSE of it ends the event loop.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* wnd);
