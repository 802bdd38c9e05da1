#pragma once
// The line form of a stock document: adds a line to the document selected in
// its register or changes its selected line, moving the amount into or out of
// the document's depot. Each register's form gives its layout.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/StockLedger.h"
#include "platform/afx/win/Controls.h"

#include <memory>
#include <utility>
#include <vector>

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

class CStockLineDlg : public CBusinessDlg {
public:
    CStockLineDlg(UINT templateId, StockLineLayout layout, CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    void Computing();

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnSelectGoods();
    afx_msg void OnKillfocusAmount();
    afx_msg void OnKillfocusUnitPrice();

private:
    // The field of a column of the table; the goods code's is "CODENAME".
    const StockLineField& Field(const char* column) const;
    // The typed or picked value of a column.
    CString ValueOf(const char* column);
    Notice Save(const CString& amount);

    const StockLineLayout m_layout;
    std::vector<std::unique_ptr<CEdit>> m_edits;
};
