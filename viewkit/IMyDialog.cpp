/*
 * Supplies defaults that report success, for dialogs that override neither method.
 */
#include "viewkit/IMyDialog.h"

BOOL IMyDialog::ShowDialog()
{
    return TRUE;
}

BOOL IMyDialog::SendMessageA(UINT, void*)
{
    return TRUE;
}

IMyDialog::~IMyDialog() = default;
