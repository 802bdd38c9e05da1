#pragma once
// The base of the repair and complaint registers: requests of one table in a
// list with four filters, one request at a time in a form beside it, and a
// check box that says whether the request was dealt with.
//
// The captions of Add/Save (3001) and Modify/Cancel (3004) carry one
// ideographic blank and are the dialog's state. Rows are keyed by id, kept as
// each list row's item data. Every save and delete runs as one transaction;
// a refused one is reported and changes neither the list nor the form.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <memory>
#include <vector>

class CDataExchange;

// One value of the form, in list column order.
struct RequestField {
    int controlId;
    const char* column;
    const char* required = nullptr;     // the message when the value is empty
    const char* enumeration = nullptr;  // a combo box filled from this enumeration
    bool datePicker = false;
    bool handling = false;  // read only while the check box is ticked
};

// A filter above the list: the combo box, its enumeration and the column it filters.
struct RequestFilter {
    int controlId;
    const char* enumeration;
    const char* column;
};

struct RequestLayout {
    const char* titles;
    std::vector<RequestField> fields;  // without the flag, which is the last list column
    const char* flagColumn;
    const char* table;
    std::vector<RequestFilter> filters;
    std::vector<int> longEdits;  // edits taking 4000 characters
    int sectionCombo;            // the combo box of the department names
};

class CRequestRegisterDlg : public CBusinessDlg {
public:
    enum : int { IDC_LIST = 3000, IDC_ADD = 3001, IDC_DELETE = 3002, IDC_CLOSE = 3003, IDC_MODIFY = 3004 };
    enum : int { IDC_QUERY = 3148, IDC_DONE = 19065 };

    CRequestRegisterDlg(UINT templateId, RequestLayout layout, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    void EnableCtrl(BOOL enable);
    // Settles a pending entry; FALSE when it stays open.
    BOOL IsSave();
    // Validates and stores the form; TRUE when stored.
    BOOL Save();
    void GetCtrlText(CStringArray& values);
    // Fills the form from a list row; -1 empties it.
    void SetCtrlText(int row);
    void FillListCtrl(const CString& sql);
    void FillAllComBox();

    int m_nCurrent = -1;  // the list row shown in the form; -1 for a new request
    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnQueryButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

    CListCtrl* List() const;
    RequestLayout m_layout;

private:
    void FillComBox(CComboBox* combo, const char* enumeration, BOOL filter);
    int ValueCount() const { return static_cast<int>(m_layout.fields.size()) + 1; }
    CString Caption(int id) const;
    CString SelectList() const;
    CString RowId(int row) const;
    BOOL Refuse(int controlId, const char* text);
    BOOL Store(const CStringArray& values);

    std::vector<std::unique_ptr<CWnd>> m_controls;
    CButton m_done;
    std::vector<std::unique_ptr<CComboBox>> m_filters;
    std::vector<std::unique_ptr<CString>> m_ids;  // the rows' item data
};
