#pragma once
// The header form of a stock-in document: adds one or changes the document
// selected in the register (CMaterialDlg::m_bModifyMode).

#include "estatecore/stockstaff/CStockHeaderDlg.h"

class CMaItemDlg : public CStockHeaderDlg {
public:
    explicit CMaItemDlg(CWnd* parent = nullptr);
    ~CMaItemDlg() override = default;
};
