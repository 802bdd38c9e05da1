#pragma once
// The question a form asks before an entry being edited is left.

#include "estatecore/core/Notice.h"
#include "platform/afx/win/WinMessages.h"

// "提示", yes or no: TRUE when the operator wants the entry saved.
inline BOOL WantsToSave(CWnd* owner, const CString& question)
{
    return ShowNotice(owner, {question, NoticeIcon::Information, "提示"}, MB_YESNO) == IDYES;
}
