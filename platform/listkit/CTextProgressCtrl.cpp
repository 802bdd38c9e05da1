#include "platform/listkit/CTextProgressCtrl.h"

#include "platform/afx/win/Desktop.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// The progress widget of the windowing layer paints itself; this filter
// takes its paint events so that the control draws instead.
class PaintTaker : public QObject {
public:
    explicit PaintTaker(CTextProgressCtrl* control) : m_control(control) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        m_control->OnPaint();
        return true;
    }

private:
    CTextProgressCtrl* m_control;
};

}  // namespace

BEGIN_MESSAGE_MAP(CTextProgressCtrl, CProgressCtrl)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
END_MESSAGE_MAP()

CTextProgressCtrl::CTextProgressCtrl()
    : m_barColour(GetSysColor(COLOR_HIGHLIGHT)), m_backColour(GetSysColor(COLOR_WINDOW)),
      m_textColour(GetSysColor(COLOR_HIGHLIGHT)), m_textOnBarColour(GetSysColor(COLOR_WINDOW))
{
}

CTextProgressCtrl::~CTextProgressCtrl()
{
    if (m_painter && m_hWnd)
        m_hWnd->removeEventFilter(m_painter.get());
}

void CTextProgressCtrl::OnAttached()
{
    CProgressCtrl::OnAttached();
    m_painter = std::make_unique<PaintTaker>(this);
    m_hWnd->installEventFilter(m_painter.get());
}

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
    CRect client;
    GetClientRect(&client);
    const int width = BarWidth(client.Width());
    const int percent = m_showText && m_max > m_min ? Percent() : -1;
    if (width == m_barWidth && percent == m_shownPercent)
        return previous;
    m_barWidth = width;
    m_shownPercent = percent;
    Invalidate();
    // A long fill moves the bar thousands of times without returning to the event loop: it is
    // painted at once only as often as the eye can follow, the last move with the next paint.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastRepaint >= kRepaintInterval) {
        m_lastRepaint = now;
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
    const BOOL changed = show != m_showText;
    m_showText = show;
    if (changed && m_hWnd)
        Invalidate();
}

void CTextProgressCtrl::OnSize(UINT, int, int)
{
    m_barWidth = -1;
}

LRESULT CTextProgressCtrl::OnSetText(WPARAM, LPARAM lParam)
{
    const LRESULT result = Default();
    const CString text = lParam ? CString(QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam))) : CString();
    if (text != m_text) {
        m_text = text;
        Invalidate();
    }
    return result;
}

// Copies the stored text into a buffer of wParam units, closing zero included.
LRESULT CTextProgressCtrl::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<char16_t*>(lParam);
    if (!buffer || wParam == 0)
        return 0;
    const int length = std::min(m_text.GetLength(), static_cast<int>(wParam) - 1);
    std::copy_n(m_text.GetString(), length, buffer);
    buffer[length] = 0;
    return length;
}

// The width in pixels of the filled part of a client area that wide.
int CTextProgressCtrl::BarWidth(int clientWidth) const
{
    if (m_max <= m_min)
        return 0;
    return static_cast<int>(static_cast<double>(m_pos - m_min) / (m_max - m_min) * clientWidth);
}

int CTextProgressCtrl::Percent() const
{
    return static_cast<int>(static_cast<double>(m_pos - m_min) / (m_max - m_min) * 100);
}

CString CTextProgressCtrl::ShownText() const
{
    if (!m_text.IsEmpty())
        return m_text;
    CString percent;
    percent.Format("%d%%", Percent());
    return percent;
}

// Draws off screen, then copies the whole client area at once.
void CTextProgressCtrl::OnPaint()
{
    CPaintDC screen(this);
    if (m_min >= m_max)
        return;
    CRect client;
    GetClientRect(&client);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    memory.SelectObject(&bitmap);

    CRect bar = client;
    bar.right = client.left + BarWidth(client.Width());
    CRect rest = client;
    rest.left = bar.right;
    memory.FillSolidRect(&bar, m_barColour);
    memory.FillSolidRect(&rest, m_backColour);
    if (m_showText) {
        const CString text = ShownText();
        memory.SetBkMode(TRANSPARENT);
        DrawTextClipped(memory, text, client, bar, m_textOnBarColour);
        DrawTextClipped(memory, text, client, rest, m_textColour);
    }
    screen.BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

void CTextProgressCtrl::DrawTextClipped(CDC& dc, const CString& text, CRect client, const CRect& clip, COLORREF colour)
{
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&clip);
    dc.SetTextColor(colour);
    dc.DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.RestoreDC(saved);
}
