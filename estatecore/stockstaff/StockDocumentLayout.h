#pragma once
// What a stock register's windows and its document and line forms are made
// of: the controls, the lists and the statics that hold the selection. What
// the register writes is its StockRegisterWrites. Each register gives its own.

#include "estatecore/stockstaff/StockDocumentWrites.h"
#include "platform/afx/CString.h"

#include <vector>

struct StockDocumentLayout {
    const StockRegisterWrites& writes;
    int items;  // list ids
    int conts;
    int addItem;  // button ids
    int modifyItem;
    int deleteItem;
    int addCont;
    int modifyCont;
    int deleteCont;
    const char* itemTitles;
    const char* contTitles;
    const char* itemQuery;                      // the documents' list columns
    const char* contQuery;                      // format: the list columns of a document's lines, the line id last
    std::vector<const char*> contTableColumns;  // the line table's column that each line list column shows
    CString* itemId;                            // the statics the selection goes to
    std::vector<CString*> itemColumns;          // document list columns from 0 (the depot at 1)
    std::vector<CString*> contColumns;          // line list columns from 1, then column 0
    CString* contId;
    int* itemModifyMode;  // the statics that tell the forms to change, not add
    int* contModifyMode;
};

// The control of a header column.
struct StockHeaderField {
    enum Kind { Edit, Enumeration, Date };
    const char* column;  // one of the register's header columns
    Kind kind;
    int id;
    CString* listed;                    // the register's static with the selected document's value
    const char* enumeration = nullptr;  // the choices of an Enumeration
};

struct StockHeaderLayout {
    const StockRegisterWrites& writes;
    std::vector<StockHeaderField> fields;  // one for each of the register's header columns
    const int* modifyMode;                 // the register's statics: change, not add
    const CString* documentId;
};

// The control of a line column.
struct StockLineField {
    static constexpr int kGoodsPicker = 0;  // the goods code comes from the goods picker, not an edit
    const char* column;                     // one of the register's line columns
    int id;
    CString* listed;  // the register's static with the selected line's value
};

struct StockLineLayout {
    const StockRegisterWrites& writes;
    std::vector<StockLineField> fields;  // one for each of the register's line columns
    CString* codeName;                   // the form's static with the picked goods code
    const int* modifyMode;               // the register's statics: change, not add
    const CString* documentId;
    const CString* depot;
    const CString* lineId;
};
