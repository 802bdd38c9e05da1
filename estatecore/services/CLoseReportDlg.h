#pragma once
// The loss report panel: the dialog starts narrow and a toggle widens it to
// show the rest of its form. It stores nothing.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"

class CLoseReportDlg : public CBusinessDlg {
public:
    explicit CLoseReportDlg(CWnd* parent = nullptr) : CBusinessDlg(3010, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    BOOL IsOpen() const { return m_open; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnOpenButton();

private:
    void OpenWindow();
    void CloseWindow();
    // Gives the dialog the width, keeping its left, top and height, and centres it.
    void Resize(int width);

    CListCtrl m_lists[2];
    CEdit m_edits[6];
    CDateTimeCtrl m_date;
    CComboBox m_combo;
    CString m_text3006;
    CString m_text3016;
    BOOL m_open = FALSE;
};
