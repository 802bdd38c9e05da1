/*
 * Runs CViewMng against a real main window and a probe module whose controls log their creation,
 * resizing and deletion. HostFrame sets the installation folder, builds the frame and clears the
 * log; the tests then let the manager build docking views from XML or from tables and read the log
 * through TakeProbeEvents and EventsOf. Much of the checking concerns ownership: whether the frame
 * or the manager deletes a control, in either order of their destruction.
 */
#include "viewkit/CMenuMng.h"
#include "viewkit/CMyView.h"
#include "viewkit/CViewMng.h"
#include "viewkit/IMyViewCtrl.h"

#include "AccountSet.h"
#include "ShellXml.h"

#include "platform/afx/InstallFolder.h"
#include "platform/afx/Module.h"
#include "platform/afx/win/Frame.h"
#include "platform/afx/win/UiSeam.h"

#include <QDockWidget>
#include <QMainWindow>

#include <xercesc/framework/MemBufInputSource.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace c_view_mng_test {

// What the probe module's controls went through since the last call.
std::string TakeProbeEvents()
{
    using Take = const char* (*)();
    // Found while the probe folder is the installation folder, at the first frame.
    static const auto take = reinterpret_cast<Take>(GetProcAddress(LoadLibrary("ViewKitProbe.dll"), "TakeProbeEvents"));
    // The lookup runs once and its result is kept, so later calls work after the installation
    // folder has been reset.
    return take ? take() : "no probe module";
}

// The events that begin with the word, in order.
std::vector<std::string> EventsOf(const std::string& events, const std::string& word)
{
    std::vector<std::string> found;
    // An event counts only when a semicolon ends it. From "create A;resize A 1x2;" the word resize
    // yields "resize A 1x2".
    for (size_t start = 0, end; (end = events.find(';', start)) != std::string::npos; start = end + 1) {
        const std::string event = events.substr(start, end - start);
        // The added space makes the whole first word match, not just the beginning of a longer
        // one.
        if (event.rfind(word + " ", 0) == 0)
            found.push_back(event);
    }
    return found;
}

// A main window on the heap, as the shell makes it, docking on every side.
class HostFrame {
public:
    // The folder has to be set before the first TakeProbeEvents, which loads the module from it.
    // That closing call also throws away events left by earlier tests.
    HostFrame()
    {
        SetInstallationFolder(VIEWKIT_PROBE_DIR);
        frame = new CFrameWnd;
        frame->Create(nullptr, "主窗口");
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->ShowWindow(SW_SHOW);
        TakeProbeEvents();
    }
    ~HostFrame()
    {
        // An MFC frame window deletes itself when its window is destroyed, so it is made with new
        // and not deleted here.
        frame->DestroyWindow();
        SetInstallationFolder(CString());
    }

    QMainWindow* MainWindow() const { return qobject_cast<QMainWindow*>(frame->widget()); }

    UiSeam seam;
    CFrameWnd* frame;
};

// GetNext returns the current element and moves the position on. The records still belong to the
// manager, so the pointers must not be used once it is gone.
std::vector<tagMyViewInfo*> Records(CPtrList* list)
{
    std::vector<tagMyViewInfo*> records;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        records.push_back(static_cast<tagMyViewInfo*>(list->GetNext(pos)));
    return records;
}

TEST(ViewMngTest, HostFrameBuildsItsMenusAndDockingViewsFromTheShellFile)
{
    HostFrame host;
    ShellXml xml;
    CMenuMng menus;
    host.frame->SetMenu(&menus.CreateMainMenu(xml.Element("Menus")));
    // Held by pointer so that the test can destroy the manager while the frame is still alive.
    auto views = std::make_unique<CViewMng>();
    CPtrList* list = views->GetAllViewCtrl(host.frame, xml.Element("Views"));

    const std::vector<tagMyViewInfo*> records = Records(list);
    ASSERT_EQ(records.size(), 3u);  // the views whose module, entry point and control were found
    EXPECT_EQ(records[0]->id, CString("1"));
    EXPECT_EQ(records[1]->id, CString("2"));
    EXPECT_EQ(records[2]->id, CString("3"));
    EXPECT_EQ(records[0]->type, CString());
    EXPECT_EQ(records[1]->type, CString("View"));
    EXPECT_EQ(records[0]->listenerID, CString("2"));
    EXPECT_EQ(records[0]->hmodule, CString("ViewKitProbe.dll"));
    EXPECT_EQ(records[0]->pView->GetSubCtrl(), records[0]->pViewCtrl);
    // The menu's receiver has the form module/control, which ties command 1902 to the control of
    // the first view.
    EXPECT_EQ(menus.GetReceiver(1902), CString("ViewKitProbe/") + records[0]->ctrlname);
    // Views 1 and 3 use the same control class, and each gets an object of its own.
    EXPECT_EQ(EventsOf(TakeProbeEvents(), "create"),
              (std::vector<std::string>{"create CProbeTree", "create CProbeGraph", "create CProbeTree"}));

    QMainWindow* window = host.MainWindow();
    auto* left = qobject_cast<QDockWidget*>(records[0]->pView->DockWidget());
    auto* right = qobject_cast<QDockWidget*>(records[1]->pView->DockWidget());
    auto* floating = qobject_cast<QDockWidget*>(records[2]->pView->DockWidget());
    EXPECT_EQ(window->dockWidgetArea(left), Qt::LeftDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(right), Qt::RightDockWidgetArea);
    EXPECT_TRUE(floating->isFloating());
    EXPECT_EQ(left->windowTitle(), QString("区域"));
    EXPECT_EQ(records[0]->pView->GetDefaultSize(), CSize(200, 300));
    EXPECT_EQ(records[1]->pView->GetDefaultSize(), CSize(0, 150));

    // The views whose control is missing keep their empty bars in the frame.
    QStringList titles;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        titles << dock->windowTitle();
    for (const char* empty : {"缺库", "无控件", "无入口"})
        EXPECT_TRUE(titles.contains(QString(empty))) << empty;

    // Resizing the bar's inner widget has to pass the same size on to the control it holds.
    records[0]->pView->widget()->resize(120, 90);
    EXPECT_EQ(EventsOf(TakeProbeEvents(), "resize"), (std::vector<std::string>{"resize CProbeTree 120x90"}));

    // A second call returns the same list and creates no further controls.
    EXPECT_EQ(views->GetAllViewCtrl(host.frame, xml.Element("Views")), list);
    EXPECT_TRUE(EventsOf(TakeProbeEvents(), "create").empty());

    // Controls of type "View" go with their windows; the manager deletes the others.
    views.reset();
    std::vector<std::string> gone = EventsOf(TakeProbeEvents(), "delete");
    // The order of deletion is not part of the check, so the names are sorted before comparing.
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<std::string>{"delete CProbeGraph", "delete CProbeTree", "delete CProbeTree"}));
}

// Here the frame goes first. It takes the one control of type "View", the graph, with it; the two
// trees stay until the manager is destroyed. Together the two steps show each of the three
// controls deleted once.
TEST(ViewMngTest, TheManagerOutlivingItsFrameDeletesEachControlOnce)
{
    ShellXml xml;
    auto views = std::make_unique<CViewMng>();
    {
        HostFrame host;
        views->GetAllViewCtrl(host.frame, xml.Element("Views"));
        // Clears the creation events, so that what follows comes from the destruction.
        TakeProbeEvents();
    }
    EXPECT_EQ(EventsOf(TakeProbeEvents(), "delete"), (std::vector<std::string>{"delete CProbeGraph"}));
    views.reset();
    EXPECT_EQ(EventsOf(TakeProbeEvents(), "delete"),
              (std::vector<std::string>{"delete CProbeTree", "delete CProbeTree"}));
}

TEST(ViewMngTest, AViewsElementWithoutViewsGivesAnEmptyList)
{
    HostFrame host;
    // Xerces has to be initialised before a parser is constructed.
    CXMLHelper::EnsureXmlLibrary();
    const std::string text = "<root><Views><Other/></Views></root>";
    xercesc::XercesDOMParser parser;
    // The source reads the bytes of text in place, so the string has to live through the parse.
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "views");
    parser.parse(source);
    CViewMng views;
    // The parser owns the document, so it must stay alive while the element is in use.
    CPtrList* list = views.GetAllViewCtrl(
        host.frame, viewkit::ChildElements(parser.getDocument()->getDocumentElement(), "Views").at(0));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsEmpty());
}

class ViewMngTableTest : public AccountSet {};

TEST_F(ViewMngTableTest, GetViewMakesTheTableBarsOnceAndFindsThemByTitle)
{
    Run("INSERT INTO APPLICATION (ID, NAME) VALUES ('a0', ''), ('a1', 'Shell')");
    // Two rows share the name Tree. The one of the nameless application is used, which gives 150
    // by 200 on the left and not 1 by 1 on the right.
    Run("INSERT INTO [VIEW] (PID, NAME, DISPLAYNAME, WIDTH, HEIGHT, DOCKING) VALUES "
        "('a0', 'Tree', 'Tree', '150', '200', '左'), ('a1', 'Tree', 'Other', '1', '1', '右')");
    HostFrame host;
    CViewMng views;
    CMyView* bar = views.GetView(host.frame, "Tree");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetTitle(), CString("Tree"));
    EXPECT_EQ(bar->GetDefaultSize(), CSize(150, 200));
    EXPECT_EQ(host.MainWindow()->dockWidgetArea(qobject_cast<QDockWidget*>(bar->DockWidget())), Qt::LeftDockWidgetArea);
    // The second request finds the existing bar by its title, and a title without a row gives
    // null.
    EXPECT_EQ(views.GetView(host.frame, "Tree"), bar);
    EXPECT_EQ(views.GetView(host.frame, "Missing"), nullptr);

    // Deleting the views while the frame is alive has to take their dock widgets out of it as
    // well.
    views.DeleteViewLst();
    EXPECT_TRUE(host.MainWindow()->findChildren<QDockWidget*>().isEmpty());
}

}  // namespace c_view_mng_test
