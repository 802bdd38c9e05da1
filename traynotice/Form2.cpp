#include "traynotice/Form2.h"

#include <QPalette>

Form2::Form2()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), m_browser(new QTextBrowser(this))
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

void Form2::Navigate(const QString& path)
{
    m_browser->clear();
    m_browser->setSource(QUrl::fromLocalFile(path));
}

void Form2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_browser->setGeometry(0, 0, width(), height());
}
