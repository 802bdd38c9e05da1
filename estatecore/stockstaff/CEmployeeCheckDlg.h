#pragma once
// The assessments (employeecheck) or the training documents (employeetrain)
// of the employees: a list of documents beside the form of one document. The
// menu command chooses the kind, and each kind needs its own right.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <list>

class CEmployeeCheckDlg : public CBusinessDlg {
public:
    enum { ASSESSMENT = 0, TRAINING = 1 };

    explicit CEmployeeCheckDlg(CWnd* parent = nullptr) : CBusinessDlg(20030, parent) {}
    ~CEmployeeCheckDlg() override = default;

    // 15007 chooses assessments, 15008 training; other ids change nothing.
    BOOL SendMessageA(UINT id, void* param) override;
    // Runs the dialog when the operator has the kind's right; FALSE, after
    // telling him, when he has not.
    BOOL ShowDialog() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    BOOL Save();
    BOOL IsSave();
    void EnableCtrl(BOOL enable);
    void GetTextCtrl(CString* values);
    void SetCtrlText(int row);
    void FillListCtrl(const CString& query);
    int GetMode() const { return m_nMode; }

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnSearchButton();
    afx_msg void OnClickEmployeeinfList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnFindButton();
    afx_msg void OnDelButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnDestroy();

private:
    const char* Table() const;
    const char* PersonColumn() const;
    CString RowId(int row) const;
    BOOL Pending() const;
    BOOL Refuse(const char* text, int focusId);
    void SetRowTexts(int row, const CString* values);

    CEdit m_edits[11];
    int m_nMode = ASSESSMENT;
    int m_nRow = -1;
    std::list<CString> m_ids;  // row data of the list
};
