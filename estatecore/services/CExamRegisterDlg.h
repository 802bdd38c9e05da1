#pragma once
// The base of the check registers (cleaning jobs, greening belts): a
// list of rows that other dialogs create, and a form that shows every column
// of the marked row and writes only its check columns.
//
// Modify (4022) reads "修  改" while browsing and "取  消" while an
// check is being entered; Save (3147) is enabled only then. Every
// handler decides by Modify's caption or by Save being enabled.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"
#include "platform/listkit/CListCtrlEx.h"

#include <memory>
#include <vector>

class CDataExchange;

// One control of the form, in list column order.
struct ExamField {
    int controlId;
    const char* column;  // the table column an check field writes
    bool written = false;
    const char* enumeration = nullptr;  // a combo box filled from this enumeration
    bool datePicker = false;
};

struct ExamLayout {
    int listId;
    const char* titles;  // comma-separated, one per field
    int columnWidth;
    std::vector<ExamField> fields;
    const char* table;
    int focusId;  // the field that takes the focus when Modify opens the form
};

class CExamRegisterDlg : public CBusinessDlg {
public:
    enum : int { IDC_SAVE = 3147, IDC_MODIFY_CANCEL = 4022, IDC_CLOSE = 3003 };

    CExamRegisterDlg(UINT templateId, ExamLayout layout, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void SetInfState(BOOL enable);
    // The written fields' values, in list column order.
    void GetText(CStringArray& values) const;
    // Fills every field from one value per list column.
    void SetText(const CStringArray& values);
    void InfChgAsListCtrlSelChg();
    // Asks to save an open check before a click is acted on.
    void IsSave();

    int m_nEditRow = -1;  // the row marked when Modify was pressed
    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnEditButton();
    afx_msg void OnSaveButton();
    // Members call these from their own list's handlers.
    void ListClicked(LRESULT* result);
    void ListItemChanged(LRESULT* result);

    // The rows to list; empty when there are none to show.
    virtual CString ListQuery() const = 0;
    // The condition that finds the table row of a list row.
    virtual CString RowCondition(int row) const = 0;

    // Reloads the list from ListQuery.
    void FillList();
    CListCtrl* List() const;
    ExamLayout m_layout;
    std::vector<std::unique_ptr<CWnd>> m_controls;

private:
    int FieldCount() const { return static_cast<int>(m_layout.fields.size()); }
    CString ModifyCaption() const;
};
