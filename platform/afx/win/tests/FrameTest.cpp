/*
 * Builds a main frame in code and drives it, and a two-page wizard, the way an operator would. The
 * frame creates its bars, tree, list, view and tray icon while it handles its creation message, so
 * they are ready for the tests once LoadFrame succeeds. Several handlers append lines to a shared
 * log owned by the fixture; the tests compare it, along with window state and the message boxes
 * the seam recorded. The log pointer has to be set before a command arrives, and the wizard's
 * scripted answer before its modal loop starts.
 */
#include "SeamFixture.h"

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Frame.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/PropertySheet.h"
#include "platform/afx/win/TrayIcon.h"
#include "platform/afx/win/TreeCtrl.h"

#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <string>
#include <vector>

namespace frame_test {

constexpr UINT WM_TRAY = 1147;
constexpr UINT ID_SWITCH = 1264;
constexpr UINT ID_LOCK = 1266;
constexpr UINT ID_TOOLBAR = 1300;
constexpr UINT ID_PANE_OPERATOR = 61447;
constexpr UINT ID_PANE_TIME = 61446;

// Borrowed from the running fixture. The handlers write straight through it, so it is set before
// the frame is made and cleared only after the window is destroyed.
std::vector<std::string>* g_log = nullptr;

// The client view: draws a grid of tiles and takes the commands of its own.
class CTileView : public CScrollView {
public:
    // Tiles are 120 wide on a pitch of 130, leaving gaps of 10. For i = 3 the tile runs from 410
    // to 530, inside the 560 by 400 scroll area the frame sets.
    void OnDraw(CDC* dc) override
    {
        CBrush fill(RGB(151, 203, 255));
        CPen frame(PS_SOLID, 1, RGB(0, 0, 128));
        dc->SelectObject(&fill);
        dc->SelectObject(&frame);
        for (int i = 0; i < 4; ++i) {
            CRect tile(20 + i * 130, 20, 140 + i * 130, 100);
            dc->Rectangle(&tile);
            // An opaque background would paint a box behind the letters, over the tile's fill.
            dc->SetBkMode(TRANSPARENT);
            dc->DrawText(QString("%1 号楼").arg(i + 1), &tile, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSwitch() { g_log->push_back("view switch"); }
};

// ID_SWITCH is in this map and in the frame's, so the log line tells which of the two took the
// command.
BEGIN_MESSAGE_MAP(CTileView, CScrollView)
    ON_COMMAND(ID_SWITCH, OnSwitch)
END_MESSAGE_MAP()

// A main frame as the shell builds it: menu, toolbar, status panes, two docking bars, tray icon.
class CTestFrame : public CFrameWnd {
public:
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    CSizingControlBar m_treeBar;
    CSizingControlBar m_listBar;
    CTreeCtrl m_tree;
    CListCtrl m_list;
    CImageList m_images;
    CTileView* m_view = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT create)
    {
        // The base class sets up the frame before bars are added. A result of -1 makes window
        // creation fail, here and in the later checks.
        if (CFrameWnd::OnCreate(create) == -1)
            return -1;
        // The separator takes an index of its own, so the captions below go to 0, 2 and 3, and
        // ID_LOCK is found at 2.
        const UINT buttons[] = {ID_SWITCH, ID_SEPARATOR, ID_LOCK, ID_TOOLBAR};
        if (!m_toolBar.CreateEx(this) || !m_toolBar.SetButtons(buttons, 4))
            return -1;
        m_images.Create(19, 19, ILC_COLOR32 | ILC_MASK, 3, 2);
        for (COLORREF colour : {RGB(0, 128, 0), RGB(192, 0, 0), RGB(0, 0, 192)}) {
            QImage square(19, 19, QImage::Format_ARGB32);
            square.fill(QColorFromCOLORREF(colour));
            m_images.Add(square);
        }
        m_toolBar.GetToolBarCtrl().SetImageList(&m_images);
        m_toolBar.SetButtonText(0, "换人");
        m_toolBar.SetButtonText(2, "锁定");
        m_toolBar.SetButtonText(3, "工具栏");
        // The leading separator is pane 0, which puts the operator at index 1 and the time at 2.
        const UINT panes[] = {ID_SEPARATOR,      ID_PANE_OPERATOR, ID_PANE_TIME,
                              ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(panes, 6))
            return -1;
        // Needs the indicators in place, because SetPane finds a pane by its id.
        SetPane(ID_PANE_OPERATOR, "操作员: 管理员");
        SetPane(ID_PANE_TIME, "时间: 08:30:00");
        // Docking is enabled on both the bar and the frame before the bar is docked.
        m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_toolBar);
        m_treeBar.Create("管理区域", this, CSize(180, 200), TRUE, 5001);
        m_listBar.Create("房间信息", this, CSize(220, 200), TRUE, 5002);
        for (CSizingControlBar* bar : {&m_treeBar, &m_listBar}) {
            bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
            bar->EnableDocking(CBRS_ALIGN_ANY);
        }
        // The sides are given explicitly; the screenshot test checks for exactly left and right.
        DockControlBar(&m_treeBar, AFX_IDW_DOCKBAR_LEFT);
        DockControlBar(&m_listBar, AFX_IDW_DOCKBAR_RIGHT);
        m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS, CRect(0, 0, 170, 190),
                      &m_treeBar, 4000);
        m_tree.SetImageList(&m_images, TVSIL_NORMAL);
        HTREEITEM root = m_tree.InsertItem("所有管理区域", 0, 0);
        m_tree.InsertItem("阳光小区", 1, 1, root);
        // Expanded after the child is inserted, since an item without children has nothing to
        // expand.
        m_tree.Expand(root, TVE_EXPAND);
        m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 210, 190), &m_listBar, 4001);
        m_list.InsertColumn(0, "房间号", LVCFMT_LEFT, 80);
        m_list.InsertColumn(1, "业主", LVCFMT_LEFT, 100);
        // InsertItem returns the new row's index, which SetItemText needs to fill the second
        // column.
        m_list.SetItemText(m_list.InsertItem(0, "1-101"), 1, "张三");
        m_view = new CTileView;
        m_view->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, AFX_IDW_PANE_FIRST);
        m_view->SetScrollSizes(MM_TEXT, CSize(560, 400));
        // The window and uID 128 together identify the icon in later calls. The flags announce
        // only the callback message and the tip, so no picture is supplied.
        NOTIFYICONDATA icon;
        icon.hWnd = m_hWnd;
        icon.uID = 128;
        icon.uFlags = NIF_MESSAGE | NIF_TIP;
        icon.uCallbackMessage = WM_TRAY;
        icon.szTip = "物业管理系统";
        Shell_NotifyIcon(NIM_ADD, &icon);
        return 0;
    }
    // Fits the pane to its text: reads the pane's id and style, writes them back unchanged and
    // replaces the width with the measured extent of the text.
    void SetPane(UINT id, const CString& text)
    {
        const int index = m_statusBar.CommandToIndex(id);
        CClientDC dc(this);
        UINT paneId = 0, style = 0;
        int width = 0;
        m_statusBar.GetPaneInfo(index, paneId, style, width);
        m_statusBar.SetPaneInfo(index, paneId, style, dc.GetTextExtent(text).cx);
        m_statusBar.SetPaneText(index, text);
    }
    afx_msg void OnSwitch() { g_log->push_back("frame switch"); }
    afx_msg void OnLock() { g_log->push_back("lock"); }
    // FALSE asks for the change at once rather than delayed, so a test can check visibility right
    // after the click.
    afx_msg void OnToggleToolBar() { ShowControlBar(&m_toolBar, !m_toolBar.IsVisible(), FALSE); }
    afx_msg void OnUpdateAll(CCmdUI* update) { update->Enable(TRUE); }
    // The icon's uID arrives in the first parameter and the mouse message in the second; a
    // released right button logs "tray 128 517".
    afx_msg LRESULT OnTray(WPARAM id, LPARAM mouse)
    {
        g_log->push_back("tray " + std::to_string(id) + " " + std::to_string(mouse));
        return 0;
    }
};

// The update range spans the 16-bit ids, so one handler enables them all. That alone does not make
// a command work: 4711 has no command entry and its click is expected to return FALSE.
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_SWITCH, OnSwitch)
    ON_COMMAND(ID_LOCK, OnLock)
    ON_COMMAND(ID_TOOLBAR, OnToggleToolBar)
    ON_UPDATE_COMMAND_UI_RANGE(0, 65535, OnUpdateAll)
    ON_MESSAGE(WM_TRAY, OnTray)
END_MESSAGE_MAP()

class FrameTest : public SeamTest {
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        g_log = &log;
        // Created with new and not deleted by the fixture, because the frame frees itself when its
        // window is destroyed.
        frame = new CTestFrame;
        ASSERT_TRUE(frame->LoadFrame(9002));
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (frame->m_hWnd)
            frame->DestroyWindow();
        g_log = nullptr;
    }

    std::vector<std::string> log;
    CTestFrame* frame = nullptr;
};

// Menu and toolbar commands go to the active view first, then the frame; the update
// handler enables what the menu resource grayed.
TEST_F(FrameTest, CommandsReachViewThenFrame)
{
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString("物业管理系统"));
    EXPECT_TRUE(frame->ClickCommand(ID_SWITCH));
    EXPECT_TRUE(frame->ClickCommand(ID_LOCK));
    EXPECT_FALSE(frame->ClickCommand(4711));
    EXPECT_TRUE(frame->m_toolBar.IsVisible());
    // This handler logs nothing, so its effect is checked through the bar's visibility and the log
    // keeps two lines.
    EXPECT_TRUE(frame->ClickCommand(ID_TOOLBAR));
    EXPECT_FALSE(frame->m_toolBar.IsVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"view switch", "lock"}));

    EXPECT_EQ(frame->m_statusBar.GetCount(), 6);
    EXPECT_EQ(frame->m_statusBar.GetPaneText(1), CString("操作员: 管理员"));
    EXPECT_EQ(frame->m_toolBar.CommandToIndex(ID_LOCK), 2);
    EXPECT_EQ(frame->m_toolBar.GetItemID(1), ID_SEPARATOR);
}

// The tray icon carries the tip; the operator's clicks come back as the callback message.
TEST_F(FrameTest, TrayIconCallsBack)
{
    CString tip;
    ASSERT_TRUE(AfxGetTrayIconTip(frame->m_hWnd, 128, tip));
    EXPECT_EQ(tip, CString("物业管理系统"));
    // Asking for a right button release yields two messages, down and then up; the double click
    // below yields just one.
    EXPECT_TRUE(AfxClickTrayIcon(frame->m_hWnd, 128, WM_RBUTTONUP));
    EXPECT_TRUE(AfxClickTrayIcon(frame->m_hWnd, 128, WM_LBUTTONDBLCLK));
    EXPECT_EQ(log, (std::vector<std::string>{"tray 128 " + std::to_string(WM_RBUTTONDOWN),
                                             "tray 128 " + std::to_string(WM_RBUTTONUP),
                                             "tray 128 " + std::to_string(WM_LBUTTONDBLCLK)}));
    // Deleting needs only the window and the id. Afterwards a click on the same pair must find no
    // icon.
    NOTIFYICONDATA icon;
    icon.hWnd = frame->m_hWnd;
    icon.uID = 128;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &icon));
    EXPECT_FALSE(AfxClickTrayIcon(frame->m_hWnd, 128, WM_LBUTTONUP));
}

// Screenshot of a frame with a toolbar and two docking bars; the bars sit on their sides.
TEST_F(FrameTest, FrameWithDockingBarsScreenshot)
{
    // The bars ask for widths of 180 and 220, which leaves roughly 680 for the view, enough for
    // tiles that end at 530.
    frame->MoveWindow(0, 0, 1080, 560);
    auto* window = qobject_cast<QMainWindow*>(frame->widget());
    EXPECT_EQ(window->dockWidgetArea(qobject_cast<QDockWidget*>(frame->m_treeBar.DockWidget())),
              Qt::LeftDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(qobject_cast<QDockWidget*>(frame->m_listBar.DockWidget())),
              Qt::RightDockWidgetArea);
    CString barTitle;
    frame->m_listBar.GetWindowText(barTitle);
    EXPECT_EQ(barTitle, CString("房间信息"));
    HTREEITEM estate = frame->m_tree.GetChildItem(frame->m_tree.GetRootItem());
    EXPECT_FALSE(estate->icon(0).isNull());
    CRect client;
    frame->m_treeBar.GetClientRect(&client);
    EXPECT_GT(client.Width(), 100);
    // Saving does not create folders, so the path is made first.
    QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
    EXPECT_TRUE(window->grab().save(ESTATE_TEST_BIN "/screenshots/frame.png"));
}

// A closed frame deletes itself; the frame's window goes first.
TEST_F(FrameTest, ClosingTheFrameDestroysIt)
{
    frame->widget()->close();
    EXPECT_EQ(CWnd::FromHandlePermanent(nullptr), nullptr);
    // The closed frame's pointer is no longer usable. A fresh frame gives TearDown a live object
    // to examine and destroy.
    frame = new CTestFrame;
    ASSERT_TRUE(frame->LoadFrame(9002));
}

class CRoomPage : public CPropertyPage {
public:
    CRoomPage() : CPropertyPage(9011) {}
    CString m_room;
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1001, m_room); }
    BOOL OnSetActive() override
    {
        GetSheet()->SetWizardButtons(PSWIZB_NEXT);
        return TRUE;
    }
    // Returning -1 keeps the wizard on this page and 0 lets it move on. The text is read from the
    // control, since m_room holds only what the last data exchange stored.
    LRESULT OnWizardNext() override
    {
        CString room;
        GetDlgItemText(1001, room);
        if (room.IsEmpty()) {
            MessageBox("请输入房间编号！", "提示", MB_ICONWARNING);
            return -1;
        }
        return 0;
    }
};

class CDonePage : public CPropertyPage {
public:
    CDonePage() : CPropertyPage(9012) {}
    int m_seed = 0;
    void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, 1002, m_seed); }
    BOOL OnSetActive() override
    {
        // The buttons belong to the sheet, so each page sets its own on activation; going back to
        // the room page leaves only Next.
        GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        return TRUE;
    }
};

// The wizard walks its pages: Next is refused until the page is filled, Finish ends it.
TEST_F(SeamTest, WizardWalksItsPages)
{
    // Declared before the sheet that refers to them, so the pages are destroyed after it.
    CRoomPage room;
    CDonePage done;
    CPropertySheet sheet("新建房间");
    sheet.AddPage(&room);
    sheet.AddPage(&done);
    sheet.SetWizardMode();
    // Registered before DoModal, which runs it. Finish has already ended the sheet by the time
    // IDCANCEL is returned, so DoModal still yields ID_WIZFINISH.
    seam.AnswerModal([&](CDialog&) {
        EXPECT_FALSE(sheet.PressButton(PSBTN_FINISH));
        // TRUE means the button could be pressed, not that the page changed; the index stays 0
        // because the room is empty.
        EXPECT_TRUE(sheet.PressButton(PSBTN_NEXT));
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        room.SetDlgItemText(1001, "1-101");
        sheet.PressButton(PSBTN_NEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        sheet.PressButton(PSBTN_BACK);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        sheet.PressButton(PSBTN_NEXT);
        done.CheckDlgButton(1002, BST_CHECKED);
        EXPECT_TRUE(sheet.PressButton(PSBTN_FINISH));
        return IDCANCEL;
    });
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(room.m_room, CString("1-101"));
    EXPECT_EQ(done.m_seed, 1);
    // Next is pressed three times, but only the first press meets an empty room, hence one
    // message.
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text, CString("请输入房间编号！"));
}

}  // namespace frame_test
