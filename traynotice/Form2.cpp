#include "traynotice/Form2.h"

#include <QPalette>

void MessageView::ShowPage(const QUrl& url, const QString& page)
{
    m_url = url;
    m_page = page;
    clear();
    setSource(url);
    m_page.clear();
}

QVariant MessageView::loadResource(int, const QUrl& name)
{
    // An empty answer, not a null one: the document would read a null
    // answer's file itself.
    return name == m_url ? QVariant(m_page) : QVariant(QByteArray(""));
}

Form2::Form2()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), m_browser(new MessageView(this))
{
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    m_browser->setFrameShape(QFrame::NoFrame);
    // A link is never followed inside the popup.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &Form2::NewWindow);
    resize(kWidth, kHeight);
}

void Form2::Navigate(const QString& path, const QString& page)
{
    m_browser->ShowPage(QUrl::fromLocalFile(path), page);
}

void Form2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_browser->setGeometry(0, 0, width(), height());
}
