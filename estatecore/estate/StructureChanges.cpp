/*
 * Keeps one process-wide list of listener pointers and calls them synchronously, row by row, in
 * the order they registered.
 */
#include "estatecore/estate/StructureChanges.h"

#include <algorithm>

namespace {

std::vector<IStructureListener*>& Listeners()
{
    static std::vector<IStructureListener*> listeners;
    return listeners;
}

}  // namespace

void ListenToStructure(IStructureListener* listener)
{
    Listeners().push_back(listener);
}

void StopListeningToStructure(IStructureListener* listener)
{
    auto& listeners = Listeners();
    // Every entry equal to the pointer goes, so one call also undoes a repeated registration.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void TellStructureChanged(StructureChange change, const std::vector<CString>& ids)
{
    for (const CString& id : ids) {
        for (IStructureListener* listener : Listeners())
            listener->StructureChanged(change, id);
    }
}
