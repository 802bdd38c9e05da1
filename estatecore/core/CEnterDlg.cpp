/*
 * Checks a login in one of three modes; cancelling ends the whole process except during a change
 * of operator. SendMessageA must set the mode before the dialog opens, because OnInitDialog
 * disables controls by it. OnOK opens the account set for a first login only, then checks the name
 * and password. Success tells the main window and closes the dialog, while a refusal keeps it
 * open, in some cases with fields emptied.
 */
#include "estatecore/core/CEnterDlg.h"

#include "estatecore/core/CMngRegionDlg.h"
#include "estatecore/core/OperatorLogin.h"
#include "platform/afx/Process.h"
#include "platform/afx/win/Frame.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/confstore/AppConfig.h"

BEGIN_MESSAGE_MAP(CEnterDlg, CBusinessDlg)
    ON_BN_CLICKED(3147, OnCancelButton)
    ON_BN_CLICKED(3138, OnNewButton)
END_MESSAGE_MAP()

BOOL CEnterDlg::SendMessageA(UINT id, void*)
{
    // Any other command leaves the mode as it is, which is FirstLogin in a new dialog.
    if (id == ChangeOperatorCommand)
        m_mode = ChangeOperator;
    else if (id == LockCommand)
        m_mode = Lock;
    return TRUE;
}

void CEnterDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, 1013, m_accountSets);
    DDX_Control(dx, 1006, m_nameEdit);
    DDX_Control(dx, 1007, m_passwordEdit);
    DDX_Control(dx, 3138, m_newButton);
    DDX_Control(dx, 3147, m_cancelButton);
}

BOOL CEnterDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    m_nameEdit.SetFocus();
    m_nameEdit.SetLimitText(200);
    if (m_mode == Lock) {
        m_cancelButton.SetWindowText("取消(&C)");
        m_newButton.EnableWindow(FALSE);
        m_accountSets.EnableWindow(FALSE);
        m_cancelButton.EnableWindow(FALSE);
    }
    FillAccountSets();
    if (m_mode == ChangeOperator) {
        m_cancelButton.SetWindowText("取消(&C)");
        m_newButton.EnableWindow(FALSE);
        m_accountSets.EnableWindow(FALSE);
    }
    m_nameEdit.SetWindowText("admin");
    m_newButton.SetWindowText("...");
    // FALSE keeps the dialog manager from moving the focus set above.
    return FALSE;
}

void CEnterDlg::FillAccountSets()
{
    const CAppConfig& config = CAppConfig::GetAppConfig();
    const std::vector<CString> names = AccountSetNames(config.GetValue("DataBases"));
    for (const CString& name : names)
        m_accountSets.AddString(name);
    // A negative index means that no listed set is the current one; nothing is selected here then.
    const int current = CurrentAccountSet(names, config.GetValue("DatabaseConnection"));
    if (current >= 0)
        m_accountSets.SetCurSel(current);
}

// A locked session can only be passed by a login: Esc and Alt+F4 do nothing.
BOOL CEnterDlg::PreTranslateMessage(MSG* msg)
{
    if (m_mode == Lock && ((msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) ||
                           (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F4)))
        return TRUE;
    return CBusinessDlg::PreTranslateMessage(msg);
}

BOOL CEnterDlg::OpenChosenAccountSet()
{
    CString setName;
    const int chosen = m_accountSets.GetCurSel();
    if (chosen >= 0)
        m_accountSets.GetLBText(chosen, setName);
    const Notice refusal = OpenAccountSet(setName);
    if (!refusal)
        return TRUE;
    ShowNotice(this, refusal);
    return FALSE;
}

void CEnterDlg::OnOK()
{
    // The other modes log in against the account set already open. If the chosen set is refused,
    // its notice has been shown and the dialog stays.
    if (m_mode == FirstLogin && !OpenChosenAccountSet())
        return;
    m_nameEdit.GetWindowText(m_name);
    m_passwordEdit.GetWindowText(m_password);

    const LoginOutcome outcome = CheckLogin(m_name, m_password);
    if (outcome != LoginOutcome::Accepted)
        ShowNotice(this, LoginNotice(outcome));
    switch (outcome) {
    case LoginOutcome::Accepted:
        // There may be no main window yet, or this dialog may itself be it; the message is skipped
        // then.
        if (CWnd* mainWnd = AfxGetMainWnd(); mainWnd && mainWnd != this)
            mainWnd->SendMessage(WM_LOGIN_DONE, 0, 0);
        EndDialog(IDOK);
        AskForMngRegion();
        break;
    case LoginOutcome::UnknownAccount:
        AfterRefusal(m_nameEdit, true, true);
        AskForMngRegion();
        break;
    case LoginOutcome::WrongCase: AfterRefusal(m_nameEdit, true, false); break;
    case LoginOutcome::WrongPassword: AfterRefusal(m_passwordEdit, false, true); break;
    case LoginOutcome::Stopped: AfterRefusal(m_nameEdit, true, true); break;
    // These two leave both fields as typed, so the operator can try again without retyping.
    case LoginOutcome::RefusedName:
    case LoginOutcome::QueryFailed: break;
    }
}

// The focus goes to the field to correct, and the other may keep its text: a wrong password keeps
// the name and empties only the password.
void CEnterDlg::AfterRefusal(CEdit& focus, bool emptyName, bool emptyPassword)
{
    focus.SetFocus();
    if (emptyName)
        m_nameEdit.SetWindowText("");
    if (emptyPassword)
        m_passwordEdit.SetWindowText("");
}

void CEnterDlg::AskForMngRegion()
{
    if (!MngRegionMissing())
        return;
    AfxMessageBox("请先维护管理处信息!", MB_OK);
    CMngRegionDlg dialog;
    dialog.DoModal();
}

void CEnterDlg::OnCancelButton()
{
    // The button leaves a change of operator with the program still running; in the other modes
    // the process ends.
    EndDialog(IDCANCEL);
    if (m_mode != ChangeOperator)
        EndProcess();
}

// Esc, the close box and every other cancel: a change of operator stays open.
void CEnterDlg::OnCancel()
{
    if (m_mode == ChangeOperator)
        return;
    EndDialog(IDCANCEL);
    EndProcess();
}

void CEnterDlg::OnNewButton()
{
    ShellExecute(nullptr, "open", "EstateLauncher.exe", "NewAccount", "", SW_SHOWNORMAL);
    EndProcess();
}

void CEnterDlg::EndProcess()
{
    ExitProcess(0);
}
