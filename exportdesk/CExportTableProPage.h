/*
 * Loads the entity types into records it owns, shows them as rows with check boxes, and on Next
 * publishes the ticked ones through g_ExportTableLst, whose pointers are valid only while this
 * page keeps its records.
 */
#pragma once
// The wizard's first page: which entity types are exported, with or without their rows.

#include "exportdesk/ExportSelection.h"
#include "platform/afx/win/MessageMap.h"
#include "platform/afx/win/PropertySheet.h"
#include "platform/listkit/CListReport.h"

#include <memory>
#include <vector>

class CExportTableProPage : public CPropertyPage {
public:
    CExportTableProPage();
    ~CExportTableProPage() override;

    CListReport m_ListCtrl{1};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    void OnClickExportTableList(NMHDR* notify, LRESULT* result);
    void OnDblclkExportTableList(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Open();
    void FillListCtrl();
    void ChangeSelectState(int column);
    void SetTableInfo(int row);
    void DeleteTableLst();

    // Held by unique_ptr, so the addresses kept in the rows and in g_ExportTableLst survive growth
    // of the vector.
    std::vector<std::unique_ptr<tagTableInfo>> m_TableLst;
};
