#pragma once
// The repair requests (RREPAIR): who reported what, and how it was repaired.

#include "estatecore/services/CRequestRegisterDlg.h"

class CRepairMngDlg : public CRequestRegisterDlg {
public:
    explicit CRepairMngDlg(CWnd* parent = nullptr);

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnKillfocusPfeeEdit();
    afx_msg void OnKillfocusMafeeEdit();
};
