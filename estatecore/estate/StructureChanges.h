#pragma once
// Rows of the estate structure added, changed or removed: by the tree's own
// editors, by the registers (the list-and-form dialogs) and by the removal
// helpers. The tree views of the main window listen; each takes its nodes
// from a change and hands it on to its listener, the graph view, so that a
// change shows at once in the tree and the picture wherever it was made.

#include "platform/afx/CString.h"

#include <vector>

enum class StructureChange { Added, Changed, Removed };

class IStructureListener {
public:
    virtual void StructureChanged(StructureChange change, const CString& id) = 0;

protected:
    ~IStructureListener() = default;
};

void ListenToStructure(IStructureListener* listener);
void StopListeningToStructure(IStructureListener* listener);
// Tells every listener of each row, in order; called once the write that made
// the change is committed.
void TellStructureChanged(StructureChange change, const std::vector<CString>& ids);
