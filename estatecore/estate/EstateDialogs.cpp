// The estate structure dialogs that programs ask for by name, and the main
// window's tree and graph views.
#include "estatecore/core/DialogTables.h"

#include "estatecore/estate/CBuildingDlg.h"
#include "estatecore/estate/CEstateDlg.h"
#include "estatecore/estate/CGraphMyView.h"
#include "estatecore/estate/CStoreDlg.h"
#include "estatecore/estate/CTreeMyView.h"

std::span<const DialogClass> EstateDialogClasses()
{
    static constexpr DialogClass kClasses[] = {
        {"CEstateDlg", MakeDialog<first::CEstateDlg>},
        {"CBuildingDlg", MakeDialog<CBuildingDlg>},
        {"CStoreDlg", MakeDialog<first::CStoreDlg>},
        {"CStallDlg", MakeDialog<first::CStallDlg>},
    };
    return kClasses;
}

std::span<const ViewClass> EstateViewClasses()
{
    static constexpr ViewClass kViews[] = {
        {"CTreeMyView", MakeView<CTreeMyView>},
        {"CGraphMyView", MakeView<CGraphMyView>},
    };
    return kViews;
}
