#pragma once
// The employee register (EMPLOYEEINFO): a sortable list of employees with
// search fields above it, beside the form of one employee's 24 values, on
// the cycle of CRegisterDlg (Modify/Cancel is button 5020). Other dialogs run
// it as an employee picker: SetNum before the run, GetNum after.

#include "estatecore/core/CRegisterDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CSortListCtrl.h"

#include <vector>

namespace first {

class CEmployeeInfDlg : public CRegisterDlg {
public:
    static constexpr int kValues = 24;

    explicit CEmployeeInfDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    // The number to mark when the list loads; picker set renames Close "确  定".
    void SetNum(const CString& number, int picker);
    // The number of the row marked when Close was pressed, or the one given.
    CString GetNum() const { return m_strNum; }

    // Checks the required fields; FALSE after telling the first one missing.
    BOOL IfSave();
    std::vector<CString> GetText() const;
    void SetText(const std::vector<CString>& values);
    void FillListCtrl(const CString& query);
    void initComBox(int boxId, const CString& name);
    void initAllCurComBox();

    CSortListCtrl m_list;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnEdit1Button();
    afx_msg void OnDelButton();
    afx_msg void OnSearchButton();
    afx_msg void OnCancelButton();
    afx_msg void OnItemchangedEmployeeinfList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickEmployeeinfList(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

protected:
    CListCtrl* List() const override;
    // The 23 controls of the form.
    void SetInfState(BOOL enable) override;
    void StartEntry() override { SetText(std::vector<CString>(kValues)); }
    void FocusForm(bool changing) override;
    void ShowRow(int row) override;
    void SaveForm() override;
    CString ListedScope(const std::vector<CString>& texts) const override;

private:
    void Refuse(const CString& text, int focusId);

    CEdit m_edits[14];
    CString m_strNum;
    int m_nPicker = 0;
};

}  // namespace first
