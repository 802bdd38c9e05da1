// The XML file of the export engine: the same selection as the script, one DOM
// document written in GB2312.
#include "basekit/CXMLHelper.h"
#include "exportdesk/CExportDataBase.h"
#include "exportdesk/ExportQueries.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <iostream>

using namespace xercesc;

namespace {

// The converted strings are temporaries that live until the end of the statement, long enough
// because the DOM keeps its own copy.
void SetAttribute(DOMElement* element, const char* name, const CString& value)
{
    element->setAttribute(CXMLHelper(name).unicodeForm(), CXMLHelper(value).unicodeForm());
}

// The file is there and holds the document: the writer reports nothing itself.
BOOL WriteDocument(const CString& path, DOMDocument* document)
{
    try {
        // An earlier file is removed first; otherwise its size could pass the check below although
        // nothing new was written.
        CFileStatus earlier;
        if (CFile::GetStatus(path, earlier))
            CFile::Remove(path);
        CXMLHelper::WriteXMLFile(path, document, "GB2312");
    } catch (...) {
        // Catches everything, since Xerces exceptions do not derive from std::exception; a failed
        // removal of the earlier file ends here too.
        return FALSE;
    }
    CFileStatus status;
    return CFile::GetStatus(path, status) && status.m_size > 0 ? TRUE : FALSE;
}

}  // namespace

// Builds the document in memory, then writes it in one go and gives back 1 or 0. m_pDocument is
// set only between createDocument and release, so the element helpers can be called only from
// within CreateTableElement's run.
int CExportDataBase::ExportToXml(const CString& path)
{
    // CreateTableElement and CreateFieldsElement only append to the working lists, so each export
    // has to start from empty ones.
    ClearWorkingLists();
    XMLPlatformUtils::Initialize();
    DOMImplementation* implementation =
        DOMImplementationRegistry::getDOMImplementation(CXMLHelper("Core").unicodeForm());
    if (!implementation) {
        std::cerr << "Requested implementation is not supported" << std::endl;
        // Xerces counts its Initialize calls, so this early return needs its own matching
        // Terminate.
        XMLPlatformUtils::Terminate();
        return 0;
    }
    m_pDocument = implementation->createDocument(nullptr, CXMLHelper("DataBase").unicodeForm(), nullptr,
                                                 XMLPlatformUtils::fgMemoryManager);
    CreateTableElement(m_pDocument->getDocumentElement());
    std::cout << "The tree just created contains: "
              << m_pDocument->getElementsByTagName(CXMLHelper("*").unicodeForm())->getLength() << " elements."
              << std::endl;
    const BOOL written = WriteDocument(path, m_pDocument);
    // The document has to be released before Terminate takes down the memory manager it was
    // allocated from.
    m_pDocument->release();
    m_pDocument = nullptr;
    // These entries point to Table elements that were freed with the document.
    m_DefaultTableInfoLst.clear();
    XMLPlatformUtils::Terminate();
    return written ? 1 : 0;
}

// The document owns the new element and frees it on release, so callers never delete what they get
// back.
DOMElement* CExportDataBase::AppendElement(DOMElement* parent, const char* name)
{
    DOMElement* element = m_pDocument->createElement(CXMLHelper(name).unicodeForm());
    parent->appendChild(element);
    return element;
}

// A Col carries no field name: its meaning comes from its position, which has to match the order
// of the Field elements. Markup characters in the text are escaped by the writer, so <A&B> can be
// passed as it is.
void CExportDataBase::AppendCol(DOMElement* row, const CString& text)
{
    AppendElement(row, "Col")->appendChild(m_pDocument->createTextNode(CXMLHelper(text).unicodeForm()));
}

// Works in two passes. The loop first creates the Table element and field list of each chosen
// table; only then can the three calls at the end look up those lists and add rows to the model's
// own tables, whatever the order of choice was.
void CExportDataBase::CreateTableElement(DOMElement* root)
{
    for (tagTableInfo* table : g_ExportTableLst) {
        DOMElement* tableElement = AppendElement(root, "Table");
        SetAttribute(tableElement, "NAME", ScriptTableName(table->TABLENAME));
        CreateFieldsElement(tableElement, *table);
        // The model's own tables are left out here, as their rows are filtered by the selection
        // and added after the loop. OPERATIONMAIN is among them but none of the later steps adds
        // rows to it, so it has Fields alone.
        if (table->bExportData == 1 && table->bDefaultTable == 0)
            CreateSubElement(CString(), table->TABLENAME, AppendElement(tableElement, "Rows"), false);
        if (table->bDefaultTable == 1)
            m_DefaultTableInfoLst.push_back({table, tableElement});
    }
    CreateEntityRowsElement();
    CreateRelationRowsElement();
    CreateEnumerateElement();
}

// Writes the field descriptions and keeps names and types in m_ExportTableInfoLst for the row
// queries. Using one reading for both keeps the n-th Col of a row in line with the n-th Field. A
// table without properties, such as MEMO in the test model, still gets an entry, with an empty
// list.
void CExportDataBase::CreateFieldsElement(DOMElement* tableElement, tagTableInfo& table)
{
    DOMElement* fieldsElement = AppendElement(tableElement, "Fields");
    CString sql;
    sql.Format("SELECT FIELDNAME, DATATYPE, DEFAULTVALUE FROM ENTITYPROPERTY WHERE PID = '%s'", DoubleQuotes(table.ID));
    // Only the address of the table record is kept, so the record has to stay alive during the
    // export.
    tagExportTableInfo entry{&table, {}};
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    for (; !records.IsEOF(); records.MoveNext()) {
        DOMElement* field = AppendElement(fieldsElement, "Field");
        SetAttribute(field, "NAME", records.GetCollectStr(0));
        SetAttribute(field, "DATATYPE", records.GetCollectStr(1));
        SetAttribute(field, "DEFAULTVALUE", records.GetCollectStr(2));
        entry.fields.emplace_back(records.GetCollectStr(0), records.GetCollectStr(1));
    }
    records.CloseConnection();
    m_ExportTableInfoLst.push_back(std::move(entry));
}

// A default table that was not chosen has no element: its rows have nowhere to go and are left out.
DOMElement* CExportDataBase::AppendRowsElement(const char* tableName)
{
    const tagDefaultTableInfo* info = GetDefaultTableInfo(tableName);
    return info ? AppendElement(info->pTableElement, "Rows") : nullptr;
}

// Writes one type row for each chosen table, then the properties of just those types, so types
// that were not chosen leave no trace. The Col holds the stored TABLENAME: the type table's row
// says ENTITYMNG although its Table element is named ENTITYTYPE.
void CExportDataBase::CreateEntityRowsElement()
{
    DOMElement* entityRows = AppendRowsElement("ENTITYMNG");
    DOMElement* propertyRows = AppendRowsElement("ENTITYPROPERTY");
    for (const tagTableInfo* table : g_ExportTableLst) {
        if (entityRows) {
            DOMElement* row = AppendElement(entityRows, "Row");
            SetAttribute(row, "ID", table->ID);
            SetAttribute(row, "PID", table->PID);
            SetAttribute(row, "NAME", table->NAME);
            AppendCol(row, table->TABLENAME);
        }
        if (propertyRows)
            CreateSubElement(table->ID, "ENTITYPROPERTY", propertyRows, true);
    }
}

void CExportDataBase::CreateRelationRowsElement()
{
    DOMElement* relationRows = AppendRowsElement("ENTITYRELATION");
    DOMElement* objectRows = AppendRowsElement("OBJECTRELATION");
    const tagExportTableInfo* relationTable = GetExportTableInfo("ENTITYRELATION");
    for (const tagRelationInfo* relation : g_ExportRelationLst) {
        // Without ENTITYRELATION among the chosen tables the object links are left out as well.
        if (!relationRows)
            break;
        DOMElement* row = AppendElement(relationRows, "Row");
        SetAttribute(row, "ID", relation->ID);
        SetAttribute(row, "PID", relation->PID);
        SetAttribute(row, "NAME", relation->NAME);
        // Both conditions count: the user asked for the links, and OBJECTRELATION was chosen and
        // so has a place for them.
        if (relation->bExportObjectRelation == 1 && objectRows)
            CreateSubElement(relation->ID, "OBJECTRELATION", objectRows, true);
        const std::pair<const char*, CString> values[] = {{"ENTITY1", relation->ENTITY1},
                                                          {"ENTITY2", relation->ENTITY2},
                                                          {"ROLE1", relation->ROLE1},
                                                          {"ROLE2", relation->ROLE2},
                                                          {"RELATIONTYPE", relation->RELATIONTYPE}};
        // relationRows is set here, so ENTITYRELATION was chosen and CreateFieldsElement stored
        // its list. The Cols follow that list, not the order of values, and an unknown field gives
        // an empty Col. With the test model's fields ENTITY1, RELATIONTYPE and REMARK, relation r1
        // gives 房屋, 一对多 and an empty Col.
        for (const FieldPair& field : relationTable->fields) {
            CString text;
            for (const auto& [name, value] : values) {
                if (field.first == CString(name))
                    text = value;
            }
            AppendCol(row, text);
        }
    }
}

// List rows have attributes alone and no Col. A list without values still gets its own row, and
// simply adds nothing under ENUMERATEVALUE.
void CExportDataBase::CreateEnumerateElement()
{
    DOMElement* listRows = AppendRowsElement("ENUMERATEMAIN");
    DOMElement* valueRows = AppendRowsElement("ENUMERATEVALUE");
    for (const tagEnumTypeInfo* list : g_ExportEnumTypeLst) {
        if (listRows) {
            DOMElement* row = AppendElement(listRows, "Row");
            SetAttribute(row, "ID", list->ID);
            SetAttribute(row, "PID", list->PID);
            SetAttribute(row, "NAME", list->NAME);
        }
        if (valueRows)
            CreateSubElement(list->ID, "ENUMERATEVALUE", valueRows, true);
    }
}

// Copies rows of a table from the database into the given element. With byParent only the rows
// whose PID is parentId are read; without it parentId is ignored and the whole table is copied.
void CExportDataBase::CreateSubElement(const CString& parentId, const CString& tableName, DOMElement* rows,
                                       bool byParent)
{
    const tagExportTableInfo* info = GetExportTableInfo(tableName);
    // A table without a stored field list is read by ID, PID and NAME alone, and its rows get no
    // Col.
    const FieldPairList fields = info ? info->fields : FieldPairList();
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(SelectRowsSql(fields, tableName, byParent ? &parentId : nullptr), records);
    for (; !records.IsEOF(); records.MoveNext()) {
        DOMElement* row = AppendElement(rows, "Row");
        SetAttribute(row, "ID", records.GetCollectStr(0));
        SetAttribute(row, "PID", records.GetCollectStr(1));
        SetAttribute(row, "NAME", records.GetCollectStr(2));
        // Row h1 of the test model's FLAT gives the Cols 18, 三房 and O'Neil, in the order of its
        // Field elements.
        for (size_t field = 0; field < fields.size(); ++field)
            AppendCol(row, FieldValue(records, fields, field));
    }
    records.CloseConnection();
}
