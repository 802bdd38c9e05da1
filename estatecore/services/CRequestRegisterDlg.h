#pragma once
// The base of the repair and complaint registers: requests of one table in a
// list with four filters, one request at a time in a form beside it, and a
// check box that says whether the request was dealt with. The cycle (states
// carried by the captions of Add/Save 3001 and Modify/Cancel 3004, each with
// one ideographic blank, the leave question, writes conditional on the
// request as listed) is CRegisterDlg's.
//
// Only a click on the list shows a request in the form; a stored entry, a
// cancelled one, a delete or a query leave Modify and Delete disabled until
// the next click.

#include "estatecore/core/CRegisterDlg.h"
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
    const char* rowNoun;         // names a request, with its first column, in a refusal
};

class CRequestRegisterDlg : public CRegisterDlg {
public:
    enum : int { IDC_LIST = 3000, IDC_REMOVE = 3002, IDC_MODIFY = 3004 };
    enum : int { IDC_QUERY = 3148, IDC_DONE = 19065 };

    CRequestRegisterDlg(UINT templateId, RequestLayout layout, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    // The values of the form: the handling part empty and the flag "未处理"
    // unless the check box is ticked.
    std::vector<CString> GetCtrlText() const;
    // Fills the form from a list row; -1 empties it.
    void SetCtrlText(int row);
    void FillAllComBox();

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnQueryButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

    CListCtrl* List() const override;
    void SetInfState(BOOL enable) override;
    void StartEntry() override { SetCtrlText(-1); }
    void ShowRow(int row) override { SetCtrlText(row); }
    void SaveForm() override;
    CString ListedScope(const std::vector<CString>& texts) const override;

    RequestLayout m_layout;

private:
    void FillComBox(CComboBox* combo, const char* enumeration, BOOL filter);
    int ValueCount() const { return static_cast<int>(m_layout.fields.size()) + 1; }
    CString SelectList() const;
    BOOL Editing() const;
    BOOL Refuse(int controlId, const char* text);
    // Back to no request shown: Modify and Delete wait for the next click.
    void DisableRowButtons();

    std::vector<std::unique_ptr<CWnd>> m_controls;
    CButton m_done;
    std::vector<std::unique_ptr<CComboBox>> m_filters;
};
