#pragma once
// The modeless progress window of long operations, driven by message 10001:
// wParam 12 shows it (lParam: steps per move, 0 keeps the count), 36 counts
// a step, 24 fills the bar and hides it.

#include "estatecore/core/ProgressCounter.h"
#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CTextProgressCtrl.h"

class CProgressDlg : public CDialog {
public:
    static constexpr UINT WM_PROGRESS = 10001;

    explicit CProgressDlg(CWnd* parent = nullptr) : CDialog(20029, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CStatic m_label;
    CTextProgressCtrl m_bar;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowWindow(BOOL show, UINT status);

private:
    ProgressCounter m_counter;
};
