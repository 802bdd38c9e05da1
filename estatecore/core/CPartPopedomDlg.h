#pragma once
// The roles: a list of roles beside the trees of the menu functions and
// graph operations a role may use.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CPartPopedomDlg : public CBusinessDlg {
public:
    explicit CPartPopedomDlg(CWnd* parent = nullptr) : CBusinessDlg(163, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    CListCtrlEx m_list;
    CTreeCtrl m_menuTree;
    CTreeCtrl m_graphTree;
    CTreeCtrl m_regionTree;
    CEdit m_name;
    CButton m_addButton;
    CButton m_modifyButton;
    CButton m_deleteButton;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnMenuButton();
    afx_msg void OnGraphButton();
    afx_msg void OnRegionButton();
    afx_msg void OnCheckAll();
    afx_msg void OnUncheckAll();
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);

private:
    void FillTree(CTreeCtrl& tree, const char* sql);
    void FillList();
    void ShowRole(int row, const CString& name, const CString& menuIds, const CString& estateIds,
                  const CString& graphIds, const CString& id);
    void SetEditing(bool editing);
    bool IsEditing() const;
    BOOL Save();
    void CheckVisibleTrees(BOOL check);
    // The role of the row as listed: its name, menuID, estateid and graphID.
    std::vector<CString> Listed(int row) const;

    int m_row = -1;
    CItemTexts m_itemData;
};
