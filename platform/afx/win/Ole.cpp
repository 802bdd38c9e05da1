/*
 * Carries text from a data source to the clipboard or a drag, and back into a data object, using
 * Qt underneath or the test seam when one is current. On this side text is GBK bytes, held in
 * GlobalBlock memory or a CStringA, and is converted where it meets a QString. Drag events from Qt
 * reach a COleDropTarget through an event filter that Register puts on the window's client widget.
 * A drag under the seam sends no events: DoDragDrop looks the target up in the window map and
 * calls it directly.
 */
#include "platform/afx/win/Ole.h"

#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/WinMessages.h"
#include "platform/afx/win/Wnd.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>

HGLOBAL GlobalAlloc(UINT, size_t bytes)
{
    auto* block = new GlobalBlock;
    // The zero fill happens whatever the flags say, and GetGlobalData relies on it for the
    // terminating zero.
    block->bytes.assign(bytes, 0);
    return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT)
{
    // The handle stays the same, but growing may move the bytes, so a pointer from an earlier
    // GlobalLock must be fetched again.
    if (block)
        block->bytes.resize(bytes, 0);
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    return block ? block->bytes.data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL block)
{
    return block ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL block)
{
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    delete block;
    return nullptr;
}

namespace {

CStringA TextOfBlock(HGLOBAL block)
{
    if (!block)
        return CStringA();
    // Without a zero byte the whole block is the text; the bytes 'a', 'b', 0, 'c' give "ab".
    const auto end = std::find(block->bytes.begin(), block->bytes.end(), '\0');
    return CStringA(std::string(block->bytes.begin(), end));
}

DWORD KeyStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    DWORD state = 0;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    return state;
}

std::map<const CWnd*, COleDropTarget*>& Targets()
{
    static std::map<const CWnd*, COleDropTarget*> targets;
    return targets;
}

}  // namespace

COleDataSource::~COleDataSource()
{
    GlobalFree(m_text);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block)
{
    // The source owns the block from here on, so one in another format is freed at once instead of
    // being leaked.
    if (format != CF_TEXT) {
        GlobalFree(block);
        return;
    }
    GlobalFree(m_text);
    m_text = block;
}

CStringA COleDataSource::Text() const
{
    return TextOfBlock(m_text);
}

void COleDataSource::SetClipboard()
{
    if (UiSeam* seam = UiSeam::Current()) {
        // What counts is that a block is held, so a block with empty text still makes text
        // available.
        seam->clipboardHasText = m_text != nullptr;
        seam->clipboardText = Text();
        return;
    }
    AfxEnsureApplication();
    QApplication::clipboard()->setText(FromGbk(Text()).toQString());
}

DROPEFFECT COleDataSource::DoDragDrop(DROPEFFECT allowed)
{
    COleDataObject data;
    data.SetText(Text());
    if (UiSeam* seam = UiSeam::Current()) {
        const UiSeam::DragAnswer answer = seam->TakeDragDropAnswer();
        COleDropTarget* target = answer.target ? COleDropTarget::Of(answer.target) : nullptr;
        if (!target)
            return DROPEFFECT_NONE;
        const CPoint point(answer.point);
        // The mask limits the target to what the source permits: an answer of DROPEFFECT_MOVE (2)
        // against allowed DROPEFFECT_COPY (1) gives 0, and the drag is refused.
        DROPEFFECT effect = target->OnDragEnter(answer.target, &data, answer.keyState, point) & allowed;
        if (effect != DROPEFFECT_NONE)
            effect = target->OnDragOver(answer.target, &data, answer.keyState, point) & allowed;
        if (effect == DROPEFFECT_NONE) {
            // Leaving after a refusal lets the target undo what it set up in OnDragEnter, as no
            // OnDrop will follow.
            target->OnDragLeave(answer.target);
            return DROPEFFECT_NONE;
        }
        return target->OnDrop(answer.target, &data, effect, point) ? effect : DROPEFFECT_NONE;
    }
    AfxEnsureApplication();
    QObject* source = QApplication::focusWidget() ? static_cast<QObject*>(QApplication::focusWidget()) : qApp;
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    mime->setText(FromGbk(Text()).toQString());
    drag->setMimeData(mime);
    Qt::DropActions actions;
    if (allowed & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (allowed & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    switch (drag->exec(actions)) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    default: return DROPEFFECT_NONE;
    }
}

BOOL COleDataObject::AttachClipboard()
{
    if (UiSeam* seam = UiSeam::Current()) {
        m_hasText = seam->clipboardHasText;
        m_text = seam->clipboardText;
        return TRUE;
    }
    AfxEnsureApplication();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    m_hasText = mime && mime->hasText();
    // The text is copied now, so later clipboard changes do not reach this object.
    m_text = m_hasText ? ToGbk(CString(mime->text())) : CStringA();
    return TRUE;
}

void COleDataObject::SetText(const CStringA& text)
{
    m_hasText = TRUE;
    m_text = text;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    return format == CF_TEXT && m_hasText;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const
{
    if (!IsDataAvailable(format))
        return nullptr;
    // The extra byte is not written and keeps its zero, which ends the text: "abc" makes a block
    // of 4 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(m_text.GetLength()) + 1);
    std::memcpy(GlobalLock(block), m_text.GetString(), static_cast<size_t>(m_text.GetLength()));
    GlobalUnlock(block);
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    COleDataObject clipboard;
    clipboard.AttachClipboard();
    return clipboard.IsDataAvailable(format);
}

namespace {

// Turns the drag events over a registered window into the drop target's calls.
class DropFilter : public QObject {
public:
    // As a child of the client widget the filter dies with it, and the target's QPointer then
    // turns null.
    DropFilter(COleDropTarget* target, CWnd* wnd, QWidget* client) : QObject(client), m_target(target), m_wnd(wnd) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: return Drag(static_cast<QDropEvent*>(event));
        case QEvent::DragLeave: m_target->OnDragLeave(m_wnd); return true;
        default: return false;
        }
    }

private:
    bool Drag(QDropEvent* event)
    {
        COleDataObject data;
        if (event->mimeData()->hasText())
            data.SetText(ToGbk(CString(event->mimeData()->text())));
        const CPoint point(event->position().toPoint());
        const DWORD keys = KeyStateOf(event->modifiers(), event->buttons());
        DROPEFFECT effect = DROPEFFECT_NONE;
        // OnDrop answers yes or no, so its yes becomes DROPEFFECT_MOVE only to pass the check for
        // DROPEFFECT_NONE below; the drop action stays as Qt proposed it.
        if (event->type() == QEvent::DragEnter)
            effect = m_target->OnDragEnter(m_wnd, &data, keys, point);
        else if (event->type() == QEvent::DragMove)
            effect = m_target->OnDragOver(m_wnd, &data, keys, point);
        else
            effect = m_target->OnDrop(m_wnd, &data,
                                      event->dropAction() == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_MOVE, point)
                         ? DROPEFFECT_MOVE
                         : DROPEFFECT_NONE;
        if (effect == DROPEFFECT_NONE) {
            event->ignore();
            return true;
        }
        // Copy and move together (3) is not equal to DROPEFFECT_COPY, so it is taken as a move.
        if (event->type() != QEvent::Drop)
            event->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
        return true;
    }

    COleDropTarget* m_target;
    CWnd* m_wnd;
};

}  // namespace

COleDropTarget::~COleDropTarget()
{
    if (m_wnd)
        COleDropTarget::Revoke();
}

BOOL COleDropTarget::Register(CWnd* wnd)
{
    // A target serves one window at a time; a second call fails until Revoke.
    if (!wnd || !wnd->ClientWidget() || m_wnd)
        return FALSE;
    m_wnd = wnd;
    Targets()[wnd] = this;
    QWidget* client = wnd->ClientWidget();
    client->setAcceptDrops(true);
    m_filter = new DropFilter(this, wnd, client);
    client->installEventFilter(m_filter);
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_wnd)
        return;
    // The window is only a key here, and the filter pointer is null once the client widget has
    // gone, so deleting it then does nothing.
    Targets().erase(m_wnd);
    delete m_filter.data();
    m_wnd = nullptr;
}

COleDropTarget* COleDropTarget::Of(const CWnd* wnd)
{
    const auto it = Targets().find(wnd);
    return it == Targets().end() ? nullptr : it->second;
}

// The base class refuses every drag; subclasses override what they accept.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}
void COleDropTarget::OnDragLeave(CWnd*) {}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}
