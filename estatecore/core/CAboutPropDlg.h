#pragma once
// The help commands: the user manual, the update, training and product web
// pages, and the About box for any other command.

#include "estatecore/core/CBusinessDlg.h"

class CAboutPropDlg : public CBusinessDlg {
public:
    explicit CAboutPropDlg(CWnd* parent = nullptr) : CBusinessDlg(100, parent) {}

    // Opens the manual or a page for 2000, 2002, 2003 and 2004; TRUE always.
    BOOL SendMessageA(UINT id, void* param) override;
    // Shows the About box unless a command opened a document; TRUE always.
    BOOL ShowDialog() override;

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnLinkButton();

private:
    BOOL m_show = TRUE;
};
