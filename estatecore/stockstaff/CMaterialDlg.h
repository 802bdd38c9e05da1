#pragma once
// The stock-in register: the documents (ENTERMATERIAL) and the lines of the
// selected one (ENTERCONTENT). Documents change through CMaItemDlg and lines
// through CMaContDlg; the three share the selection through the statics.

#include "estatecore/stockstaff/CStockDocumentDlg.h"

class CMaterialDlg : public CStockDocumentDlg {
public:
    explicit CMaterialDlg(CWnd* parent = nullptr);
    ~CMaterialDlg() override = default;

    // The selected document (id, then number, depot, buyer, keeper, date) and
    // line (name, amount, unit price, money, supplier, remark, code, line id).
    static CString strItemID, strItemCol1, strItemCol2, strItemCol3, strItemCol4, strItemCol5;
    static CString strContCol1, strContCol2, strContCol3, strContCol4, strContCol5, strContCol6, strContCol7;
    static CString strContID;
    static int m_bModifyMode;
    static int m_bModifyContMode;

protected:
    void RunItemForm() override;
    void RunContForm() override;
};
