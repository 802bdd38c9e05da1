#include "platform/afx/win/MessageBox.h"

#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

CString& AppName()
{
    static CString name;
    return name;
}

std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

// The labels the system's message boxes carry, whatever the toolkit's language.
QString LabelOf(int id)
{
    switch (id) {
    case IDCANCEL: return QStringLiteral("取消");
    case IDABORT: return QStringLiteral("中止(&A)");
    case IDRETRY: return QStringLiteral("重试(&R)");
    case IDIGNORE: return QStringLiteral("忽略(&I)");
    case IDYES: return QStringLiteral("是(&Y)");
    case IDNO: return QStringLiteral("否(&N)");
    default: return QStringLiteral("确定");
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The button that Enter would press: the first, or the one MB_DEFBUTTONn names.
int DefaultAnswer(UINT type)
{
    const auto buttons = ButtonsOf(type);
    const size_t index = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    return buttons[index].second;
}

// The width the window manager needs for the caption: the text in a bold face,
// beside the window's icon and its three buttons, each with its padding. A real
// window manager pads them by about two buttons' width more than the four alone.
int CaptionWidth(const QMessageBox& box)
{
    QFont bold = box.font();
    bold.setBold(true);
    const int titleButton = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 6 * titleButton;
}

// A box sizes itself to its text; a caption longer than the text would be cut.
void LeaveRoomForCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int room = CaptionWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// A box on a screen nobody watches (a virtual screen) would leave its program
// waiting in silence: the error stream says what it waits for.
void TellTheErrorStream(const QMessageBox& box)
{
    const QString line = QStringLiteral("%1 waits for an answer to the message \"%2\": %3\n")
                             .arg(QCoreApplication::applicationName(), box.windowTitle(), box.text().simplified());
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

}  // namespace

CString AfxGetAppName()
{
    if (!AppName().IsEmpty())
        return AppName();
    return qApp ? CString(QCoreApplication::applicationName()) : CString();
}

void AfxSetAppName(const CString& name)
{
    AppName() = name;
}

int AfxShowMessageBox(HWND owner, const CString& text, const CString& caption, UINT type)
{
    if (UiSeam* seam = UiSeam::Current()) {
        UiSeam::MessageBoxShown shown{caption, text, type, DefaultAnswer(type)};
        return seam->TakeMessageBoxAnswer(shown);
    }
    AfxEnsureApplication();
    QMessageBox box(IconOf(type), caption.toQString(), text.toQString(), QMessageBox::NoButton,
                    owner ? owner->window() : QApplication::activeWindow());
    const auto buttons = ButtonsOf(type);
    for (const auto& [button, id] : buttons)
        box.addButton(button)->setText(LabelOf(id));
    for (const auto& [button, id] : buttons) {
        if (id == DefaultAnswer(type))
            box.setDefaultButton(button);
    }
    LeaveRoomForCaption(box);
    TellTheErrorStream(box);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [button, id] : buttons) {
        if (button == clicked)
            return id;
    }
    // Closed by the window frame: the answer of Cancel, or of the only button.
    return buttons.size() == 1 ? buttons.front().second : IDCANCEL;
}

int AfxMessageBox(const CString& text, UINT type, UINT)
{
    return AfxShowMessageBox(nullptr, text, AfxGetAppName(), type);
}

int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type)
{
    return AfxShowMessageBox(owner, text, caption, type);
}
