#pragma once
// The line form of a stock-out document: adds a line to the document selected
// in the register or changes its selected line (CExportMa::m_bModifyContMode),
// taking the amount out of the document's depot.

#include "estatecore/stockstaff/CStockLineDlg.h"

class CExportCont : public CStockLineDlg {
public:
    explicit CExportCont(CWnd* parent = nullptr);
    ~CExportCont() override = default;

    static CString m_strCodeName;
};
