/*
 * Holds position, range and step in its own members and copies them all to the Qt progress bar in
 * ShowOnBar, the one place that touches the widget. SetRange and SetStep only store their values,
 * which take effect with a later call.
 */
#include "estatecore/core/CTextProgressCtrl.h"

#include <QProgressBar>

#include <algorithm>

void CTextProgressCtrl::SetRange(int lower, int upper)
{
    m_min = lower;
    m_max = upper;
}

int CTextProgressCtrl::SetStep(int step)
{
    const int previous = m_step;
    m_step = step;
    return previous;
}

int CTextProgressCtrl::SetPos(int pos)
{
    if (!m_hWnd)
        return -1;
    const int previous = m_pos;
    m_pos = pos;
    const int width = BarWidth();
    // Redraws only when the fill changes by a whole pixel: with range 0 to 1000 on a 200-pixel
    // client, positions 500 to 504 all give 100.
    if (width != m_barWidth) {
        m_barWidth = width;
        ShowOnBar();
        UpdateWindow();
    }
    return previous;
}

int CTextProgressCtrl::StepIt()
{
    return SetPos(m_pos + m_step);
}

void CTextProgressCtrl::SetShowText(BOOL show)
{
    if (show == m_showText)
        return;
    m_showText = show;
    ShowOnBar();
}

void CTextProgressCtrl::SetBarText(const CString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    ShowOnBar();
}

// The width in pixels of the filled part.
int CTextProgressCtrl::BarWidth() const
{
    // An empty or reversed range counts as unfilled, which also keeps the division below from
    // dividing by zero.
    if (m_max <= m_min)
        return 0;
    CRect client;
    GetClientRect(&client);
    return static_cast<int>(static_cast<double>(m_pos - m_min) / (m_max - m_min) * client.Width());
}

void CTextProgressCtrl::ShowOnBar()
{
    auto* bar = qobject_cast<QProgressBar*>(widget());
    if (!bar)
        return;
    bar->setRange(m_min, m_max);
    bar->setValue(std::clamp(m_pos, m_min, m_max));
    bar->setTextVisible(m_showText != FALSE);
    bar->setFormat(m_text.IsEmpty() ? QString("%p%") : m_text.toQString());
}
