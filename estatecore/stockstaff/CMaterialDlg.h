#pragma once
// The stock-in register: the documents (ENTERMATERIAL) and the lines of the
// selected one (ENTERCONTENT). Documents change through CMaItemDlg and lines
// through CMaContDlg; the three share the selection through the statics.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CMaterialDlg : public CBusinessDlg {
public:
    explicit CMaterialDlg(CWnd* parent = nullptr) : CBusinessDlg(3003, parent) {}
    ~CMaterialDlg() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void FillItemListCtrl();
    void FillContListCtrl(CString id);
    void initDlg();
    void ModifyState(int on);
    void ItemListCtrlSelect();
    void ContListCtrlSelect();
    // Inside the caller's transaction: the header, the lines of a document
    // with their stock (0 done, -1 not in stock), one line by its id with its stock.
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
