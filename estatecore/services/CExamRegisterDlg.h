#pragma once
// The base of the check registers (cleaning jobs, greening belts): a list of
// rows that other dialogs create, and a form that shows every column of the
// marked row and writes only its check columns, while the row is as listed.
//
// The cycle is CRegisterDlg's, without Add and Delete: the form opens only for
// a change, with Modify (4022), whose caption ("修  改" / "取  消") carries the
// state; Save (3147) keeps its caption and is enabled with the form.

#include "estatecore/core/CRegisterDlg.h"
#include "platform/afx/CString.h"
#include "platform/listkit/CListCtrlEx.h"

#include <memory>
#include <vector>

class CDataExchange;

// One control of the form, in list column order.
struct ExamField {
    int controlId;
    const char* column;  // the table column a check field writes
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
    int focusId;          // the field that takes the focus when Modify opens the form
    const char* rowNoun;  // names a row, with its first column, in a refusal
};

class CExamRegisterDlg : public CRegisterDlg {
public:
    enum : int { IDC_SAVE = 3147 };

    CExamRegisterDlg(UINT templateId, ExamLayout layout, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Fills every field from one value per list column.
    void SetText(const std::vector<CString>& values);

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnSaveButton();

    // The rows to list, their ID last; empty when there are none to show.
    virtual CString ListQuery() const = 0;

    // Reloads the list from ListQuery.
    void FillList();
    CListCtrl* List() const override;
    // The written fields and Save.
    void SetInfState(BOOL enable) override;
    void StartEntry() override {}
    void FocusForm(bool changing) override;
    void ShowRow(int row) override;
    void SaveForm() override;
    // The row by its ID, while it keeps the name it was listed with.
    CString ListedScope(const std::vector<CString>& texts) const override;

    ExamLayout m_layout;
    std::vector<std::unique_ptr<CWnd>> m_controls;

private:
    int FieldCount() const { return static_cast<int>(m_layout.fields.size()); }
    // The texts of the list row.
    std::vector<CString> RowTexts(int row) const;
};
