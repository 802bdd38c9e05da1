#pragma once
// The list-and-form registers of the property services with two-blank
// captions (cleaning jobs, greening projects and belts): 60-pixel columns,
// the question "是否保存当前的设置。" before a click settles a pending entry,
// date pickers limited to 1970-01-02 .. 2038-01-18, and a form that forgets
// the rows it showed once they are deleted.

#include "estatecore/estate/CListFormDlg.h"

#include <initializer_list>
#include <utility>

class CServiceListFormDlg : public CListFormDlg {
public:
    CServiceListFormDlg(UINT templateId, ListFormLayout layout, CWnd* parent)
        : CListFormDlg(templateId, std::move(layout), parent)
    {
        m_strPID = "0";
        m_register.leaveQuestion.text = "是否保存当前的设置。";
    }

    BOOL OnInitDialog() override;

protected:
    // Gives the edits 4000 characters instead of 40.
    void LimitLongEdits(std::initializer_list<int> ids);
    // After a delete: no row is marked, the form is empty and Modify and
    // Delete stay disabled until a row is shown again, so that no later
    // change reaches another row.
    void ForgetDeletedRows();
    // An area edit holds a plain number, as CStringHelper::IsNumber reads one
    // ("12.5", "12.50", "-3", "0"; not "007", "+5" or "1e3"). An empty edit
    // becomes "0"; anything else is refused and the edit keeps the focus.
    void CheckPlainNumber(int editId);
};
