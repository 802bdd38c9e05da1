#pragma once
// A list of records beside a form that edits one of them. The captions of the
// Add/Save (3001) and Modify/Cancel (4022) buttons tell the state: "添加" and
// "修改" while browsing, "保存" and "取消" while a row is added or changed
// (m_change 1 for a change). Delete (3139) follows the list's selection.
//
// A member adds its form controls in the constructor, shows a row, readies
// the form for a new row and saves; it maps its own list's notifications to
// ListClicked and ListItemChanged.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/ListCtrl.h"

#include <functional>
#include <memory>
#include <vector>

class CDataExchange;

namespace first {

class CListEditDlg : public CBusinessDlg {
public:
    CListEditDlg(UINT templateId, int listId, CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;

protected:
    enum : int { IDC_ADD = 3001, IDC_MODIFY = 4022, IDC_DELETE = 3139, IDC_CLOSE = 3003 };

    afx_msg void OnAddButton();
    afx_msg void OnEditButton();
    // The bodies of the member's own list handlers.
    void ListClicked(LRESULT* result);
    void ListItemChanged(LRESULT* result);

    // The next value's control: a combo box, a date picker or an edit; id 0
    // keeps the place of a value the form does not show.
    void AddFormControl(int id, bool combo, bool date);
    // Fills the enabled form for a new row.
    virtual void StartEntry() = 0;
    virtual void ShowRow(int row) = 0;
    // Checks and writes the form; on success ends with CloseForm.
    virtual void IfSave() = 0;

    // Back to browsing: form disabled, captions and buttons as the selection wants.
    void CloseForm();
    void EnableForm(BOOL enable);
    void SetCaptions(bool editing);
    CString Caption(int id) const;
    int SelectedCount() const;
    std::vector<int> SelectedRows() const;
    // Shows a warning with the caption "提示：".
    void Refuse(const CString& text);
    // The refusal of a value already taken, its edit focused with the text selected.
    Notice DuplicateRefusal(size_t field, const CString& text);
    // Runs the check and then the statement in one transaction; FALSE after
    // telling the check's refusal or "保存失败！" with the database's reason.
    BOOL WriteChecked(const std::function<Notice()>& check, const CString& sql);
    // The same with the statements gathered inside the transaction, after the check.
    BOOL WriteChecked(const std::function<Notice()>& check, const std::function<std::vector<CString>()>& statements);
    // Deletes the rows in one transaction, the format's %s taking each row's
    // first column, after the check inside it; the rows leave the list only
    // when all went through, else the refusal or "删除失败！" is told.
    BOOL DeleteRows(
        const std::vector<int>& rows, const char* format,
        const std::function<Notice()>& check = [] { return Notice(); });

    CListCtrl m_list;
    std::vector<std::unique_ptr<CWnd>> m_form;  // in the order of the values; null for a value not shown
    int m_change = 0;
    int m_changedRow = -1;

private:
    void ShowSelectedRow();

    int m_listId;
    std::vector<int> m_formIds;
};

}  // namespace first
