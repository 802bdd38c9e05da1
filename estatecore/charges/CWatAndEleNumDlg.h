#pragma once
// The numbers printed on the room meters (WATANDELENUM.wenum) of the chosen
// cells and items, typed into the list and saved together; no two meters
// share a number.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEditBase.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CWatAndEleNumDlg : public CBusinessDlg {
public:
    enum : UINT { WM_CELL_CHANGED = 2030 };

    explicit CWatAndEleNumDlg(CWnd* parent = nullptr) : CBusinessDlg(19063, parent) {}
    ~CWatAndEleNumDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    CTreeCtrl m_areaTree;
    CTreeCtrl m_itemTree;
    CListCtrlEx m_list;
    CListCtrlEdit m_editor;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnSelchangeTypeCombo();
    afx_msg void OnClickResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickAreaTree(NMHDR* header, LRESULT* result);
    afx_msg void OnQueryButton();
    afx_msg void OnOkButton();
    afx_msg void OnCheckButton();
    afx_msg void OnNcheckButton();
    afx_msg LRESULT ColChange(WPARAM wParam, LPARAM lParam);

private:
    void FillChargeNameTree();
    BOOL IsExit(int row) const;
    BOOL SaveDB();
    void AskSave();
    void FreeData();

    int m_nChanged = 0;
    CItemTexts m_data;
    std::vector<CString> m_ids;     // the WATANDELENUM id of each list row
    std::vector<CString> m_listed;  // its number as read, or as this form saved it
};
