#pragma once
// The column chooser of the list export (template 19084): one row per column
// title with a check box; the result names the checked rows.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CListCtrlEx.h"

enum : int {
    IDD_EXPORT_COLUMN = 19084,
    IDC_EXPORT_CHECK_ALL = 3140,
    IDC_EXPORT_CLEAR_ALL = 4,
    IDC_EXPORT_COLUMNS = 4154,
    IDC_EXPORT_EXPORT = 3179,
    IDC_EXPORT_CANCEL = 3003,
};

class CExportColumnDlg : public CDialog {
public:
    CExportColumnDlg() : CDialog(IDD_EXPORT_COLUMN) {}

    // The comma-separated titles, one row each.
    void SetTitles(const CString& titles) { m_strTitles = titles; }
    // The zero-based indexes of the checked rows ("0,2,5"); empty when nothing is to be exported.
    CString GetColumns() const { return m_strColumns; }

    CButton m_btnCheckAll;
    CButton m_btnClearAll;
    CListCtrlEx m_listColumns;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    DECLARE_MESSAGE_MAP()
    afx_msg void OnCheckAll();
    afx_msg void OnClearAll();
    afx_msg void OnExport();
    afx_msg void OnCancelButton();

private:
    void CheckAll(BOOL check);

    CString m_strColumns;
    CString m_strTitles;
};
