// The owner, tenant and client dialogs that programs ask for by name, and
// the room hub that tiles open for a room.
#include "estatecore/core/DialogTables.h"

#include "estatecore/owners/CClientInfoDlg.h"
#include "estatecore/owners/CCompanysDlg.h"
#include "estatecore/owners/CCouncialDlg.h"
#include "estatecore/owners/CCouncilMemberDlg.h"
#include "estatecore/owners/CInfoDlg.h"
#include "estatecore/owners/COwnerCouncilDlg.h"
#include "estatecore/owners/COwnerDataDlg.h"
#include "estatecore/owners/COwnerRegDlg.h"
#include "estatecore/owners/CQueryOwnerDlg.h"

// The strings are the keys a dialog is asked for by. The table is static, so the returned span
// stays valid after the call. COwnerDataDlg and COwnerCouncilDlg are taken from namespace first.
std::span<const DialogClass> OwnersDialogClasses()
{
    static constexpr DialogClass kClasses[] = {
        {"COwnerRegDlg", MakeDialog<COwnerRegDlg>},
        {"COwnerDataDlg", MakeDialog<first::COwnerDataDlg>},
        {"COwnerCouncilDlg", MakeDialog<first::COwnerCouncilDlg>},
        {"CCouncialDlg", MakeDialog<CCouncialDlg>},
        {"CCouncilMemberDlg", MakeDialog<CCouncilMemberDlg>},
        {"CCompanysDlg", MakeDialog<CCompanysDlg>},
        {"CClientInfoDlg", MakeDialog<CClientInfoDlg>},
        {"CQueryOwnerDlg", MakeDialog<CQueryOwnerDlg>},
    };
    return kClasses;
}

// The hub needs a room to open, so its entry holds the runner RunInfoDlg instead of a MakeDialog
// factory; OpenInternalDialog finds it here under "CInfoDlg" and is given the room.
std::span<const InternalDialog> OwnersInternalDialogs()
{
    static constexpr InternalDialog kDialogs[] = {
        {"CInfoDlg", RunInfoDlg},
    };
    return kDialogs;
}
