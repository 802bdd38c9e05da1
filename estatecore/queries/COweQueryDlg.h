#pragma once
// What the rooms of the checked cells owe for the checked charge items, read
// from the arrears table once the arrears service has finished: row by row
// with the due dates, or summed per room and item; printed as dunning notes.
// Above the list: when the arrears were last computed, and whether the list is current.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CSortListCtrl.h"

class COweQueryDlg : public CBusinessDlg {
public:
    // Statements of GetQuerySql.
    enum { SUMMARY = 1114, DETAIL = 1115, PRINT = 1116 };

    explicit COweQueryDlg(CWnd* parent = nullptr) : CBusinessDlg(19008, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The statement of the mode; "" when the wait for the arrears service ended without it.
    CString GetQuerySql(int mode);

    CTreeCtrl m_feeTree;
    CTreeCtrl m_estateTree;
    CSortListCtrl m_detail;
    CSortListCtrl m_summary;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnSingleButton();
    afx_msg void OnListButton();
    afx_msg void OnPrintButton();
    afx_msg void OnExportButton();
    afx_msg void OnClickFeeitemTree(NMHDR* header, LRESULT* result);
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingFeeitemTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnDestroy();

private:
    void FillFeeItemTree();
    CString GetAllFeeID();
    BOOL NameIsLegit();
    // Waits, the window answering meanwhile, until the arrears service has
    // finished; FALSE when the operator stopped the wait or it took too long.
    // Then says how current the arrears are.
    BOOL WaitForArrearsService();
    void QueryOwe();
    void FillListCtrl(CSortListCtrl& list, const CString& sql, int mode);
    void Show(BOOL summary);

    CItemTexts m_itemData;
    BOOL m_summaryLoaded = TRUE;
    BOOL m_detailLoaded = TRUE;
    BOOL m_waiting = FALSE;
    BOOL m_cancelWait = FALSE;
};
