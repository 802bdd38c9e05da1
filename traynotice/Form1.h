#pragma once
// The host of the tray icon: a hidden borderless window with the icon's menu
// and the timer that looks into the messages folder every second tick.

#include "traynotice/Form2.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

// The program's display title, the icon's tip.
inline constexpr char kTrayTitle[] = "消息提示";

class Form1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimerInterval = 30000;

    Form1();
    ~Form1() override;

    // A page larger than this, or with more tables, is no message.
    static constexpr qint64 kMaxPageBytes = 64 << 10;
    static constexpr qsizetype kMaxPageTables = 8;

    // The messages folder under VTHOME, "" when VTHOME is not set.
    QString MessagesFolder() const;
    // The file the popup shows, "" while it shows none.
    QString ShownFile() const;
    Form2* Popup() const { return m_popup; }
    QMenu* TrayMenu() const { return m_mnuTray; }
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }

    void Timer1_Timer();
    void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void mnu_close_Click();
    void mnu_del_Click();
    void Exit_Click();
    void OnNewWindow(const QUrl& url);

    // Where a link the page asks to open goes: the desktop's browser.
    static std::function<void(const QUrl&)>& LinkOpener();
    // Where the program's console lines go (its start, each look into the
    // messages folder): the error stream.
    static std::function<void(const QString&)>& ConsoleLine();

private:
    void AddTrayIcon();
    void SetTrayTip(const QString& tip);
    void RemoveTrayIcon();
    void GetAllFiles(const std::string& folder);
    void ShowMessageFile(const std::filesystem::path& name, const QString& page);
    void HidePopup();
    void DeleteShownFile();
    static std::string FullPathName(const std::string& folder);

    QMenu* m_mnuTray;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QTimer m_timer;
    Form2* m_popup = nullptr;
    int m_ticks = 0;
    // Paths as the file system's bytes: a name need not be UTF-8.
    std::string m_messagesFolder;
    std::filesystem::path m_shownFile;
};
