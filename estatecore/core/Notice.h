#pragma once
// What a form tells the operator when it refuses or reports: the message
// box's text, caption and icon. An empty text means there is nothing to tell.

#include "platform/afx/CString.h"

enum class NoticeIcon { None, Information, Warning, Error, Question };

struct Notice {
    CString text;
    NoticeIcon icon = NoticeIcon::Information;
    CString caption = "提示";

    explicit operator bool() const { return !text.IsEmpty(); }
};
