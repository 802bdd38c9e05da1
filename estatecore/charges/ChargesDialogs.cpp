// The charge item and reading dialogs that programs ask for by name, and
// those that tiles and hubs open for a room.
#include "estatecore/core/DialogTables.h"

#include "estatecore/charges/CAddChargeDlg.h"
#include "estatecore/charges/CApportionInputDlg.h"
#include "estatecore/charges/CChargeSetDlg.h"
#include "estatecore/charges/CInputReadingDlg.h"
#include "estatecore/charges/CNBFeeItemDlg.h"
#include "estatecore/charges/CReadingGridDlg.h"
#include "estatecore/charges/CReadingQueryDlg.h"
#include "estatecore/charges/CWarnSetDlg.h"
#include "estatecore/charges/CWatAndEleNumDlg.h"
#include "estatecore/charges/CWaterChargeSetDlg.h"

// Pairs each dialog name with the MakeDialog instance of its class. A dialog that is asked for by
// name needs a row here, spelled exactly as the caller asks for it.
std::span<const DialogClass> ChargesDialogClasses()
{
    // Static, because the returned span only points at the array: a plain local would be gone once
    // the function returns.
    static constexpr DialogClass kClasses[] = {
        {"CChargeSetDlg", MakeDialog<CChargeSetDlg>},
        {"CInputReadingDlg", MakeDialog<CInputReadingDlg>},
        {"CBatchInPut", MakeDialog<CBatchInPut>},
        {"CWaterChargeSetDlg", MakeDialog<CWaterChargeSetDlg>},
        {"CApportionInputDlg", MakeDialog<CApportionInputDlg>},
        {"CReadingQueryDlg", MakeDialog<CReadingQueryDlg>},
        {"CWarnSetDlg", MakeDialog<CWarnSetDlg>},
        {"CWatAndEleNumDlg", MakeDialog<CWatAndEleNumDlg>},
        {"CNewInputWEReadingDlg", MakeDialog<CNewInputWEReadingDlg>},
        {"CNBFeeItemDlg", MakeDialog<CNBFeeItemDlg>},
    };
    return kClasses;
}

// These rows pair a name with a Run function instead of a MakeDialog instance. "CInputReadingDlg"
// stands in both tables, with a different entry in each.
std::span<const InternalDialog> ChargesInternalDialogs()
{
    static constexpr InternalDialog kDialogs[] = {
        {"CInputReadingDlg", RunInputReadingDlg},
        {"CAddChargeDlg", RunAddChargeDlg},
    };
    return kDialogs;
}
