#pragma once
// The collection desk: one room's outstanding fees of every kind on five
// pages, the total of what is ticked, the owner's carried balance, and one
// collection that writes every page, the statistics row, the balance row and
// the arrears queue together or not at all.

#include "estatecore/collection/CGetChargeTab.h"
#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/Notice.h"
#include "estatecore/owners/CEstateCombos.h"
#include "platform/afx/win/InfoTip.h"
#include "platform/afx/win/TreeCtrl.h"

struct RoomContext;

class CGetChargeDlg : public CBusinessDlg {
public:
    explicit CGetChargeDlg(CWnd* parent = nullptr);
    ~CGetChargeDlg() override;

    // The room loaded when the dialog opens; the mode is kept and unused.
    void SetRoomID(const CString& room, int mode);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The bill query of this room's collection at that time.
    CString GetSql(const CString& chargeTime) const;

    CGetChargeTab m_tab;
    CTreeCtrl m_tree;
    CComboBox m_estates;
    CComboBox m_buildings;
    CComboBox m_cells;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnOkButton();
    afx_msg void OnRclickChargeitemTree(NMHDR* header, LRESULT* result);
    afx_msg LRESULT ChangeCharge(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGetmoneyButton();
    afx_msg void OnChangeInputmoneyEdit();
    afx_msg void OnSelchangeBuildingCombo();
    afx_msg void OnSelchangeEstateCombo();
    afx_msg void OnSize(UINT type, int cx, int cy);

private:
    void InitDlg();
    void FillTree(const CString& room);
    CString GetUserNameA(const CString& ownerId) const;
    // The owner's carried balance as the desk shows it ("0" when none).
    CString LoadBalance() const;
    void ShowBalance();
    void SelectStarting(CComboBox& combo, const CString& text);
    void PlaceTab();
    // Loads the room into every page, then shows the sum of their totals.
    void LoadPages();
    // The confirmation's lines, one per page with a total above 0.
    CString ConfirmLines() const;
    // Writes what the pages show ticked, collected at chargeTime, which
    // becomes the time written; the refusal or failure to show, empty when
    // everything was written.
    Notice Collect(CString& chargeTime, const CString& due, const CString& received);
    void AfterCollect(const CString& chargeTime);

    CString m_room;
    int m_mode = 0;
    CString m_ownerId;
    CString m_balance = "0";
    CEstateCombos m_combos;
    CProgressDlg m_progress;
    CXInfoTip m_tip;
    bool m_tabMade = false;
    bool m_loadingPages = false;
};

// Runs the desk for the room of a tile or a hub.
BOOL RunGetChargeDlg(const RoomContext& room);
