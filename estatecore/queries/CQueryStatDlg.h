#pragma once
// The collection statistics by operator for the checked fee items; refunds
// and refunded deposits are not limited to any rooms.

#include "estatecore/queries/CFeeBalanceDlg.h"

class CQueryStatDlg : public CFeeBalanceDlg {
public:
    explicit CQueryStatDlg(CWnd* parent = nullptr) : CFeeBalanceDlg(20022, 19149, parent) {}

protected:
    afx_msg void OnClickFeeTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingFeeTree(NMHDR* header, LRESULT* result);

    void FillTree() override;
    BOOL WriteSelection() override;
    const char* Procedure() const override { return "QueryStat"; }
    CString RefundCondition() const override;
    CString DepositCondition() const override { return ""; }
    const char* const* DepositLabels() const override;

    DECLARE_MESSAGE_MAP()

private:
    // "''" followed by the quoted item data, or texts, of the checked items below the root.
    CString GetAllFeeID();
    CString GetAllNames() const;
    HTREEITEM AddItem(HTREEITEM parent, const CString& text, const CString& data);

    CString m_names;  // the IN list of the checked fee names of the last run
};
