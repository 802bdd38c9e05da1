#pragma once
// The lines of one printed bill with their total; the bill can be voided
// and printed again from here.

#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CListCtrlEx.h"

class CFeeBillInfoDlg : public CDialog {
public:
    enum Outcome { NOTHING = 0, PRINTED = 1114, VOIDED = 1115 };

    explicit CFeeBillInfoDlg(CWnd* parent = nullptr) : CDialog(19066, parent) {}

    // Before DoModal: the bill, whether it may only be looked at, its kind ("0", "1", "2").
    void SetBillInfo(const CString& billId, BOOL readOnly, const CString& kind);
    // After DoModal: VOIDED, PRINTED (and not voided after) or NOTHING.
    int GetState() const { return m_state; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnBlankOutButton();
    afx_msg void OnPrintButton();
    afx_msg void OnDestroy();
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);

private:
    void FillBillItems();

    CString m_billId;
    BOOL m_readOnly = FALSE;
    CString m_kind;
    int m_state = NOTHING;
    CItemTexts m_entityIds;
};
