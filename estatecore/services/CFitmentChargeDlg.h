#pragma once
// The deposits and fees of one decoration application: seven items, priced by
// the room's area, by a count or as a fixed amount. Saving records the
// application's charge row and its collected amounts and offers the bill;
// the application can be voided with its bills, and the collected items
// printed again.

#include "estatecore/core/Notice.h"
#include "estatecore/services/FitmentWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"

class CFitmentChargeDlg : public CDialog {
public:
    explicit CFitmentChargeDlg(CWnd* parent = nullptr);

    // The room number, its owner, the room and the application.
    void SetInfo(const CString& roomNum, const CString& ownerId, const CString& roomId, const CString& applyId);
    // The name of item 0 to 6.
    static CString GetFeeName(int index);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Saves (flag 1) from the charge time, answering the time written, or
    // voids (flag 0) the application in one transaction; leaves the list of
    // the items to print. What to tell when it failed.
    Notice Save(CString& chargeTime, int flag);
    CString GetPrintList() const { return m_printList; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSaveButton();
    afx_msg void OnBlankOutButton();
    afx_msg void OnPrintButton();
    afx_msg void OnCloseButton();
    afx_msg void OnChangeReceived();
    afx_msg void OnChangeAreaPrice(UINT id);
    afx_msg void OnChangeCountInput(UINT id);
    afx_msg void OnChangeAmount();
    afx_msg void OnKillfocusNumber(UINT id);
    afx_msg void OnAreaItemCheck(UINT id);
    afx_msg void OnCountItemCheck(UINT id);
    afx_msg void OnByAreaRadio(UINT id);
    afx_msg void OnFixedRadio(UINT id);

private:
    void InitMoneyInfo();
    void ShowStoredItem(int index, const CString& storedPrice, const CString& storedAmount, const CString& storedCount);
    void AreaAmount(int index);
    void CountAmount(int index);
    void SetSum();
    void EnableItem(int index);
    void ChooseRadio(int index, bool byArea);
    bool IsChecked(int id);
    bool IsEnabled(int id);
    CString Text(int id);
    CString Shown(long double amount) const;
    BOOL IsVoidable();

    CEdit m_edits[27];
    CString m_roomNum;
    CString m_ownerId;
    CString m_roomId;
    CString m_applyId;
    int m_digit = 2;
    CString m_printList;
    ListedFitmentCharge m_listed;
    CString m_listedSum;
};
