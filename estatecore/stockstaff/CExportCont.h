#pragma once
// The line form of a stock-out document: adds a line to the document selected
// in the register or changes its selected line (CExportMa::m_bModifyContMode),
// taking the amount out of the document's depot.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/stockstaff/StockLedger.h"
#include "platform/afx/win/Controls.h"

class CExportCont : public CBusinessDlg, public StockLedger {
public:
    explicit CExportCont(CWnd* parent = nullptr) : CBusinessDlg(3009, parent) {}
    ~CExportCont() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    void Computing();

    static CString m_strCodeName;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnSelectGoods();
    afx_msg void OnKillfocusAmount();
    afx_msg void OnKillfocusUnitPrice();

private:
    CEdit m_edits[5];
};
