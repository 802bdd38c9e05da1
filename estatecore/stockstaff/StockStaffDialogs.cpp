// The stock and staff dialogs that programs ask for by name.
#include "estatecore/core/DialogTables.h"

#include "estatecore/stockstaff/CEmployeeCheckDlg.h"
#include "estatecore/stockstaff/CEmployeeInfDlg.h"
#include "estatecore/stockstaff/CExportMa.h"
#include "estatecore/stockstaff/CMaContDlg.h"
#include "estatecore/stockstaff/CMaterialDlg.h"
#include "estatecore/stockstaff/COperationDlg.h"
#include "estatecore/stockstaff/CSectionSetDlg.h"
#include "estatecore/stockstaff/CStockApplyDlg.h"
#include "estatecore/stockstaff/CWageChargeDlg.h"
#include "estatecore/stockstaff/CWageNameDlg.h"

// Hands out a fixed table that pairs each dialog's name with a MakeDialog instance for its class.
// The employee register lives in namespace first, yet is listed under the bare name
// CEmployeeInfDlg, so callers ask for it without the namespace.
std::span<const DialogClass> StockStaffDialogClasses()
{
    // Static, because the returned span only points at the array: a local one would be gone once
    // the function returns.
    static constexpr DialogClass kClasses[] = {
        {"COperationDlg", MakeDialog<COperationDlg>},
        {"CMaterialDlg", MakeDialog<CMaterialDlg>},
        {"CMaContDlg", MakeDialog<CMaContDlg>},
        {"CExportMa", MakeDialog<CExportMa>},
        {"CStockApplyDlg", MakeDialog<CStockApplyDlg>},
        {"CSectionSetDlg", MakeDialog<CSectionSetDlg>},
        {"CEmployeeInfDlg", MakeDialog<first::CEmployeeInfDlg>},
        {"CEmployeeCheckDlg", MakeDialog<CEmployeeCheckDlg>},
        {"CWageNameDlg", MakeDialog<CWageNameDlg>},
        {"CWageChargeDlg", MakeDialog<CWageChargeDlg>},
    };
    return kClasses;
}
