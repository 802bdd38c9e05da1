#pragma once
// The parks of a park group: the list beside the form of one park. A double
// click opens the car spaces of the park.

#include "estatecore/estate/CListFormDlg.h"
#include "estatecore/parking/ParentChoice.h"
#include "platform/afx/win/Controls.h"

namespace first {

class CParkDlg : public CListFormDlg {
public:
    explicit CParkDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickParkList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedParkList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkParkList(NMHDR* header, LRESULT* result);
    afx_msg void OnSelchangeParkGroup();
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
    CString GroupNumber() const;
    CString ParkId(const CString& number) const;
    void ShowGroup();

    ParentChoice m_groups;
};

}  // namespace first
