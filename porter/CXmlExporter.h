#pragma once
// The porter's files: a table or a query as XML files of a set number of
// rows, and the charge and refund rows kept for the head office as request
// files, one for every run of rows of the same bill. Files are UTF-8 with a
// byte-order mark; an existing file is never replaced. Every value reads back
// as it is stored, but for the characters XML 1.0 cannot carry and the stored
// bytes that are not UTF-8, which are written as U+FFFD and reported with
// their row and column.

#include "platform/afx/CString.h"
#include "platform/rowgate/RowGate.h"

#include <vector>

class CDataPorter;

// Where a text goes: an element's text or an attribute's value.
enum class XmlPlace { Text, Attribute };

class CXmlExporter {
public:
    explicit CXmlExporter(CDataPorter& porter) : m_porter(porter) {}

    void ExportXml(const CString& tableOrQuery, bool tableMode);
    void ExportRequests(bool charges);

private:
    // The value as it is written in that place; where names it in the report
    // of a character that had to be replaced.
    CString Written(const CString& value, XmlPlace place, const CString& where);
    // The same for a value of the row the records stand on, whose stored
    // bytes that are not UTF-8 are reported too.
    CString WrittenCell(const CAdoRecordSet& records, long column, XmlPlace place, const CString& where);
    CString Attributes(const CAdoRecordSet& records, const std::vector<CString>& names, int first, int count, int row);
    // Reports every name that cannot stand as an element's name; false when there is one.
    bool CheckElementNames(const std::vector<CString>& names, bool tableMode);
    CString WriteRequestHeader();
    bool SaveGroupFile(int fileNumber, const CString& text, bool charges);
    bool SaveRequestFile(const CString& baseName, const CString& text, bool keep);
    CString ExportBaseName() const;
    CString RequestFolder() const;
    CString DatabaseName() const;

    CDataPorter& m_porter;
    CString m_folder;
    // The table the rows come from, named in reports; empty for a query.
    CString m_table;
};
