#pragma once
// The decoration state of the rooms of the checked cells with the deposits
// and fees of their decoration, paid, refunded and owed, and their totals;
// exported to a spreadsheet.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

namespace first {

class CFitQueryDlg : public CBusinessDlg {
public:
    explicit CFitQueryDlg(CWnd* parent = nullptr) : CBusinessDlg(4119, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CTreeCtrl m_estateTree;
    CComboBox m_state;
    CListCtrlEx m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnExportButton();
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnShowWindow(BOOL show, UINT status);

private:
    // Fills the cell table and gives the procedure call.
    CString GetSql(const CString& cells, const CString& name, const CString& state);
    void FillListCtrl(const CString& call);

    CItemTexts m_estateData;
};

}  // namespace first
