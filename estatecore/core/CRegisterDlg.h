#pragma once
// The register cycle: the rows of one table listed beside a form that edits
// one row at a time. List the rows, pick one, change it, save or leave it,
// add one, delete some.
//
// The dialog is browsing, adding or changing, and only the captions of the
// Add/Save (3001) and Modify/Cancel (4022) buttons tell which: browsing shows
// the add and modify captions; adding and changing show save and cancel, the
// edit flag telling the two apart. Captions are compared as exact texts.
//
// The cycle keeps every listed row as it was read (ListedRow), apart from the
// texts the list shows: a change or a delete writes the row only while the
// table still holds it so (RegisterWrites.h), and refuses, keeping nothing,
// when another desk changed, renumbered or deleted it meanwhile. Every save
// and delete is one transaction holding the member's checks; a refusal or a
// failure is told once it is over and leaves list and form as they were.
//
// A member gives its register's data (RegisterLayout), its list and its form
// through the virtuals below, maps the notifications of its own list to
// ListClicked and ListItemChanged, and saves through SaveNewRow and
// SaveEditedRow, deletes through DeleteListedRows.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ListFormCaptions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

class CListCtrl;

// A column the form writes: the table's column and the list column showing it.
struct RegisterColumn {
    const char* column;
    int listColumn;
};

// The buttons of the cycle, where a register's template has its own.
struct RegisterButtons {
    int addSave = 3001;
    int modifyCancel = 4022;
    int remove = 3139;
};

struct RegisterLayout {
    ListFormCaptions captions;
    Notice leaveQuestion;  // asked before a list click leaves an unsaved form
    CString table;
    std::vector<RegisterColumn> columns;
    // A row is named in a refusal by the noun and the text of a list column: 楼宇“3”.
    CString rowNoun;
    int nameColumn;
    RegisterAction save;     // the save's failure text and verb: "保存失败", "保存"
    RegisterAction removal;  // the delete's: "删除失败", "删除"
    // A member whose buttons are others maps their clicks to OnAddButton and OnEditButton.
    RegisterButtons buttons = {};
};

class CRegisterDlg : public CBusinessDlg {
public:
    enum : int { IDC_ADD_SAVE = 3001, IDC_MODIFY_CANCEL = 4022, IDC_DELETE = 3139, IDC_CLOSE = 3003 };

    CRegisterDlg(UINT templateId, RegisterLayout layout, CWnd* parent);

    // The Add/Save click: opens an empty form while browsing, saves while editing.
    virtual void ClickAddButton();
    // Asks to save an unsaved form before the list's selection is used:
    // FALSE when the operator wanted it saved and the save was refused, the
    // form staying open.
    BOOL IsSave();
    // Leaves the form unsaved, keeping its texts: back to browsing.
    void IfNotSave();
    // While browsing, shows the row at the selection mark in the form.
    void InfChgAsListCtrlSelChg();

    int m_nEdit = 0;      // 1 while an existing row is changed
    int m_nEditRow = -1;  // the list row being changed

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnAddButton();
    afx_msg void OnEditButton();
    // Members call these from their own list's handlers.
    void ListClicked(LRESULT* result);
    void ListItemChanged(LRESULT* result);

    // What a member gives: its list and its form.
    virtual CListCtrl* List() const = 0;
    virtual void SetInfState(BOOL enable) = 0;
    // Empties the form for a new row.
    virtual void StartEntry() = 0;
    // Puts the focus into the form opened for a new row or for a change.
    virtual void FocusForm(bool changing) { (void)changing; }
    virtual void ShowRow(int row) = 0;
    // Checks the form and saves it through SaveNewRow or SaveEditedRow.
    virtual void SaveForm() = 0;
    // The condition that finds a listed row among the table's rows, from the
    // texts the list shows of it: its parent or its id ("" for none).
    virtual CString ListedScope(const std::vector<CString>& texts) const
    {
        (void)texts;
        return {};
    }

    // Lists the rows of the query, whose columns are the list's, as read.
    void FillList(const CString& query);
    // The same in steps, for a list read otherwise: no row, then one more
    // row as read, the list's texts first (the further texts give its scope).
    void EmptyList();
    int ListRow(const std::vector<CString>& texts);
    // In one transaction: the check, then the statements (the insert and
    // those that go with it), gathered after the check. Then the row shows
    // the texts and is kept as stored, and the form closes. The new list row,
    // or -1 after telling the refusal or the failure.
    int SaveNewRow(const std::vector<CString>& texts, const std::vector<CString>& stored,
                   const std::function<Notice()>& check, const std::function<std::vector<CString>()>& statements);
    // The same for the edited row: its update, conditional on the row as
    // listed, and the further statements, gathered before the update runs (so
    // that they may read the row as it was) and run after it.
    BOOL SaveEditedRow(
        const std::vector<CString>& texts, const std::vector<CString>& stored, const std::function<Notice()>& check,
        const std::function<std::vector<CString>()>& further = [] { return std::vector<CString>(); });
    // Deletes the rows, each while it is as listed, after the check and each
    // row's statements before its delete, in one transaction; the rows leave
    // the list only when all went.
    BOOL DeleteListedRows(
        const std::vector<int>& rows, const std::function<Notice()>& check = [] { return Notice(); },
        const std::function<std::vector<CString>(int row)>& before = [](int) { return std::vector<CString>(); });
    // The same three through a write function of the member's folder that
    // takes the rows as listed, with their names, and answers the refusal or
    // the failure (an empty notice when all was written).
    int SaveNewRowBy(const std::vector<CString>& texts, const std::vector<CString>& stored,
                     const std::function<Notice()>& write);
    BOOL SaveEditedRowBy(const std::vector<CString>& texts, const std::vector<CString>& stored,
                         const std::function<Notice(const NamedRow& edited)>& write);
    BOOL DeleteListedRowsBy(const std::vector<int>& rows,
                            const std::function<Notice(const std::vector<NamedRow>& listed)>& write);
    // The rows as listed, with their names; false after telling the refusal
    // when one of them is not kept as listed.
    bool NamedRows(const std::vector<int>& rows, const RegisterAction& action, std::vector<NamedRow>& named);
    // The condition that holds for the row only while it is as listed.
    CString ListedCondition(int row) const;
    // The row's written columns as the list read them (or as saved since).
    std::vector<CString> ListedValues(int row) const;
    // A text of the row as read or saved, one the list does not show too
    // (a query's id after the list's columns); "" for none.
    CString ListedText(int row, size_t column) const;
    // After a write the member made itself (a row replaced by a new version):
    // the row, or a new last row for -1, shows the texts and is kept as
    // written; the form closes. The row.
    int ShowWrittenRow(int row, const std::vector<CString>& texts, ListedRow written);

    // Back to browsing: form disabled, captions and buttons as the selection wants.
    void CloseForm();
    CString Caption(int buttonId) const;
    void SetCaption(int buttonId, const char* caption);
    // Nothing for a button the template does not have.
    void EnableButton(int buttonId, BOOL enable);
    // The selected rows from the top.
    std::vector<int> SelectedRows() const;
    // Removes the rows from the list, the lowest last.
    void RemoveRows(const std::vector<int>& rows);

    RegisterLayout m_register;

private:
    RegisterTable Table() const;
    const ListedRow* Listed(int row) const;
    CString RowName(int row) const;
    struct KeptRow {
        ListedRow listed;
        std::vector<CString> texts;  // the row's texts as read or saved, those the list does not show too
    };
    void Keep(int row, ListedRow listed, std::vector<CString> texts);
    const KeptRow* Kept(int row) const;
    // Writes the texts into the row, or into a new last row for -1; the row.
    int EditListCtrl(int row, const std::vector<CString>& texts);

    std::vector<KeptRow> m_listed;  // a list row's item data is its place here, plus one
};
