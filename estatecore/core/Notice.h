#pragma once
// What a form tells the operator when it refuses or reports: the message
// box's text, caption and icon. An empty text means there is nothing to tell.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

enum class NoticeIcon { None, Information, Warning, Error, Question };

struct Notice {
    CString text;
    NoticeIcon icon = NoticeIcon::Information;
    CString caption = "提示";

    explicit operator bool() const { return !text.IsEmpty(); }
};

class CWnd;

// Shows the notice in a message box with the given buttons; the answer.
int ShowNotice(CWnd* owner, const Notice& notice, UINT buttons = 0);
