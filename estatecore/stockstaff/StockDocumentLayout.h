#pragma once
// What a stock register and its document and line forms are made of: the
// tables, the columns, the way the lines move stock, the controls and the
// statics that hold the selection. Each register gives its own.

#include "estatecore/stockstaff/StockLedger.h"
#include "platform/afx/CString.h"

#include <utility>
#include <vector>

class CWnd;

struct StockDocumentLayout {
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
    const char* itemQuery;      // the documents' list columns
    const char* contQuery;      // format: the list columns of a document's lines, the line id last
    const char* documentTable;  // the documents, keyed by ID and DOCNUMBER
    const char* lineTable;      // their lines, under PID
    const char* direction;      // "入库" or "出库", in the refusals
    StockLedger::Direction stock;
    // Deleting several documents or lines: each in a transaction of its own
    // (what is gone before a failure stays gone), or all in one.
    bool rowsAlone;
    CString* itemId;                    // the statics the selection goes to
    std::vector<CString*> itemColumns;  // document list columns from 0 (the depot at 1)
    std::vector<CString*> contColumns;  // line list columns from 1, then column 0
    CString* contId;
    int* itemModifyMode;  // the statics that tell the forms to change, not add
    int* contModifyMode;
    void (*itemForm)(CWnd* parent);  // runs the document form, then the line form
    void (*contForm)(CWnd* parent);
};

struct StockHeaderField {
    enum Kind { Edit, Enumeration, Date };
    Kind kind;
    int id;
    const char* column;       // in the documents' table
    CString* listed;          // the register's static with the selected document's value
    const char* enumeration;  // the choices of an Enumeration
};

struct StockHeaderLayout {
    const char* table;      // the documents
    const char* lineTable;  // their lines, under PID
    StockLedger::Direction stock;
    std::vector<StockHeaderField> fields;  // in the order of the table's columns; the number first, the depot second
    std::vector<std::pair<int, const char*>> required;  // a control that may not stay empty, and the refusal
    const int* modifyMode;                              // the register's statics: change, not add
    const CString* documentId;
};

struct StockLineField {
    int id;              // the edit; 0 for the goods code, which comes from the goods picker
    const char* column;  // in the lines' table
    CString* listed;     // the register's static with the selected line's value
};

struct StockLineLayout {
    const char* table;  // the lines, under PID
    StockLedger::Direction stock;
    std::vector<StockLineField> fields;                 // in the order of the table's columns
    std::vector<std::pair<int, const char*>> required;  // an edit that may not stay empty, and the refusal
    std::vector<const char*> sameGoods;                 // the columns that make a line the same goods twice
    const char* sameGoodsRefusal;
    CString* codeName;      // the form's static with the picked goods code
    const int* modifyMode;  // the register's statics: change, not add
    const CString* documentId;
    const CString* depot;
    const CString* lineId;
};
