#pragma once
// The fee summary of the checked cells: per fee name what was due, what was
// received and what is still owed, with a totals row; printed and exported.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

class CQueryKuiZongDlg : public CBusinessDlg {
public:
    explicit CQueryKuiZongDlg(CWnd* parent = nullptr) : CBusinessDlg(20032, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The statement of the summary for an IN list of cell ids.
    static CString GetSummarySql(const CString& cells);

    CListCtrlEx m_list;
    CTreeCtrl m_estateTree;
    CButton m_export;
    CButton m_print;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnPrintButton();
    afx_msg void OnExportButton();
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);

private:
    BOOL FillListCtrl(const CString& query);

    CItemTexts m_estateData;
};
