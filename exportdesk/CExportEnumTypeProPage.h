/*
 * Declares a page that owns its enumeration records and passes plain pointers to them into the
 * shared selection, so the page must outlive the use of that selection.
 */
#pragma once
// The wizard's second page: which enumeration lists are exported; those the chosen
// tables use are always among them.

#include "exportdesk/ExportSelection.h"
#include "platform/afx/win/MessageMap.h"
#include "platform/afx/win/PropertySheet.h"
#include "platform/listkit/CListReport.h"

#include <memory>
#include <vector>

class CExportEnumTypeProPage : public CPropertyPage {
public:
    CExportEnumTypeProPage();
    ~CExportEnumTypeProPage() override;

    CListReport m_ListCtrl{1};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    void OnShowWindow(BOOL show, UINT status);
    void OnClickEnumtypeList(NMHDR* notify, LRESULT* result);
    void OnDblclkEnumtypeList(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Open();
    void FillListCtrl();
    void InitExportEnumType();
    tagEnumTypeInfo* GetEnumType(const CString& name) const;
    bool IsDefaultEnumType(const CString& name) const;
    void ChangeSelectState();
    void DeleteEnumTypeLst();

    // The grid's item data points to these records too. Holding them by unique_ptr keeps their
    // addresses fixed while the vector grows.
    std::vector<std::unique_ptr<tagEnumTypeInfo>> m_EnumTypeLst;
};
