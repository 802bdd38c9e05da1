// The parking dialogs that programs ask for by name.
#include "estatecore/core/DialogTables.h"

#include "estatecore/parking/CCarDIADLOG.h"
#include "estatecore/parking/CCarbarnDlg.h"
#include "estatecore/parking/CParkDlg.h"
#include "estatecore/parking/CQueryCarDlg.h"

// Pairs the name a program asks for with the MakeDialog instance that builds the dialog.
std::span<const DialogClass> ParkingDialogClasses()
{
    // Static storage keeps the table alive after the return, because the span only points into it.
    static constexpr DialogClass kClasses[] = {
        {"CCarDIADLOG", MakeDialog<CCarDIADLOG>},
        {"CCarbarnDlg", MakeDialog<first::CCarbarnDlg>},
        {"CParkDlg", MakeDialog<first::CParkDlg>},
        {"CQueryCarDlg", MakeDialog<CQueryCarDlg>},
    };
    return kClasses;
}
