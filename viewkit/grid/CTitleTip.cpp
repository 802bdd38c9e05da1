/*
 * Draws a cell's full text in a small popup above the grid and gets out of the way when input
 * arrives. CreateTip has to come before ShowTip, which measures the text and shows the popup only
 * if the text is too wide. While shown, the popup holds the mouse capture, so that movement and
 * clicks reach it first; it then hides and passes them to the window beneath.
 */
#include "viewkit/grid/CTitleTip.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"

#include <QWidget>

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTitleTip::~CTitleTip()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CTitleTip::CreateTip(CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, CString(), WS_POPUP | WS_BORDER, CRect(0, 0, 0, 0), nullptr, 0))
        return FALSE;
    // A tip never takes the activation from the window it stands over.
    m_hWnd->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_hWnd->setAttribute(Qt::WA_ShowWithoutActivating);
    return TRUE;
}

void CTitleTip::ShowTip(CRect rectTitle, const CString& strTitle, int xoffset, LPRECT lpHoverRect,
                        const LOGFONT* lpLogFont)
{
    if (rectTitle.IsRectEmpty() || !m_hWnd || !m_pParentWnd)
        return;
    m_rectHover = lpHoverRect ? CRect(*lpHoverRect) : rectTitle;
    m_pParentWnd->ClientToScreen(&m_rectHover);
    ScreenToClient(&m_rectHover);
    // A tip already on screen keeps its text and place, and none is shown while GetFocus finds no
    // window.
    if (IsWindowVisible() || !CWnd::GetFocus())
        return;
    m_rectTitle = CRect(-xoffset - 1, -1, rectTitle.Width() - xoffset, rectTitle.Height() + 1);
    m_pParentWnd->ClientToScreen(&rectTitle);

    m_font.DeleteObject();
    if (lpLogFont)
        m_font.CreateFontIndirect(lpLogFont);
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(lpLogFont ? &m_font : m_pParentWnd->GetFont());
    const CString shown = " " + strTitle + " ";
    const CSize size = dc.GetTextExtent(shown);
    dc.SelectObject(oldFont);

    CRect display(rectTitle);
    display.left += xoffset;
    display.right = display.left + size.cx + xoffset;
    // With no offset, a text 80 pixels wide in a title 100 wide fits and needs no tip, while one
    // of 120 brings it up.
    if (display.right <= rectTitle.right - xoffset)
        return;
    m_strShown = shown;
    if (lpLogFont)
        m_hWnd->setFont(m_font.toQFont());
    else if (m_pParentWnd->m_hWnd)
        m_hWnd->setFont(m_pParentWnd->m_hWnd->font());
    SetWindowPos(&wndTopMost, display.left, display.top, display.Width(), display.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // The capture brings mouse moves outside the tip to OnMouseMove, which would otherwise not
    // learn that the pointer has left.
    SetCapture(this);
}

void CTitleTip::HideTip()
{
    if (!m_hWnd)
        return;
    // A capture that another window has taken since then must stay with it.
    if (GetCapture() == this)
        ReleaseCapture();
    ShowWindow(SW_HIDE);
}

void CTitleTip::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    dc.TextOut(0, 0, m_strShown);
}

void CTitleTip::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_rectHover.PtInRect(point))
        return;
    // Hiding comes first: it gives up the capture and lets WindowFromPoint find the window
    // underneath instead of the tip.
    HideTip();
    ClientToScreen(&point);
    ForwardMouse(WM_MOUSEMOVE, WM_NCMOUSEMOVE, nFlags, point);
}

void CTitleTip::ForwardMouse(UINT clientMessage, UINT nonClientMessage, WPARAM flags, CPoint screen)
{
    CWnd* under = CWnd::WindowFromPoint(screen);
    if (!under || under == this)
        under = m_pParentWnd;
    if (!under)
        return;
    // The casts to short keep the sign of coordinates left of or above the primary monitor.
    const LPARAM screenPoint = MAKELPARAM(static_cast<short>(screen.x), static_cast<short>(screen.y));
    // The target is asked which part of it was hit. A client hit gets client coordinates, whereas
    // a hit on a border or scroll bar gets the hit code and screen coordinates, as non-client
    // messages carry them.
    const LRESULT hit = under->SendMessage(WM_NCHITTEST, 0, screenPoint);
    if (hit == HTCLIENT) {
        CPoint client(screen);
        under->ScreenToClient(&client);
        under->PostMessage(clientMessage, flags,
                           MAKELPARAM(static_cast<short>(client.x), static_cast<short>(client.y)));
    } else {
        under->PostMessage(nonClientMessage, static_cast<WPARAM>(hit), screenPoint);
    }
}

// A click on the tip: the press goes through the same forwarding as a key's.
void CTitleTip::OnLButtonDown(UINT nFlags, CPoint point)
{
    MSG msg;
    msg.hwnd = m_hWnd;
    msg.message = WM_LBUTTONDOWN;
    msg.wParam = nFlags;
    msg.lParam = MAKELPARAM(static_cast<short>(point.x), static_cast<short>(point.y));
    PreTranslateMessage(&msg);
}

BOOL CTitleTip::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        HideTip();
        if (m_pParentWnd)
            m_pParentWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        CPoint point(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
        ClientToScreen(&point);
        const UINT nonClient = pMsg->message == WM_LBUTTONDOWN   ? WM_NCLBUTTONDOWN
                               : pMsg->message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                                 : WM_NCMBUTTONDOWN;
        HideTip();
        ForwardMouse(pMsg->message, nonClient, pMsg->wParam, point);
        return TRUE;
    }
    default:
        // With no focus window, the tip is hidden and the message is dropped.
        if (CWnd::GetFocus())
            return CWnd::PreTranslateMessage(pMsg);
        HideTip();
        return TRUE;
    }
}
