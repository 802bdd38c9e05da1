#pragma once
// What the wizard chose to export: the selection records its pages own and the
// three lists that refer to them, read by the export engine.

#include "platform/afx/CString.h"

#include <vector>

// One entity type of ENTITYTYPE.
struct tagTableInfo {
    CString ID;
    CString PID;
    CString NAME;
    CString TABLENAME;
    int bExportData = 0;       // the table's rows are exported
    int bExportStructure = 0;  // the table is chosen at all
    int bDefaultTable = 0;     // one of the model's own tables
};

// One enumeration list of ENUMERATEMAIN.
struct tagEnumTypeInfo {
    CString ID;
    CString PID;
    CString NAME;
};

// One relation of ENTITYRELATION.
struct tagRelationInfo {
    CString ID;
    CString PID;
    CString NAME;
    CString ROLE1;
    CString ROLE2;
    CString ENTITY1;
    CString ENTITY2;
    CString RELATIONTYPE;
    int bObjectsAllowed = 0;  // both related tables are exported with their rows
    int bExportObjectRelation = 0;
    int bExportEntityRelation = 0;
};

// The chosen records in the order of the pages' rows; they own nothing.
extern std::vector<tagTableInfo*> g_ExportTableLst;
extern std::vector<tagEnumTypeInfo*> g_ExportEnumTypeLst;
extern std::vector<tagRelationInfo*> g_ExportRelationLst;

// The model's own tables, whose rows are exported as model rows, never as table data.
bool IsDefaultTableName(const CString& tableName);
