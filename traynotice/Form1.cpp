/*
 * Shows message pages from a folder in a popup at the screen's lower right corner and lets the
 * tray menu or a followed link dismiss them. The constructor sets up the icon, the folder and the
 * popup, then starts the timer. Every second tick lists the folder, and the first entry that
 * ReadPage accepts goes to the popup, its path kept in m_shownFile. Deletion acts on that kept
 * path, so it must be set before a page can be removed.
 */
#include "traynotice/Form1.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStringDecoder>
#include <QStyle>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Screen measures of the design: 15 twips to a pixel.
int Twips(int twips)
{
    // Integer division drops the remainder: 500 twips give 33 pixels.
    return twips / 15;
}

QRect ScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

// The page the file holds: a regular file of at most the page size, with at
// most the tables the view lays out at once (each table nested in another
// doubles the time). The listing's type may be stale: the opened file is
// checked again, and opening a pipe put in its place does not wait.
std::optional<QString> ReadPage(const fs::path& path)
{
    QFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > Form1::kMaxPageBytes)
        return std::nullopt;
    // One byte more than the limit is asked for, so a file that grew after fstat shows up as too
    // large below instead of being cut off unnoticed.
    const QByteArray bytes = file.read(Form1::kMaxPageBytes + 1);
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    const QString page = decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
    // Only opening tags match, since "</table" has a slash after the bracket: 8 tables pass, 9
    // refuse the page.
    static const QRegularExpression table("<\\s*table", QRegularExpression::CaseInsensitiveOption);
    if (bytes.size() > Form1::kMaxPageBytes || page.count(table) > Form1::kMaxPageTables)
        return std::nullopt;
    return page;
}

QString Decoded(const std::string& path)
{
    // For display only. File operations keep the original bytes, because a name that is not valid
    // text may not survive the way to QString and back.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

std::function<void(const QUrl&)>& Form1::LinkOpener()
{
    // Returned by reference, so a caller can put another function in its place for the rest of the
    // process.
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

std::function<void(const QString&)>& Form1::ConsoleLine()
{
    static std::function<void(const QString&)> tell = [](const QString& line) {
        std::fputs(("TrayNotice: " + line + "\n").toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    };
    return tell;
}

Form1::Form1() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool), m_mnuTray(new QMenu("菜单", this))
{
    setGeometry(Twips(13110), Twips(10890), Twips(5850), Twips(4035));
    setWindowState(Qt::WindowMinimized);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    m_mnuTray->addAction("关闭当前提示", this, &Form1::mnu_close_Click)->setObjectName("mnu_close");
    m_mnuTray->addAction("删除当前提示", this, &Form1::mnu_del_Click)->setObjectName("mnu_del");
    m_mnuTray->addAction("退出程序", this, &Form1::Exit_Click)->setObjectName("Exit");

    // Needs the window icon and the menu set above; SetTrayTip in turn needs the icon object made
    // here.
    AddTrayIcon();
    SetTrayTip(kTrayTitle);
    hide();

    const QByteArray home = qgetenv("VTHOME");
    if (!home.isEmpty()) {
        m_messagesFolder = FullPathName(home.toStdString()) + "messages/";
        std::error_code error;
        // Makes one level only. A failure is ignored here, and later looks then report no message.
        fs::create_directory(m_messagesFolder, error);
    }

    m_popup = new Form2;
    connect(m_popup, &Form2::NewWindow, this, &Form1::OnNewWindow);
    m_popup->show();
    // The popup stays a shown window and is merely moved past the screen's corner, so showing a
    // message only has to move it back.
    HidePopup();

    m_timer.setInterval(kTimerInterval);
    connect(&m_timer, &QTimer::timeout, this, &Form1::Timer1_Timer);
    m_timer.start();
    if (m_messagesFolder.empty())
        ConsoleLine()("started; VTHOME is not set, so there is no messages folder to look in");
    else
        ConsoleLine()(QString("started; it shows the first file of %1 every %2 s")
                          .arg(MessagesFolder())
                          .arg(2 * kTimerInterval / 1000));
}

Form1::~Form1()
{
    RemoveTrayIcon();
    // The popup was given no parent, so it is deleted by hand.
    delete m_popup;
}

QString Form1::MessagesFolder() const
{
    return Decoded(m_messagesFolder);
}

QString Form1::ShownFile() const
{
    return Decoded(m_shownFile.native());
}

void Form1::AddTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(windowIcon(), this);
    m_trayIcon->setContextMenu(m_mnuTray);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &Form1::OnTrayActivated);
    m_trayIcon->show();
}

void Form1::SetTrayTip(const QString& tip)
{
    m_trayIcon->setToolTip(tip.left(63));
}

void Form1::RemoveTrayIcon()
{
    if (m_trayIcon)
        m_trayIcon->hide();
}

void Form1::OnTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The right button opens the menu by itself.
    if (reason == QSystemTrayIcon::Trigger && isMinimized()) {
        showNormal();
        activateWindow();
    }
}

void Form1::Timer1_Timer()
{
    ++m_ticks;
    // With 30-second ticks the first look comes 60 seconds after the start.
    if (m_ticks % 2 == 0)
        GetAllFiles(m_messagesFolder);
}

std::string Form1::FullPathName(const std::string& folder)
{
    return folder.ends_with('/') ? folder : folder + "/";
}

// Only regular files are messages; pipes, devices and pages beyond the
// limits stay where they are and are passed over.
void Form1::GetAllFiles(const std::string& folder)
{
    if (folder.empty()) {
        ConsoleLine()("no messages folder to look in: VTHOME is not set");
        return;
    }
    std::error_code error;
    // The order is whatever the file system lists, not by name or age. A shown file stays in the
    // folder until deleted, so a later look can show it again.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (!entry->is_regular_file(error))
            continue;
        if (const std::optional<QString> page = ReadPage(entry->path())) {
            ShowMessageFile(entry->path().filename(), *page);
            ConsoleLine()("shows " + ShownFile());
            return;
        }
    }
    ConsoleLine()("no message in " + Decoded(folder));
}

void Form1::ShowMessageFile(const fs::path& name, const QString& page)
{
    const QRect screen = ScreenRect();
    // On a 1920 by 1080 screen at the origin, a 300 by 200 popup lands at 1620, 847.
    m_popup->move(screen.x() + screen.width() - m_popup->width(),
                  screen.y() + screen.height() - m_popup->height() - Twips(500));
    m_shownFile = FullPathName(m_messagesFolder) + name.native();
    m_popup->Navigate(ShownFile(), page);
}

void Form1::HidePopup()
{
    const QRect screen = ScreenRect();
    m_popup->move(screen.x() + screen.width(), screen.y() + screen.height());
}

// The path is emptied first, so a second call finds nothing to remove. Closing a message does not
// empty it: deleting afterwards still removes that file.
void Form1::DeleteShownFile()
{
    // Only the file that was shown, and only while it lies in the messages folder.
    const fs::path shown = std::exchange(m_shownFile, fs::path());
    std::error_code error;
    // equivalent compares the folders themselves, not their spelling.
    if (fs::is_regular_file(shown, error) && fs::equivalent(shown.parent_path(), m_messagesFolder, error))
        fs::remove(shown, error);
}

void Form1::mnu_close_Click()
{
    HidePopup();
}

void Form1::mnu_del_Click()
{
    HidePopup();
    m_popup->WebBrowser1()->clear();
    DeleteShownFile();
}

void Form1::OnNewWindow(const QUrl& url)
{
    // Comes before the scheme is checked, so the message is deleted even when its link is not
    // opened, as with a file: address.
    mnu_del_Click();
    // A page from outside opens nothing on this machine but a web or mail address.
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "mailto")
        LinkOpener()(url);
}

void Form1::Exit_Click()
{
    m_popup->close();
    RemoveTrayIcon();
    QApplication::quit();
}
