/*
 * Runs the modal dialog and gives derived classes common close and row-height handlers for their
 * message maps.
 */
#include "estatecore/core/CBusinessDlg.h"

BOOL CBusinessDlg::ShowDialog()
{
    DoModal();
    return 1;
}

void CBusinessDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void CBusinessDlg::OnClose()
{
    EndDialog(IDOK);
}

void CBusinessDlg::OnMeasureItem(int, LPMEASUREITEMSTRUCT measure)
{
    measure->itemHeight = 20;
}
