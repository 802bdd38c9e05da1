#pragma once
// The question a form asks before an entry being edited is left.

#include "estatecore/core/Notice.h"
#include "platform/afx/win/WinMessages.h"

// Asks the form's own question (its text, icon and caption; "提示" and the
// information icon unless it gives others) with yes and no, or with the
// buttons it gives: TRUE when the operator wants the entry saved (yes or OK).
inline BOOL WantsToSave(CWnd* owner, const Notice& question, UINT buttons = MB_YESNO)
{
    const int answer = ShowNotice(owner, question, buttons);
    return answer == IDYES || answer == IDOK;
}
