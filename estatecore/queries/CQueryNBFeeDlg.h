#pragma once
// The non-business fees collected from clients for chosen fee items in a
// time window (mode 1049) or their refunds (1050): listed with their totals,
// printed as bills, exported and refunded.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CSortListCtrl.h"

#include <vector>

class CQueryNBFeeDlg : public CBusinessDlg {
public:
    explicit CQueryNBFeeDlg(CWnd* parent = nullptr) : CBusinessDlg(20020, parent) {}

    // 24003 collected fees, 24006 their refunds.
    BOOL SendMessageA(UINT id, void* param) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    int GetMode() const { return m_mode; }

    CTreeCtrl m_feeTree;
    CComboBox m_printed;
    CComboBox m_payment;
    // Bound, so that a quote typed into them is refused.
    CEdit m_numEdit;
    CEdit m_nameEdit;
    CEdit m_opEdit;
    CSortListCtrl m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnPrintButton();
    afx_msg void OnExportButton();
    afx_msg void OnSelectButton();
    afx_msg void OnCancelButton();
    afx_msg void OnFilterCheck(UINT id);
    afx_msg void OnClickFeeitemTree(NMHDR* header, LRESULT* result);
    afx_msg void OnRclickResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CString Filter(int checkId, int editId) const;
    CString Conditions() const;
    CString GetQuery(const CString& start, const CString& end);
    void FillListCtrl(const CString& query);
    int TrailerRows() const { return m_mode == 1050 ? 2 : 4; }
    int RecordRows() const { return m_list.GetItemCount() - TrailerRows(); }
    int AmountColumn() const { return m_mode == 1050 ? 6 : 7; }
    void OnRefund();

    int m_mode = 1049;
    CString m_query;
    BOOL m_printable = TRUE;
    CItemTexts m_ids;
};
