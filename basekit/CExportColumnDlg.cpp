/*
 * Shows one row with a check box per title and turns the checked rows into a comma-separated index
 * list. The titles must be set before the dialog runs, since the rows are built from them at
 * start-up. The result stays in the object, so the caller reads it after the dialog has closed.
 */
#include "basekit/CExportColumnDlg.h"

#include "basekit/CStringHelper.h"

BEGIN_MESSAGE_MAP(CExportColumnDlg, CDialog)
    ON_BN_CLICKED(IDC_EXPORT_CHECK_ALL, OnCheckAll)
    ON_BN_CLICKED(IDC_EXPORT_CLEAR_ALL, OnClearAll)
    ON_BN_CLICKED(IDC_EXPORT_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_EXPORT_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

void CExportColumnDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_EXPORT_CHECK_ALL, m_btnCheckAll);
    DDX_Control(dx, IDC_EXPORT_CLEAR_ALL, m_btnClearAll);
    DDX_Control(dx, IDC_EXPORT_COLUMNS, m_listColumns);
}

BOOL CExportColumnDlg::OnInitDialog()
{
    // The base call binds m_listColumns to its control through DoDataExchange, so it has to
    // precede the styling.
    CDialog::OnInitDialog();
    m_listColumns.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_listColumns.SetBkColor(RGB(151, 203, 255));
    m_listColumns.SetTextBkColor(RGB(151, 203, 255));
    m_listColumns.SetTextColor(RGB(0, 0, 0));
    m_listColumns.InsertColumn(0, "导出", LVCFMT_LEFT, 80);
    m_listColumns.InsertColumn(1, "列名", LVCFMT_LEFT, 80);

    CString rest = m_strTitles;
    CString title;
    for (int row = 0; !rest.IsEmpty(); ++row) {
        CStringHelper::DismemberCString(title, rest, ",");
        // The row's own text stays empty beside the check box; the title goes into the second
        // column.
        m_listColumns.InsertItem(row, CString());
        m_listColumns.SetItemText(row, 1, title);
    }
    return TRUE;
}

void CExportColumnDlg::CheckAll(BOOL check)
{
    for (int row = 0; row < m_listColumns.GetItemCount(); ++row)
        m_listColumns.SetCheck(row, check);
}

void CExportColumnDlg::OnCheckAll()
{
    CheckAll(TRUE);
}

void CExportColumnDlg::OnClearAll()
{
    CheckAll(FALSE);
}

void CExportColumnDlg::OnExport()
{
    m_strColumns.Empty();
    for (int row = 0; row < m_listColumns.GetItemCount(); ++row) {
        if (m_listColumns.GetCheck(row))
            m_strColumns.AppendFormat("%d,", row);
    }
    // Rows 0 and 2 give "0,2," and lose the last comma here; with no row checked the result stays
    // empty.
    m_strColumns.TrimRight(u',');
    EndDialog(IDOK);
}

void CExportColumnDlg::OnCancelButton()
{
    m_strColumns.Empty();
    EndDialog(IDCANCEL);
}
