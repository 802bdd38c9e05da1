#pragma once
// What one room's owner paid for one fee in one month (or year, for the
// yearly kinds): the collection times, the items of the chosen collection,
// the other fees collected with it and that collection's statistics amounts.
// Opened by the collection statistics for one cell of its list; reads only.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CListCtrlEx.h"

class CUseChargeInfoDlg : public CDialog {
public:
    explicit CUseChargeInfoDlg(CWnd* parent = nullptr) : CDialog(19015, parent) {}

    void SetParameter(const CString& kind, const CString& feeName, const CString& year, const CString& month,
                      const CString& room, const CString& printed, const CString& carNumber, const CString& ownerId);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CComboBox m_times;
    CListCtrl m_detail;
    CListCtrlEx m_others;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSelchangeTimeCombo();
    afx_msg void OnCloseButton();
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);

private:
    void FillChargeTimes();
    void FillChargeDetail(const CString& time);
    void FillOtherCharges(const CString& time);
    void SetYearTitle();
    CString ChargeTimesSql() const;
    CString ChargeDetailSql(const CString& time) const;
    CString OtherChargesSql(const CString& time) const;
    // The rows of the room and owner, not void, of the printed state.
    CString Owner(const char* alias) const;
    CString MonthlyFee(const char* alias) const;
    CString MeterFee(const char* alias) const;

    CString m_kind;
    CString m_feeName;
    CString m_year;
    CString m_month;
    CString m_room;
    CString m_printed;
    CString m_carNumber;
    CString m_ownerId;
};
