#pragma once
// The car spaces of a park: the list beside the form of one car space, with
// the owner picker.

#include "estatecore/estate/CListFormDlg.h"
#include "estatecore/parking/ParentChoice.h"
#include "platform/afx/win/Controls.h"

namespace first {

class CCarbarnDlg : public CListFormDlg {
public:
    explicit CCarbarnDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void ClickAddButton() override;

    // The owner (or company) of the car space in the form, and the one its
    // change read with the row.
    CString m_strOwnerID;
    CString m_strListedOwnerID;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickCarbarnList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedCarbarnList(NMHDR* header, LRESULT* result);
    afx_msg void OnEditCarbarn();
    afx_msg void OnFindButton();
    afx_msg void OnSelchangePark();
    void OnDelButton() override;

    CString ListQuery() const override;
    CString DuplicateQuery(const CString& key) const override;
    BOOL CheckRequired(const CStringArray& values) override;
    Notice CheckBeforeWrite(const CStringArray& values) override;
    std::vector<CString> AfterInsert(const CString& id) const override;
    std::vector<CString> AfterUpdate(const CString& oldLocator, const CStringArray& stored) const override;

private:
    // The combo box choosing the parent; it exists before the controls are bound.
    CComboBox& Parents() const;
    CString CountStatement() const;

    ParentChoice m_parks;
};

}  // namespace first
