#pragma once
// The export engine: writes the entity model of the account set (the chosen
// entity types with their properties, enumeration lists and relations) and the
// rows of the chosen tables as an SQL script or as an XML file.

#include "exportdesk/ExportSelection.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CString.h"

#include <xercesc/util/XercesDefs.hpp>

#include <utility>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

// A field of a table: its FIELDNAME and DATATYPE.
using FieldPair = std::pair<CString, CString>;
using FieldPairList = std::vector<FieldPair>;

struct tagExportTableInfo {
    tagTableInfo* pTableInfo = nullptr;
    FieldPairList fields;
};

struct tagDefaultTableInfo {
    tagTableInfo* pTableInfo = nullptr;
    xercesc::DOMElement* pTableElement = nullptr;
};

class CExportDataBase {
public:
    virtual ~CExportDataBase();
    CExportDataBase(const CExportDataBase&) = delete;
    CExportDataBase& operator=(const CExportDataBase&) = delete;

    static CExportDataBase& GetExportDataBase();

    // The script of the current selection; FALSE when the file cannot be written.
    BOOL ExportToSql(const CString& path);
    // 1 when the file was written; 0 when there is no DOM or the file cannot be written.
    int ExportToXml(const CString& path);

private:
    CExportDataBase() = default;

    void ClearWorkingLists();
    const tagExportTableInfo* GetExportTableInfo(const CString& tableName) const;
    const tagDefaultTableInfo* GetDefaultTableInfo(const CString& tableName) const;
    static CString TableFieldsToString(const FieldPairList& fields);

    void WriteCreateTableToSql(const tagTableInfo& table);
    void WriteTableInfoToSql();
    void WriteFieldToSql(tagTableInfo& table);
    void WriteExportDataToSql(const tagTableInfo& table);
    void WriteEnumTypeToSql();
    void WriteRelationToSql();
    BOOL WriteScriptFile(const CString& path);

    void CreateTableElement(xercesc::DOMElement* root);
    void CreateFieldsElement(xercesc::DOMElement* tableElement, tagTableInfo& table);
    void CreateEntityRowsElement();
    void CreateRelationRowsElement();
    void CreateEnumerateElement();
    void CreateSubElement(const CString& parentId, const CString& tableName, xercesc::DOMElement* rows, bool byParent);
    xercesc::DOMElement* AppendRowsElement(const char* tableName);
    xercesc::DOMElement* AppendElement(xercesc::DOMElement* parent, const char* name);
    void AppendCol(xercesc::DOMElement* row, const CString& text);

    static CExportDataBase m_ExportDataBase;

    std::vector<tagExportTableInfo> m_ExportTableInfoLst;
    std::vector<tagDefaultTableInfo> m_DefaultTableInfoLst;
    xercesc::DOMDocument* m_pDocument = nullptr;
    CFile m_File;
    CString m_strScript;  // the script as it is written, put into m_File at the end
};
