#pragma once
// A push button that draws itself as a rounded rectangle, with a normal, a
// hover and a disabled look in colours the dialog can set.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Geometry.h"

#include <QObject>
#include <QPointer>

class CMyButton : public CButton {
public:
    CMyButton();
    ~CMyButton() override;

    // Caption colour of the normal and hover looks, from the next drawing on.
    void SetForeColor(COLORREF color);
    // Fill of every look, from the next drawing on.
    void SetBkColor(COLORREF color);

    // Draws the look the button's state calls for into its rectangle.
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

protected:
    // Makes the button owner-drawn once its window is bound.
    void OnAttached() override;
    void PreSubclassWindow();

    void NormalButton(CDC* dc);
    void PassButton(CDC* dc);
    void LockButton(CDC* dc);

private:
    friend class MyButtonMouseWatcher;
    void DrawOuter(CDC* dc);
    void DrawInner(CDC* dc, int penWidth, COLORREF penColor);
    void DrawCaption(CDC* dc, COLORREF color);
    void OnMouseEnter();
    void OnMouseLeave();
    void OnLButtonDown();
    void OnLButtonUp();

    BOOL m_bHover = FALSE;
    BOOL m_bTracking = FALSE;
    CString m_strCaption;
    COLORREF m_crFore;
    COLORREF m_crBack;
    COLORREF m_crDisabledText;
    CRect m_rcItem;
    CPoint m_ptCaption;
    QPointer<QObject> m_pMouseWatcher;  // goes with the window, or with the button
};
