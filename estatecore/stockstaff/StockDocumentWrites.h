#pragma once
// What the stock-in and stock-out registers write: a document's header, a
// line with the stock it moves, and the removal of documents and lines with
// their stock. Each register's writes name its tables, columns and refusals.
// Every function answers what to tell the operator: empty when written, a
// refusal (nothing written), or the failure with the database's reason.

#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/StockLedger.h"
#include "platform/afx/CString.h"

#include <cstddef>
#include <vector>

// A value a form may not leave empty, and the refusal when it is.
struct StockRequiredValue {
    const char* column;
    const char* refusal;
};

// How several documents or lines are removed: each in a transaction of its own
// (what is gone before a failure stays gone), or all in one.
enum class StockRemovalTransactions { EachAlone, AllInOne };

// What a stock register writes.
struct StockRegisterWrites {
    const char* documentTable;  // the documents, keyed by ID and DOCNUMBER
    const char* lineTable;      // their lines, under PID
    const char* direction;      // "入库" or "出库", in the refusals
    StockLedger::Direction stock;
    StockRemovalTransactions removal;
    std::vector<const char*> headerColumns;  // a header's columns: the number first, the depot second
    std::vector<StockRequiredValue> headerRequired;
    std::vector<const char*> lineColumns;  // a line's columns, the goods code CODENAME among them
    std::vector<StockRequiredValue> lineRequired;
    std::vector<const char*> sameGoods;  // the columns that make a line the same goods twice
    const char* sameGoodsRefusal;
};

extern const StockRegisterWrites kStockInWrites;   // ENTERMATERIAL and ENTERCONTENT
extern const StockRegisterWrites kStockOutWrites;  // EXPORTMATERIAL and EXPORTCONTENT

// A document's header as the form holds it.
struct StockHeader {
    std::vector<CString> values;  // in the order of the register's header columns
    bool modify = false;          // the listed document is changed
    std::vector<CString> listed;  // its columns as the list read them, in the same order
    CString documentId;
};
// Refused when a required value is empty or the number is taken; a changed
// depot moves the stock of the document's lines, refused when the old depot
// cannot give it. A changed document that another desk changed, renumbered
// or removed since it was listed is refused.
Notice SaveStockHeader(const StockRegisterWrites& writes, const StockHeader& header);

// A line as the form holds it, under the listed document.
struct StockLine {
    std::vector<CString> values;  // in the order of the register's line columns; the goods code as picked
    CString documentId;           // the document and its depot
    CString depot;
    bool modify = false;          // the listed line is changed
    std::vector<CString> listed;  // its columns as the list read them, in the order of the line columns
    CString lineId;
};
// Refused when no document is given, a required value is empty, the amount is
// not a positive whole number, the document lists the same goods already, the depot cannot give
// the stock, or the changed line was removed or changed by another desk. A
// change gives the old line's amount back first, so that it counts for the
// new one.
Notice SaveStockLine(const StockRegisterWrites& writes, const StockLine& line);

// A removal: what to tell, and how many of the given documents or lines are
// gone (from the first on) when it was refused or failed part way.
struct StockRemoval {
    Notice notice;
    size_t removed = 0;
};
// Removes the documents, each given by its header columns as the list read
// them, with their lines and their stock; a document that another desk
// changed, renumbered or removed meanwhile is refused.
StockRemoval RemoveStockDocuments(const StockRegisterWrites& writes,
                                  const std::vector<std::vector<CString>>& documents);

// A listed line of a document: its id and its columns as the list read
// them, in the order of the register's line columns.
struct ListedStockLine {
    CString id;
    std::vector<CString> stored;
};
// Removes the lines of a document in that depot with their stock; a line
// that another desk removed or changed meanwhile is refused.
StockRemoval RemoveStockLines(const StockRegisterWrites& writes, const CString& depot,
                              const std::vector<ListedStockLine>& lines);
