#pragma once
// The base of the pages of the information hubs (owner, company, residents):
// a child dialog that is given its room before its window exists, loads
// once when the window is made, and saves in two steps so that a hub can
// check every page before it writes any of them in one transaction.

#include "platform/afx/win/Dialog.h"

#include <vector>

class CInfoPage : public CDialog {
public:
    explicit CInfoPage(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

    // Checks the page; FALSE after showing the refusal. Writes nothing.
    virtual BOOL Validate() = 0;
    // The statements that save the checked page; none when there is nothing to save.
    virtual std::vector<CString> WriteStatements() = 0;
    // The statements ran and were committed: the page takes the ids it made.
    virtual void Saved() = 0;

    // Checks and saves the page alone, in one transaction; FALSE after
    // showing the refusal or the failure.
    BOOL Save();

    BOOL PreTranslateMessage(MSG* msg) override;
    // The Return key must not end the hub when it lands on a page.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // TRUE once the window exists: only then does giving the page a room load it.
    bool WindowReady() const { return m_windowReady; }
    void SetWindowReady() { m_windowReady = true; }
    // Refuses texts holding a single quote with the system's message.
    BOOL RefuseQuotes(std::initializer_list<const CString*> texts);

private:
    bool m_windowReady = false;
};

// Reads a date picker as 'yyyy-mm-dd'.
class CDateTimeCtrl;
CString PickedDate(const CDateTimeCtrl& picker);
// Shows a stored date in the picker; an empty text leaves it as it is.
void ShowDate(CDateTimeCtrl& picker, const CString& date);
