#pragma once
// The holder change of one car space: the months its holder paid beyond the
// current month, their refund (amounts editable in place), and the release
// of the car space, forced when months are still owed.

#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "estatecore/core/Notice.h"
#include "estatecore/parking/CarSpaceWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"
#include "platform/listkit/CListCtrlEditBase.h"
#include "platform/listkit/CListCtrlEx.h"

class CCarVaryDlg : public CDialog {
public:
    explicit CCarVaryDlg(CWnd* parent = nullptr) : CDialog(20023, parent) {}

    void SetCarNum(CString num) { m_num = num; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;
    CListCtrlCurrencyEdit m_amountEditor;
    CListCtrlEdit m_remarkEditor;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnFindButton();
    afx_msg void OnRefundButton();
    afx_msg void OnChangeButton();
    afx_msg void OnForceChangeButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnEditEnd(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);
    afx_msg void OnDestroy();

private:
    void FillRefundList();
    // Lists the paid months after the current one; TRUE when months up to now are owed.
    bool ListRefundableMonths(const CString& room, int currentMonth);
    void ShowTotal();
    // Releases the car space; the forced change also marks later void payments.
    void Change(bool forced);
    // The listed months with their refund amounts, refunded at time.
    CarSpaceRefund Refund(const CString& time) const;

    CString m_num;
    CString m_holderId;
    CString m_room;
    long double m_total = 0;
    CItemTexts m_ids;
    int m_clickedRow = -1;
    CString m_clickedAmount;
    CFont m_warningFont;
};
