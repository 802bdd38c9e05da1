// The property service dialogs that programs ask for by name, and those
// that tiles and hubs open for a room.
#include "estatecore/core/DialogTables.h"

#include "estatecore/services/CCleanArrangeDlg.h"
#include "estatecore/services/CCleanExamineDlg.h"
#include "estatecore/services/CFitmentApplyDlg.h"
#include "estatecore/services/CLawMngDlg.h"
#include "estatecore/services/CLoseReportDlg.h"
#include "estatecore/services/CPayBackDlg.h"
#include "estatecore/services/CRepairMngDlg.h"
#include "estatecore/services/CVegeDIALOG.h"
#include "estatecore/services/CVirescenceDetailDlg.h"
#include "estatecore/services/CVirescenceDlg.h"
#include "estatecore/services/CVirescenceExamDlg.h"

// Pairs the name a program asks for with the function that makes the dialog. The keys leave out
// the namespace, even for classes in first, so they are plain texts that do not follow a renamed
// class.
std::span<const DialogClass> ServicesDialogClasses()
{
    // The table is static because the returned span merely points into it; a local array would be
    // gone when the caller reads it.
    static constexpr DialogClass kClasses[] = {
        {"CCleanArrangeDlg", MakeDialog<first::CCleanArrangeDlg>},
        {"CCleanExamineDlg", MakeDialog<first::CCleanExamineDlg>},
        {"CVirescenceDlg", MakeDialog<first::CVirescenceDlg>},
        {"CVirescenceDetailDlg", MakeDialog<first::CVirescenceDetailDlg>},
        {"CVirescenceExamDlg", MakeDialog<first::CVirescenceExamDlg>},
        {"CVegeDIALOG", MakeDialog<CVegeDIALOG>},
        {"CRepairMngDlg", MakeDialog<CRepairMngDlg>},
        {"CLawMngDlg", MakeDialog<CLawMngDlg>},
        {"CLoseReportDlg", MakeDialog<CLoseReportDlg>},
    };
    return kClasses;
}

// These keys do include the namespace and lead to functions that run a dialog for a room, so the
// caller has to spell "first::CFitmentApplyDlg" in full.
std::span<const InternalDialog> ServicesInternalDialogs()
{
    static constexpr InternalDialog kDialogs[] = {
        {"first::CPayBackDlg", RunPayBackDlg},
        {"first::CFitmentApplyDlg", RunFitmentApplyDlg},
    };
    return kDialogs;
}
