#pragma once
// The base of every list-and-form dialog: the rows of one table under one
// parent in a report list, one row at a time edited in a form beside it.
//
// The dialog is browsing, adding or changing, and only the captions of the
// Add/Save (3001) and Modify/Cancel (4022) buttons tell which: browsing shows
// the add and modify captions; adding and changing show save and cancel, the
// edit flag telling the two apart. Captions are compared as exact texts.
//
// A member gives its layout (list, form fields in list column order, key,
// captions, table) and its queries and messages through the virtuals below,
// maps the notifications of its own list to the handlers' namesakes
// (OnClickBuildingList → ListClicked, OnItemchangedBuildingList →
// ListItemChanged) and writes its own delete (button 3139). Every save runs
// as one transaction holding the duplicate test and the member's checks, so
// that another desk cannot take the number between the test and the write;
// a refused or failed save is told once the transaction is over, and leaves
// list and form as they were. A saved row is told to the views as a
// structure change (StructureChanges), as their own changes are.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/ListFormCaptions.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/SqlText.h"

#include "platform/listkit/CListCtrlEx.h"

#include <functional>
#include <memory>
#include <vector>

class CDataExchange;

// One control of the form: an edit or a combo box, and the table column it shows.
struct ListFormField {
    int controlId;
    const char* column;
    // For a combo box: the enumeration that fills it, and the item an empty
    // value selects (null: the first item).
    const char* enumeration = nullptr;
    const char* emptyChoice = nullptr;
    // False for a control the form shows but never enables (a composed number).
    bool partOfForm = true;
    bool datePicker = false;  // a date picker holding the date its text names
};

struct ListFormLayout {
    int listId;
    const char* titles;  // the list's column titles, comma-separated
    std::vector<ListFormField> fields;
    int keyColumn;  // the list column (and form field) of the key
    ListFormCaptions captions;
    const char* table;
    bool setsTitle = true;    // the window title from m_strTitle
    bool limitsEdits = true;  // every bound edit limited to 40 characters
};

class CListFormDlg : public CBusinessDlg {
public:
    enum : int { IDC_ADD_SAVE = 3001, IDC_MODIFY_CANCEL = 4022, IDC_DELETE = 3139, IDC_CLOSE = 3003 };

    CListFormDlg(UINT templateId, ListFormLayout layout, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The Add/Save click: opens an empty form while browsing, saves while editing.
    virtual void ClickAddButton();
    virtual void SetInfState(BOOL enable);
    // Shows one value per form field; a combo box selects the first item
    // starting with the value (the field's empty choice for an empty value).
    virtual void SetText(const CStringArray& values);
    virtual void GetText(CStringArray& values) const;
    // Validation, then Add or Modify.
    virtual void IfSave(CString key);
    // Inserts the form as a new row with a new id, or changes the edited row;
    // the operator is told when a check or the database refused it.
    virtual void Add(CString key);
    virtual void Modify(CString key);
    // TRUE when the key exists under the parent; the key edit then takes the
    // focus with its text selected.
    virtual BOOL isNumExist(CString key);
    void SetStateAfterSave();
    void EditListCtrl(const CStringArray& values, int count);
    // Asks to save an unsaved form before the list's selection is used.
    void IsSave();
    void IfNotSave();
    void InfChgAsListCtrlSelChg();

    // The parent id of the rows listed and the window title.
    CString m_strPID;
    CString m_strTitle;
    int m_nEdit = 0;      // 1 while an existing row is changed
    int m_nEditRow = -1;  // the list row being changed
    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnAddButton();
    afx_msg void OnEditButton();
    afx_msg virtual void OnDelButton() = 0;
    // Members call these from their own list's handlers.
    void ListClicked(LRESULT* result);
    void ListItemChanged(LRESULT* result);

    // What members tell.
    virtual CString ListQuery() const = 0;
    virtual CString DuplicateQuery(const CString& key) const = 0;
    virtual CString DuplicateMessage(const CString& key) const;
    // The question asked before a list click settles a pending entry.
    virtual CString LeaveQuestion() const { return "是否保存当前的设置？"; }
    // Each refusal tells the operator; FALSE keeps the editing state.
    virtual BOOL CheckRequired(const CStringArray& values);
    // Checks after the duplicate test, inside the save's transaction (numbers
    // composed from the key, rows that keep a number): the refusal, told once
    // the transaction is over; an empty notice lets the save go on.
    virtual Notice CheckBeforeWrite(const CStringArray& values)
    {
        (void)values;
        return {};
    }
    // The form's values as the list and the table take them (trimmed areas).
    virtual void NormalizeValues(CStringArray& values) const { (void)values; }
    // The values as the table stores them, after NormalizeValues.
    virtual CStringArray StoredValues(const CStringArray& values) const { return values; }
    // Further statements of the same transaction as the insert of the row with that id.
    virtual std::vector<CString> AfterInsert(const CString& id) const
    {
        (void)id;
        return {};
    }
    // Further statements of the same transaction as the update of the row the
    // locator text found; asked for inside it before the update runs, so they
    // may read the row as it was.
    virtual std::vector<CString> AfterUpdate(const CString& oldLocator, const CStringArray& stored) const
    {
        (void)oldLocator;
        (void)stored;
        return {};
    }
    // The list column that finds the changed row in the table (the key by default).
    virtual int LocatorColumn() const { return m_layout.keyColumn; }

    // Shows a warning with the caption "提示：" and answers FALSE.
    BOOL Refuse(const CString& text);
    // The same warning, for a refusal told later.
    static Notice Refusal(const CString& text) { return {text, NoticeIcon::Warning, "提示："}; }
    CListCtrl* List() const;
    CWnd* Control(int column) const;
    CWnd* KeyEdit() const { return Control(m_layout.keyColumn); }
    CString Caption(int buttonId) const;
    void SetCaption(int buttonId, const char* caption);
    void EnableButton(int buttonId, BOOL enable);
    // The values of the row as a comma list of quoted SQL literals.
    static CString QuotedList(const CStringArray& values);
    // Deletes every selected row in one transaction: the format's two %s take
    // the row's text in the column and the parent id. The rows leave the list
    // only when the statements succeeded.
    BOOL DeleteSelectedRows(const CString& format, int column);
    // The selected rows from the top.
    std::vector<int> SelectedRows() const;
    // Removes the rows from the list, the lowest last.
    void RemoveRows(const std::vector<int>& rows);
    int ColumnCount() const { return static_cast<int>(m_layout.fields.size()); }

    ListFormLayout m_layout;
    // The form's controls in list column order: edits, combo boxes, date pickers.
    std::vector<std::unique_ptr<CWnd>> m_controls;

private:
    void FillForm();
    void CloseForm();
    // In one transaction: the duplicate test of a changed key, CheckBeforeWrite
    // and the statements the function gives. FALSE, after telling the refusal
    // or "保存失败" with the database's reason, when nothing was written.
    BOOL WriteChecked(const CString& key, bool keyChanged, const CStringArray& values,
                      const std::function<std::vector<CString>()>& statements);
    // The form's values after NormalizeValues.
    CStringArray NormalizedText() const;
    std::vector<CString> InsertStatements(const CString& id, const CStringArray& normalized) const;
    // The update of the edited row, found by its locator text.
    std::vector<CString> UpdateStatements(const CStringArray& normalized) const;
    // The ids of the rows under the parent that the values' locator text finds.
    std::vector<CString> LocatedIds(const CStringArray& normalized) const;
};
