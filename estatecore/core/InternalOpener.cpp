/*
 * Finds the opener listed for a class name by walking the folders' tables in array order, then
 * runs it for the room. The first entry with the name wins.
 */
#include "estatecore/core/InternalOpener.h"

#include "estatecore/core/DialogTables.h"

namespace {

// Each folder's dialogs opened from a tile or a hub.
using InternalDialogs = std::span<const InternalDialog> (*)();
constexpr InternalDialogs kInternalDialogs[] = {
    OwnersInternalDialogs,
    ChargesInternalDialogs,
    CollectionInternalDialogs,
    ServicesInternalDialogs,
};

}  // namespace

InternalDialogOpener FindInternalDialogOpener(const CString& className)
{
    for (const InternalDialogs dialogs : kInternalDialogs) {
        for (const InternalDialog& dialog : dialogs()) {
            // An exact comparison: another letter case or a missing namespace finds nothing.
            if (className == CString(dialog.name))
                return dialog.open;
        }
    }
    return nullptr;
}

BOOL OpenInternalDialog(const CString& className, const RoomContext& room)
{
    const InternalDialogOpener open = FindInternalDialogOpener(className);
    return open ? open(room) : FALSE;
}
