// The session, permission and framework dialogs that programs ask for by name.
#include "estatecore/core/DialogTables.h"

#include "estatecore/core/CAboutPropDlg.h"
#include "estatecore/core/CChangePasswordDlg.h"
#include "estatecore/core/CEnterDlg.h"
#include "estatecore/core/CImportDataDlg.h"
#include "estatecore/core/CInitDlg.h"
#include "estatecore/core/CMngRegionDlg.h"
#include "estatecore/core/COperatorDlg.h"
#include "estatecore/core/CPartPopedomDlg.h"
#include "estatecore/core/CPrintSetDlg.h"
#include "estatecore/core/CResetPasswordDlg.h"
#include "estatecore/core/CSkinDlg.h"
#include "estatecore/core/CTypeMngDlg.h"

// Pairs each class name with the function that makes the dialog. The factory compares these texts
// exactly, so they are what callers must pass, and their order is the order in which
// DialogClassNames reports them. A further dialog needs its header above and an entry here.
std::span<const DialogClass> CoreDialogClasses()
{
    // Static because the returned span, and the entry pointers that FindDialogClass takes from it,
    // refer to this array after the function has returned.
    static constexpr DialogClass kClasses[] = {
        {"CEnterDlg", MakeDialog<CEnterDlg>},
        {"CMngRegionDlg", MakeDialog<CMngRegionDlg>},
        {"COperatorDlg", MakeDialog<COperatorDlg>},
        {"CPartPopedomDlg", MakeDialog<CPartPopedomDlg>},
        {"CChangePasswordDlg", MakeDialog<CChangePasswordDlg>},
        {"CResetPasswordDlg", MakeDialog<CResetPasswordDlg>},
        {"CImportDataDlg", MakeDialog<CImportDataDlg>},
        {"CAboutPropDlg", MakeDialog<CAboutPropDlg>},
        {"CInitDlg", MakeDialog<CInitDlg>},
        {"CPrintSetDlg", MakeDialog<CPrintSetDlg>},
        {"CSkinDlg", MakeDialog<CSkinDlg>},
        {"CTypeMngDlg", MakeDialog<CTypeMngDlg>},
    };
    return kClasses;
}
