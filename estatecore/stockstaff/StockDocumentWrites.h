#pragma once
// What the stock-in and stock-out registers write: a document's header, a
// line with the stock it moves, and the removal of documents and lines with
// their stock. Each register's layout names its tables and columns. Every
// function answers what to tell the operator: empty when written, a refusal
// (nothing written), or the failure with the database's reason.

#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/StockDocumentLayout.h"

#include <cstddef>
#include <vector>

// A document's header as the form holds it.
struct StockHeader {
    std::vector<CString> values;  // in the order of the layout's fields: the number, the depot, ...
    bool modify = false;          // the listed document is changed
    CString listedNumber;         // its number, depot and id as listed
    CString listedDepot;
    CString documentId;
};
// Refused when a required value is empty or the number is taken; a changed
// depot moves the stock of the document's lines, refused when the old depot
// cannot give it. A changed document that another desk removed meanwhile is
// refused.
Notice SaveStockHeader(const StockHeaderLayout& layout, const StockHeader& header);

// A line as the form holds it, under the listed document.
struct StockLine {
    std::vector<CString> values;  // in the order of the layout's fields; the goods code as picked
    CString documentId;           // the document and its depot
    CString depot;
    bool modify = false;  // the listed line is changed
    CString listedCode;   // its goods code, amount and id as listed
    CString listedAmount;
    CString lineId;
};
// Refused when no document is given, a required value is empty, the amount is
// not a positive whole number, the document lists the same goods already, the depot cannot give
// the stock, or the changed line was removed or changed by another desk. A
// change gives the old line's amount back first, so that it counts for the
// new one.
Notice SaveStockLine(const StockLineLayout& layout, const StockLine& line);

// A removal: what to tell, and how many of the given documents or lines are
// gone (from the first on) when it was refused or failed part way.
struct StockRemoval {
    Notice notice;
    size_t removed = 0;
};
// Removes the documents of those numbers with their lines and their stock;
// a document that another desk removed meanwhile is refused.
StockRemoval RemoveStockDocuments(const StockDocumentLayout& layout, const std::vector<CString>& numbers);

// A listed line of a document: its id, goods code and amount.
struct ListedStockLine {
    CString id;
    CString code;
    int amount = 0;
};
// Removes the lines of a document in that depot with their stock.
StockRemoval RemoveStockLines(const StockDocumentLayout& layout, const CString& depot,
                              const std::vector<ListedStockLine>& lines);
