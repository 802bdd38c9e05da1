// The collection dialogs that programs ask for by name, and those that
// tiles and hubs open for a room.
#include "estatecore/core/DialogTables.h"

#include "estatecore/collection/CBuyCardInPutDlg.h"
#include "estatecore/collection/CChargeBillDlg.h"
#include "estatecore/collection/CForegiftMngDlg.h"
#include "estatecore/collection/CGetChargeDlg.h"
#include "estatecore/collection/CHistoryFeeDlg.h"
#include "estatecore/collection/CInputOtherChargeDlg.h"
#include "estatecore/collection/CNBFeeDlg.h"
#include "estatecore/collection/CRePayBackDlg.h"
#include "estatecore/collection/CRefundmentDlg.h"

// The table is static, so the span stays valid after the return. A class added here needs its
// header above and has to work with MakeDialog, which is instantiated for each entry.
std::span<const DialogClass> CollectionDialogClasses()
{
    static constexpr DialogClass kClasses[] = {
        {"CGetChargeDlg", MakeDialog<CGetChargeDlg>},
        {"CChargeBillDlg", MakeDialog<CChargeBillDlg>},
        {"CInputOtherChargeDlg", MakeDialog<CInputOtherChargeDlg>},
        {"CBuyCardInPutDlg", MakeDialog<CBuyCardInPutDlg>},
        {"CNBFeeDlg", MakeDialog<CNBFeeDlg>},
    };
    return kClasses;
}

// Each name is paired with a function that runs the dialog for a room, not with a maker.
// CGetChargeDlg and CInputOtherChargeDlg stand in both tables, so renaming either means changing
// both entries.
std::span<const InternalDialog> CollectionInternalDialogs()
{
    static constexpr InternalDialog kDialogs[] = {
        {"CGetChargeDlg", RunGetChargeDlg},
        {"CForegiftMngDlg", RunForegiftMngDlg},
        {"CInputOtherChargeDlg", RunInputOtherChargeDlg},
        {"CRefundmentDlg", RunRefundmentDlg},
        {"CHistoryFeeDlg", RunHistoryFeeDlg},
        {"CRePayBackDlg", RunRePayBackDlg},
    };
    return kDialogs;
}
