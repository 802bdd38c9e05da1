/*
 * Defines the three selection lists, empty until the wizard's pages fill them, and tells the
 * model's own tables by name.
 */
#include "exportdesk/ExportSelection.h"

std::vector<tagTableInfo*> g_ExportTableLst;
std::vector<tagEnumTypeInfo*> g_ExportEnumTypeLst;
std::vector<tagRelationInfo*> g_ExportRelationLst;

bool IsDefaultTableName(const CString& tableName)
{
    // The type table is known here as ENTITYMNG, so the name ENTITYTYPE itself gives false.
    static const char* const kDefaultTables[] = {"ENTITYPROPERTY", "OBJECTRELATION", "ENTITYRELATION", "ENUMERATEMAIN",
                                                 "ENUMERATEVALUE", "OPERATIONMAIN",  "ENTITYMNG"};
    for (const char* name : kDefaultTables) {
        if (tableName == CString(name))
            return true;
    }
    return false;
}
