/*
 * Drives the router with a real menu file and real right tables, while recording classes take the
 * place of the views and the frame. SetUp writes the configuration and the XML file, loads the
 * menus, fills two roles and attaches two views; each test then routes ids and reads what was
 * recorded. The two roles differ just enough to tell a whole id from a part of one.
 */
#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/InstallFolder.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"
#include "platform/confstore/AppConfig.h"
#include "shell/CommandRouter.h"
#include "shell/ShellXml.h"
#include "shell/tests/ShellFixture.h"
#include "testsupport/AccountSetFixture.h"
#include "viewkit/CMenuMng.h"
#include "viewkit/IMyViewCtrl.h"
#include "viewkit/MyViewInfo.h"

#include <memory>
#include <vector>

namespace command_router_test {

// Keeps the ids in the order of their arrival, duplicates included. Its toolbar items are handled
// by the base class.
class RecordingView : public IMyViewCtrl {
public:
    CWnd* GetParentGraph() override { return nullptr; }
    BOOL SendMessageA(UINT id, void*) override
    {
        received.push_back(id);
        return TRUE;
    }
    std::vector<UINT> received;
};

// Records what the router asks of the frame. One visibility flag serves all views; it starts as
// TRUE, so the first toggle reports FALSE and the second TRUE.
class RecordingFrame : public ICommandFrame {
public:
    BOOL ToggleViewToolBars(const CString& ctrlname) override
    {
        toggled.push_back(ctrlname);
        toolbarVisible = !toolbarVisible;
        return toolbarVisible;
    }
    void CheckMenuCommand(UINT id, BOOL checked) override { checks.push_back({id, checked}); }
    void ExitThroughView() override { ++exits; }
    void RouteAsUsual(UINT id) override { usual.push_back(id); }

    BOOL toolbarVisible = TRUE;
    std::vector<CString> toggled;
    std::vector<std::pair<UINT, BOOL>> checks;
    int exits = 0;
    std::vector<UINT> usual;
};

// The ids from here to kFreeDialog must match the commandid values in the XML text of SetUp.
constexpr UINT kViewCommand = 3001;
constexpr UINT kToggle = 3002;
constexpr UINT kGuardedDialog = 3003;
constexpr UINT kCollecting = 3004;
constexpr UINT kFreeDialog = 3005;
// No menu entry carries this id, so it has no receiver and takes the road to the toolbar owners.
constexpr UINT kToolbarButton = 4001;

class CommandRouterTest : public NewAccountSet {
protected:
    void SetUp() override
    {
        NewAccountSet::SetUp();
        AfxEnsureApplication();
        SetInstallationFolder(ESTATE_HOME);
        CopyResources(m_folder);
        // This name makes CShellXml look for Shell.xml, the file written next.
        WriteTextFile(m_folder / "config" / "config.txt", "XmlName = Shell\r\n");
        WriteTextFile(m_folder / "config" / "Shell.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Root><Menus>
  <Menu name="系统" id="1" pid="0" menutype="弹出"/>
  <Menu name="视图命令" id="2" pid="1" commandid="3001" receiver="EstateCore/CFakeView||其余不看"/>
  <Menu name="工具栏" id="3" pid="1" commandid="3002" receiver="@TEstateCore/CFakeView"/>
  <Menu name="受限对话框" id="4" pid="1" commandid="3003" receiver="EstateCore/CRightDlg"/>
  <Menu name="收费" id="5" pid="1" commandid="3004" receiver="EstateCore/CGetChargeDlg||双击"/>
  <Menu name="自由对话框" id="6" pid="1" commandid="3005" receiver="EstateCore/CUnregisteredDlg"/>
  <Menu name="退出" id="7" pid="1" commandid="57665" receiver="EstateCore/CTreeMyView"/>
</Menus></Root>
)");
        // Must come before Load, which asks the configuration for XmlName.
        CAppConfig::GetAppConfig().Open(".\\config\\config.txt");
        ASSERT_TRUE(m_xml.Load());
        m_menus.CreateMainMenu(m_xml.RootChildren().at(0));

        // The right check looks modules up by mngname, so rows already there under these names are
        // removed; otherwise another id than M1 or M3 could be found.
        Run("delete from popedommodule where mngname in ('CRightDlg', '收费')");
        Run("insert into popedommodule (id, name, mngname, state) values ('M1', '受限', 'CRightDlg', '0')");
        Run("insert into popedommodule (id, name, mngname, state) values ('M3', '收费', '收费', '0')");
        // R1 holds M1 behind M10, while R2 holds only M10; M3 and M30 do the same for the graph
        // right. A search for a mere part of the text would wrongly let R2 through.
        Run("insert into popedom (id, pid, name, menuID, graphID) values ('R1', '0', '有权', 'M10,M1', 'M3')");
        Run("insert into popedom (id, pid, name, menuID, graphID) values ('R2', '0', '无权', 'M10', 'M30')");

        m_first.SetToolBarItem("按钮", kToolbarButton, 0, 0, 0);
        // A second button with the same id in the same view, to show that one command then arrives
        // there twice.
        m_first.SetToolBarItem("同号按钮", kToolbarButton, 0, 1, 0);
        m_second.SetToolBarItem("按钮", kToolbarButton, 0, 0, 0);
        m_views.push_back(View("A", "CFakeView", &m_first));
        // Same library and class as the first view, so only the order in the list tells which one
        // FindView returns.
        m_views.push_back(View("B", "CFakeView", &m_second));
        m_router.SetMenuMng(&m_menus);
        Attach();
    }

    void TearDown() override
    {
        SetInstallationFolder("");
        NewAccountSet::TearDown();
    }

    std::unique_ptr<tagMyViewInfo> View(const char* id, const char* ctrlname, IMyViewCtrl* control)
    {
        auto info = std::make_unique<tagMyViewInfo>();
        info->id = id;
        info->ctrlname = ctrlname;
        // Carries the ending because ParseReceiver appends ".dll" before the router compares
        // names.
        info->hmodule = "EstateCore.dll";
        info->pViewCtrl = control;
        return info;
    }

    // The router holds a copy of the pointer list, so this must run again after a view is added to
    // m_views.
    void Attach()
    {
        std::vector<tagMyViewInfo*> list;
        for (const auto& view : m_views)
            list.push_back(view.get());
        m_router.SetViews(list);
    }

    // Changes the session shared by the whole program, so a test that depends on a right sets its
    // role first.
    static void SetRole(const char* role) { CPopedomMng::GetPopedomMng()->SetPopedom(role); }

    CShellXml m_xml;
    CMenuMng m_menus;
    RecordingView m_first;
    RecordingView m_second;
    RecordingView m_tree;
    std::vector<std::unique_ptr<tagMyViewInfo>> m_views;
    RecordingFrame m_frame;
    // Declared after the views and the frame, which it only points to, so that it is destroyed
    // before them.
    CCommandRouter m_router{m_frame};
    UiSeam m_ui;
};

TEST_F(CommandRouterTest, OperatorsRightDecidesWhetherTheCommandRuns)
{
    // Each role meets the same commands with a different result only where a module is registered;
    // the unregistered classes run even for R2, whose lists hold neither M1 nor M3.
    const struct {
        const char* name;
        const char* role;
        UINT id;
        bool refused;
    } cases[] = {
        {"registered dialog, role holds its module", "R1", kGuardedDialog, false},
        {"registered dialog, role holds only a longer id", "R2", kGuardedDialog, true},
        {"collecting dialog with the graph right of fee collection", "R1", kCollecting, false},
        {"collecting dialog without it", "R2", kCollecting, true},
        {"unregistered dialog", "R2", kFreeDialog, false},
        {"unregistered view", "R2", kViewCommand, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRole(c.role);
        // Emptied for each case, as the size check below counts the boxes of one route only.
        m_ui.messageBoxes.clear();
        m_router.Route(c.id);
        // An allowed command is judged by the missing message box alone; whether a dialog was made
        // is not checked here.
        ASSERT_EQ(m_ui.messageBoxes.size(), c.refused ? 1U : 0U);
        if (c.refused) {
            EXPECT_EQ(m_ui.messageBoxes[0].text, CString("对不起，您的权限不足，不能执行此操作。"));
            EXPECT_EQ(m_ui.messageBoxes[0].caption, CString("提示"));
            EXPECT_EQ(m_ui.messageBoxes[0].Icon(), static_cast<UINT>(MB_ICONINFORMATION));
        }
    }
    // Every id in the table has a receiver, so none may fall through to the frame.
    EXPECT_TRUE(m_frame.usual.empty());
}

TEST_F(CommandRouterTest, RefusedViewCommandNeverReachesTheView)
{
    // CFakeView was free until this row; now it needs M5, which neither role holds yet.
    Run("insert into popedommodule (id, name, mngname, state) values ('M5', '视图', 'CFakeView', '0')");
    SetRole("R2");
    m_router.Route(kViewCommand);
    EXPECT_TRUE(m_first.received.empty());
    SetRole("R1");
    // The new list counts at once, since HaveCommandRight queries the role's menu list again for
    // each route.
    Run("update popedom set menuID = 'M5' where id = 'R1'");
    m_router.Route(kViewCommand);
    EXPECT_EQ(m_first.received, std::vector<UINT>{kViewCommand});
}

TEST_F(CommandRouterTest, ViewCommandGoesToTheFirstMatchingView)
{
    SetRole("R2");
    m_router.Route(kViewCommand);
    EXPECT_EQ(m_first.received, std::vector<UINT>{kViewCommand});
    EXPECT_TRUE(m_second.received.empty());
}

TEST_F(CommandRouterTest, ToggleFlipsTheToolbarAndTheMenuCheckAndStillReachesTheView)
{
    SetRole("R2");
    m_router.Route(kToggle);
    // The second toggle brings the toolbar back, so both values of the check mark are seen.
    m_router.Route(kToggle);
    EXPECT_EQ(m_frame.toggled, (std::vector<CString>{"CFakeView", "CFakeView"}));
    EXPECT_EQ(m_frame.checks, (std::vector<std::pair<UINT, BOOL>>{{kToggle, FALSE}, {kToggle, TRUE}}));
    EXPECT_EQ(m_first.received, (std::vector<UINT>{kToggle, kToggle}));
}

TEST_F(CommandRouterTest, CommandWithoutReceiverReachesEveryButtonOfItsIdThenTheFrame)
{
    // No role is set, because a command without a receiver never reaches the right check.
    m_router.Route(kToolbarButton);
    EXPECT_EQ(m_first.received, (std::vector<UINT>{kToolbarButton, kToolbarButton}));
    EXPECT_EQ(m_second.received, std::vector<UINT>{kToolbarButton});
    EXPECT_EQ(m_frame.usual, std::vector<UINT>{kToolbarButton});
}

TEST_F(CommandRouterTest, ExitEndsThroughTheViewOrElseTheOrdinaryWay)
{
    SetRole("R2");
    m_router.Route(ID_APP_EXIT);
    // No attached view is called CTreeMyView yet, so exit goes to the frame's own handler instead
    // of a dialog.
    EXPECT_EQ(m_frame.usual, std::vector<UINT>{ID_APP_EXIT});
    EXPECT_EQ(m_frame.exits, 0);

    m_views.push_back(View("T", "CTreeMyView", &m_tree));
    Attach();
    // Drops the id recorded by the first exit, so that the last check speaks of the second one
    // only.
    m_frame.usual.clear();
    m_router.Route(ID_APP_EXIT);
    EXPECT_EQ(m_tree.received, std::vector<UINT>{ID_APP_EXIT});
    EXPECT_EQ(m_frame.exits, 1);
    EXPECT_TRUE(m_frame.usual.empty());
}

}  // namespace command_router_test
