#pragma once
// The porter's files: a table or a query as XML files of a set number of
// rows, and the charge and refund rows kept for the head office as request
// files, one for every run of rows of the same bill. Files are UTF-8 with a
// byte-order mark; an existing file is never replaced.

#include "platform/afx/CString.h"

class CDataPorter;

class CXmlExporter {
public:
    explicit CXmlExporter(CDataPorter& porter) : m_porter(porter) {}

    void ExportXml(const CString& tableOrQuery, bool tableMode);
    void ExportRequests(bool charges);

private:
    CString WriteRequestHeader() const;
    bool SaveGroupFile(int fileNumber, const CString& text, bool charges);
    bool SaveRequestFile(const CString& baseName, const CString& text, bool keep);
    CString ExportBaseName() const;
    CString RequestFolder() const;
    CString DatabaseName() const;

    CDataPorter& m_porter;
    CString m_folder;
};
