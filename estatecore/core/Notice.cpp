/*
 * Turns a Notice into a message box and builds the notice of a failed write. The icon becomes a
 * flag joined to the caller's buttons.
 */
#include "estatecore/core/Notice.h"

#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/Wnd.h"

namespace {

UINT IconFlag(NoticeIcon icon)
{
    switch (icon) {
    case NoticeIcon::Information: return MB_ICONINFORMATION;
    case NoticeIcon::Warning: return MB_ICONWARNING;
    case NoticeIcon::Error: return MB_ICONERROR;
    case NoticeIcon::Question: return MB_ICONQUESTION;
    case NoticeIcon::None: break;
    }
    return 0;
}

}  // namespace

Notice WriteFailed(const CString& text, const CString& reason)
{
    // Without a reason the text stands alone, with no trailing line break.
    return {reason.IsEmpty() ? text : text + "\n" + reason, NoticeIcon::Warning, "失败"};
}

int ShowNotice(CWnd* owner, const Notice& notice, UINT buttons)
{
    const UINT type = buttons | IconFlag(notice.icon);
    // With no owner the system's MessageBox is called with a null window.
    if (owner)
        return owner->MessageBox(notice.text, notice.caption, type);
    return MessageBox(nullptr, notice.text, notice.caption, type);
}
