#pragma once
// The base of the collection desk's pages. A page is a child dialog of the
// desk's tab control that lists what one room owes of one kind, keeps the
// total of its ticked rows in m_total and tells the desk after every change
// of it (message 1148). When the operator collects, the desk opens one
// transaction and, inside it, asks every page first whether its ticked rows
// are still owed and then to write them; a refusal or a failed write of any
// page leaves every table as it was.

#include "platform/afx/CString.h"
#include "platform/afx/win/Dialog.h"

class CListCtrl;

class CChargePage : public CDialog {
public:
    // The message a page sends to the desk after its total changed.
    static constexpr UINT WM_CHARGE_CHANGED = 1148;

    CChargePage(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

    // Clears the page and lists the room's outstanding items ("" lists nothing).
    virtual void SetRoomID(const CString& room) = 0;
    // Empties the list, sets m_total to 0, shows a zero total and tells the desk.
    virtual void DeleteAll() = 0;
    // The room's building and inner area; only pages that charge by area keep them.
    virtual void SetArea(double buildArea, double innerArea);
    // Inside the desk's transaction, before any page writes: "" when every
    // ticked row is still owed, else the message that refuses the collection
    // (another desk collected one of them meanwhile). Writes nothing.
    virtual CString CheckStillOwed() = 0;
    // Inside the desk's transaction: writes the ticked rows as collected
    // under the collection time. A failed statement fails the transaction.
    virtual void GetMoney(const CString& chargeTime) = 0;
    // The list of the page's rows.
    virtual CListCtrl& GetList() = 0;

    // The sum of the shown totals of the ticked rows; the desk reads it.
    double m_total = 0;

    // Return and Escape on a page must not close it.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // Sends 1148 to the desk, the parent of the tab control holding the page,
    // and returns once the desk has shown its new totals.
    void TellDesk();
};
