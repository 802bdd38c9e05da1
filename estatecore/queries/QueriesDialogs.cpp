// The fee query and statistics dialogs that programs ask for by name.
#include "estatecore/core/DialogTables.h"

#include "estatecore/queries/CChargeQueryDlg.h"
#include "estatecore/queries/CColligateInfoDlg.h"
#include "estatecore/queries/CFitQueryDlg.h"
#include "estatecore/queries/COweQueryDlg.h"
#include "estatecore/queries/CQueryChargeListDlg.h"
#include "estatecore/queries/CQueryFeeBill.h"
#include "estatecore/queries/CQueryForegiftDlg.h"
#include "estatecore/queries/CQueryKuiZongDlg.h"
#include "estatecore/queries/CQueryNBFeeBill.h"
#include "estatecore/queries/CQueryNBFeeDlg.h"
#include "estatecore/queries/CQueryNBStat.h"
#include "estatecore/queries/CQueryStatDlg.h"
#include "estatecore/queries/CStatChargeDlg.h"
#include "estatecore/queries/CStatisticsDlg.h"

// Pairs each class name with the MakeDialog instantiation that creates it, so a dialog can be
// opened from a text without its header being included. The text is independent of the type:
// CFitQueryDlg is listed without its namespace, first. Renaming a class therefore does not change
// the name it is asked for by.
std::span<const DialogClass> QueriesDialogClasses()
{
    // Static because the returned span only points at the array; a plain local would be gone once
    // the function returns.
    static constexpr DialogClass kClasses[] = {
        {"CChargeQueryDlg", MakeDialog<CChargeQueryDlg>},
        {"COweQueryDlg", MakeDialog<COweQueryDlg>},
        {"CStatChargeDlg", MakeDialog<CStatChargeDlg>},
        {"CStatisticsDlg", MakeDialog<CStatisticsDlg>},
        {"CQueryChargeListDlg", MakeDialog<CQueryChargeListDlg>},
        {"CQueryFeeBill", MakeDialog<CQueryFeeBill>},
        {"CQueryNBFeeDlg", MakeDialog<CQueryNBFeeDlg>},
        {"CQueryNBStat", MakeDialog<CQueryNBStat>},
        {"CQueryStatDlg", MakeDialog<CQueryStatDlg>},
        {"CQueryKuiZongDlg", MakeDialog<CQueryKuiZongDlg>},
        {"CQueryForegiftDlg", MakeDialog<CQueryForegiftDlg>},
        {"CQueryNBFeeBill", MakeDialog<CQueryNBFeeBill>},
        {"CColligateInfoDlg", MakeDialog<CColligateInfoDlg>},
        {"CFitQueryDlg", MakeDialog<first::CFitQueryDlg>},
    };
    // The span takes its length from the array, so a new entry needs no count adjusted.
    return kClasses;
}
