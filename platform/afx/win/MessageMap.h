/*
 * Turns a list of ON_ macros into a static table of rows, each pairing a message, and for
 * WM_COMMAND and WM_NOTIFY also a code and an id range, with a small function that unpacks wParam
 * and lParam and calls a member function. DECLARE_MESSAGE_MAP goes inside the class;
 * BEGIN_MESSAGE_MAP, the rows and END_MESSAGE_MAP follow in that order in one source file, because
 * together they form the body of a single function. A lookup starts at the virtual GetMessageMap,
 * reads the rows up to the null-thunk row, then moves to the base class through baseMap. The
 * sender of a message must pack its arguments as the matching macro unpacks them.
 */
#pragma once
// Message maps: each window class lists the messages, commands and notifications
// it handles, and the handler each one calls, in a table read from the class
// down to its bases.
//
//   BEGIN_MESSAGE_MAP(CBuildingDlg, CDialog)
//       ON_BN_CLICKED(3001, OnAddButton)
//       ON_NOTIFY(NM_CLICK, 4001, OnClickBuildingList)
//       ON_WM_MEASUREITEM()
//       ON_MESSAGE(1092, OnLoginDone)
//   END_MESSAGE_MAP()

#include "platform/afx/win/Geometry.h"
#include "platform/afx/win/WinMessages.h"

// Forward declarations are enough here because the structs and the thunk type hold only pointers.
// A source file that expands the macros needs more: the downcast in AFX_THUNK needs the full
// handler class, and ON_WM_CONTEXTMENU calls CWnd::FromHandle.
class CCmdTarget;
class CWnd;
class CDC;

using AFX_MSG_THUNK = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// One row of a table. The ON_ macros fill the members by position, so reordering or inserting a
// member here means changing each macro that writes a row, and the end row too.
struct AFX_MSGMAP_ENTRY {
    UINT message;  // window message; WM_COMMAND and WM_NOTIFY also match code and id
    // Unsigned, so a negative notification code is stored wrapped: -2 becomes 0xFFFFFFFE. The code
    // it is compared with must be converted to UINT in the same way.
    UINT code;     // notification code for WM_COMMAND and WM_NOTIFY
    // Both ends belong to the range: the single-id macros store the same id in idFirst and idLast,
    // which could match nothing if the end were excluded. Rows for other messages hold 0 in both.
    UINT idFirst;  // control or command id range for WM_COMMAND and WM_NOTIFY
    UINT idLast;
    // Null only in the row END_MESSAGE_MAP adds, which makes it the mark for the end of the table;
    // the ON_ macros store a lambda here.
    AFX_MSG_THUNK thunk;
};

// One class's table with its link to the base class. Both pointers refer to static storage, so
// nothing here is owned or freed.
struct AFX_MSGMAP {
    // A function rather than a pointer to the base's map: each map is a static local built on
    // first call, and taking the function's address does not depend on the base's table being
    // built already.
    const AFX_MSGMAP* (*baseMap)();
    // First row of an array that carries no length; a reader must stop at the row whose thunk is
    // null.
    const AFX_MSGMAP_ENTRY* entries;
};

// Marks an OnCtlColor entry: it answers every WM_CTLCOLOR... message.
constexpr UINT AFX_WM_CTLCOLOR_ANY = 0x0019;

#define afx_msg

// Declares two functions for two uses. The virtual GetMessageMap finds the table of the object's
// real class, while the static GetThisMessageMap names one given class's table, so a derived map
// can link to it without an object. The base must already have a virtual GetMessageMap to
// override. The macro ends in "private:", so members declared after it are private unless another
// access label follows.
#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;                                                                  \
                                                                                                                       \
private:

// Opens GetThisMessageMap and its array, and leaves both open for END_MESSAGE_MAP to close. The
// functions it defines are not inline, so it belongs in one source file, not in a shared header.
// ThisClass is what AFX_THUNK casts to, and stays unused in a map without rows. Since the rows'
// lambdas sit inside a member function, they can call private and protected handlers. baseClass
// must be the real base: naming a more distant ancestor drops the handlers of the classes between.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                                  \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                                   \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY entries[] = {

// Adds the end row, closes the array and returns the map. The ON_ macros each end in a comma, so
// the end row can follow them directly. Taking the address of the base's GetThisMessageMap makes
// the build fail if the base neither declares nor inherits one.
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, nullptr                                                                                            \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};                                         \
    return &map;                                                                                                       \
    }

// Wraps the body in a lambda that captures nothing, since only such a lambda converts to the plain
// function pointer AFX_MSG_THUNK. The static_cast checks nothing at run time, so the target must
// really be a ThisClass or derived from it. The body must return a value, and any comma in it has
// to stand inside parentheses, or the preprocessor takes it for a second macro argument. The casts
// to void quiet warnings in thunks that leave a parameter unused.
#define AFX_THUNK(body)                                                                                                \
    [](CCmdTarget* target_, WPARAM wParam_, LPARAM lParam_) -> LRESULT {                                               \
        auto* self_ = static_cast<ThisClass*>(target_);                                                                \
        (void)self_;                                                                                                   \
        (void)wParam_;                                                                                                 \
        (void)lParam_;                                                                                                 \
        body                                                                                                           \
    }

// Each half goes through short to keep its sign, as coordinates left of or above the origin are
// negative. For 0xFFF60014 the low word 0x0014 gives x = 20 and the high word 0xFFF6 gives y =
// -10; without the cast y would be 65526. The argument is evaluated twice, so it should have no
// side effects.
#define AFX_POINT_OF(lParam) CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))

// Commands and control notifications (WM_COMMAND).
#define ON_CONTROL(code, id, fn)                                                                                       \
    {                                                                                                                  \
        WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                             \
            AFX_THUNK(self_->fn(); return 0;)                                                                          \
    }                                                                                                                  \
    ,
// Menu commands use code 0. The handler takes no arguments, anything it returns is dropped, and
// the thunk answers 0.
#define ON_COMMAND(id, fn) ON_CONTROL(0, id, fn)
// BN_CLICKED is 0 in the Windows API, which makes this row equal to an ON_COMMAND row for the same
// id: a button and a menu item sharing an id reach the same handler.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
// Codes are only unique within one kind of control. In the Windows API LBN_SELCHANGE and
// CBN_SELCHANGE are both 1, so it is the id that keeps a list box and a combo box in one window
// apart.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
// Passes the id to the handler, since one function serves many controls. It is read from the low
// word of wParam: 0x00010BB9 gives id 3001, with code 1 in the high word. Ids above 65535 do not
// fit.
#define ON_CONTROL_RANGE(code, first, last, fn)                                                                        \
    {                                                                                                                  \
        WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last),                        \
            AFX_THUNK(self_->fn(static_cast<UINT>(LOWORD(wParam_))); return 0;)                                        \
    }                                                                                                                  \
    ,
// With ON_COMMAND_RANGE(100, 109, OnPick), command 104 calls OnPick(104).
#define ON_COMMAND_RANGE(first, last, fn) ON_CONTROL_RANGE(0, first, last, fn)

// Notifications (WM_NOTIFY).
#define ON_NOTIFY(code, id, fn)                                                                                        \
    {                                                                                                                  \
        WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),                              \
            AFX_THUNK(LRESULT result_ = 0; self_->fn(reinterpret_cast<NMHDR*>(lParam_), &result_); return result_;)    \
    }                                                                                                                  \
    ,
// Unlike ON_NOTIFY, this thunk reads the header itself to get the id, so lParam must point to a
// valid NMHDR even if the handler ignores it. The answer is 0 unless the handler writes through
// its last argument.
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                                         \
    {                                                                                                                  \
        WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last),                         \
            AFX_THUNK(LRESULT result_ = 0; auto* hdr_ = reinterpret_cast<NMHDR*>(lParam_);                             \
                      self_->fn(static_cast<UINT>(hdr_->idFrom), hdr_, &result_); return result_;)                     \
    }                                                                                                                  \
    ,

// Any message by number, the system's own included.
#define ON_MESSAGE(message, fn)                                                                                        \
    {                                                                                                                  \
        static_cast<UINT>(message), 0, 0, 0, AFX_THUNK(return self_->fn(wParam_, lParam_);)                            \
    }                                                                                                                  \
    ,

// Window messages with their cracked arguments.
#define ON_WM_TIMER()                                                                                                  \
    {                                                                                                                  \
        WM_TIMER, 0, 0, 0, AFX_THUNK(self_->OnTimer(static_cast<UINT_PTR>(wParam_)); return 0;)                        \
    }                                                                                                                  \
    ,
// The ON_WM_ macros take no arguments, so the handler's name and parameters are fixed: the class
// must have, or inherit, an OnClose callable with none. The thunk answers 0 whatever the handler
// does.
#define ON_WM_CLOSE()                                                                                                  \
    {                                                                                                                  \
        WM_CLOSE, 0, 0, 0, AFX_THUNK(self_->OnClose(); return 0;)                                                      \
    }                                                                                                                  \
    ,
#define ON_WM_DESTROY()                                                                                                \
    {                                                                                                                  \
        WM_DESTROY, 0, 0, 0, AFX_THUNK(self_->OnDestroy(); return 0;)                                                  \
    }                                                                                                                  \
    ,
// OnPaint gets neither wParam nor lParam, so it has to obtain its own device context.
#define ON_WM_PAINT()                                                                                                  \
    {                                                                                                                  \
        WM_PAINT, 0, 0, 0, AFX_THUNK(self_->OnPaint(); return 0;)                                                      \
    }                                                                                                                  \
    ,
// wParam carries a CDC pointer here, where Windows itself passes a raw HDC, so a sender must
// supply the object. The handler's result goes back to the sender, who learns from it whether the
// background was erased.
#define ON_WM_ERASEBKGND()                                                                                             \
    {                                                                                                                  \
        WM_ERASEBKGND, 0, 0, 0, AFX_THUNK(return self_->OnEraseBkgnd(reinterpret_cast<CDC*>(wParam_));)                \
    }                                                                                                                  \
    ,
// Width is the low word and height the high word: 0x02580320 means 800 by 600. A size is not
// negative, so the words are not passed through short as they are for points.
#define ON_WM_SIZE()                                                                                                   \
    {                                                                                                                  \
        WM_SIZE, 0, 0, 0,                                                                                              \
            AFX_THUNK(self_->OnSize(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_)); return 0;)          \
    }                                                                                                                  \
    ,
#define ON_WM_SHOWWINDOW()                                                                                             \
    {                                                                                                                  \
        WM_SHOWWINDOW, 0, 0, 0,                                                                                        \
            AFX_THUNK(self_->OnShowWindow(static_cast<BOOL>(wParam_), static_cast<UINT>(lParam_)); return 0;)          \
    }                                                                                                                  \
    ,
// The handler answers by writing into the structure behind lParam, which must therefore be valid
// and writable during the call; the thunk's own result is 0.
#define ON_WM_MEASUREITEM()                                                                                            \
    {                                                                                                                  \
        WM_MEASUREITEM, 0, 0, 0,                                                                                       \
            AFX_THUNK(self_->OnMeasureItem(static_cast<int>(wParam_), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam_)); \
                      return 0;)                                                                                       \
    }                                                                                                                  \
    ,
// lParam must point to an AFX_CTLCOLOR and wParam is ignored, so a sender has to pack the
// arguments in that form first. The value OnCtlColor returns goes back as the result, cast to
// LRESULT. The struct may be declared further down because a macro's text is only compiled where
// it is used.
#define ON_WM_CTLCOLOR()                                                                                               \
    {                                                                                                                  \
        AFX_WM_CTLCOLOR_ANY, 0, 0, 0,                                                                                  \
            AFX_THUNK(auto* ctlColor_ = reinterpret_cast<AFX_CTLCOLOR*>(lParam_); return reinterpret_cast<LRESULT>(    \
                          self_->OnCtlColor(ctlColor_->pDC, ctlColor_->pWnd, ctlColor_->nCtlType));)                   \
    }                                                                                                                  \
    ,
// Shared by the button and move macros below. Key flags come from wParam, and the point keeps its
// sign, which matters when a captured mouse is dragged out past the window's left or top edge.
#define AFX_ON_MOUSE(message, fn)                                                                                      \
    {                                                                                                                  \
        message, 0, 0, 0, AFX_THUNK(self_->fn(static_cast<UINT>(wParam_), AFX_POINT_OF(lParam_)); return 0;)           \
    }                                                                                                                  \
    ,
#define ON_WM_LBUTTONDOWN() AFX_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
// The window handle becomes a CWnd pointer before the call. Windows reports a menu opened from the
// keyboard with lParam -1, which the signed conversion turns into the point (-1, -1); a handler
// has to choose its own position then.
#define ON_WM_CONTEXTMENU()                                                                                            \
    {                                                                                                                  \
        WM_CONTEXTMENU, 0, 0, 0,                                                                                       \
            AFX_THUNK(self_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_)), AFX_POINT_OF(lParam_));  \
                      return 0;)                                                                                       \
    }                                                                                                                  \
    ,
// Splits lParam into repeat count (low word) and flags (high word): 0x001E0001 gives a count of 1
// and flags 0x1E.
#define ON_WM_KEYDOWN()                                                                                                \
    {                                                                                                                  \
        WM_KEYDOWN, 0, 0, 0,                                                                                           \
            AFX_THUNK(self_->OnKeyDown(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_)); return 0;)       \
    }                                                                                                                  \
    ,
// Same split of lParam as ON_WM_KEYDOWN, but wParam holds a character and not a key code.
#define ON_WM_CHAR()                                                                                                   \
    {                                                                                                                  \
        WM_CHAR, 0, 0, 0,                                                                                              \
            AFX_THUNK(self_->OnChar(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_)); return 0;)          \
    }                                                                                                                  \
    ,
// The wheel: flags in the low word, the signed delta in the high word, the point on the screen.
#define ON_WM_MOUSEWHEEL()                                                                                             \
    {                                                                                                                  \
        WM_MOUSEWHEEL, 0, 0, 0,                                                                                        \
            AFX_THUNK(return self_->OnMouseWheel(static_cast<UINT>(LOWORD(wParam_)),                                   \
                                                 static_cast<short>(HIWORD(wParam_)), AFX_POINT_OF(lParam_));)         \
    }                                                                                                                  \
    ,
// wParam arrives unmasked. Windows uses its low four bits internally, so a handler should compare
// (id & 0xFFF0): 0xF012 then matches 0xF010. lParam is passed whole, not split into a point.
#define ON_WM_SYSCOMMAND()                                                                                             \
    {                                                                                                                  \
        WM_SYSCOMMAND, 0, 0, 0, AFX_THUNK(self_->OnSysCommand(static_cast<UINT>(wParam_), lParam_); return 0;)         \
    }                                                                                                                  \
    ,
// The handler's result is passed on, because creation depends on it: by the Windows convention 0
// continues and -1 abandons the window.
#define ON_WM_CREATE()                                                                                                 \
    {                                                                                                                  \
        WM_CREATE, 0, 0, 0, AFX_THUNK(return self_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam_));)              \
    }                                                                                                                  \
    ,
// The low word is the scroll code and the high word the position: 0x00640005 gives code 5 at
// position 100. A position beyond 65535 does not fit. The scroll bar argument is always null and
// lParam is dropped, so a handler must not dereference it or use it to tell bars apart.
#define ON_WM_HSCROLL()                                                                                                \
    {                                                                                                                  \
        WM_HSCROLL, 0, 0, 0, AFX_THUNK(self_->OnHScroll(LOWORD(wParam_), HIWORD(wParam_), nullptr); return 0;)         \
    }                                                                                                                  \
    ,
// Unpacks like ON_WM_HSCROLL, again with a null scroll bar argument.
#define ON_WM_VSCROLL()                                                                                                \
    {                                                                                                                  \
        WM_VSCROLL, 0, 0, 0, AFX_THUNK(self_->OnVScroll(LOWORD(wParam_), HIWORD(wParam_), nullptr); return 0;)         \
    }                                                                                                                  \
    ,

// What WM_CTLCOLOR... carries to OnCtlColor.
struct AFX_CTLCOLOR {
    // A pointer to the wrapper object, handed to OnCtlColor unchecked, as is pWnd.
    CDC* pDC;
    CWnd* pWnd;
    // Tells the handler which kind of control is asking, since a single AFX_WM_CTLCOLOR_ANY row
    // stands for the separate messages.
    UINT nCtlType;
};

// What OnCreate receives through lParam. The defaults give a sender that sets only some members
// zeros and nulls in the rest.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HWND hwndParent = nullptr;
    // Height comes before width, and y before x, as in the Windows structure. Positional
    // initialisation must follow that order: {nullptr, nullptr, 600, 800} is 800 wide and 600
    // high.
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    DWORD style = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;
