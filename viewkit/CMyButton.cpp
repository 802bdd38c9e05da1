/*
 * Paints a push button as a rounded box and keeps its hover state in step with Qt mouse events.
 * Binding the window turns on owner drawing and installs an event filter; the filter calls the
 * mouse handlers, which change m_bHover and invalidate the button. The next DrawItem stores the
 * rectangle, caption and caption position in members and picks one of three looks. The drawing
 * helpers read those members, so they must run inside a DrawItem call.
 */
#include "viewkit/CMyButton.h"

#include "platform/afx/win/Gdi.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

// Follows the mouse over the button, for the hover look.
class MyButtonMouseWatcher : public QObject {
public:
    // With the widget as parent, the watcher goes with the window if the window goes first;
    // otherwise the button's destructor deletes it.
    MyButtonMouseWatcher(CMyButton* button, QWidget* widget) : QObject(widget), m_button(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter: m_button->OnMouseEnter(); break;
        case QEvent::Leave: m_button->OnMouseLeave(); break;
        case QEvent::MouseButtonPress: m_button->OnLButtonDown(); break;
        case QEvent::MouseButtonRelease: m_button->OnLButtonUp(); break;
        default: break;
        }
        return false;
    }

private:
    CMyButton* m_button;
};

namespace {

const POINT kCorner{5, 5};

COLORREF DisabledTextColor()
{
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    return RGB(grey.red(), grey.green(), grey.blue());
}

}  // namespace

// The disabled colour is read from the palette once, here, so a later palette change does not
// reach this button.
CMyButton::CMyButton() : m_crFore(RGB(0, 0, 0)), m_crBack(RGB(243, 243, 243)), m_crDisabledText(DisabledTextColor()) {}

CMyButton::~CMyButton()
{
    // The QPointer is null once the window has deleted the watcher, and deleting null does
    // nothing.
    delete m_pMouseWatcher.data();
}

void CMyButton::SetForeColor(COLORREF color)
{
    m_crFore = color;
}

void CMyButton::SetBkColor(COLORREF color)
{
    m_crBack = color;
}

void CMyButton::OnAttached()
{
    CButton::OnAttached();
    PreSubclassWindow();
}

void CMyButton::PreSubclassWindow()
{
    ModifyStyle(0, BS_OWNERDRAW);
    m_pMouseWatcher = new MyButtonMouseWatcher(this, m_hWnd);
    m_hWnd->installEventFilter(m_pMouseWatcher);
}

void CMyButton::DrawItem(LPDRAWITEMSTRUCT draw)
{
    CDC* dc = CDC::FromHandle(draw->hDC);
    const CRect item(draw->rcItem);
    m_rcItem = item;
    GetWindowText(m_strCaption);
    const CSize text = dc->GetTextExtent(m_strCaption);
    // Half the text size is taken off the middle of the box: in a box from 0 to 100, text 40 wide
    // starts at 50 - 20 = 30.
    m_ptCaption = CPoint((item.left + item.right) / 2 - text.cx / 2, (item.top + item.bottom) / 2 - text.cy / 2);
    const int saved = dc->SaveDC();
    if (!IsWindowEnabled())
        LockButton(dc);
    else if (m_bHover)
        PassButton(dc);
    else
        NormalButton(dc);
    dc->RestoreDC(saved);
}

void CMyButton::NormalButton(CDC* dc)
{
    DrawOuter(dc);
    DrawInner(dc, 1, RGB(208, 235, 249));
    DrawCaption(dc, m_crFore);
}

void CMyButton::PassButton(CDC* dc)
{
    DrawOuter(dc);
    DrawInner(dc, 2, RGB(128, 255, 255));
    DrawCaption(dc, m_crFore);
}

void CMyButton::LockButton(CDC* dc)
{
    DrawOuter(dc);
    DrawCaption(dc, m_crDisabledText);
}

void CMyButton::DrawOuter(CDC* dc)
{
    CBrush fill(m_crBack);
    CBrush* oldBrush = dc->SelectObject(&fill);
    dc->RoundRect(&m_rcItem, kCorner);
    // The brush must be out of the device context before fill is destroyed at the end of the
    // method.
    dc->SelectObject(oldBrush);
}

void CMyButton::DrawInner(CDC* dc, int penWidth, COLORREF penColor)
{
    CRect inner = m_rcItem;
    inner.DeflateRect(2, 2);
    CPen pen(PS_SOLID, penWidth, penColor);
    CBrush fill(m_crBack);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&fill);
    dc->RoundRect(&inner, kCorner);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CMyButton::DrawCaption(CDC* dc, COLORREF color)
{
    dc->SetTextColor(color);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(m_ptCaption.x, m_ptCaption.y, m_strCaption);
}

// The toolkit reports the mouse entering and leaving, so the button needs no
// mouse capture to notice that the mouse went away.
void CMyButton::OnMouseEnter()
{
    m_bTracking = TRUE;
    m_bHover = TRUE;
    Invalidate();
}

void CMyButton::OnMouseLeave()
{
    m_bTracking = FALSE;
    m_bHover = FALSE;
    Invalidate();
}

void CMyButton::OnLButtonDown()
{
    // Dropping the hover gives a pressed button the normal look until the release sets it again.
    m_bHover = FALSE;
    if (GetFocus() != this)
        SetFocus();
    Invalidate();
}

void CMyButton::OnLButtonUp()
{
    m_bHover = TRUE;
    if (GetFocus() != this)
        SetFocus();
    Invalidate();
}
