#pragma once
// The header form of a stock document: adds one or changes the document
// selected in its register; a changed depot moves the stock of the lines.
// Each register's form gives its layout.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/stockstaff/StockDocumentLayout.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"

#include <memory>
#include <vector>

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
    // The field of a header column of the register.
    const StockHeaderField& Field(const char* column) const;
    CString ValueOf(const StockHeaderField& field);

    const StockHeaderLayout m_layout;
    std::vector<std::unique_ptr<CEdit>> m_edits;
};
