#pragma once
// CInPlaceEdit: the edit box a grid places over a cell; it reports the new text and
// the key that ended the edit to the grid and then goes away.

#include "platform/afx/win/Controls.h"

class CInPlaceEdit : public CEdit {
public:
    CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, CString sInitText,
                 UINT nFirstChar);
    ~CInPlaceEdit() override = default;

    void EndEdit();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    UINT GetLastChar() const { return m_nLastChar; }

protected:
    void PostNcDestroy() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // Hands the focus back to the grid, which ends the edit.
    void LeaveWith(UINT nChar);
    void WidenToText();

    int m_nRow;
    int m_nColumn;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    BOOL m_bEnded = FALSE;
    CRect m_Rect;
};
