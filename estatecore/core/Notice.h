#pragma once
// What a form tells the operator when it refuses or reports: the message
// box's text, caption and icon. An empty text means there is nothing to tell.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/CAdoUtil.h"

enum class NoticeIcon { None, Information, Warning, Error, Question };

struct Notice {
    CString text;
    NoticeIcon icon = NoticeIcon::Information;
    CString caption = "提示";

    explicit operator bool() const { return !text.IsEmpty(); }
};

// A write the database refused: the text, the reason on a second line,
// caption "失败", warning icon.
Notice WriteFailed(const CString& text, const CString& reason = CAdoUtil::GetLastError());

class CWnd;

// Shows the notice in a message box with the given buttons; the answer.
int ShowNotice(CWnd* owner, const Notice& notice, UINT buttons = 0);
