/*
 * Runs the bill dialog modally, or prints the query's bills straight away, and returns the
 * dialog's print result either way.
 */
#include "estatecore/core/DialogFunctions.h"

#include "estatecore/bills/CShowPrintDlg.h"

int ShowPrintDlg(CString query, BOOL direct, int mode, CString payment, int nonBusiness)
{
    CShowPrintDlg dialog;
    dialog.SetTitle(payment);
    if (direct) {
        dialog.PrintDirect(query, mode, nonBusiness);
    } else {
        dialog.SetPrintInfo(mode, query, nonBusiness);
        dialog.DoModal();
    }
    return dialog.GetResult();
}
