#pragma once
// Water and electricity charge items (WATERCHARGEITEM) in a list beside the
// form of one item, and their meters on the rooms, cells or buildings of
// the buildings checked in the area tree.

#include "estatecore/charges/ChargeItemWrites.h"
#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CWaterChargeSetDlg : public CBusinessDlg {
public:
    explicit CWaterChargeSetDlg(CWnd* parent = nullptr) : CBusinessDlg(3027, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    void FillListCtrl();
    void EnableContent(BOOL enable);
    void Clear();
    void SelectBuilding();
    void ClearCheck();

    CListCtrlEx m_list;
    CTreeCtrl m_areaTree;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickAreaTree(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnAddToBuildings();
    afx_msg void OnRemoveFromBuildings();
    afx_msg void OnFloatingRadio();
    afx_msg void OnFixedRadio();
    afx_msg void OnApportionBox();
    afx_msg void OnStopBox();
    afx_msg void OnKillfocusNumber(UINT id);
    afx_msg void OnKillfocusDay(UINT id);
    afx_msg void OnKillfocusFloatingDays();

private:
    BOOL Save();
    BOOL Editing() const;
    void EndEdit();
    void ApplyModeRule();
    BOOL RemoveFromBuildings();
    CString Text(int id) const;
    void Enable(int id, BOOL enable);
    BOOL Checked(int id) const;
    MeterItemForm Form() const;

    CString m_strName;    // the item shown; empty while a new one is entered
    CString m_strListed;  // the item shown as the list read it (ListedItem)
    // Each list row's item as read; a row's item data is its place here, plus one.
    std::vector<CString> m_listed;
    CItemTexts m_areaData;
};
