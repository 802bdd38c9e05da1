#pragma once
// In-place cell editors over a list: the owner makes columns editable (Insert),
// and from the list's click notification calls OnOpen, which opens the editor
// on the clicked cell. When the operator ends the edit (Enter or leaving the
// editor) the text goes into the cell and the owner receives message 2030 with
// a display-information record naming the row and the column; Esc drops the edit.
// A list may have several editors, each opening on its own columns.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"

#include <set>

constexpr UINT WM_LISTCTRL_EDITED = 2030;

class CListCtrlEditBase : public CEdit {
public:
    ~CListCtrlEditBase() override;

    BOOL CreateEx(CWnd* owner, CListCtrl* list, DWORD style, UINT id);
    // Makes a column editable; a column registered twice stays registered once.
    void Insert(int column);
    BOOL IsEditable(int column) const { return m_columns.count(column) ? TRUE : FALSE; }

    // Opens the editor of the list on the clicked cell when its column is editable.
    static BOOL OnOpen(CListCtrl* list, NMHDR* click);
    BOOL Open(int row, int column);
    // Ends the edit: accepted, the text goes into the cell and the owner is told.
    void EndEdit(BOOL accept);
    int GetEditRow() const { return m_row; }
    int GetEditColumn() const { return m_column; }

protected:
    // Whether the editor takes the text (an amount editor takes amounts only).
    virtual BOOL IsAcceptable(const CString&) const { return TRUE; }
    virtual void Prepare() {}

private:
    CWnd* m_owner = nullptr;
    CListCtrl* m_list = nullptr;
    std::set<int> m_columns;
    int m_row = -1;
    int m_column = -1;
};

class CListCtrlEdit : public CListCtrlEditBase {};

// Takes amounts: digits with at most one decimal point and a leading minus.
class CListCtrlCurrencyEdit : public CListCtrlEditBase {
public:
    // Takes thousands separators too ("12,000", "1,234.5"): only for an owner
    // that removes them before it reads an amount. Called before CreateEx.
    void AcceptSeparators() { m_separators = true; }

protected:
    BOOL IsAcceptable(const CString& text) const override;
    void Prepare() override;

private:
    bool m_separators = false;
};
