#pragma once
// The employee register (EMPLOYEEINFO): a sortable list of employees with
// search fields above it, beside the form of one employee's 24 values. Other
// dialogs run it as an employee picker: SetNum before the run, GetNum after.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CSortListCtrl.h"

namespace first {

class CEmployeeInfDlg : public CBusinessDlg {
public:
    static constexpr int kValues = 24;

    explicit CEmployeeInfDlg(CWnd* parent = nullptr) : CBusinessDlg(5001, parent) {}
    ~CEmployeeInfDlg() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    // The number to mark when the list loads; picker set renames Close "确  定".
    void SetNum(const CString& number, int picker);
    // The number of the row marked when Close was pressed, or the one given.
    CString GetNum() const { return m_strNum; }

    BOOL IsSave();
    BOOL IfSave();
    BOOL isNumExist(const CString& number);
    BOOL Save();
    void SetStateAfterSave();
    void InitCtrl();
    void SetInfState(BOOL enable);
    void GetText(CString* values);
    void SetText(const CString* values);
    void EditListCtrl(const CString* values, int count);
    void InfChgAsListCtrlSelChg();
    void FillListCtrl(const CString& query);
    void initComBox(int boxId, const CString& name);
    void initAllCurComBox();

    CSortListCtrl m_list;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnAddButton();
    afx_msg void OnEdit1Button();
    afx_msg void OnDelButton();
    afx_msg void OnSearchButton();
    afx_msg void OnCancelButton();
    afx_msg void OnItemchangedEmployeeinfList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickEmployeeinfList(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

private:
    BOOL Adding() const;
    void SetCaptions(const char* add, const char* modify);
    void EnableModifyForSelection();
    BOOL Refuse(const CString& text, int focusId);

    CEdit m_edits[14];
    int m_nChange = 0;
    int m_nModifyRow = -1;
    CString m_strNum;
    int m_nPicker = 0;
};

}  // namespace first
