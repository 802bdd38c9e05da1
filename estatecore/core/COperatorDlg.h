#pragma once
// The operators: a list beside the form that adds, changes and deletes one,
// and the way to his cell rights.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

struct OperatorForm;

class COperatorDlg : public CBusinessDlg {
public:
    explicit COperatorDlg(CWnd* parent = nullptr) : CBusinessDlg(165, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    CListCtrlEx m_list;
    CEdit m_account;
    CEdit m_password;
    CEdit m_userName;
    CComboBox m_roles;
    CEdit m_remark;
    CButton m_stopped;
    CButton m_addButton;
    CButton m_modifyButton;
    CButton m_deleteButton;
    CButton m_cellRightsButton;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnCellRightsButton();
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);

private:
    void InitialState();
    void FillList();
    void EnableForm(BOOL enable);
    void ShowRow(int row);
    void EmptyForm();
    BOOL Save();
    void AskToSave();
    OperatorForm FormOf() const;
    // The row's texts as the list shows them.
    std::vector<CString> ListedRow(int row) const;

    bool m_editing = false;
    bool m_adding = false;
    CString m_currentId;
    std::vector<CString> m_listed;  // the current operator as the list showed him
    CItemTexts m_itemData;
};
