/*
 * Drives the tray host without a running event loop: the tests call its timer and tray handlers
 * directly and trigger its menu actions by object name. The fixture gives each of its tests a
 * fresh folder through VTHOME and replaces the link opener and the console line with recorders,
 * all before the test builds its Form1. A typical test writes files, lets the host look, then
 * checks the popup's position, the shown path and the files left on disk. The popup counts as
 * hidden when it stands just off the screen, since it stays visible as a widget.
 */
#include "traynotice/Form1.h"
#include "traynotice/TrayStart.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tray_notice_test {

namespace fs = std::filesystem;

void EnsureApplication()
{
    // QApplication keeps references to argc and argv for its whole life, so they must be static.
    // The object is shared by all tests and never deleted.
    static int argc = 1;
    static char name[] = "TrayNotice_tests";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

// The title is a path to keep.txt as seen from the messages folder, bait for a deletion that would
// trust the page's title.
const char kNotice[] = "<html><head><meta charset=\"utf-8\"><title>../keep.txt</title></head><body>"
                       "<p><b>停水通知</b></p><p>明天上午9点至12点停水，请提前储水。</p>"
                       "<p><a href=\"http://example.com/notice\" target=\"_blank\">详情</a></p></body></html>";

class TrayNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Process id and test name keep parallel runs apart; the folder is removed first in case
        // an ended process with the same id left one.
        m_home = fs::temp_directory_path() / ("tray-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(m_home);
        fs::create_directories(m_home / "messages");
        setenv("VTHOME", m_home.c_str(), 1);
        Form1::LinkOpener() = [this](const QUrl& url) { m_opened.push_back(url.toString().toStdString()); };
        // The recorder captures this fixture, so the former function is kept for TearDown to put
        // back.
        m_console = Form1::ConsoleLine();
        Form1::ConsoleLine() = [this](const QString& line) { m_told.push_back(line.toStdString()); };
    }

    void TearDown() override
    {
        Form1::ConsoleLine() = m_console;
        unsetenv("VTHOME");
        fs::remove_all(m_home);
    }

    // The name is relative to the home folder, and its parent folder must exist, because ofstream
    // creates none.
    void Write(const std::string& name, const std::string& text = kNotice)
    {
        std::ofstream(m_home / name, std::ios::binary) << text;
    }

    // The host looks at every second tick, so two ticks make exactly one look and leave the count
    // ready for the next pair.
    static void Look(Form1& host)
    {
        host.Timer1_Timer();
        host.Timer1_Timer();
    }

    static void Trigger(Form1& host, const char* item)
    {
        QAction* action = host.TrayMenu()->findChild<QAction*>(item);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }

    static QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }
    // QRect's right and bottom are the last pixels inside, so one more each way is the first point
    // outside: on a screen of 800 by 600 at the origin, (800, 600).
    static QPoint OutOfSight() { return Screen().bottomRight() + QPoint(1, 1); }
    static QPoint LowerRight()
    {
        // On that same screen this gives x = 799 + 1 - 200 = 600 and y = 599 + 1 - 140 - 33 = 427.
        return QPoint(Screen().right() + 1 - Form2::kWidth, Screen().bottom() + 1 - Form2::kHeight - 33);
    }

    std::string MessagesFolder() const { return (m_home / "messages").string() + "/"; }

    fs::path m_home;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_told;  // the console lines
    std::function<void(const QString&)> m_console;
};

TEST_F(TrayNoticeTest, ShowsTheFirstMessageEverySecondTickAtTheLowerRight)
{
    Write("messages/notice.html");
    Form1 host;
    EXPECT_EQ(host.TrayIcon()->toolTip(), QString("消息提示"));
    EXPECT_EQ(host.TrayMenu()->title(), QString("菜单"));
    QStringList items;
    for (QAction* action : host.TrayMenu()->actions())
        items << action->text();
    EXPECT_EQ(items, QStringList({"关闭当前提示", "删除当前提示", "退出程序"}));
    EXPECT_TRUE(host.Popup()->isVisible());
    EXPECT_EQ(host.Popup()->pos(), OutOfSight());
    EXPECT_EQ(host.Popup()->size(), QSize(200, 140));

    host.Timer1_Timer();
    EXPECT_EQ(host.ShownFile(), QString());
    host.Timer1_Timer();
    EXPECT_EQ(host.ShownFile(), QString::fromStdString((m_home / "messages/notice.html").string()));
    EXPECT_EQ(host.Popup()->pos(), LowerRight());
    EXPECT_TRUE(host.Popup()->WebBrowser1()->toPlainText().contains("明天上午9点至12点停水"));
    EXPECT_EQ(host.Popup()->WebBrowser1()->geometry(), QRect(0, 0, 200, 140));
    // The whole list is compared, so an extra line, such as one from the first tick, would fail
    // here too.
    EXPECT_EQ(m_told,
              (std::vector<std::string>{"started; it shows the first file of " + MessagesFolder() + " every 60 s",
                                        "shows " + MessagesFolder() + "notice.html"}));

    // Saving an image creates no folders, so the target folder has to be there first.
    fs::create_directories(ESTATE_TEST_BIN "/screenshots");
    EXPECT_TRUE(host.Popup()->grab().save(ESTATE_TEST_BIN "/screenshots/TrayNoticePopup.png"));
}

TEST_F(TrayNoticeTest, CloseHidesTheMessageUntilTheNextLook)
{
    Write("messages/notice.html");
    Form1 host;
    Look(host);
    Trigger(host, "mnu_close");
    EXPECT_EQ(host.Popup()->pos(), OutOfSight());
    // Closing leaves the file alone, which is why the next look brings the same message back.
    EXPECT_TRUE(fs::exists(m_home / "messages/notice.html"));
    Look(host);
    EXPECT_EQ(host.Popup()->pos(), LowerRight());
}

TEST_F(TrayNoticeTest, DeleteRemovesExactlyTheShownFileNotThePathItsTitleNames)
{
    Write("messages/first.html");
    Write("messages/second.html");
    Write("keep.txt", "settings");
    Form1 host;
    Look(host);
    const fs::path shown = host.ShownFile().toStdString();
    // Directory order is not fixed, so the test takes whichever file was shown and works out the
    // other one.
    const fs::path other = m_home / "messages" / (shown.filename() == "first.html" ? "second.html" : "first.html");
    Trigger(host, "mnu_del");
    EXPECT_EQ(host.Popup()->pos(), OutOfSight());
    EXPECT_FALSE(fs::exists(shown));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(m_home / "keep.txt"));

    Look(host);
    EXPECT_EQ(host.ShownFile().toStdString(), other.string());
    // A link put in place of the shown file goes, never the file it points to.
    fs::rename(other, m_home / "moved.html");
    // The shown path now names a link to keep.txt, while the message itself lives on as
    // moved.html; neither may be lost by the deletion.
    fs::create_symlink(m_home / "keep.txt", other);
    Trigger(host, "mnu_del");
    EXPECT_TRUE(fs::exists(m_home / "keep.txt"));
    EXPECT_TRUE(fs::exists(m_home / "moved.html"));
}

// The message is deleted for every link, but only the http and https ones reach the opener.
TEST_F(TrayNoticeTest, APageAskingForANewWindowDeletesItsMessage)
{
    struct Case {
        const char* link;
        bool opened;
    } cases[] = {
        {"http://example.com/notice", true},
        {"https://example.com/pay", true},
        {"file:///etc/hostname", false},
        {"run.sh", false},
    };
    Form1 host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        m_opened.clear();
        // The previous case deleted the file, so each one writes it anew for the same host.
        Write("messages/notice.html");
        Look(host);
        ASSERT_FALSE(host.ShownFile().isEmpty());
        emit host.Popup()->WebBrowser1()->anchorClicked(QUrl(c.link));
        EXPECT_EQ(host.Popup()->pos(), OutOfSight());
        EXPECT_FALSE(fs::exists(m_home / "messages/notice.html"));
        EXPECT_EQ(m_opened, c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    }
}

// No table is closed, so each one lies in a cell of the one before: a count of 3 gives a depth of
// 3.
std::string NestedTables(int count)
{
    std::string tables;
    for (int table = 0; table < count; ++table)
        tables += "<TABLE><tr><td>";
    return tables;
}

TEST_F(TrayNoticeTest, PassesOverPipesDevicesAndPagesBeyondTheLimits)
{
    // Opening a pipe for reading normally blocks until a writer comes, so a host that tried it
    // would hang here.
    ASSERT_EQ(::mkfifo((m_home / "messages/pipe.html").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", m_home / "messages/device.html");
    Write("messages/oversized.html", std::string(Form1::kMaxPageBytes + 1, ' '));
    Write("messages/tables.html", NestedTables(Form1::kMaxPageTables + 4));
    Form1 host;
    Look(host);
    EXPECT_EQ(host.ShownFile(), QString());
    EXPECT_EQ(host.Popup()->pos(), OutOfSight());

    std::string notice = NestedTables(Form1::kMaxPageTables) + kNotice;
    // Padding with spaces brings the page to exactly the largest size allowed, with exactly the
    // largest number of tables. The four refused entries are still in the folder, so the host must
    // pass over them to reach this one.
    notice.resize(Form1::kMaxPageBytes, ' ');
    Write("messages/notice.html", notice);
    Look(host);
    EXPECT_EQ(host.ShownFile(), QString::fromStdString((m_home / "messages/notice.html").string()));
    EXPECT_TRUE(host.Popup()->WebBrowser1()->toPlainText().contains("明天上午9点至12点停水"));
}

TEST_F(TrayNoticeTest, APageLoadsNoImageOrStyleSheet)
{
    // The picture and the style sheet really exist where the page points, so an empty answer
    // cannot come from a missing file.
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString((m_home / "picture.png").string())));
    Write("style.css", "p { color: red }");
    const std::string absolute = "file://" + (m_home / "picture.png").string();
    Write("messages/notice.html", "<html><head><link rel=\"stylesheet\" href=\"../style.css\"></head><body>"
                                  "<img src=\"../picture.png\"><img src=\"" +
                                      absolute + "\"><p>停水</p></body></html>");
    Form1 host;
    Look(host);
    ASSERT_TRUE(host.Popup()->WebBrowser1()->toPlainText().contains("停水"));
    QTextDocument* page = host.Popup()->WebBrowser1()->document();
    const std::pair<int, const char*> resources[] = {{QTextDocument::StyleSheetResource, "../style.css"},
                                                     {QTextDocument::ImageResource, "../picture.png"},
                                                     {QTextDocument::ImageResource, absolute.c_str()}};
    for (const auto& [type, name] : resources) {
        const QVariant loaded = page->resource(type, QUrl(name));
        // QTextDocument turns image bytes it can decode into an image, so a value that is still an
        // empty byte array shows that nothing was loaded.
        EXPECT_EQ(loaded.typeId(), QMetaType::QByteArray) << name;
        EXPECT_TRUE(loaded.toByteArray().isEmpty()) << name;
    }
}

TEST_F(TrayNoticeTest, AFileNamedInBytesThatAreNotUtf8IsShownAndDeleted)
{
    // A UTF-8 sequence cannot begin with the byte B2, so a path that went through a plain UTF-8
    // conversion would no longer name this file.
    const fs::path name = m_home / "messages" / "\xB2\xE2\xCA\xD4.html";
    std::ofstream(name, std::ios::binary) << kNotice;
    Form1 host;
    Look(host);
    EXPECT_EQ(host.Popup()->pos(), LowerRight());
    EXPECT_TRUE(host.Popup()->WebBrowser1()->toPlainText().contains("明天上午9点至12点停水"));
    Trigger(host, "mnu_del");
    EXPECT_FALSE(fs::exists(name));
    Look(host);
    EXPECT_EQ(host.ShownFile(), QString());
}

TEST_F(TrayNoticeTest, ShowsNothingWithoutMessagesOrWithoutHome)
{
    // A subfolder is an entry of the messages folder but not a message, so the look must still
    // find none.
    fs::create_directories(m_home / "messages/sub");
    {
        Form1 host;
        Look(host);
        EXPECT_EQ(host.ShownFile(), QString());
        EXPECT_EQ(host.Popup()->pos(), OutOfSight());
        EXPECT_EQ(m_told.back(), "no message in " + MessagesFolder());
    }
    Write("messages/notice.html");
    // The message file exists this time, so only the unset variable can keep it from being shown.
    unsetenv("VTHOME");
    m_told.clear();
    Form1 host;
    Look(host);
    EXPECT_EQ(host.MessagesFolder(), QString());
    EXPECT_EQ(host.ShownFile(), QString());
    EXPECT_EQ(host.Popup()->pos(), OutOfSight());
    EXPECT_EQ(m_told, (std::vector<std::string>{"started; VTHOME is not set, so there is no messages folder to look in",
                                                "no messages folder to look in: VTHOME is not set"}));
}

TEST_F(TrayNoticeTest, MakesTheMessagesFolderOnlyOneLevelDeep)
{
    // SetUp made the folder, so it has to go before the constructor can be seen to make it; no
    // tick is needed.
    fs::remove_all(m_home / "messages");
    {
        Form1 host;
    }
    EXPECT_TRUE(fs::is_directory(m_home / "messages"));
    // Here the parent of the messages folder is missing too, and the host must not build the whole
    // chain.
    setenv("VTHOME", (m_home / "absent/deeper").c_str(), 1);
    {
        Form1 host;
    }
    EXPECT_FALSE(fs::exists(m_home / "absent"));
}

TEST_F(TrayNoticeTest, TheFirstLeftClickShowsTheHostWindow)
{
    Form1 host;
    EXPECT_FALSE(host.isVisible());
    host.OnTrayActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(host.isVisible());
    EXPECT_FALSE(host.isMinimized());
    // A second click must leave the window open, not toggle it.
    host.OnTrayActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(host.isVisible());
}

// With false the call returns before a Form1 or the event loop starts, so the test cannot block.
// It runs outside the fixture and needs no home folder.
TEST(TrayStartTest, WithoutASystemTraySaysSoAndEnds)
{
    EnsureApplication();
    QString told;
    EXPECT_EQ(RunTrayNotice(false, [&](const QString& text) { told = text; }), 1);
    EXPECT_TRUE(told.contains("系统托盘"));
}

}  // namespace tray_notice_test
