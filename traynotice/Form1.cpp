#include "traynotice/Form1.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <filesystem>

namespace {

// Screen measures of the design: 15 twips to a pixel.
int Twips(int twips)
{
    return twips / 15;
}

QRect ScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

}  // namespace

std::function<void(const QUrl&)>& Form1::LinkOpener()
{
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

    AddTrayIcon();
    SetTrayTip(kTrayTitle);
    hide();

    const QByteArray home = qgetenv("VTHOME");
    if (!home.isEmpty()) {
        m_messagesFolder = FullPathName(QString::fromLocal8Bit(home)) + "messages/";
        QDir().mkdir(m_messagesFolder);
    }

    m_popup = new Form2;
    connect(m_popup, &Form2::NewWindow, this, &Form1::OnNewWindow);
    m_popup->show();
    HidePopup();

    m_timer.setInterval(kTimerInterval);
    connect(&m_timer, &QTimer::timeout, this, &Form1::Timer1_Timer);
    m_timer.start();
    if (m_messagesFolder.isEmpty())
        ConsoleLine()("started; VTHOME is not set, so there is no messages folder to look in");
    else
        ConsoleLine()(QString("started; it shows the first file of %1 every %2 s")
                          .arg(m_messagesFolder)
                          .arg(2 * kTimerInterval / 1000));
}

Form1::~Form1()
{
    RemoveTrayIcon();
    delete m_popup;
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
    if (m_ticks % 2 == 0)
        GetAllFiles(m_messagesFolder);
}

QString Form1::FullPathName(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + "/";
}

void Form1::GetAllFiles(const QString& folder)
{
    if (folder.isEmpty()) {
        ConsoleLine()("no messages folder to look in: VTHOME is not set");
        return;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator entry(folder.toStdString(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_directory(error)) {
            ShowMessageFile(QString::fromStdString(entry->path().filename().string()));
            ConsoleLine()("shows " + m_shownFile);
            return;
        }
    }
    ConsoleLine()("no message in " + folder);
}

void Form1::ShowMessageFile(const QString& name)
{
    const QRect screen = ScreenRect();
    m_popup->move(screen.x() + screen.width() - m_popup->width(),
                  screen.y() + screen.height() - m_popup->height() - Twips(500));
    m_shownFile = FullPathName(m_messagesFolder) + name;
    m_popup->Navigate(m_shownFile);
}

void Form1::HidePopup()
{
    const QRect screen = ScreenRect();
    m_popup->move(screen.x() + screen.width(), screen.y() + screen.height());
}

void Form1::DeleteShownFile()
{
    // Only the file that was shown, and only while it lies in the messages folder.
    const QFileInfo shown(m_shownFile);
    m_shownFile.clear();
    if (!shown.isFile())
        return;
    if (shown.absoluteDir().canonicalPath() == QDir(m_messagesFolder).canonicalPath())
        QFile::remove(shown.absoluteFilePath());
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
