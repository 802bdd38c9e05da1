/*
 * Fills a report list from a query when the dialog opens. SetParameter must be called before
 * DoModal, because OnInitDialog reads the titles, query and window title once.
 */
#include "estatecore/core/CListInfoDlg.h"

#include "viewkit/CViewKitHelper.h"

BEGIN_MESSAGE_MAP(CListInfoDlg, CDialog)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CListInfoDlg::SetParameter(CString titles, CString query, CString title)
{
    m_titles = titles;
    m_query = query;
    m_title = title;
}

void CListInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 4000, m_list);
}

BOOL CListInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title);
    // The columns come first, since the rows' texts go into them.
    CViewKitHelper::FillListHeader(&m_list, m_titles, 80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    CViewKitHelper::FillListCtrl(&m_list, m_query);
    return TRUE;
}

void CListInfoDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void CListInfoDlg::OnClose()
{
    EndDialog(IDOK);
}

void CListInfoDlg::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure)
{
    // Other owner-drawn controls keep the height they came with.
    if (controlId == 4000)
        measure->itemHeight = 20;
}
