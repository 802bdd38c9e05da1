#pragma once
// The assessments (employeecheck) or the training documents (employeetrain)
// of the employees: a list of documents beside the form of one document, on
// the cycle of CRegisterDlg. The menu command chooses the kind, and each kind
// needs its own right.
//
// Only a click on the list shows a document; a stored or cancelled entry, a
// delete or a search leave Modify and Delete disabled until the next click.

#include "estatecore/core/CRegisterDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CEmployeeCheckDlg : public CRegisterDlg {
public:
    enum { ASSESSMENT = 0, TRAINING = 1 };

    explicit CEmployeeCheckDlg(CWnd* parent = nullptr);

    // 15007 chooses assessments, 15008 training; other ids change nothing.
    BOOL SendMessageA(UINT id, void* param) override;
    // Runs the dialog when the operator has the kind's right; FALSE, after
    // telling him, when he has not.
    BOOL ShowDialog() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    // The ten stored values of the form, dates as "yyyy-mm-dd".
    std::vector<CString> GetTextCtrl() const;
    // Shows a list row in the form; -1 empties it.
    void SetCtrlText(int row);
    int GetMode() const { return m_nMode; }

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnSearchButton();
    afx_msg void OnClickEmployeeinfList(NMHDR* header, LRESULT* result);
    afx_msg void OnModifyButton();
    afx_msg void OnFindButton();
    afx_msg void OnDelButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

protected:
    CListCtrl* List() const override;
    void SetInfState(BOOL enable) override;
    void StartEntry() override { SetCtrlText(-1); }
    void FocusForm(bool changing) override;
    void ShowRow(int row) override { SetCtrlText(row); }
    void SaveForm() override;
    CString ListedScope(const std::vector<CString>& texts) const override;

private:
    const char* Table() const;
    const char* PersonColumn() const;
    BOOL Editing() const;
    void Refuse(const char* text, int focusId);
    // The twelve texts of the list row: the values, and the employee's name
    // and department as the form shows them.
    std::vector<CString> RowTexts(const std::vector<CString>& values) const;
    void DisableRowButtons();

    CEdit m_edits[11];
    int m_nMode = ASSESSMENT;
};
