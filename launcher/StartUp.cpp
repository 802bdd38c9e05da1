/*
 * Chooses between hand-off and wizard; if the hand-off file cannot be written, the shell is not
 * started.
 */
#include "launcher/StartUp.h"

#include "launcher/ConfigFile.h"
#include "launcher/HandOff.h"
#include "launcher/frmConnection.h"

int Main(const CString& argumentText)
{
    if (argumentText != "NewAccount" && ConfigurationHasContent())
        return WriteHandOffFile() && StartShell() ? 0 : 1;
    frmConnection wizard;
    wizard.DoModal();
    return 0;
}
