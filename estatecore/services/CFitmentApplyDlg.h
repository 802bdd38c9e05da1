#pragma once
// The decoration application of one room's current owner: who does the works,
// for how long and at what cost, and which charge items are collected. The
// application in progress is found, or made on the first opening.

#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/rowgate/RowGate.h"

#include <vector>

namespace first {

class CFitmentApplyDlg : public CDialog {
public:
    explicit CFitmentApplyDlg(CWnd* parent = nullptr) : CDialog(4013, parent) {}

    // The room; also looks up its owner.
    void SetRoomID(const CString& roomId);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CString GetApplyID() const { return m_applyId; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnChargeButton();
    afx_msg void OnSaveButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

private:
    void initDlg();
    void SetContent(const std::vector<CString>& row);
    void isCharge();
    CString ApplicationFilter() const;

    CEdit m_edits[12];
    CString m_roomId;
    CString m_ownerId;
    CString m_applyId;
    CString m_roomNum;
    CString m_listed[11];  // the form's columns as read when it opened
};

}  // namespace first

// Runs the application of the room from its tile.
BOOL RunFitmentApplyDlg(const RoomContext& room);
