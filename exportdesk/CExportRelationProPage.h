#pragma once
// The wizard's third page: which relations between the chosen tables are exported,
// with or without the links between their objects.

#include "exportdesk/ExportSelection.h"
#include "platform/afx/win/MessageMap.h"
#include "platform/afx/win/PropertySheet.h"
#include "platform/listkit/CListReport.h"

#include <memory>
#include <vector>

class CExportRelationProPage : public CPropertyPage {
public:
    CExportRelationProPage();
    ~CExportRelationProPage() override;

    CListReport m_ListCtrl{1};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    void OnShowWindow(BOOL show, UINT status);
    void OnClickExportRelationList(NMHDR* notify, LRESULT* result);
    void OnDblclkExportRelationList(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void FillListCtrl();
    static const tagTableInfo* GetTableInfo(const CString& name);
    void ChangeSelectState(int column);
    void DeleteRelationLst();

    std::vector<std::unique_ptr<tagRelationInfo>> m_RelationLst;
};
