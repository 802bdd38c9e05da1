#pragma once
// The refunded items of one room, fee and owner in one year, opened by the
// collection statistics for a refund cell; the list can be exported.

#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CListCtrlEx.h"

class CRefundInfoDlg : public CDialog {
public:
    explicit CRefundInfoDlg(CWnd* parent = nullptr) : CDialog(20017, parent) {}

    void SetParameter(const CString& room, const CString& year, const CString& feeName, const CString& printed,
                      const CString& carNumber, const CString& ownerId);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnExportButton();
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);

private:
    void FillRefundList();

    CString m_room;
    CString m_year;
    CString m_feeName;
    CString m_printed;
    CString m_carNumber;
    CString m_ownerId;
};
