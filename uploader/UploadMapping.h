#pragma once
// Which rows of the account set go to which head-office tables, and how each
// head-office column is filled. The head-office names, their letter case and
// the order of their columns are the head office's format.

#include "platform/afx/CString.h"

#include <vector>

// One upload: by table (a column expression over the local table) or by
// query (a whole query whose first column is the row id, and that id's
// column for the engine's id condition).
struct UploadDescription {
    CString localTable;
    CString remoteTable;
    CString remoteColumns;
    int columnCount = 0;
    CString flag;        // "isup" or "risup"
    CString expression;  // by table: the column expression; by query: the query
    CString idColumn;    // by query only
};

struct UploadMapping {
    std::vector<UploadDescription> byTable;  // in the order they run
    std::vector<UploadDescription> byQuery;  // the isup uploads, then the risup uploads
    UploadDescription bills;
};

// The mapping with the site id (the head-office customer id of this office)
// placed where the head office takes it.
UploadMapping BuildUploadMapping(const CString& siteId);

// A head-office table or one of its columns under the spelling the head
// office gives it, matched without regard to letter case; "" for a name it
// does not have.
CString HeadOfficeTable(const CString& name);
CString HeadOfficeColumn(const CString& table, const CString& name);
