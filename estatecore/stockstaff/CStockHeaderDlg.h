#pragma once
// The header form of a stock document: adds one or changes the document
// selected in its register; a changed depot moves the stock of the lines.
// Each register's form gives its layout.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/stockstaff/StockLedger.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"

#include <memory>
#include <utility>
#include <vector>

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

class CStockHeaderDlg : public CBusinessDlg {
public:
    CStockHeaderDlg(UINT templateId, StockHeaderLayout layout, CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    // A stored date "y-m-d" as a new time at midnight; the caller frees it.
    static CTime* SetTime(CString text);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString ValueOf(const StockHeaderField& field);
    // Inside the caller's transaction: FALSE when a depot cannot give the stock.
    BOOL MoveStock(const CString& from, const CString& to);
    CString WriteStatement(const std::vector<CString>& values) const;

    const StockHeaderLayout m_layout;
    std::vector<std::unique_ptr<CEdit>> m_edits;
};
