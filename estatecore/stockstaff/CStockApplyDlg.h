#pragma once
// Purchase applications (STOCKAPPLY) and their lines (STOCKAPPLYCONTENT):
// the list of applications with the application form, and in the part of the
// window that opens to the right, the selected application's lines with the
// line form. Both forms are edited in place; applications move no stock.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CStockApplyDlg : public CBusinessDlg {
public:
    explicit CStockApplyDlg(CWnd* parent = nullptr) : CBusinessDlg(3012, parent) {}
    ~CStockApplyDlg() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void OpenWindow();
    void CloseWindow();
    void FillItemListCtrl();
    void FillContListCtrl(CString id);
    void initDlg();
    void ItemListCtrlSelect();
    void ContListCtrlSelect();
    void ModifyState(int on);
    void ChangeMode(int modify);
    void ChangeModeC(int modify);
    void EnableItem(int enable);
    void EnableCont(int enable);
    void ClearItem();
    void ClearCont();
    int SaveItem();
    int SaveCont();
    void Computing();
    BOOL IsExpanded() const { return m_bExpanded; }

    CListCtrlEx m_itemList;
    CListCtrlEx m_contList;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnExpand();
    afx_msg void OnClickItemList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickContList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddItem();
    afx_msg void OnModifyItem();
    afx_msg void OnDeleteItem();
    afx_msg void OnAddCont();
    afx_msg void OnModifyCont();
    afx_msg void OnDeleteCont();
    afx_msg void OnSelectGoods();
    afx_msg void OnKillfocusAmount();
    afx_msg void OnKillfocusUnitPrice();

private:
    void Resize(int width);
    void EndItemEdit();
    void EndContEdit();
    void SetDate(int id, const CString& text);
    void PickPrefix(int comboId, const CString& text);

    CEdit m_edits[14];
    CString m_strItemID;
    CString m_strItemNumber;
    CString m_strContCode;
    // The application and the line shown, as the lists read them.
    std::vector<CString> m_itemListed;
    std::vector<CString> m_contListed;
    BOOL m_bContSelected = FALSE;
    BOOL m_bExpanded = FALSE;
    BOOL m_bItemEdit = FALSE;
    BOOL m_bContEdit = FALSE;
    BOOL m_bItemModify = FALSE;
    BOOL m_bContModify = FALSE;
};
