#pragma once
// The header form of a stock-out document: adds one or changes the document
// selected in the register (CExportMa::m_bModifyItemMode).

#include "estatecore/stockstaff/CStockHeaderDlg.h"

class CExportItem : public CStockHeaderDlg {
public:
    explicit CExportItem(CWnd* parent = nullptr);
    ~CExportItem() override = default;
};
