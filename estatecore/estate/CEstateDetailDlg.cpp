/*
 * Shows the building list of one estate as a page inside a tab control. The owner sets the estate
 * id and the title before opening the dialog. On opening, the dialog hands the id to the page and
 * creates the tab control, whose creation handler makes the page, turns it into a child window and
 * shows it. Each later resize fits the page to the tab control and lays out its buttons again.
 */
#include "estatecore/estate/CEstateDetailDlg.h"

#include "platform/afx/win/WinMessages.h"

namespace first {

namespace {

enum : int { IDC_TAB = 19002, IDC_ADD_SAVE = 3001, IDC_MODIFY_CANCEL = 4022, IDC_DELETE = 3139, IDC_CLOSE = 3003 };

}  // namespace

BEGIN_MESSAGE_MAP(CEDetailTab, CTabCtrl)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CEDetailTab::CEDetailTab()
{
    m_font.CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "宋体");
}

int CEDetailTab::OnCreate(LPCREATESTRUCT create)
{
    if (CTabCtrl::OnCreate(create) == -1)
        return -1;
    SetFont(&m_font, TRUE);
    InsertItem(0, "楼宇信息");
    CreateDlg();
    // The owner may ask for a tab from 0 to 4 while only one is inserted; a number beyond it
    // leaves the selection alone, and the building page is shown either way.
    if (m_nSelect < GetItemCount())
        SetCurSel(m_nSelect);
    SelChange();
    m_buildingDlg.ShowWindow(SW_SHOW);
    return 0;
}

void CEDetailTab::CreateDlg()
{
    m_buildingDlg.Create(4002, nullptr);
    // SetParent leaves the styles alone, so the page must stop being a popup and become a child
    // before it gets its new parent.
    m_buildingDlg.ModifyStyle(WS_POPUP | WS_CAPTION, WS_CHILD);
    m_buildingDlg.SetParent(this);
    MoveButton(&m_buildingDlg);
}

void CEDetailTab::MoveButton(CDialog* page)
{
    CRect client;
    GetClientRect(&client);
    CRect button;
    page->GetDlgItem(IDC_ADD_SAVE)->GetWindowRect(&button);
    const int w = button.Width();
    const int h = button.Height();
    // Leaves 80 free at both sides and four equal gaps. With a client width of 700 and buttons 80
    // wide the gap is (700 - 240 - 160) / 4 = 75, and the buttons start at 155, 310 and 465.
    const int gap = (client.Width() - 3 * w - 160) / 4;
    int left = client.left + 80 + gap;
    for (int id : {IDC_ADD_SAVE, IDC_MODIFY_CANCEL, IDC_DELETE}) {
        // The bottom is that of the tab control, but the position counts from the page's top,
        // which OnSize puts 19 lower; the buttons then end 11 above the page's bottom edge.
        page->GetDlgItem(id)->MoveWindow(left, client.bottom - 30 - h, w, h);
        left += w + gap;
    }
    page->GetDlgItem(IDC_CLOSE)->ShowWindow(SW_HIDE);
}

void CEDetailTab::OnSize(UINT type, int cx, int cy)
{
    CTabCtrl::OnSize(type, cx, cy);
    // A size message may arrive before the page exists.
    if (!m_buildingDlg.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    client.top += 19;
    m_buildingDlg.MoveWindow(&client);
    MoveButton(&m_buildingDlg);
}

void CEDetailTab::SelChange()
{
    ShowDlg(&m_buildingDlg, GetCurSel() == 0);
}

void CEDetailTab::ShowDlg(CDialog* page, BOOL show)
{
    page->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CEDetailTab::OnSelchange(NMHDR*, LRESULT* result)
{
    SelChange();
    *result = 0;
}

BOOL CEDetailTab::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TCN_SELCHANGE) {
        LRESULT ignored = 0;
        OnSelchange(reinterpret_cast<NMHDR*>(lParam), result ? result : &ignored);
        return TRUE;
    }
    return CTabCtrl::OnChildNotify(message, wParam, lParam, result);
}

CEstateDetailDlg::CEstateDetailDlg(CWnd* parent) : CDialog(4010, parent)
{
    m_strTitle = "小区详细信息";
}

BOOL CEstateDetailDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    CRect client;
    GetClientRect(&client);
    client.left += 10;
    client.right -= 10;
    client.bottom -= 10;
    client.top += 5;
    // Must come before Create, which runs CEDetailTab::OnCreate and so builds the page at once.
    m_tab.m_buildingDlg.m_strPID = m_strEstateID;
    m_tab.Create(WS_CHILD | WS_VISIBLE, client, this, IDC_TAB);
    return TRUE;
}

BOOL CEstateDetailDlg::PreTranslateMessage(MSG* msg)
{
    // Enter on the building page saves its form as its Add/Save button does.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_tab.GetCurSel() == 0)
        m_tab.m_buildingDlg.ClickAddButton();
    return CDialog::PreTranslateMessage(msg);
}

}  // namespace first
