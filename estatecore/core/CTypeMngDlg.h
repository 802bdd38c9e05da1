#pragma once
// The editor of one enumeration list (ENUMERATEVALUE rows under one
// ENUMERATEMAIN row), the list chosen by the menu command that opens it.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <memory>
#include <vector>

class CTypeMngDlg : public CBusinessDlg {
public:
    explicit CTypeMngDlg(CWnd* parent = nullptr) : CBusinessDlg(19035, parent) {}

    // The list named by the command id; 0 (no list) for any other id.
    BOOL SendMessageA(UINT id, void* param) override;
    // Runs the dialog when the operator holds the list's right.
    BOOL ShowDialog() override;
    void SetTypeName(const CString& name) { m_typeName = name; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;
    CEdit m_name;
    CEdit m_remark;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDelButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnDestroy();

private:
    void FillList();
    void EnableCtrl(bool on);
    bool Save();
    // Settles unsaved work; false when the operator wanted it saved and the save failed.
    bool IsSave();
    CString* Keep(const CString& id);
    CString IdOf(int row) const;

    CString m_typeName;
    CString m_typeId;
    int m_index = -1;
    std::vector<std::unique_ptr<CString>> m_ids;
};
