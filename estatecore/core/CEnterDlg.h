#pragma once
// The login window, for the first login (1069, with the choice of the
// account set), a change of operator (1070) and the unlock of a locked
// session (1071).

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"

class CEnterDlg : public CBusinessDlg {
public:
    enum { FirstLogin = 1069, ChangeOperator = 1070, Lock = 1071 };
    enum { ChangeOperatorCommand = 1264, LockCommand = 1266 };
    // Sent to the main window after every successful login.
    static constexpr UINT WM_LOGIN_DONE = 1092;

    explicit CEnterDlg(CWnd* parent = nullptr) : CBusinessDlg(136, parent) {}

    // 1264 chooses the change of operator, 1266 the lock.
    BOOL SendMessageA(UINT id, void* param) override;
    int GetMode() const { return m_mode; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;

    CComboBox m_accountSets;
    CEdit m_nameEdit;
    CEdit m_passwordEdit;
    CButton m_newButton;
    CButton m_cancelButton;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnCancelButton();
    afx_msg void OnNewButton();

private:
    void FillAccountSets();
    BOOL OpenChosenAccountSet();
    void AfterRefusal(CEdit& focus, bool emptyName, bool emptyPassword);
    void AskForMngRegion();
    void EndProcess();

    int m_mode = FirstLogin;
    CString m_name;
    CString m_password;
};
