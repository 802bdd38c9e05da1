/*
 * Lets the operator choose a kind of data, a prefix and a workbook, then hands all three to
 * ImportSpreadsheet, whose result is shown as a notice. The chosen text itself carries the kind:
 * ChosenType returns it for both the prefix field's state and ImportKindOf, so the entries filled
 * in and the texts compared must stay the same.
 */
#include "estatecore/core/CImportDataDlg.h"

#include "estatecore/core/SpreadsheetImport.h"
#include "platform/afx/win/CommonDialogs.h"
#include "viewkit/CViewKitHelper.h"

BEGIN_MESSAGE_MAP(CImportDataDlg, CBusinessDlg)
    ON_CBN_SELCHANGE(4054, OnSelchangeTypeCombo)
    ON_BN_CLICKED(3, OnBrowseButton)
    ON_BN_CLICKED(19153, OnImportButton)
END_MESSAGE_MAP()

void CImportDataDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, 4054, m_type);
    DDX_Control(dx, 4001, m_prefix);
    DDX_Control(dx, 4002, m_path);
}

BOOL CImportDataDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::FillComboBox(&m_type, "公司信息,业主信息,客户信息,房间面积", ",");
    // Called by hand so that the prefix field matches the box from the start.
    OnSelchangeTypeCombo();
    return TRUE;
}

CString CImportDataDlg::ChosenType() const
{
    // Stays empty while nothing is selected.
    CString type;
    if (m_type.GetCurSel() >= 0)
        m_type.GetLBText(m_type.GetCurSel(), type);
    return type;
}

void CImportDataDlg::OnSelchangeTypeCombo()
{
    m_prefix.EnableWindow(ChosenType() == "客户信息" ? FALSE : TRUE);
}

void CImportDataDlg::OnBrowseButton()
{
    CString path;
    m_path.GetWindowText(path);
    CFileDialog dialog(TRUE, "xls", path, OFN_HIDEREADONLY,
                       "Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx|xls Files (*.xls)|*.xls|xlsx Files (*.xlsx)|*.xlsx||",
                       this);
    if (dialog.DoModal() == IDOK)
        m_path.SetWindowText(dialog.GetPathName());
}

void CImportDataDlg::OnImportButton()
{
    CString prefix, path;
    m_prefix.GetWindowText(prefix);
    m_path.GetWindowText(path);
    ShowNotice(this, ImportSpreadsheet(ImportKindOf(ChosenType()), path, prefix));
}
