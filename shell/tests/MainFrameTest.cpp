/*
 * Drives the shell's main frame with window messages and checks its menus, status panes, tray,
 * idle lock, toolbars and exit. A frame test writes a small XML file into a temporary
 * installation, makes a CMainFrame with new and calls LoadFrame; the frame deletes itself when its
 * window is destroyed. Dialogs, popup menus, timers and system calls pass through m_ui and
 * m_system: answers are queued before the message that needs them, and the records are read
 * afterwards. The later tests dock probe views that log the commands they receive, so the routing
 * can be compared as text. One test makes no frame and checks the installation's own XML file
 * instead.
 */
#include "shell/tests/ShellFixture.h"

#include "estatecore/core/CEnterDlg.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/Module.h"
#include "platform/afx/win/Menu.h"
#include "shell/CMainFrame.h"
#include "shell/Receiver.h"
#include "shell/ShellXml.h"
#include "viewkit/MenuItemInfo.h"
#include "viewkit/MyViewInfo.h"
#include "viewkit/ViewKitXml.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace main_frame_test {

// The pid of an item is the id of its parent, and "0" puts it on the menu bar, so this text gives
// two top menus. Only the first has a mnemonicsign, and the exit item names the tree view as its
// receiver.
const char* const kMenus = R"(<Menus>
  <Menu name="系统" id="1" pid="0" menutype="弹出" mnemonicsign="S"/>
  <Menu name="关于" id="2" pid="1" menutype="命令" commandid="57664"/>
  <Menu name="" id="3" pid="1" menutype="分隔"/>
  <Menu name="退出" id="4" pid="1" menutype="命令" commandid="57665" receiver="EstateCore/CTreeMyView"/>
  <Menu name="查询" id="5" pid="0" menutype="弹出"/>
  <Menu name="收费记录查询" id="6" pid="5" menutype="命令" commandid="14008" receiver="EstateCore/CChargeQueryDlg"/>
</Menus>
)";

// The views of the installation come with the estate structure; until then
// their controls cannot be had, and the frame is made without them.
const char* const kViews = R"(<Views>
  <View id="tree" displayname="管理区域" ctrlname="CTreeMyView" hmodule="EstateCore" docking="左" width="240" height="600" listenerID="graph"/>
</Views>
)";

// Closes a frame the test made, which then deletes itself.
struct FrameCloser {
    // The window is fetched here, so a closer is made only after LoadFrame has succeeded.
    explicit FrameCloser(CMainFrame& closed) : window(closed.MainWindow()), frame(closed) {}
    ~FrameCloser()
    {
        // If the test has already closed the frame, the reference points to a deleted object; the
        // window is therefore checked before the frame is touched.
        if (!window.isNull() && ::IsWindow(window))
            frame.DestroyWindow();
    }
    QPointer<QWidget> window;
    CMainFrame& frame;
};

class MainFrameTest : public ShellInstallation {
protected:
    void SetUp() override
    {
        ShellInstallation::SetUp();
        // The name is set before any frame is made, because the operator pane shows it from the
        // start.
        CPopedomMng::GetPopedomMng()->SetUserName("张三");
    }

    // Clears the record first, so the texts returned belong to the menu this right click opened;
    // an empty vector means that no menu came up.
    std::vector<CString> TrayMenuTexts(CMainFrame& frame)
    {
        m_ui->popupMenus.clear();
        frame.SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONUP);
        return m_ui->popupMenus.empty() ? std::vector<CString>{} : m_ui->popupMenus.back().texts;
    }
};

TEST_F(MainFrameTest, FrameNeedsTheViewsElementButNotTheMenus)
{
    // The third case has menus and still fails, the second has none and succeeds: the Views
    // element alone decides.
    const struct {
        const char* name;
        std::string xml;
        bool created;
    } cases[] = {
        {"menus and views", std::string(kMenus) + kViews, true},
        {"views only", kViews, true},
        {"menus only", kMenus, false},
        {"no XML file", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, without which the last case would still find an XML
        // file.
        std::filesystem::remove(m_folder / "config" / "Shell.xml");
        if (!c.xml.empty())
            WriteShellXml(c.xml);
        auto* frame = new CMainFrame;
        const bool created = frame->LoadFrame() != FALSE;
        EXPECT_EQ(created, c.created);
        if (created)
            frame->DestroyWindow();
    }
}

TEST_F(MainFrameTest, ShowsMenusOperatorAndClock)
{
    // The picture shows the installation's default skin.
    using LoadSkinProc = int (*)(const char*);
    // GetProcAddress returns an untyped pointer, so the type given here must agree with the
    // function the library exports. The pointer is checked for null before it is called.
    const auto loadSkin = reinterpret_cast<LoadSkinProc>(GetProcAddress(LoadLibrary("Skin.dll"), "LoadSkin"));
    ASSERT_NE(loadSkin, nullptr);
    EXPECT_TRUE(loadSkin(ESTATE_HOME "/skins/LE4-DEFAULT.skn"));
    WriteShellXml(std::string(kMenus) + kViews);
    CMainFrame& frame = *new CMainFrame;
    ASSERT_TRUE(frame.LoadFrame());
    FrameCloser closer(frame);

    QStringList titles;
    for (QAction* action : frame.MainWindow()->menuBar()->actions())
        titles << action->text();
    // The mnemonicsign "S" turns "系统" into "系统(&S)"; "查询" has no sign and keeps its plain text.
    EXPECT_EQ(titles, (QStringList{"系统(&S)", "查询"}));
    EXPECT_EQ(frame.OperatorPaneText(), CString("操作员: 张三"));
    // regex_match compares the whole text, so the label before the time is required here, and just
    // as strictly absent after the first timer tick below.
    EXPECT_TRUE(std::regex_match(frame.TimePaneText().toStdString(), std::regex("时间: \\d\\d:\\d\\d:\\d\\d")));
    EXPECT_EQ(frame.MainWindow()->windowTitle(), CMainFrame::ProgramTitle().toQString());

    ASSERT_TRUE(m_ui->FireTimer(&frame, 1));
    EXPECT_TRUE(std::regex_match(frame.TimePaneText().toStdString(), std::regex("\\d\\d:\\d\\d:\\d\\d")));

    CPopedomMng::GetPopedomMng()->SetUserName("李四");
    // After a login the frame learns of the new operator through this message and reads the name
    // again, so the name has to be set before it is sent.
    frame.SendMessage(WM_LOGIN_DONE);
    EXPECT_EQ(frame.OperatorPaneText(), CString("操作员: 李四"));

    frame.ShowWindow(SW_SHOWMAXIMIZED);
    frame.MainWindow()->resize(1024, 700);
    // Lets Qt finish the layout for the new size before the window is painted into the picture.
    QApplication::processEvents();
    frame.MainWindow()->grab().save(QString(ESTATE_TEST_BIN) + "/../shell-main-frame.png");
}

TEST_F(MainFrameTest, TrayMenuOffersExitOnlyWithoutLoginWindow)
{
    WriteShellXml(kViews);
    CMainFrame& frame = *new CMainFrame;
    ASSERT_TRUE(frame.LoadFrame());
    FrameCloser closer(frame);
    EXPECT_EQ(TrayMenuTexts(frame), (std::vector<CString>{"最大化(&X)", "最小化(&N)", "退出程序(&E)"}));

    // A bare widget with the login title is enough to make the exit item disappear. It is declared
    // after the closer, so it is gone again before the frame is destroyed.
    QWidget login;
    login.setWindowTitle("登录系统");
    login.show();
    EXPECT_EQ(TrayMenuTexts(frame), (std::vector<CString>{"最大化(&X)", "最小化(&N)"}));
}

TEST_F(MainFrameTest, MenuAndTrayExitCloseNormallyWithoutTheTreeView)
{
    // The menu names the tree as the receiver of the exit, but no view is docked.
    WriteShellXml(std::string(kMenus) + "<Views>\n</Views>\n");
    const struct {
        const char* name;
        bool fromTray;
    } cases[] = {{"menu", false}, {"tray", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame());
        // Taken before the exit, because afterwards the frame may no longer be asked for its
        // window.
        QPointer<QWidget> window = frame->MainWindow();
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        if (c.fromTray) {
            // The menu is answered while WM_RBUTTONUP is handled, so the choice has to be queued
            // before the message.
            m_ui->AnswerPopupMenu(ID_APP_EXIT);
            frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONUP);
        } else {
            frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
        }
        // The frame is gone with its window.
        EXPECT_TRUE(window.isNull() || !::IsWindow(window));
        // With no view to receive the exit, the frame just closes its window; no call to end the
        // process is recorded, unlike the exit through a docked view tested further down.
        EXPECT_TRUE(m_system->Calls().empty());
    }
}

TEST_F(MainFrameTest, MinimisingHidesInTheTrayAndDoubleClickBringsItBack)
{
    WriteShellXml(kViews);
    CMainFrame& frame = *new CMainFrame;
    ASSERT_TRUE(frame.LoadFrame());
    FrameCloser closer(frame);
    frame.ShowWindow(SW_SHOWMAXIMIZED);

    // The size message is sent directly, so the test covers the frame's reaction to it and does
    // not depend on a window manager.
    frame.SendMessage(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_FALSE(frame.IsWindowVisible());
    frame.SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(frame.IsWindowVisible());
}

TEST_F(MainFrameTest, InstallationsXmlSendsEveryCommandToAKnownViewOrDialog)
{
    std::filesystem::copy(std::filesystem::path(ESTATE_HOME) / "config" / "MyView.xml",
                          m_folder / "config" / "MyView.xml");
    WriteTextFile(m_folder / "config" / "config.txt", "XmlName = MyView\r\n");
    // CShellXml has to find MyView through XmlName, so the configuration is opened before Load.
    CAppConfig::GetAppConfig().Open(".\\config\\config.txt");
    CShellXml xml;
    ASSERT_TRUE(xml.Load());
    std::vector<CString> views;
    std::vector<CString> enterDialogs;
    // The list holds plain pointers to items that ReadMenuItemInfos makes; this test owns them and
    // deletes them at its end.
    CPtrList menus;
    for (xercesc::DOMElement* child : xml.RootChildren()) {
        const CString name = QString::fromUtf16(child->getNodeName());
        if (name == CString("Views")) {
            for (const xercesc::DOMElement* view : viewkit::ChildElements(child, "View"))
                views.push_back(ReadMyViewInfo(view).ctrlname);
        } else if (name == CString("Menus")) {
            ReadMenuItemInfos(child, menus);
        } else if (name == CString("EnterDlg")) {
            enterDialogs.push_back(viewkit::ReadAttribute(child, "ctrlname"));
        }
    }
    // Comparing the whole list also fails on a second EnterDlg element, not just on a wrong class
    // name.
    EXPECT_EQ(enterDialogs, std::vector<CString>{"CEnterDlg"});
    EXPECT_EQ(views, (std::vector<CString>{"CTreeMyView", "CGraphMyView"}));
    std::set<CString> commandIds;
    std::map<CString, CString> names;
    for (POSITION at = menus.GetHeadPosition(); at;) {
        const auto* item = static_cast<const tagMenuItemInfo*>(menus.GetNext(at));
        // Items without a receiver, such as popups and separators, have no class to look up and
        // are passed over.
        if (item->receiver.IsEmpty())
            continue;
        SCOPED_TRACE(item->name.toStdString());
        // A receiver is written as module/class: "EstateCore/CTreeMyView" gives the module
        // "EstateCore.dll" and the class "CTreeMyView".
        const tagReceiver receiver = ParseReceiver(item->receiver);
        EXPECT_EQ(receiver.module, CString("EstateCore.dll"));
        const bool view = std::find(views.begin(), views.end(), receiver.className) != views.end();
        // A class is known either as one of the views read above or as a name the dialog factory
        // accepts.
        EXPECT_TRUE(view || IsDialogClassName(receiver.className)) << receiver.className;
        // insert reports false in second when the id is already in the set, so two items with the
        // same command id fail here, whatever their receivers are.
        EXPECT_TRUE(commandIds.insert(item->commandid).second) << "command id twice: " << item->commandid;
        // If several items name the same class, the last one's text stays. A class that no item
        // names yields an empty text below and fails the comparison.
        names[receiver.className] = item->name;
    }
    // The queries the graph view's toolbar also opens carry its names.
    EXPECT_EQ(names["CQueryCarDlg"], CString("车辆查询"));
    EXPECT_EQ(names["CFitQueryDlg"], CString("装修查询"));
    // CPtrList does not delete what it points to. GetNext moves the position on before the item is
    // deleted, so the loop never reads a deleted item.
    for (POSITION at = menus.GetHeadPosition(); at;)
        delete static_cast<tagMenuItemInfo*>(menus.GetNext(at));
}

// Time stands still unless a test moves it: the last input stays at 1000, so the idle time is now
// minus 1000 milliseconds.
class IdleClock : public IIdleClock {
public:
    DWORD Now() const override { return now; }
    DWORD LastInput() const override { return 1000; }
    DWORD now = 1000;
};

TEST_F(MainFrameTest, IdleFrameShowsTheLoginInLockModeAtOnceOrWhenBackFromTheTray)
{
    WriteShellXml(kViews);
    IdleClock clock;
    // The frame is given the test's clock, which is declared before the closer and so outlives the
    // frame.
    CMainFrame& frame = *new CMainFrame(clock);
    ASSERT_TRUE(frame.LoadFrame());
    FrameCloser closer(frame);
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    int mode = 0;
    // Queues the answer for one login dialog and notes the mode it was opened in. The cast is
    // right only if the next modal dialog is the login, so this is called just before a step that
    // should open it.
    const auto answerLogin = [this, &mode] {
        m_ui->AnswerModal([&mode](CDialog& login) {
            mode = static_cast<CEnterDlg&>(login).GetMode();
            return IDOK;
        });
    };

    // The session's limit is 0 seconds: the lock comes after one full idle second.
    clock.now = 1999;
    // 1999 minus 1000 is 999 milliseconds, which counts as 0 whole seconds and does not exceed the
    // limit. At 2000 the full second is reached and the next tick locks.
    ASSERT_TRUE(m_ui->FireTimer(&frame, 1));
    EXPECT_TRUE(m_ui->modals.empty());
    clock.now = 2000;
    answerLogin();
    ASSERT_TRUE(m_ui->FireTimer(&frame, 1));
    ASSERT_EQ(m_ui->modals.size(), 1U);
    EXPECT_EQ(m_ui->modals[0].caption, CString("登录系统"));
    EXPECT_EQ(mode, static_cast<int>(CEnterDlg::Lock));

    frame.SendMessage(WM_SIZE, SIZE_MINIMIZED);
    // The idle time is still over the limit, but the frame is hidden: the tick opens no second
    // login and only marks the lock as pending.
    ASSERT_TRUE(m_ui->FireTimer(&frame, 1));
    EXPECT_EQ(m_ui->modals.size(), 1U);
    EXPECT_TRUE(frame.IdleLock().IsPending());
    // Clears what the first login left, so the check below reads the mode of the second one.
    mode = 0;
    answerLogin();
    frame.SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDBLCLK);
    // The double click and the size message both belong to the way back from the tray. Together
    // they may open one login, hence exactly two dialogs in all.
    frame.SendMessage(WM_SIZE, SIZE_MAXIMIZED);
    EXPECT_EQ(m_ui->modals.size(), 2U);
    EXPECT_EQ(mode, static_cast<int>(CEnterDlg::Lock));
    EXPECT_FALSE(frame.IdleLock().IsPending());
}

// The tray menu's "最小化(&N)" puts the frame into the tray as minimising does:
// hidden, so the idle lock waits until the operator brings it back.
TEST_F(MainFrameTest, TrayMenuMinimiseHidesTheFrameAndTheLockWaits)
{
    WriteShellXml(kViews);
    IdleClock clock;
    CMainFrame& frame = *new CMainFrame(clock);
    ASSERT_TRUE(frame.LoadFrame());
    FrameCloser closer(frame);
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    QApplication::processEvents();

    // Chosen again from the tray, it stays there.
    for (int time = 0; time < 2; ++time) {
        // The second turn starts with the frame already hidden; choosing the item again must not
        // bring it back.
        m_ui->AnswerPopupMenu(ID_TRAY_MINIMIZE);
        frame.SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONUP);
        QApplication::processEvents();
        EXPECT_FALSE(frame.IsWindowVisible()) << time;
    }
    clock.now = 2000;
    // No answer is queued, because no login may open here; the tick leaves the lock pending.
    ASSERT_TRUE(m_ui->FireTimer(&frame, 1));
    EXPECT_TRUE(m_ui->modals.empty());
    EXPECT_TRUE(frame.IdleLock().IsPending());
}

// The graph stands before the tree, and the expected event texts follow that order. The tree's
// listenerID holds two ids parted by "||", and the second matches no view, so linking has to cope
// with an unknown listener.
const char* const kProbeXml = R"(<Menus>
  <Menu name="视图" id="1" pid="0" menutype="弹出"/>
  <Menu name="平面图工具栏" id="2" pid="1" menutype="命令" commandid="1903" receiver="@TShellProbe/CProbeGraph" bCheck="TRUE"/>
  <Menu name="退出" id="3" pid="1" menutype="命令" commandid="57665" receiver="ShellProbe/CProbeTree"/>
  <Menu name="管理区域" id="4" pid="1" menutype="命令" commandid="1901" receiver="ShellProbe/CProbeTree" bCheck="TRUE"/>
</Menus>
<Views>
  <View id="graph" displayname="平面图" ctrlname="CProbeGraph" hmodule="ShellProbe" docking="右" width="400" height="300" listenerID="tree"/>
  <View id="tree" displayname="管理区域" ctrlname="CProbeTree" hmodule="ShellProbe" docking="左" width="200" height="300" listenerID="graph||nosuch"/>
</Views>
)";

// Replaces the views by probes loaded from ShellProbe, which log what reaches them.
class ProbeFrameTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // The base class has set up the installation by now; this points it to the folder of the
        // probe library, and so must come before that library is loaded.
        SetInstallationFolder(SHELL_PROBE_DIR);
        WriteShellXml(kProbeXml);
        m_takeEvents = reinterpret_cast<TakeEvents>(GetProcAddress(LoadLibrary("ShellProbe.dll"), "TakeProbeEvents"));
        ASSERT_NE(m_takeEvents, nullptr);
        // Empties the log, which belongs to the library and may still hold events of an earlier
        // test.
        m_takeEvents();
    }

    // Returns what was logged since the last call and empties the log, so a call whose result is
    // dropped serves to discard earlier events.
    std::string Events() { return m_takeEvents(); }

    // The toolbar holding the button of the command.
    static QToolBar* ToolBarOf(CMainFrame& frame, UINT id)
    {
        // The command id is kept in the data of each button's action. Separators are left out, and
        // nullptr means that no toolbar has the command.
        for (QToolBar* bar : frame.MainWindow()->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                if (!action->isSeparator() && action->data().toUInt() == id)
                    return bar;
            }
        }
        return nullptr;
    }

    // The operator's click on the button.
    static void Click(CMainFrame& frame, UINT id)
    {
        // The result of ToolBarOf is used unchecked, so the command must have a button on some
        // toolbar.
        for (QAction* action : ToolBarOf(frame, id)->actions()) {
            if (action->data().toUInt() == id)
                action->trigger();
        }
    }

    using TakeEvents = const char* (*)();
    TakeEvents m_takeEvents = nullptr;
};

TEST_F(ProbeFrameTest, ViewsAreLinkedAndTheirToolbarCarriesTheirCommands)
{
    CMainFrame& frame = *new CMainFrame;
    ASSERT_TRUE(frame.LoadFrame());
    FrameCloser closer(frame);
    // One line per link, in the order of the views in the XML file; the unknown listener id leaves
    // no trace.
    EXPECT_EQ(Events(), "CProbeGraph heard by CProbeTree;CProbeTree heard by CProbeGraph;");

    QStringList captions;
    for (QToolBar* bar : frame.MainWindow()->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions())
            captions << (action->isSeparator() ? "|" : action->text());
    }
    // Separators are written as "|", so the text also proves that one stands between the two
    // buttons. The search is for a part because other toolbars may add captions around it.
    EXPECT_TRUE(captions.join(",").contains("放大,|,缩小")) << captions.join(",").toStdString();

    Click(frame, 4002);
    EXPECT_EQ(Events(), "CProbeGraph 4002;");
}

TEST_F(ProbeFrameTest, ToggleHidesAndShowsTheViewsToolbarAndChecksItsItem)
{
    CMainFrame& frame = *new CMainFrame;
    ASSERT_TRUE(frame.LoadFrame());
    FrameCloser closer(frame);
    QToolBar* toolbar = ToolBarOf(frame, 4001);
    ASSERT_NE(toolbar, nullptr);
    // Discards the events of linking, so that the last check sees the two toggles alone.
    Events();

    frame.SendMessage(WM_COMMAND, 1903);
    // The frame has not been shown here, so isVisible would be false in any case; isHidden tells
    // whether the toolbar itself was hidden.
    EXPECT_TRUE(toolbar->isHidden());
    // The check mark has to follow the toolbar: cleared when it is hidden, set again when it
    // returns.
    EXPECT_EQ(frame.GetMenu()->GetMenuState(1903, MF_BYCOMMAND) & MF_CHECKED, 0U);
    frame.SendMessage(WM_COMMAND, 1903);
    EXPECT_FALSE(toolbar->isHidden());
    EXPECT_NE(frame.GetMenu()->GetMenuState(1903, MF_BYCOMMAND) & MF_CHECKED, 0U);
    EXPECT_EQ(Events(), "CProbeGraph 1903;CProbeGraph 1903;");
}

// The operator's click on a checked item reaches the view with the check as it
// was: unticking the pane's item hides the bar, ticking it shows the bar again.
TEST_F(ProbeFrameTest, UntickingThePaneItemHidesItsBarAndTickingShowsIt)
{
    CMainFrame& frame = *new CMainFrame;
    ASSERT_TRUE(frame.LoadFrame());
    FrameCloser closer(frame);
    // isVisible is true only if the parent windows are shown too, so the pane can be tested this
    // way only in a shown frame.
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    QDockWidget* pane = nullptr;
    for (QDockWidget* dock : frame.MainWindow()->findChildren<QDockWidget*>()) {
        if (dock->windowTitle() == "管理区域")
            pane = dock;
    }
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    Events();

    ASSERT_TRUE(frame.ClickCommand(1901));
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(frame.GetMenu()->GetMenuState(1901, MF_BYCOMMAND) & MF_CHECKED, 0U);
    ASSERT_TRUE(frame.ClickCommand(1901));
    EXPECT_TRUE(pane->isVisible());
    EXPECT_NE(frame.GetMenu()->GetMenuState(1901, MF_BYCOMMAND) & MF_CHECKED, 0U);
    EXPECT_EQ(Events(), "CProbeTree 1901;CProbeTree 1901;");
}

TEST_F(ProbeFrameTest, ExitThroughTheViewEndsTheProcessAndClosingTellsEveryView)
{
    {
        // The inner block lets the closer destroy the first frame before the second is made.
        CMainFrame& frame = *new CMainFrame;
        ASSERT_TRUE(frame.LoadFrame());
        FrameCloser closer(frame);
        Events();
        frame.SendMessage(WM_COMMAND, ID_APP_EXIT);
        // The exit goes to the tree alone, because the menu item names it as the receiver.
        EXPECT_EQ(Events(), "CProbeTree 57665;");
        const auto calls = m_system->Calls();
        // The request to end the process is recorded and not carried out, so the test runs on and
        // can read the kind and the exit code 0.
        ASSERT_EQ(calls.size(), 1U);
        EXPECT_EQ(calls[0].kind, SystemCall::Kind::EndOwnProcess);
        EXPECT_EQ(calls[0].exitCode, 0U);
    }
    CMainFrame& frame = *new CMainFrame;
    ASSERT_TRUE(frame.LoadFrame());
    Events();
    // Closing the window sends the exit command to both views, in the order of the XML file. No
    // closer is needed, since this message ends the frame.
    frame.SendMessage(WM_CLOSE);
    EXPECT_EQ(Events(), "CProbeGraph 57665;CProbeTree 57665;");
}

}  // namespace main_frame_test
