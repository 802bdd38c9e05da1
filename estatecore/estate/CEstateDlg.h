#pragma once
// The estates (ESTATE) as a list-and-form dialog; removing an estate removes
// everything below it. A double-click or the context menu opens the estate's
// detail window.

#include "estatecore/estate/CEstateDetailDlg.h"
#include "estatecore/estate/CListFormDlg.h"
#include "platform/afx/win/Menu.h"

namespace first {

class CEstateDlg : public CListFormDlg {
public:
    explicit CEstateDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Removes the selected estates, each with everything below it.
    void DelAllInfomation();
    void SetPopMenuState();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CEstateDetailDlg m_detail;
    CMenu m_menu;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickEstateList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedEstateList(NMHDR* header, LRESULT* result);
    afx_msg void OnRclickEstateList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkEstateList(NMHDR* header, LRESULT* result);
    void OnDelButton() override;

    CString ListQuery() const override;
    CString DuplicateQuery(const CString& key) const override;
    BOOL CheckRequired(const CStringArray& values) override;
    Notice CheckBeforeWrite(const CStringArray& values) override;

private:
    // The detail window takes the estate of the row at the selection mark.
    void PrepareDetail();
};

}  // namespace first
