#pragma once
// The buildings of one estate (BUILDING) as a list-and-form dialog; a
// double-click opens the cells of a building.

#include "estatecore/estate/CListFormDlg.h"

class CBuildingDlg : public CListFormDlg {
public:
    explicit CBuildingDlg(CWnd* parent = nullptr);

    // From the menu, the buildings of the estate chosen in the tree view.
    BOOL ShowDialog() override;
    BOOL OnInitDialog() override;

    CString m_strEstateNumber;  // the estate's NUMBER, read when the dialog opens

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickBuildingList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedBuildingList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkBuildingList(NMHDR* header, LRESULT* result);
    afx_msg void OnUpdateNumberEdit();
    void OnDelButton() override;

    CString ListQuery() const override;
    CString DuplicateQuery(const CString& key) const override;
    BOOL CheckRequired(const CStringArray& values) override;
    Notice CheckBeforeWrite(const CStringArray& values) override;
    std::vector<CString> AfterInsert(const CString& id) const override;

private:
    CString BuildingId(const CString& number) const;
};
