#pragma once
// The base of the pages of the information hubs (owner, company, residents):
// a child dialog that is given its room before its window exists, loads
// once when the window is made, and is checked by its hub before the hub
// writes every page's form in one transaction; alone it saves through Save.

#include "estatecore/core/Notice.h"
#include "platform/afx/win/Dialog.h"

#include <functional>

class CInfoPage : public CDialog {
public:
    explicit CInfoPage(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

    // Checks the page; FALSE after showing the refusal. Writes nothing.
    virtual BOOL Validate() = 0;
    // Checks and saves the page alone, in one transaction; FALSE after
    // showing the refusal or the failure.
    virtual BOOL Save() = 0;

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
    // Runs the page's write in a transaction of its own; FALSE after showing
    // its refusal or the failure.
    BOOL WriteAlone(const std::function<Notice()>& write);

private:
    bool m_windowReady = false;
};

// Reads a date picker as 'yyyy-mm-dd', "" when it holds no date.
class CDateTimeCtrl;
CString PickedDate(const CDateTimeCtrl& picker);
// Shows a stored date in the picker; an empty text leaves it as it is.
void ShowDate(CDateTimeCtrl& picker, const CString& date);
// Shows a row's date, never the date the row shown before left in the
// picker: for a row without one, a picker that may hold no date shows none,
// any other picker today.
void ShowRowDate(CDateTimeCtrl& picker, const CString& date);
