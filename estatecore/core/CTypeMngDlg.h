#pragma once
// The editor of one enumeration list (ENUMERATEVALUE rows under one
// ENUMERATEMAIN row), the list chosen by the menu command that opens it. A
// register on the one cycle: its values listed beside the form of one.

#include "estatecore/core/CRegisterDlg.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CTypeMngDlg : public CRegisterDlg {
public:
    explicit CTypeMngDlg(CWnd* parent = nullptr);

    // The list named by the command id; 0 (no list) for any other id.
    BOOL SendMessageA(UINT id, void* param) override;
    // Runs the dialog when the operator holds the list's right.
    BOOL ShowDialog() override;
    // The list edited; its name also names a value in a refusal: 职务“经理”.
    void SetTypeName(const CString& name);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;
    CEdit m_name;
    CEdit m_remark;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnDelButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

    CListCtrl* List() const override;
    void SetInfState(BOOL enable) override;
    void StartEntry() override;
    void FocusForm(bool changing) override;
    void ShowRow(int row) override;
    void SaveForm() override;
    CString ListedScope(const std::vector<CString>& texts) const override;

private:
    void SelectName();

    CString m_typeName;
    CString m_typeId;
};
