#pragma once
// Outstanding charges of many rooms collected in one step: the fee items and
// estate areas ticked, what the arrears table still owes is listed (once the
// arrears service has finished its computation) and collected as a whole.

#include "estatecore/collection/CollectionWrites.h"
#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

class CChargeBillDlg : public CBusinessDlg {
public:
    explicit CChargeBillDlg(CWnd* parent = nullptr) : CBusinessDlg(20026, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CTreeCtrl m_feeTree;
    CTreeCtrl m_estateTree;
    CListCtrlEx m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnChargeButton();
    afx_msg void OnPrintButton();
    afx_msg void OnSelectButton();
    afx_msg void OnCancelButton();
    afx_msg void OnFilterCheck(UINT id);
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnClickFeeitemTree(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnDestroy();

private:
    void FillFeeItem();
    CString GetAllFeeID();
    CString GetQuerySql();
    // Waits, keeping the window responsive, until the arrears service has
    // finished; FALSE when the operator cancelled or it did not finish in time.
    BOOL WaitForArrearsService();
    void FillListCtrl(const CString& query);
    std::vector<ListedArrear> ListedRows() const;
    // The receipt of the collection made at that time: the rows of its rooms alone.
    static CString ReceiptSql(const CString& time, const std::vector<CString>& rooms);
    CString Filter(int checkId, int editId, const char* format) const;

    CItemTexts m_texts;
    CItemTexts m_estateData;
    BOOL m_waiting = FALSE;
    BOOL m_cancelWait = FALSE;
};
