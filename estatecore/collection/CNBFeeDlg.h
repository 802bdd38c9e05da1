#pragma once
// The non-business fees of one client: lines entered one by one from the
// non-business charge items, stored pending, and collected all at once. A
// register on the one cycle: the client's pending lines beside the form of one.

#include "estatecore/core/CRegisterDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CNBFeeDlg : public CRegisterDlg {
public:
    explicit CNBFeeDlg(CWnd* parent = nullptr);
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
    afx_msg void OnCloseButton();
    afx_msg void OnChargeButton();
    afx_msg void OnDelButton();
    afx_msg void OnFindButton();
    afx_msg void OnQueryButton();
    afx_msg void OnClose();
    afx_msg void OnChangeAmountEdit();
    afx_msg void OnSelchangeFeenameCombo();
    afx_msg void OnChangePriceEdit();

    CListCtrl* List() const override;
    void SetInfState(BOOL enable) override;
    void StartEntry() override;
    void ShowRow(int row) override;
    void SaveForm() override;
    CString ListedScope(const std::vector<CString>& texts) const override;

private:
    void SetCtrlText(int row);
    void FillChargeName();
    void LoadLines();
    // The client's uncollected lines as they are now, after another desk changed them.
    void RelistLines();
    void UpdateAmount();
    void ShowTotal(int decimals);
    void FreeComboData();
    CString Field(int id) const;

    CString m_clientId;
    long double m_total = 0;
    CItemTexts m_feeIds;
};
