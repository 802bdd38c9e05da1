#pragma once
// A progress bar that keeps its own position, range and step and draws
// itself: the filled part, the rest, and over both its text or the
// percentage when asked to.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dc.h"

#include <chrono>
#include <memory>

class QObject;

class CTextProgressCtrl : public CProgressCtrl {
public:
    CTextProgressCtrl();
    ~CTextProgressCtrl() override;

    void SetRange(int lower, int upper);
    // The previous position; -1 when the control has no window.
    int SetPos(int pos);
    int StepIt();
    int SetStep(int step);
    int GetPos() const { return m_pos; }
    void SetShowText(BOOL show);

    // The shortest time between two paints that a change of position makes at once; a change
    // sooner than that only marks the bar for the next paint.
    static constexpr std::chrono::milliseconds kRepaintInterval{40};

    afx_msg void OnPaint();

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    void OnAttached() override;

private:
    int BarWidth(int clientWidth) const;
    // The position's share of a non-empty range.
    int Percent() const;
    CString ShownText() const;
    void DrawTextClipped(CDC& dc, const CString& text, CRect client, const CRect& clip, COLORREF colour);

    int m_pos = 0;
    int m_step = 1;
    int m_min = 0;
    int m_max = 100;
    CString m_text;
    BOOL m_showText = TRUE;
    // What the last change of position showed: the bar's width and its percentage (-1 for none).
    int m_barWidth = -1;
    int m_shownPercent = -1;
    std::chrono::steady_clock::time_point m_lastRepaint;
    COLORREF m_barColour;
    COLORREF m_backColour;
    COLORREF m_textColour;
    COLORREF m_textOnBarColour;
    // Hands the widget's paint events to OnPaint.
    std::unique_ptr<QObject> m_painter;
};
