#pragma once
// The stock-out register: the documents (EXPORTMATERIAL) and the lines of the
// selected one (EXPORTCONTENT). Documents change through CExportItem and lines
// through CExportCont; the three share the selection through the statics.

#include "estatecore/stockstaff/CStockDocumentDlg.h"

class CExportMa : public CStockDocumentDlg {
public:
    explicit CExportMa(CWnd* parent = nullptr);
    ~CExportMa() override = default;

    // The selected document (id, then number, depot, receiver, department,
    // purpose, date, remark) and line (name, amount, unit price, money,
    // remark, code, line id).
    static CString strItemID, m_strItemCol1, m_strItemCol2, m_strItemCol3, m_strItemCol4, m_strItemCol5, m_strItemCol6,
        m_strItemCol7;
    static CString m_strContCol1, m_strContCol2, m_strContCol3, m_strContCol4, m_strContCol5, m_strContCol6;
    static CString m_strContID;
    static int m_bModifyItemMode;
    static int m_bModifyContMode;

protected:
    void RunItemForm() override;
    void RunContForm() override;
};
