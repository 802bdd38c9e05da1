/*
 * Turns each progress message into changes of the window and its bar, leaving it to the counter
 * when a step moves the bar.
 */
#include "estatecore/core/CProgressDlg.h"

BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
    ON_MESSAGE(WM_PROGRESS, OnProgress)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CProgressDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 19137, m_label);
    DDX_Control(dx, 19134, m_bar);
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bar.SetRange(0, ProgressCounter::kFull);
    m_bar.SetStep(ProgressCounter::kMove);
    m_bar.SetShowText(FALSE);
    m_bar.SetPos(0);
    return TRUE;
}

void CProgressDlg::OnShowWindow(BOOL show, UINT)
{
    // A hide comes through here too and leaves the three texts alone; the next show sets them back
    // to 00.
    if (!show)
        return;
    for (int id : {19180, 19182, 19184})
        SetDlgItemText(id, "00");
}

LRESULT CProgressDlg::OnProgress(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case ProgressCounter::Show:
        ShowWindow(SW_SHOWNORMAL);
        m_bar.SetPos(m_counter.OnShow(static_cast<UINT>(lParam)));
        break;
    case ProgressCounter::Step:
        // The position StepIt answers goes through NextPosition before it is set, so the counter's
        // rule has the last word on where the bar stands.
        if (m_counter.OnStep())
            m_bar.SetPos(ProgressCounter::NextPosition(m_bar.StepIt()));
        break;
    case ProgressCounter::Finish:
        m_bar.SetPos(ProgressCounter::kFull);
        ShowWindow(SW_HIDE);
        break;
    default: break;
    }
    return 0;
}
