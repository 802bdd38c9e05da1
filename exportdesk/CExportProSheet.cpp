#include "exportdesk/CExportProSheet.h"

#include "platform/afx/win/Resources.h"

// A sheet made from a caption resource carries the same four pages.
CExportProSheet::CExportProSheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(AfxLoadString(captionId), parent, selectPage)
{
    AddPages();
}

CExportProSheet::CExportProSheet(const CString& caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage)
{
    AddPages();
}

void CExportProSheet::AddPages()
{
    AddPage(&m_TablePage);
    AddPage(&m_EnumTypePage);
    AddPage(&m_RelationPage);
    AddPage(&m_ExportPage);
}
