#pragma once
// The refunds page of one room: everything refundable (later months of
// property and car-space fees, cyclic charges not yet ended, the holder's
// deposits and pending hand-entered lines), refunded together as one refund.

#include "estatecore/collection/RefundWrites.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/InternalOpener.h"
#include "estatecore/core/ItemTexts.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CListCtrlEditBase.h"
#include "platform/listkit/CListCtrlEx.h"

class CRefundmentDlg : public CDialog {
public:
    explicit CRefundmentDlg(CWnd* parent = nullptr) : CDialog(20011, parent) {}

    void SetRoomID(const CString& room) { m_strRoomID = room; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;
    CListCtrlCurrencyEdit m_amountEditor;
    CListCtrlEdit m_remarkEditor;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnRefund();
    afx_msg void OnCloseButton();
    afx_msg void OnLoadRoom();
    afx_msg void OnDestroy();
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnKillfocusTotal();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);
    afx_msg LRESULT OnCellEdited(WPARAM wParam, LPARAM lParam);

private:
    void LoadRoom();
    void AppendRow(const CString& name, const CString& price, const CString& amount, const CString& time,
                   const CString& remark, const CString& belong, const CString& id);
    void ShowTotal();
    // The sum of the listed amounts.
    long double LinesTotal() const;
    // The refund of every listed line made at that time.
    OwnerRefund Refund(const CString& time) const;

    CString m_strRoomID;
    CString m_strOwnerID;
    int m_currentRow = -1;
    CString m_previousAmount;
    long double m_total = 0;
    CItemTexts m_ids;
    CFont m_titleFont;
};

// Runs the page for the room from a tile or a hub.
BOOL RunRefundmentDlg(const RoomContext& room);
