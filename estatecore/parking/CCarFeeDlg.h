#pragma once
// The fee settings of one car space: its monthly fee item (carchargeitem,
// pointed at by CARBARN.carfeeid) and, for its holder's room, the fee row
// the collection and the arrears service compute from. A page of the
// car-space information sheet.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

#include <vector>

class CCarFeeDlg : public CDialog {
public:
    explicit CCarFeeDlg(CWnd* parent = nullptr);

    // Reloads the number held (when there is one), then holds the given number.
    void SetCarNum(CString num);
    // Checks the page; FALSE after showing the refusal. Writes nothing.
    BOOL Validate();
    // The statements saving the checked page, the holder's fee row included;
    // run them inside the caller's transaction, after the holder is written.
    // The room to queue for the arrears service comes back in room (empty
    // when nobody with a room holds the car space).
    std::vector<CString> WriteStatements(CString& room);
    // Checks and saves the page alone, in one transaction.
    BOOL Save();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnDayWindow();
    afx_msg void OnDayCount();
    afx_msg void OnUseDate();
    afx_msg void OnChosenDate();
    afx_msg void OnKillfocusLateFee();
    afx_msg void OnKillfocusUnitPrice();
    afx_msg void OnKillfocusFirstDay();
    afx_msg void OnKillfocusLastDay();
    afx_msg void OnKillfocusDayCount();

private:
    void LoadFeeItem(const CString& sql);
    void EnableControls();
    void UpdateDayFields();
    BOOL IsOn(int id) const;
    void SetOn(int id, BOOL on);
    void ClampDay(int id);

    CString m_strNum;
    CString m_strItemId;
    BOOL m_bRight = FALSE;
};
