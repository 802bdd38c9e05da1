#pragma once
// The line form of a stock document: adds a line to the document selected in
// its register or changes its selected line, moving the amount into or out of
// the document's depot. Each register's form gives its layout.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/stockstaff/StockDocumentLayout.h"
#include "platform/afx/win/Controls.h"

#include <memory>
#include <vector>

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
    // The field of a line column of the register.
    const StockLineField& Field(const char* column) const;
    // The listed value of a column of the table; the goods code's is "CODENAME".
    const CString& Listed(const char* column) const;

    const StockLineLayout m_layout;
    std::vector<std::unique_ptr<CEdit>> m_edits;
};
