#pragma once
// The four deposits of a room's decoration application paid back, each once
// and wholly or in part, with a refund note; once all four are settled the
// decoration ends and the application passes into the history.

#include "estatecore/core/InternalOpener.h"
#include "estatecore/services/FitmentWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

namespace first {

class CPayBackDlg : public CDialog {
public:
    explicit CPayBackDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The refund note of the room's application: the deposits refunded up to the cut-off time.
    CString GetSql() const;

    CString m_roomId;  // set by the caller before the run

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSaveButton();
    afx_msg void OnOverButton();
    afx_msg void OnPrintButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnChangeRefund();
    afx_msg void OnKillfocusRefund(UINT id);

private:
    void SetRoomInfo();
    void SetMoneyInfo();
    void SetEditBox(const CString (&amounts)[8]);
    void SetSum();
    // The refund as this run writes it; FALSE when the operator cancelled at
    // the over-refund question.
    BOOL Save(DepositPayBack& refund);
    CString Text(int id);

    CEdit m_edits[23];
    bool m_settled[4] = {true, true, true, true};
    CString m_listedPaid[4];  // each deposit's paid and refunded amount as read
    CString m_listedRefunds[4];
    CString m_roomNum;
    CString m_applyId;
    CString m_storedSum;
    CString m_cutOff;
    int m_digit = 2;
};

}  // namespace first

// Runs the refund of the room from its tile or hub.
BOOL RunPayBackDlg(const RoomContext& room);
