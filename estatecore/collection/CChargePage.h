#pragma once
// The base of the collection desk's pages. A page is a child dialog of the
// desk's tab control that lists what one room owes of one kind, keeps the
// total of its ticked rows in m_total and tells the desk after every change
// of it (message 1148). When the operator collects, every page adds its
// ticked rows to the one collection the desk writes.

#include "platform/afx/CString.h"
#include "platform/afx/win/Dialog.h"

class CListCtrl;
struct DeskCollection;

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
    // Adds the ticked rows, as shown, to the desk's collection.
    virtual void Gather(DeskCollection& collection) const = 0;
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
