#pragma once
// Data exchange between a dialog's controls and its members (DoDataExchange).

#include "platform/afx/CString.h"
#include "platform/afx/win/WinTypes.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control of the id; on a missing control the exchange fails.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id) { return PrepareCtrl(id); }
    // Stops the exchange: the focus goes to the last prepared control; UpdateData answers FALSE.
    void Fail();
    BOOL Failed() const { return m_failed; }
    CWnd* LastControl() const { return m_lastControl; }

private:
    CWnd* m_lastControl = nullptr;
    BOOL m_failed = FALSE;
};

void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& value);
class CTime;
void DDX_DateTimeCtrl(CDataExchange* dx, int id, CTime& value);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
