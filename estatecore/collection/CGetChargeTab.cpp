/*
 * Holds the desk's fee pages as child dialogs of one tab control. Creating the control builds the
 * tabs and the pages; the tab constants serve both as tab positions and as indexes into m_pages,
 * which lets the selection pick the page to show. The desk passes the room to the pages and reads
 * their totals through here, and a page that couldn't be made counts as 0.
 */
#include "estatecore/collection/CGetChargeTab.h"

#include "platform/afx/win/WinMessages.h"

BEGIN_MESSAGE_MAP(CGetChargeTab, CTabCtrl)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CGetChargeTab::CGetChargeTab()
{
    m_font.CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "宋体");
}

CGetChargeTab::~CGetChargeTab() = default;

int CGetChargeTab::OnCreate(LPCREATESTRUCT create)
{
    if (CTabCtrl::OnCreate(create) == -1)
        return -1;
    // SetFont doesn't copy the font, so it is a member and stays alive while the control uses it.
    SetFont(&m_font, TRUE);
    InsertItem(WATER_TAB, "水电等费用");
    InsertItem(CYC_TAB, "周期性费用");
    InsertItem(PROPERTY_TAB, "物业收费");
    InsertItem(OTHER_TAB, "其他费用");
    InsertItem(CAR_TAB, "车位收费");
    CreatePages();
    SetCurSel(WATER_TAB);
    ShowSelectedPage();
    return 0;
}

void CGetChargeTab::CreatePages()
{
    for (int tab : {CYC_TAB, WATER_TAB, PROPERTY_TAB, CAR_TAB, OTHER_TAB}) {
        m_pages[tab] = MakeChargePage(tab, this);
        if (m_pages[tab])
            m_pages[tab]->Create(ChargePageTemplate(tab), this);
    }
    PlacePages();
}

CChargePage* CGetChargeTab::GetPage(int tab) const
{
    return tab >= 0 && tab < kChargePageCount ? m_pages[tab].get() : nullptr;
}

double CGetChargeTab::Total(int tab) const
{
    const CChargePage* page = GetPage(tab);
    return page ? page->m_total : 0;
}

// The call is a plain function pointer, so a lambda given here can't capture anything; that is why
// the room travels as an argument.
void CGetChargeTab::ForPages(std::initializer_list<int> order, void (*call)(CChargePage&, const CString&),
                             const CString& room)
{
    for (int tab : order) {
        if (m_pages[tab])
            call(*m_pages[tab], room);
    }
}

void CGetChargeTab::SetRoomID(const CString& room)
{
    ForPages(
        {CYC_TAB, WATER_TAB, OTHER_TAB, PROPERTY_TAB, CAR_TAB},
        [](CChargePage& page, const CString& num) { page.SetRoomID(num); }, room);
}

void CGetChargeTab::PlacePages()
{
    CRect client;
    GetClientRect(&client);
    // The top 20 are left to the tab strip: a client area of 605 by 425 gives pages of 595 by 400.
    const CRect area(client.left + 5, client.top + 20, client.right - 5, client.bottom - 5);
    for (const auto& page : m_pages) {
        if (page && page->GetSafeHwnd())
            page->MoveWindow(&area);
    }
}

void CGetChargeTab::ShowSelectedPage()
{
    const int selected = GetCurSel();
    for (int tab = 0; tab < kChargePageCount; ++tab) {
        if (!m_pages[tab] || !m_pages[tab]->GetSafeHwnd())
            continue;
        m_pages[tab]->ShowWindow(tab == selected ? SW_SHOW : SW_HIDE);
        if (tab == selected)
            m_pages[tab]->SetFocus();
    }
}

void CGetChargeTab::OnSize(UINT type, int cx, int cy)
{
    CTabCtrl::OnSize(type, cx, cy);
    PlacePages();
}

void CGetChargeTab::OnSelchange(NMHDR*, LRESULT* result)
{
    ShowSelectedPage();
    *result = 0;
}

// Catches the control's own selection change when the parent reflects it, so the dialog needs no
// message map entry for it. lParam is read as an NMHDR only once the message is known to be
// WM_NOTIFY. The result pointer may be null, in which case a local takes the value.
BOOL CGetChargeTab::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TCN_SELCHANGE) {
        LRESULT ignored = 0;
        OnSelchange(reinterpret_cast<NMHDR*>(lParam), result ? result : &ignored);
        return TRUE;
    }
    return CTabCtrl::OnChildNotify(message, wParam, lParam, result);
}
