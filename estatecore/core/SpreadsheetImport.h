#pragma once
// Loading companies, owners, clients or room areas from a workbook's sheet
// "Sheet1" into the account set, all rows in one transaction, begun when the
// first row is written.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

enum class ImportKind { Company, Owner, Client, RoomArea };

// The kind named by the import dialog's choice ("公司信息", "业主信息",
// "客户信息", "房间面积"); Company for any other text.
ImportKind ImportKindOf(const CString& choice);

// Imports the file; a room number is the prefix (with "-" appended when not
// empty) followed by the sheet's 房间号. What to tell the operator: success,
// failure, or that the sheet gave nothing to import.
Notice ImportSpreadsheet(ImportKind kind, const CString& path, const CString& prefix);
