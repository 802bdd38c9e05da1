/*
 * Makes dialogs and view controls from a class name by searching tables of names and creators.
 * Dialog lookups all pass through FindDialogClass, which walks the tables of the areas in turn;
 * view controls have a single table of their own. Both Create functions open the module bitmaps
 * first and return null for an unknown name.
 */
#include "estatecore/core/DialogFactory.h"

#include "estatecore/core/DialogTables.h"
#include "estatecore/core/ModuleBitmaps.h"

namespace {

// Each folder's part of the factory's list, in the list's order.
using DialogClasses = std::span<const DialogClass> (*)();
constexpr DialogClasses kDialogClasses[] = {
    CoreDialogClasses,    EstateDialogClasses,  OwnersDialogClasses,   ChargesDialogClasses,    CollectionDialogClasses,
    QueriesDialogClasses, ParkingDialogClasses, ServicesDialogClasses, StockStaffDialogClasses, UploadDialogClasses,
};

const DialogClass* FindDialogClass(const CString& className)
{
    for (const DialogClasses classes : kDialogClasses) {
        for (const DialogClass& dialogClass : classes()) {
            // The first match wins if a name occurs twice. The result points into the table, which
            // therefore has to outlive the call, as the static array in CoreDialogClasses does.
            if (className == CString(dialogClass.name))
                return &dialogClass;
        }
    }
    return nullptr;
}

}  // namespace

DialogCreator FindDialogCreator(const CString& className)
{
    const DialogClass* dialogClass = FindDialogClass(className);
    return dialogClass ? dialogClass->create : nullptr;
}

bool IsDialogClassName(const CString& className)
{
    return FindDialogClass(className) != nullptr;
}

std::vector<CString> DialogClassNames()
{
    std::vector<CString> names;
    for (const DialogClasses classes : kDialogClasses) {
        for (const DialogClass& dialogClass : classes())
            names.emplace_back(dialogClass.name);
    }
    return names;
}

IMyDialog* CreateMyDialog(CString className)
{
    // Comes before the creator runs, so the bitmaps are opened before the dialog is constructed.
    OpenModuleBitmaps();
    const DialogCreator create = FindDialogCreator(className);
    return create ? create() : nullptr;
}

IMyViewCtrl* CreateViewCtrl(CString className)
{
    OpenModuleBitmaps();
    for (const ViewClass& viewClass : EstateViewClasses()) {
        if (className == CString(viewClass.name))
            return viewClass.create();
    }
    return nullptr;
}
