#pragma once
// The charge items (CHARGEITEM): the tree of all items beside a tab with the
// item editor and the assignment page; the area tree's checked buildings are
// where the selected item is added or removed.

#include "estatecore/charges/ChargeAssignment.h"
#include "estatecore/charges/ChargeItemWrites.h"
#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"

// The item editor, the tab's first page.
class CChargeInfor : public CDialog {
public:
    explicit CChargeInfor(CWnd* parent = nullptr) : CDialog(5010, parent) {}

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}

    void Clear();
    // Shows the selected item as stored, and keeps it as read.
    void FillContent();
    // The item as FillContent read it: the condition that finds it only while it is so.
    const CString& Listed() const { return m_listed; }
    void EnableChange(BOOL enable);
    BOOL Save();

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnSaveButton();
    afx_msg void OnSelchangeCategory();
    afx_msg void OnSelchangeBasis();
    afx_msg void OnUnitOrCycleChange();
    afx_msg void OnFloatingRadio();
    afx_msg void OnFixedRadio();
    afx_msg void OnKillfocusNumber(UINT id);
    afx_msg void OnKillfocusDay(UINT id);
    afx_msg void OnKillfocusMonth(UINT id);
    afx_msg void OnKillfocusFloatingDays();
    afx_msg void OnStopBox();

private:
    CString Text(int id) const;
    void SetText(int id, const CString& text);
    void Enable(int id, BOOL enable);
    BOOL Checked(int id) const;
    void SelectStarting(int comboId, const CString& text);
    void ApplyCategoryRules();
    void ApplyModeRule();
    void ShowHeatingSeason(BOOL show);
    void SetUnitLabel();
    ChargeItemForm Form() const;
    void Notify(WPARAM wParam);

    CString m_listed;
};

// The assignment page: its two buttons ask the dialog to add or remove the item.
class CChargeToUserDlg : public CDialog {
public:
    explicit CChargeToUserDlg(CWnd* parent = nullptr) : CDialog(5011, parent) {}

    void OnCancel() override {}
    void OnOK() override {}

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnAddButton();
    afx_msg void OnRemoveButton();
};

class CChargeSetTab : public CTabCtrl {
public:
    // Inserts the two tabs and makes both pages, the item page shown.
    void CreatePages();
    // Shows the page of the selected tab.
    void ShowSelectedPage();
    // Places both pages over the tab's client area.
    void PlacePages();
    void FillContent() { m_infor.FillContent(); }

    CChargeInfor m_infor;
    CChargeToUserDlg m_toUser;
};

class CChargeSetDlg : public CBusinessDlg {
public:
    enum : UINT { WM_REFRESH_CHARGE = 1149, WM_ADD_CHARGE_TO = 6000, WM_DELETE_CHARGE_FROM_ALL = 1150 };

    explicit CChargeSetDlg(CWnd* parent = nullptr) : CBusinessDlg(3014, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void FillTree();
    BOOL DeleteCharge();
    void ClearCheck();
    void SelectBuilding();

    // The name of the item selected in the tree, and 1 while it is modified.
    static CString m_strName;
    static int m_bModify;

    CTreeCtrl m_TypeTree;
    CTreeCtrl m_areaTree;
    CChargeSetTab m_tab;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnClickTypeTree(NMHDR* header, LRESULT* result);
    afx_msg void OnClickAreaTree(NMHDR* header, LRESULT* result);
    afx_msg void OnSelchangeTab(NMHDR* header, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT ReFreshCharge(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT AddChargeTo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT DeleteChargeFromAll(WPARAM wParam, LPARAM lParam);

private:
    CString PageText(int id) const;
    void SelectItemNamed(const CString& name);
    void EnableButton(int id, BOOL enable);

    CItemTexts m_areaData;
};
