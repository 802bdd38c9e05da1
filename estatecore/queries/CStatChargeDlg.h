#pragma once
// The charge statistics by operator for the rooms of the checked cells.

#include "estatecore/queries/CFeeBalanceDlg.h"

class CStatChargeDlg : public CFeeBalanceDlg {
public:
    explicit CStatChargeDlg(CWnd* parent = nullptr) : CFeeBalanceDlg(19017, 19075, parent) {}

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnShowWindow(BOOL show, UINT status);

    void FillTree() override;
    BOOL WriteSelection() override;
    const char* Procedure() const override { return "stat"; }
    CString RefundCondition() const override;
    CString DepositCondition() const override;
    const char* const* DepositLabels() const override;

private:
    CString m_cells;  // the IN list of the checked cells of the last run
};
