#pragma once
// The line form of a stock-in document: adds a line to the document selected
// in the register or changes its selected line (CMaterialDlg::m_bModifyContMode),
// booking the amount into the document's depot.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/stockstaff/StockLedger.h"
#include "platform/afx/win/Controls.h"

class CMaContDlg : public CBusinessDlg, public StockLedger {
public:
    explicit CMaContDlg(CWnd* parent = nullptr) : CBusinessDlg(3004, parent) {}
    ~CMaContDlg() override = default;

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
    BOOL Refuse(const CString& text, const CString& caption = "提示");

    CEdit m_edits[6];
};
