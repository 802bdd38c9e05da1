#pragma once
// A progress bar that keeps its own position, range and step, and shows
// either its text or the percentage when asked to.

#include "platform/afx/win/Controls.h"

class CTextProgressCtrl : public CProgressCtrl {
public:
    void SetRange(int lower, int upper);
    // The previous position; -1 when the control has no window.
    int SetPos(int pos);
    int StepIt();
    int SetStep(int step);
    int GetPos() const { return m_pos; }
    void SetShowText(BOOL show);
    void SetBarText(const CString& text);

private:
    void ShowOnBar();
    int BarWidth() const;

    int m_pos = 0;
    int m_step = 1;
    int m_min = 0;
    int m_max = 100;
    CString m_text;
    BOOL m_showText = TRUE;
    int m_barWidth = -1;
};
