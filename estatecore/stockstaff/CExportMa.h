#pragma once
// The stock-out register: the documents (EXPORTMATERIAL) and the lines of the
// selected one (EXPORTCONTENT). Documents change through CExportItem and lines
// through CExportCont; the three share the selection through the statics.

#include "estatecore/stockstaff/CStockDocumentDlg.h"

class CExportMa : public CStockDocumentDlg {
public:
    explicit CExportMa(CWnd* parent = nullptr);
    ~CExportMa() override = default;

    // Inside the caller's transaction: the header, the lines of a document
    // given back to stock, one line by its id given back to stock.
    BOOL MyDeleteItem(CString number);
    void DeleteContByNumber(CString number);
    void AddStockByPID(CString id);
    BOOL DeleteCont(CString lineId, CString code, int amount);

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
    DECLARE_MESSAGE_MAP()

    afx_msg void OnAddItem();
    afx_msg void OnModifyItem();
    afx_msg void OnDeleteItem();
    afx_msg void OnAddCont();
    afx_msg void OnModifyCont();
    afx_msg void OnDeleteCont();
};
