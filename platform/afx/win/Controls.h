#pragma once
// The common controls: button, edit, static, combo box, list box, progress bar,
// spin button, date-time picker and tab control. List and tree controls have
// their own headers.

#include "platform/afx/CTime.h"
#include "platform/afx/win/Wnd.h"

#include <functional>

class CBitmap;
class QDateTime;

constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

// A control made for a parent window; className is the control kind as dialog templates name it.
class CControl : public CWnd {
protected:
    BOOL CreateControl(const char* className, const CString& text, DWORD style, const RECT& rect, CWnd* parent,
                       UINT id);
};

class CButton : public CControl {
public:
    BOOL Create(const CString& caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
    // Presses the button as a click of the operator does.
    void Click();
    // Paints a BS_OWNERDRAW button; the button's own look is not drawn then.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CEdit : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetLimitText(UINT maxChars);
    void LimitText(int maxChars = 0) { SetLimitText(static_cast<UINT>(maxChars)); }
    UINT GetLimitText() const;
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const CString& text, BOOL canUndo = FALSE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetPasswordChar(TCHAR ch);
    int GetLineCount() const;
    void Clear() { ReplaceSel(CString()); }
    // Replaces the text as the operator's typing does (EN_CHANGE follows).
    void TypeText(const CString& text);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CStatic : public CControl {
public:
    BOOL Create(const CString& text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xffff);
    void SetBitmap(CBitmap* bitmap);
};

class CComboBox : public CControl {
public:
    // The height given is that of the dropped list; closed, the box is one line high.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    int AddString(const CString& text);
    int InsertString(int index, const CString& text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    // The first item after startAfter (wrapping round) whose text starts with the prefix, ignoring case.
    int FindString(int startAfter, const CString& prefix) const;
    int FindStringExact(int startAfter, const CString& text) const;
    int SelectString(int startAfter, const CString& prefix);
    BOOL LimitText(int maxChars);
    void ShowDropDown(BOOL show = TRUE);
    // Picks an item as the operator does (CBN_SELCHANGE follows).
    void PickItem(int index);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CListBox : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(const CString& text);
    int InsertString(int index, const CString& text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetSelItems(int maxItems, int* items) const;
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int FindString(int startAfter, const CString& prefix) const;
    int FindStringExact(int startAfter, const CString& text) const;
    // Selects (or toggles, in a multi-select list) an item as the operator's click does.
    void ClickItem(int index);
    // Where an item lies in the client area; LB_ERR when it is not shown.
    int GetItemRect(int index, LPRECT rect) const;
    // The item under a client point; outside is TRUE when the point lies below the last item.
    UINT ItemFromPoint(CPoint point, BOOL& outside) const;
    // An LBS_OWNERDRAWFIXED list paints each row through DrawItem, as high as MeasureItem says.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CProgressCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const;
    int OffsetPos(int delta) { return SetPos(GetPos() + delta); }
    int SetStep(int step);
    int StepIt();

private:
    int m_step = 10;
};

class CSpinButtonCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const;
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    // One step up (positive) or down, as a click on an arrow does.
    void Step(int delta);
};

constexpr DWORD GDT_VALID = 0;
constexpr DWORD GDT_NONE = 1;

// A date or time picker; with DTS_SHOWNONE it may hold no date at all.
class CDateTimeCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The format uses yyyy, MM, dd, HH, mm, ss as date-time formats do.
    BOOL SetFormat(const CString& format);
    // nullptr clears the date of a DTS_SHOWNONE picker.
    BOOL SetTime(const CTime* time);
    BOOL SetTime(const CTime& time) { return SetTime(&time); }
    // GDT_VALID with the time, or GDT_NONE when the picker holds no date.
    DWORD GetTime(CTime& time) const;
    // Limits the dates the operator can pick; nullptr leaves that end open.
    BOOL SetRange(const CTime* lowest, const CTime* highest);
    BOOL SetDateTime(const QDateTime& time);
    QDateTime GetDateTime() const;
    // Changes the value as the operator does (DTN_DATETIMECHANGE follows).
    void PickDateTime(const QDateTime& time);
};

struct TCITEM;
class CTabCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int InsertItem(int index, const CString& text);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    CString GetItemText(int index) const;
    BOOL GetItemRect(int index, LPRECT rect) const;
    // The display area below the tabs (larger = FALSE), or the reverse.
    void AdjustRect(BOOL larger, LPRECT rect);
    // Selects a tab as the operator does (TCN_SELCHANGING, then TCN_SELCHANGE).
    void ClickTab(int index);
};

namespace afxwin {
// The Qt widget of a control kind; style picks the variant (check box, multi-line edit, ...).
QWidget* CreateControlWidget(const QString& className, DWORD style, QWidget* parent);
}  // namespace afxwin

// An editor over a cell or a label: Enter ends the edit accepted, Esc cancels it, and
// leaving the editor accepts it. The ending runs only while the editor's window is bound.
void AfxEndEditOnKeys(CWnd* editor, std::function<void(BOOL accept)> end);
