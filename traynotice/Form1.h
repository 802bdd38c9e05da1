#pragma once
// The host of the tray icon: a hidden borderless window with the icon's menu
// and the timer that looks into the messages folder every second tick.

#include "traynotice/Form2.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <functional>

// The program's display title, the icon's tip.
inline constexpr char kTrayTitle[] = "消息提示";

class Form1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimerInterval = 30000;

    Form1();
    ~Form1() override;

    // The messages folder under VTHOME, "" when VTHOME is not set.
    QString MessagesFolder() const { return m_messagesFolder; }
    // The file the popup shows, "" while it shows none.
    QString ShownFile() const { return m_shownFile; }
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
    void GetAllFiles(const QString& folder);
    void ShowMessageFile(const QString& name);
    void HidePopup();
    void DeleteShownFile();
    static QString FullPathName(const QString& folder);

    QMenu* m_mnuTray;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QTimer m_timer;
    Form2* m_popup = nullptr;
    int m_ticks = 0;
    QString m_messagesFolder;
    QString m_shownFile;
};
