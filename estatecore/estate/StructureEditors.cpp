#include "estatecore/estate/StructureEditors.h"

#include "estatecore/estate/CEstateEDlg.h"

EditorOutcome RunEstateEditor(const CString& id, const CString& kindWord)
{
    CEstateEDlg dialog;
    dialog.SetModify(id.IsEmpty() ? 0 : 1, id, kindWord);
    dialog.DoModal();
    // A changed estate keeps its id; an added one has an id only once saved.
    return {dialog.GetID(), dialog.GetName(), !dialog.GetID().IsEmpty()};
}

EditorOutcome RunBuildingEditor(const CString&, const CString&)
{
    return {};
}

EditorOutcome RunFloorsEditor(const CString&, const CString&, BOOL)
{
    return {};
}

EditorOutcome RunCellEditor(const CString&, const CString&)
{
    return {};
}

EditorOutcome RunFloorEditor(const CString&, const CString&, BOOL)
{
    return {};
}
