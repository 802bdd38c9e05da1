/*
 * Passes total changes to the grandparent window, if any; areas are ignored by default.
 */
#include "estatecore/collection/CChargePage.h"

void CChargePage::SetArea(double, double) {}

void CChargePage::TellDesk()
{
    CWnd* tab = GetParent();
    CWnd* desk = tab ? tab->GetParent() : nullptr;
    if (desk)
        desk->SendMessage(WM_CHARGE_CHANGED, 0, 0);
}
