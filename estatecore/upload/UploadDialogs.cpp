// The upload dialog that programs ask for by name.
#include "estatecore/core/DialogTables.h"

#include "estatecore/upload/CUpdateDlg.h"

std::span<const DialogClass> UploadDialogClasses()
{
    static constexpr DialogClass kClasses[] = {
        {"CUpdateDlg", MakeDialog<CUpdateDlg>},
    };
    return kClasses;
}
