#pragma once
// Chooses the look of the whole program among the skins of config/skins.txt;
// the choice applies at once and is kept for the next start.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/Module.h"
#include "platform/afx/win/Controls.h"

class CSkinDlg : public CBusinessDlg {
public:
    explicit CSkinDlg(CWnd* parent = nullptr) : CBusinessDlg(19047, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListBox m_skins;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnApplyButton();
    afx_msg void OnOkButton();

private:
    HMODULE m_skinLibrary = nullptr;
};
