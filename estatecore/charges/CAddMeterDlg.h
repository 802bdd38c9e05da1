#pragma once
// Attaches a water or electricity charge item to a room as a meter and
// stores its first reading as the base.

#include "platform/afx/win/Dialog.h"

class CAddMeterDlg : public CDialog {
public:
    explicit CAddMeterDlg(CWnd* parent = nullptr) : CDialog(3022, parent) {}

    void SetMeterInfo(const CString& meterType, const CString& roomId)
    {
        m_strType = meterType;
        m_strRoomID = roomId;
    }

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnOkButton();
    afx_msg void OnSelchangeChargeCombo();
    afx_msg void OnCloseButton();

private:
    CString m_strType = "水表";
    CString m_strRoomID;
};
