#pragma once
// The stock-out register: the documents (EXPORTMATERIAL) and the lines of the
// selected one (EXPORTCONTENT). Documents change through CExportItem and lines
// through CExportCont; the three share the selection through the statics.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CExportMa : public CBusinessDlg {
public:
    explicit CExportMa(CWnd* parent = nullptr) : CBusinessDlg(3007, parent) {}
    ~CExportMa() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void FillItemListCtrl();
    void FillContListCtrl(CString id);
    void initDlg();
    void ModifyState(int on);
    void ItemListCtrlSelect();
    void ContListCtrlSelect();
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

    CListCtrlEx m_itemList;
    CListCtrlEx m_contList;

protected:
    DECLARE_MESSAGE_MAP()

    afx_msg void OnClickItemList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedItemList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickContList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddItem();
    afx_msg void OnModifyItem();
    afx_msg void OnDeleteItem();
    afx_msg void OnAddCont();
    afx_msg void OnModifyCont();
    afx_msg void OnDeleteCont();

private:
    BOOL CheckItemSelected(const CString& text);
    BOOL CheckContSelected();
    void AfterContForm();

    BOOL m_bContSelected = FALSE;
    std::vector<CString> m_contIds;  // the line id of each row of the line list
};
