#pragma once
// CTitleTip: a tip over a cell that shows the cell's whole text when it does not fit;
// a click or key on the tip goes on to the window below it.

#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/Wnd.h"

class CTitleTip : public CWnd {
public:
    CTitleTip() = default;
    ~CTitleTip() override;

    virtual BOOL CreateTip(CWnd* pParentWnd);
    // Shows the text over the rectangle (the parent's client coordinates) when it does not fit there.
    void ShowTip(CRect rectTitle, const CString& strTitle, int xoffset = 0, LPRECT lpHoverRect = nullptr,
                 const LOGFONT* lpLogFont = nullptr);
    void HideTip();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    const CString& GetShownText() const { return m_strShown; }

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Sends a mouse message on to the window under the screen point, as its client or non-client message.
    void ForwardMouse(UINT clientMessage, UINT nonClientMessage, WPARAM flags, CPoint screen);

    CWnd* m_pParentWnd = nullptr;
    CRect m_rectTitle;
    CRect m_rectHover;
    CString m_strShown;
    CFont m_font;
};
