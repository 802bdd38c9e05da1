#pragma once
// The non-business fees of one client: lines entered one by one from the
// non-business charge items, stored pending, and collected all at once.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

class CNBFeeDlg : public CBusinessDlg {
public:
    explicit CNBFeeDlg(CWnd* parent = nullptr) : CBusinessDlg(20019, parent) {}
    ~CNBFeeDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The receipt of the client's lines collected at that time.
    CString GetSql(const CString& time) const;

    CListCtrlEx m_list;
    CComboBox m_payment;
    CComboBox m_feeNames;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnCloseButton();
    afx_msg void OnChargeButton();
    afx_msg void OnDelButton();
    afx_msg void OnFindButton();
    afx_msg void OnModifyButton();
    afx_msg void OnQueryButton();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnChangeAmountEdit();
    afx_msg void OnSelchangeFeenameCombo();
    afx_msg void OnChangePriceEdit();

private:
    void EnableCtrl(BOOL on);
    void SetCtrlText(int row);
    BOOL IsSave();
    int Save();
    void FillChargeName();
    void LoadLines();
    // The client's uncollected lines as they are now, after another desk changed them.
    void RelistLines();
    void UpdateAmount();
    void ShowTotal(int decimals);
    void FreeComboData();
    CString Field(int id) const;

    CString m_clientId;
    int m_currentRow = -1;
    long double m_total = 0;
    CItemTexts m_ids;
    CItemTexts m_feeIds;
};
