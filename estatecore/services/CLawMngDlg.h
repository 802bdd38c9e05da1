#pragma once
// The complaints register (LAWMANAGE): who complained about what, and how it
// was handled.

#include "estatecore/services/CRequestRegisterDlg.h"

class CLawMngDlg : public CRequestRegisterDlg {
public:
    explicit CLawMngDlg(CWnd* parent = nullptr);
};
