/*
 * Runs a page's write in a transaction of its own, keeps the Return key from the dialog, refuses
 * texts with single quotes and moves dates between pickers and text. WriteAlone takes an empty
 * Notice as success and shows any refusal or failure that is left.
 */
#include "estatecore/owners/CInfoPage.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/CTransactionGuard.h"

BOOL CInfoPage::WriteAlone(const std::function<Notice()>& write)
{
    Notice outcome;
    {
        // The inner block ends the guard before the notice is shown, so it does not last while the
        // operator reads.
        CTransactionGuard guard;
        outcome = write();
        if (!outcome && guard.Commit())
            return TRUE;
        // An empty outcome here means that the write went through but the commit failed.
        if (!outcome)
            outcome = WriteFailed("保存失败！", guard.GetLastError());
    }
    ShowNotice(this, outcome);
    return FALSE;
}

BOOL CInfoPage::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        // Return passes on only while the control IDOK has the focus; with no focus at all it is
        // swallowed too.
        if (!focus || focus->GetDlgCtrlID() != IDOK)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CInfoPage::RefuseQuotes(std::initializer_list<const CString*> texts)
{
    for (const CString* text : texts) {
        if (text->Find('\'') >= 0) {
            AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！");
            return TRUE;
        }
    }
    return FALSE;
}

CString PickedDate(const CDateTimeCtrl& picker)
{
    CTime time;
    return picker.GetTime(time) == GDT_VALID ? CStringHelper::TimeToString(time, 0) : CString();
}

void ShowDate(CDateTimeCtrl& picker, const CString& date)
{
    if (!date.IsEmpty())
        picker.SetTime(CStringHelper::StringToTime(date));
}

void ShowRowDate(CDateTimeCtrl& picker, const CString& date)
{
    if (!date.IsEmpty())
        picker.SetTime(CStringHelper::StringToTime(date));
    else if (!picker.SetTime(nullptr))
        picker.SetTime(CTime::GetCurrentTime());
}
