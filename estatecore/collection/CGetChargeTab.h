#pragma once
// The tab control of the collection desk: the five pages, the order in
// which they load and empty, and the page of the selected tab shown.

#include "estatecore/collection/ChargePages.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Gdi.h"

#include <array>
#include <memory>

class CGetChargeTab : public CTabCtrl {
public:
    CGetChargeTab();
    ~CGetChargeTab() override;

    // Loads the room on the pages: periodic, water and electricity, one-off,
    // property fee, car space.
    void SetRoomID(const CString& room);
    // The page of a tab (ChargePageTab); null while that page is not built.
    CChargePage* GetPage(int tab) const;
    // The page's total; 0 for a page not built.
    double Total(int tab) const;
    // Places the pages over the tab's client area.
    void PlacePages();
    // Shows the page of the selected tab, hides the others, focuses it.
    void ShowSelectedPage();

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSelchange(NMHDR* header, LRESULT* result);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void CreatePages();
    void ForPages(std::initializer_list<int> order, void (*call)(CChargePage&, const CString&), const CString& room);

    CFont m_font;
    std::array<std::unique_ptr<CChargePage>, kChargePageCount> m_pages;
};
