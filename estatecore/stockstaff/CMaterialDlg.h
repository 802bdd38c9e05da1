#pragma once
// The stock-in register: the documents (ENTERMATERIAL) and the lines of the
// selected one (ENTERCONTENT). Documents change through CMaItemDlg and lines
// through CMaContDlg; the three share the selection through the statics.

#include "estatecore/stockstaff/CStockDocumentDlg.h"

class CMaterialDlg : public CStockDocumentDlg {
public:
    explicit CMaterialDlg(CWnd* parent = nullptr);
    ~CMaterialDlg() override = default;

    // A line that another desk removed or changed since it was listed.
    enum : int { kLineGone = -3 };
    // Inside the caller's transaction: the header, the lines of a document
    // with their stock (0 done, -1 not in stock), one line by its id with its
    // stock (StockLedger's codes, or kLineGone).
    BOOL MyDeleteItem(CString number);
    int DeleteContByNumber(CString number);
    int SubtractStockByPID(CString id);
    int DeleteCont(CString lineId, CString code, int amount);

    // The selected document (id, then number, depot, buyer, keeper, date) and
    // line (name, amount, unit price, money, supplier, remark, code, line id).
    static CString strItemID, strItemCol1, strItemCol2, strItemCol3, strItemCol4, strItemCol5;
    static CString strContCol1, strContCol2, strContCol3, strContCol4, strContCol5, strContCol6, strContCol7;
    static CString strContID;
    static int m_bModifyMode;
    static int m_bModifyContMode;

protected:
    DECLARE_MESSAGE_MAP()

    afx_msg void OnAddItem();
    afx_msg void OnModifyItem();
    afx_msg void OnDeleteItem();
    afx_msg void OnAddCont();
    afx_msg void OnModifyCont();
    afx_msg void OnDeleteCont();
};
