#pragma once
// The fee settings of one car space: its monthly fee item (carchargeitem,
// pointed at by CARBARN.carfeeid) and, for its holder's room, the fee row
// the collection and the arrears service compute from. A page of the
// car-space information sheet.

#include "estatecore/parking/CarSpaceWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

class CCarFeeDlg : public CDialog {
public:
    explicit CCarFeeDlg(CWnd* parent = nullptr);

    // Reloads the number held (when there is one), then holds the given number.
    void SetCarNum(CString num);
    // Checks the page; FALSE after showing the refusal. Writes nothing.
    BOOL Validate();
    // The page's values for SaveCarFee; a new fee item gets its id here,
    // kept for the next save. Save after the holder is written.
    CarFee FormToSave();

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
    CarFee Form() const;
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
