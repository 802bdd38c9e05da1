#pragma once
// The popup: a small borderless white window above all others, holding the
// page view. A link followed in the page asks for a new window.

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class Form2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 140;

    Form2();

    // Shows the file as a page: scripts never run and nothing is fetched from the network.
    void Navigate(const QString& path);
    QTextBrowser* WebBrowser1() const { return m_browser; }

signals:
    void NewWindow(const QUrl& url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextBrowser* m_browser;
};
