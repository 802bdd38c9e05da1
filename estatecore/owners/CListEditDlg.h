#pragma once
// The owners' registers: a list of records beside a form whose controls the
// member adds one by one, in the order of its values. The cycle (captions,
// states, the leave question, the writes conditional on the row as listed)
// is CRegisterDlg's.
//
// A member adds its form controls in the constructor, shows a row, readies
// the form for a new row and saves through SaveNewRow and SaveEditedRow; it
// maps its own list's notifications to ListClicked and ListItemChanged.

#include "estatecore/core/CRegisterDlg.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/ListCtrl.h"

#include <memory>
#include <vector>

class CDataExchange;

namespace first {

class CListEditDlg : public CRegisterDlg {
public:
    CListEditDlg(UINT templateId, int listId, RegisterLayout layout, CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;

protected:
    // The next value's control: a combo box, a date picker or an edit; id 0
    // keeps the place of a value the form does not show.
    void AddFormControl(int id, bool combo, bool date);

    CListCtrl* List() const override;
    void SetInfState(BOOL enable) override;
    // A new row's entry begins in the first control.
    void FocusForm(bool changing) override;

    // Shows a warning with the caption "提示：".
    void Refuse(const CString& text);
    // The refusal of a value already taken, its edit focused with the text selected.
    Notice DuplicateRefusal(size_t field, const CString& text);

    CListCtrl m_list;
    std::vector<std::unique_ptr<CWnd>> m_form;  // in the order of the values; null for a value not shown

private:
    int m_listId;
    std::vector<int> m_formIds;
};

}  // namespace first
