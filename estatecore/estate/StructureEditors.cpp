#include "estatecore/estate/StructureEditors.h"

EditorOutcome RunEstateEditor(const CString&, const CString&)
{
    return {};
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
