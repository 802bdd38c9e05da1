#pragma once
// The popup: a small borderless white window above all others, holding the
// page view. A link followed in the page asks for a new window.

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>
#include <QWidget>

// A page view that shows the text it is given for one page and loads no
// other resource: no image, style sheet or frame from this machine or
// elsewhere, so a page cannot make it read a device, a pipe or a huge file.
class MessageView : public QTextBrowser {
public:
    explicit MessageView(QWidget* parent) : QTextBrowser(parent) {}

    void ShowPage(const QUrl& url, const QString& page);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QUrl m_url;
    QString m_page;
};

class Form2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 140;

    Form2();

    // Shows the page read from the file at path: scripts never run and
    // nothing is fetched.
    void Navigate(const QString& path, const QString& page);
    QTextBrowser* WebBrowser1() const { return m_browser; }

signals:
    void NewWindow(const QUrl& url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MessageView* m_browser;
};
