#pragma once
// The rows of one query in a report list under a title.

#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CListCtrlEx.h"

class CListInfoDlg : public CDialog {
public:
    explicit CListInfoDlg(CWnd* parent = nullptr) : CDialog(7003, parent) {}

    // Comma-separated column titles, the query of the rows and the window title.
    void SetParameter(CString titles, CString query, CString title);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);

private:
    CString m_titles;
    CString m_query;
    CString m_title;
};
