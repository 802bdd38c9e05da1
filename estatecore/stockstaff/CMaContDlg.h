#pragma once
// The line form of a stock-in document: adds a line to the document selected
// in the register or changes its selected line (CMaterialDlg::m_bModifyContMode),
// booking the amount into the document's depot.

#include "estatecore/stockstaff/CStockLineDlg.h"

class CMaContDlg : public CStockLineDlg {
public:
    explicit CMaContDlg(CWnd* parent = nullptr);
    ~CMaContDlg() override = default;

    static CString m_strCodeName;
};
