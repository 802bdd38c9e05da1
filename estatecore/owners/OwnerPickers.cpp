/*
 * Opens the owner or company register as a modal dialog, handing it the current id, and answers
 * the id it holds after closing.
 */
#include "estatecore/owners/OwnerPickers.h"

#include "estatecore/owners/CCompanysDlg.h"
#include "estatecore/owners/COwnerRegDlg.h"

CString PickRegisteredOwner(CWnd* parent, const CString& ownerId)
{
    COwnerRegDlg dialog(parent);
    dialog.SetSelectOwnerID(ownerId);
    // The result is not looked at: however the dialog was closed, its selected id is the answer.
    dialog.DoModal();
    return dialog.GetSelectOwnerID();
}

CString PickCompany(CWnd* parent, const CString& companyId)
{
    CCompanysDlg dialog(parent);
    dialog.SetSelectCompanyID(companyId);
    dialog.DoModal();
    return dialog.GetSelectCompanyID();
}
