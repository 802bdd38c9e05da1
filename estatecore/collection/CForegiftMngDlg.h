#pragma once
// The deposits of the company that holds one room: the ones paid and not
// refunded are listed; a new deposit is taken or a listed one refunded, and
// the receipt of either printed.

#include "estatecore/core/InternalOpener.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CListCtrlEx.h"

class CForegiftMngDlg : public CDialog {
public:
    explicit CForegiftMngDlg(CWnd* parent = nullptr) : CDialog(19028, parent) {}

    void SetRoomID(const CString& room) { m_strRoomID = room; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The receipt of the company's deposits paid (state '0') or refunded
    // (state '1') at that time.
    CString ReceiptSql(const CString& time, BOOL refund) const;

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnTakeOrSave();
    afx_msg void OnRefundOrCancel();
    afx_msg void OnKillfocusPaid();
    afx_msg void OnKillfocusRefunded();
    afx_msg void OnCloseButton();
    afx_msg void OnDestroy();
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);

private:
    enum class Mode { Idle, Paying, Refunding };
    void SetMode(Mode mode);
    void SavePayment();
    void SaveRefund();
    CString Field(int id) const;

    CString m_strRoomID;
    CString m_companyId;
    CString m_selectedId;
    int m_row = -1;
    CItemTexts m_ids;
};

// Runs the dialog for the room from the room information hub.
BOOL RunForegiftMngDlg(const RoomContext& room);
