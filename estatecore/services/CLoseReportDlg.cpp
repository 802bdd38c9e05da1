/*
 * Switches the dialog between a narrow and a wide form, with m_open recording which one is showing
 * and deciding what the toggle does next.
 */
#include "estatecore/services/CLoseReportDlg.h"

#include "estatecore/core/DialogFunctions.h"

namespace {

enum : int { IDC_TOGGLE = 3098 };

const int kListIds[] = {3023, 3024};
const int kEditIds[] = {3083, 3101, 3075, 3026, 3028, 3021};

}  // namespace

BEGIN_MESSAGE_MAP(CLoseReportDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_TOGGLE, OnOpenButton)
END_MESSAGE_MAP()

void CLoseReportDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    for (int i = 0; i < 2; ++i)
        DDX_Control(dx, kListIds[i], m_lists[i]);
    for (int i = 0; i < 6; ++i)
        DDX_Control(dx, kEditIds[i], m_edits[i]);
    DDX_Control(dx, 3100, m_date);
    DDX_Control(dx, 3030, m_combo);
    DDX_Text(dx, 3006, m_text3006);
    DDX_Text(dx, 3016, m_text3016);
}

BOOL CLoseReportDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    // Narrows from the width the dialog was created with, which therefore has to be the full one.
    CloseWindow();
    return TRUE;
}

void CLoseReportDlg::OnOpenButton()
{
    if (m_open)
        CloseWindow();
    else
        OpenWindow();
}

void CLoseReportDlg::Resize(int width)
{
    CRect rect;
    GetWindowRect(&rect);
    MoveWindow(rect.left, rect.top, width, rect.Height(), TRUE);
    CenterWindow();
}

void CLoseReportDlg::OpenWindow()
{
    CRect rect;
    GetWindowRect(&rect);
    Resize(2 * rect.Width() - 20);
    m_open = TRUE;
    SetDlgItemText(IDC_TOGGLE, "<<<<");
}

void CLoseReportDlg::CloseWindow()
{
    CRect rect;
    GetWindowRect(&rect);
    // Undoes the widening in OpenWindow: 600 closes to 600 - 300 + 10 = 310, and 2 * 310 - 20
    // opens to 600 again. Both work from the current width, so calling either twice running would
    // shrink or grow the dialog further.
    Resize(rect.Width() - rect.Width() / 2 + 10);
    m_open = FALSE;
    SetDlgItemText(IDC_TOGGLE, ">>>>");
}
