#pragma once
// The editors of the estate structure as the tree and the tiles run them:
// each runs its dialog modally and tells what was saved.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

struct EditorOutcome {
    CString id;            // the row saved (empty: nothing was saved)
    CString name;          // its name after the run
    BOOL changed = FALSE;  // the editor reports a change (an estate: always after a run)
};

// The estate editor; kind word "小区", "商务楼" or "商铺". An empty id adds.
EditorOutcome RunEstateEditor(const CString& id, const CString& kindWord);
// The building editor of an ordinary estate: adds under the estate, or changes the building.
EditorOutcome RunBuildingEditor(const CString& estateId, const CString& buildingId);
// The building-group editor: a building of a commercial estate (parkGroup
// FALSE) or a park group, added under the estate or changed.
EditorOutcome RunFloorsEditor(const CString& estateId, const CString& id, BOOL parkGroup);
// The cell editor of an ordinary building: adds under the building, or changes the cell.
EditorOutcome RunCellEditor(const CString& buildingId, const CString& cellId);
// The cell-group editor: a floor of a commercial building (park FALSE) or a
// park of a park group, added under the parent or changed.
EditorOutcome RunFloorEditor(const CString& parentId, const CString& id, BOOL park);
