#pragma once
// CInPlaceDropList: a drop-down list a derived grid may place over a cell to edit it by
// choosing; it ends the edit with the same record as CInPlaceEdit. Its edit part needs no
// class of its own here: the combo box reports that part's focus and keys as its own.

#include "platform/afx/win/Controls.h"

#include <vector>

class CInPlaceDropList : public CComboBox {
public:
    CInPlaceDropList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                     const std::vector<CString>& choices, CString sInitText, UINT nFirstChar);
    ~CInPlaceDropList() override = default;

    void EndEdit();
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PostNcDestroy() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void LeaveWith(UINT nChar);

    int m_nRow;
    int m_nColumn;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    BOOL m_bEnded = FALSE;
};
