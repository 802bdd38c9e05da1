#include "estatecore/estate/StructureEditors.h"

#include "estatecore/estate/CBuildingEDlg.h"
#include "estatecore/estate/CCellEDlg.h"
#include "estatecore/estate/CEstateEDlg.h"
#include "estatecore/estate/CFloorsDlg.h"

// In every editor an added row has an id only once it was saved; a changed
// row keeps its id, and its name is the one saved (or the one it had).

EditorOutcome RunEstateEditor(const CString& id, const CString& kindWord)
{
    CEstateEDlg dialog;
    dialog.SetModify(id.IsEmpty() ? 0 : 1, id, kindWord);
    dialog.DoModal();
    return {dialog.GetID(), dialog.GetName(), !dialog.GetID().IsEmpty()};
}

EditorOutcome RunBuildingEditor(const CString& estateId, const CString& buildingId)
{
    CBuildingEDlg dialog;
    dialog.SetModify(buildingId.IsEmpty() ? 0 : 1, estateId, buildingId);
    dialog.DoModal();
    return {dialog.GetID(), dialog.GetName(), dialog.GetChangeState() != 0};
}

EditorOutcome RunFloorsEditor(const CString& estateId, const CString& id, BOOL parkGroup)
{
    CFloorsDlg dialog;
    dialog.SetInfo(estateId, id);
    dialog.SetType(parkGroup ? 1 : 0);
    dialog.DoModal();
    return {dialog.GetID(), dialog.GetName(), dialog.GetChangeState() != 0};
}

EditorOutcome RunCellEditor(const CString& buildingId, const CString& cellId)
{
    CCellEDlg dialog;
    dialog.SetInfo(cellId, buildingId);
    dialog.DoModal();
    return {dialog.GetID(), dialog.GetName(), FALSE};
}

EditorOutcome RunFloorEditor(const CString& parentId, const CString& id, BOOL park)
{
    CFloorDlg dialog;
    dialog.SetInfo(parentId, id);
    dialog.SetType(park ? 1 : 0);
    dialog.DoModal();
    return {dialog.GetID(), dialog.GetName(), FALSE};
}
