#pragma once
// What each folder of the library gives the lookups by class name: the
// dialogs of CreateMyDialog, the views of CreateViewCtrl and the dialogs that
// OpenInternalDialog runs for a room. Core declares a function per folder
// below; the folder defines it in its own <Folder>Dialogs.cpp, beside the
// headers of its dialogs, so that core's lookups include none of them. Each
// lookup calls every function itself: no table depends on being registered
// while the library loads, and none can be left out of the link.

#include "estatecore/core/DialogFactory.h"
#include "estatecore/core/InternalOpener.h"

#include <span>

class IMyDialog;
class IMyViewCtrl;

// A class name of the factory's list and the creator of its dialog.
struct DialogClass {
    const char* name;
    DialogCreator create;
};

// The creator of a dialog made with no parent.
template <typename Dialog>
IMyDialog* MakeDialog()
{
    return new Dialog(nullptr);
}

// A class name of the main window's views and the creator of its view.
struct ViewClass {
    const char* name;
    IMyViewCtrl* (*create)();
};

template <typename View>
IMyViewCtrl* MakeView()
{
    return new View;
}

// A class name that tiles and hubs open for a room, namespace included, and
// the function that makes its dialog with no parent, prepares it from the
// room (SetRoomID, SetRoomNum, ...) and runs it modally.
struct InternalDialog {
    const char* name;
    InternalDialogOpener open;
};

// The factory's list, read in this order.
std::span<const DialogClass> CoreDialogClasses();
std::span<const DialogClass> EstateDialogClasses();
std::span<const DialogClass> OwnersDialogClasses();
std::span<const DialogClass> ChargesDialogClasses();
std::span<const DialogClass> CollectionDialogClasses();
std::span<const DialogClass> QueriesDialogClasses();
std::span<const DialogClass> ParkingDialogClasses();
std::span<const DialogClass> ServicesDialogClasses();
std::span<const DialogClass> StockStaffDialogClasses();
std::span<const DialogClass> UploadDialogClasses();

std::span<const ViewClass> EstateViewClasses();

// The opener's list, read in this order.
std::span<const InternalDialog> OwnersInternalDialogs();
std::span<const InternalDialog> ChargesInternalDialogs();
std::span<const InternalDialog> CollectionInternalDialogs();
std::span<const InternalDialog> ServicesInternalDialogs();
