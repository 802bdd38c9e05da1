#pragma once
// The export wizard: tables, enumeration lists, relations, then the export page.
// The host switches it into wizard mode and runs it modally.

#include "exportdesk/CExportEnumTypeProPage.h"
#include "exportdesk/CExportProPage.h"
#include "exportdesk/CExportRelationProPage.h"
#include "exportdesk/CExportTableProPage.h"

class CExportProSheet : public CPropertySheet {
public:
    CExportProSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    CExportProSheet(const CString& caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CExportProSheet() override = default;

    CExportTableProPage m_TablePage;
    CExportRelationProPage m_RelationPage;
    CExportEnumTypeProPage m_EnumTypePage;
    CExportProPage m_ExportPage;

private:
    void AddPages();
};
