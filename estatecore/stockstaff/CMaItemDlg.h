#pragma once
// The header form of a stock-in document: adds one or changes the document
// selected in the register (CMaterialDlg::m_bModifyMode).

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"

class CMaItemDlg : public CBusinessDlg {
public:
    explicit CMaItemDlg(CWnd* parent = nullptr) : CBusinessDlg(3005, parent) {}
    ~CMaItemDlg() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    // A stored date "y-m-d" as a new time at midnight; the caller frees it.
    static CTime* SetTime(CString text);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_number;
    CEdit m_buyer;
    CEdit m_keeper;
};
