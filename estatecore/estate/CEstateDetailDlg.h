#pragma once
// The detail window of one estate: a tab control whose one page, "楼宇信息",
// is the estate's building list made a child of the tab control.

#include "estatecore/estate/CBuildingDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"

namespace first {

class CEDetailTab : public CTabCtrl {
public:
    CEDetailTab();

    // Makes the building page from its template as a child of the tab control.
    void CreateDlg();
    // Lays the page's Add/Save, Modify/Cancel and Delete buttons along its
    // bottom and hides its close button.
    void MoveButton(CDialog* page);
    void SelChange();
    void ShowDlg(CDialog* page, BOOL show);

    CBuildingDlg m_buildingDlg;
    CFont m_font;
    int m_nSelect = 0;  // the tab selected when the window is made

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSelchange(NMHDR* header, LRESULT* result);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEstateDetailDlg : public CDialog {
public:
    explicit CEstateDetailDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CString m_strEstateID;
    CString m_strTitle;
    CEDetailTab m_tab;
};

}  // namespace first
