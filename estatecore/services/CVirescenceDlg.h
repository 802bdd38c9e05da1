#pragma once
// The greening projects (VIRESCENCEPRJ), keyed by their unique number. A
// double-click or the context menu opens the belts of the marked project;
// deleting a project deletes its belts.

#include "estatecore/services/CServiceListFormDlg.h"
#include "platform/afx/win/Menu.h"

namespace first {

class CVirescenceDlg : public CServiceListFormDlg {
public:
    explicit CVirescenceDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SetPopMenuState();
    // Runs the belt dialog for the project of the marked row.
    void ShowDetail();

    CMenu m_menu;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickVirescenceList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedVirescenceList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkVirescenceList(NMHDR* header, LRESULT* result);
    afx_msg void OnRclickVirescenceList(NMHDR* header, LRESULT* result);
    afx_msg void OnKillfocusTotalareaEdit();
    void OnDelButton() override;

    CString ListQuery() const override;
    CString DuplicateQuery(const CString& key) const override;
    BOOL CheckRequired(const CStringArray& values) override;
};

}  // namespace first
