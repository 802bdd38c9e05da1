/*
 * Keeps one queue of prepared answers for each kind of dialog, menu or drag: the Answer methods
 * add at the back, the Take methods remove from the front. What was shown is recorded or counted
 * for most kinds, with or without a queued answer. Seams nest through g_current and m_previous, so
 * they must be destroyed in the reverse order of their creation. Posted messages wait in a queue
 * of their own until RunPostedMessages sends them.
 */
#include "platform/afx/win/UiSeam.h"

#include "platform/afx/OpenTransactions.h"
#include "platform/afx/win/Wnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

// QPointer turns null when its widget is destroyed, so a message can outlive its window without
// leaving a dangling target.
struct UiSeam::Posted {
    QPointer<QWidget> target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

namespace {
UiSeam* g_current = nullptr;
}

UiSeam::UiSeam() : m_posted(new std::deque<Posted>), m_previous(g_current)
{
    AfxEnsureApplication();
    g_current = this;
}

// Messages still queued are dropped. Sending the DeferredDelete events destroys objects released
// with deleteLater, which would otherwise wait for an event loop.
UiSeam::~UiSeam()
{
    g_current = m_previous;
    delete m_posted;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

UiSeam* UiSeam::Current()
{
    return g_current;
}

UINT UiSeam::MessageBoxShown::Icon() const
{
    return type & MB_ICONMASK;
}
UINT UiSeam::MessageBoxShown::Buttons() const
{
    return type & MB_TYPEMASK;
}

void UiSeam::AnswerMessageBox(int answer)
{
    m_messageBoxAnswers.push_back(answer);
}
void UiSeam::AnswerFileDialog(const CString& path)
{
    m_fileAnswers.push_back(path);
}
void UiSeam::AnswerColorDialog(COLORREF color, BOOL ok)
{
    m_colorAnswers.emplace_back(color, ok);
}
void UiSeam::AnswerFontDialog(const CString& faceName, LONG height, COLORREF color, BOOL ok)
{
    m_fontAnswers.push_back({faceName, height, color, ok});
}
void UiSeam::AnswerDragDrop(CWnd* target, POINT clientPoint, DWORD keyState)
{
    m_dragAnswers.push_back({target, clientPoint, keyState});
}
UiSeam::FontAnswer UiSeam::TakeFontDialogAnswer(const CString& shownFace)
{
    AfxCheckNoTransactionOpen("font dialog");
    fontDialogs.push_back(shownFace);
    // With no answer queued, the default result has ok FALSE, as if the dialog was cancelled.
    if (m_fontAnswers.empty())
        return {};
    FontAnswer answer = m_fontAnswers.front();
    m_fontAnswers.pop_front();
    return answer;
}
UiSeam::DragAnswer UiSeam::TakeDragDropAnswer()
{
    ++dragDrops;
    if (m_dragAnswers.empty())
        return {};
    DragAnswer answer = m_dragAnswers.front();
    m_dragAnswers.pop_front();
    return answer;
}
void UiSeam::AnswerPrintDialog(BOOL ok)
{
    m_printAnswers.push_back(ok);
}
void UiSeam::AnswerModal(std::function<INT_PTR(CDialog&)> driver)
{
    m_modalDrivers.push_back(std::move(driver));
}
void UiSeam::AnswerPopupMenu(UINT commandId)
{
    m_popupAnswers.push_back(commandId);
}

int UiSeam::TakeMessageBoxAnswer(const MessageBoxShown& shown)
{
    AfxCheckNoTransactionOpen("message box “" + shown.caption + "”: " + shown.text);
    MessageBoxShown record = shown;
    // With no answer queued, the one the caller put into shown stands. The record is stored after
    // this choice, so it holds the answer really given.
    if (!m_messageBoxAnswers.empty()) {
        record.answer = m_messageBoxAnswers.front();
        m_messageBoxAnswers.pop_front();
    }
    messageBoxes.push_back(record);
    return record.answer;
}

BOOL UiSeam::TakeFileDialogAnswer(FileDialogShown& shown)
{
    AfxCheckNoTransactionOpen("file dialog");
    if (!m_fileAnswers.empty()) {
        shown.answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
    }
    fileDialogs.push_back(shown);
    return shown.answer.IsEmpty() ? FALSE : TRUE;
}

BOOL UiSeam::TakeColorDialogAnswer(COLORREF& color)
{
    AfxCheckNoTransactionOpen("colour dialog");
    BOOL ok = FALSE;
    if (!m_colorAnswers.empty()) {
        // The caller's colour is replaced even when ok is FALSE, and the record below holds the
        // new value.
        color = m_colorAnswers.front().first;
        ok = m_colorAnswers.front().second;
        m_colorAnswers.pop_front();
    }
    colorDialogs.push_back(color);
    return ok;
}

BOOL UiSeam::TakePrintDialogAnswer()
{
    AfxCheckNoTransactionOpen("print dialog");
    ++printDialogs;
    if (m_printAnswers.empty())
        return FALSE;
    const BOOL ok = m_printAnswers.front();
    m_printAnswers.pop_front();
    return ok;
}

std::function<INT_PTR(CDialog&)> UiSeam::TakeModalDriver(const ModalShown& shown)
{
    CString dialog;
    dialog.Format("dialog %u “%s”", shown.templateId, shown.caption.GetString());
    AfxCheckNoTransactionOpen(dialog);
    if (m_modalDrivers.empty())
        return {};
    // The driver leaves the queue before it runs, so a dialog opened from inside it takes the next
    // driver.
    auto driver = std::move(m_modalDrivers.front());
    m_modalDrivers.pop_front();
    return driver;
}

UINT UiSeam::TakePopupMenuAnswer(PopupMenuShown& shown)
{
    if (!m_popupAnswers.empty()) {
        shown.picked = m_popupAnswers.front();
        m_popupAnswers.pop_front();
    }
    popupMenus.push_back(shown);
    return shown.picked;
}

void UiSeam::Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    m_posted->push_back(Posted{hWnd, message, wParam, lParam});
}

int UiSeam::RunPostedMessages()
{
    int delivered = 0;
    while (!m_posted->empty()) {
        // Copied and removed before sending, because the handler may post again and change the
        // queue. If two messages wait and the first one's handler posts a third, all three are
        // sent and the result is 3. Messages to destroyed windows are not counted.
        const Posted posted = m_posted->front();
        m_posted->pop_front();
        if (!posted.target)
            continue;
        ::SendMessage(posted.target, posted.message, posted.wParam, posted.lParam);
        ++delivered;
    }
    return delivered;
}

BOOL UiSeam::HasTimer(CWnd* wnd, UINT_PTR id) const
{
    return wnd && wnd->m_timers.count(id) ? TRUE : FALSE;
}

// The timer is not removed here, so it can be fired again until something else ends it.
BOOL UiSeam::FireTimer(CWnd* wnd, UINT_PTR id)
{
    if (!HasTimer(wnd, id))
        return FALSE;
    wnd->SendMessage(WM_TIMER, id);
    return TRUE;
}
