#pragma once
// The list-and-form dialogs of a layout: the rows of one table under one
// parent in a report list, one row at a time edited in a form beside it, one
// control per list column. The cycle itself (states, the leave question, the
// writes conditional on the row as listed) is CRegisterDlg's.
//
// A member gives its layout (list, form fields in list column order, key,
// captions, table, the noun naming a row) and its queries and messages
// through the virtuals below, maps the notifications of its own list to the
// handlers' namesakes (OnClickBuildingList → ListClicked,
// OnItemchangedBuildingList → ListItemChanged) and writes its own delete
// (button 3139). Every save runs as one transaction holding the duplicate
// test and the member's checks, so that another desk cannot take the number
// between the test and the write. A saved row is told to the views as a
// structure change (StructureChanges), as their own changes are.

#include "estatecore/core/CRegisterDlg.h"
#include "estatecore/core/ListFormCaptions.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/SqlText.h"

#include "platform/listkit/CListCtrlEx.h"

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
    bool datePicker = false;  // a date picker holding the date its text names (EstateDates)
};

struct ListFormLayout {
    int listId;
    const char* titles;  // the list's column titles, comma-separated
    std::vector<ListFormField> fields;
    int keyColumn;  // the list column (and form field) of the key
    ListFormCaptions captions;
    const char* table;
    const char* rowNoun;      // names a row, with its key, in a refusal: 楼宇“3”
    bool setsTitle = true;    // the window title from m_strTitle
    bool limitsEdits = true;  // every bound edit limited to 40 characters
};

class CListFormDlg : public CRegisterDlg {
public:
    CListFormDlg(UINT templateId, ListFormLayout layout, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void SetInfState(BOOL enable) override;
    // Shows one value per form field; a combo box selects the first item
    // starting with the value (the field's empty choice for an empty value).
    virtual void SetText(const CStringArray& values);
    virtual void GetText(CStringArray& values) const;
    // Validation, then Add or Modify.
    virtual void IfSave(CString key);
    // Inserts the form as a new row with a new id, or changes the edited row
    // while it is as listed; the operator is told when a check or the
    // database refused it.
    virtual void Add(CString key);
    virtual void Modify(CString key);
    // TRUE when the key exists under the parent; the key edit then takes the
    // focus with its text selected.
    virtual BOOL isNumExist(CString key);

    // The parent id of the rows listed and the window title.
    CString m_strPID;
    CString m_strTitle;
    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg virtual void OnDelButton() = 0;

    // What members tell.
    virtual CString ListQuery() const = 0;
    virtual CString DuplicateQuery(const CString& key) const = 0;
    virtual CString DuplicateMessage(const CString& key) const;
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
    // locator found as listed; asked for inside it before the update runs, so
    // they may read the row as it was.
    virtual std::vector<CString> AfterUpdate(const CString& oldLocator, const CStringArray& stored) const
    {
        (void)oldLocator;
        (void)stored;
        return {};
    }
    // The list column that names the changed row to AfterUpdate (the key by default).
    virtual int LocatorColumn() const { return m_layout.keyColumn; }

    // The rows of ListQuery, listed anew.
    void FillList() { CRegisterDlg::FillList(ListQuery()); }
    CListCtrl* List() const override;
    CString ListedScope(const std::vector<CString>& texts) const override;
    void StartEntry() override;
    void FocusForm(bool changing) override;
    void ShowRow(int row) override;
    void SaveForm() override;

    // Shows a warning with the caption "提示：" and answers FALSE.
    BOOL Refuse(const CString& text);
    // The same warning, for a refusal told later.
    static Notice Refusal(const CString& text) { return {text, NoticeIcon::Warning, "提示："}; }
    CWnd* Control(int column) const;
    CWnd* KeyEdit() const { return Control(m_layout.keyColumn); }
    // Deletes every selected row, each while it is as listed, in one
    // transaction; the rows leave the list only when all went.
    BOOL DeleteSelectedRows();
    // The row's noun and key, as a refusal names it: 楼宇“3”.
    CString ListedName(int row) const;
    int ColumnCount() const { return static_cast<int>(m_layout.fields.size()); }

    ListFormLayout m_layout;
    // The form's controls in list column order: edits, combo boxes, date pickers.
    std::vector<std::unique_ptr<CWnd>> m_controls;

private:
    // The form's values after NormalizeValues.
    CStringArray NormalizedText() const;
    // In the save's transaction: the duplicate test of a changed key, then CheckBeforeWrite.
    Notice CheckSave(const CString& key, bool keyChanged, const CStringArray& values);
    std::vector<CString> InsertStatements(const CString& id, const CStringArray& stored) const;
    // The ids of the rows the list row finds as it is now listed.
    std::vector<CString> ListedIds(int row) const;
};
