#pragma once
// The plant register (VEGETATIONDATA): plants keyed by their unique number,
// on the cycle of CRegisterDlg with the captions "增  加", "保  存", "修  改" and
// "取  消". Values are stored trimmed; a change replaces the row as listed by
// a new one; every stored entry is confirmed and the list read again.

#include "estatecore/core/CRegisterDlg.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CDataExchange;

class CVegeDIALOG : public CRegisterDlg {
public:
    enum : int { IDC_LIST = 3000, IDC_REMOVE = 3002, IDC_MODIFY = 3004 };

    explicit CVegeDIALOG(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void FillComBox();
    // Back to browsing with an empty form and the list read again.
    void initDlg();
    static CString Trim(CString text);

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();

    CListCtrl* List() const override;
    void SetInfState(BOOL enable) override;
    // Empties the seven edits; the combo boxes keep their choice.
    void StartEntry() override;
    void ShowRow(int row) override;
    void SaveForm() override;
    CString ListedScope(const std::vector<CString>& texts) const override;

private:
    void FillListCtrl();
    // The nine values of the form, trimmed, in list column order.
    std::vector<CString> FormValues();
    // Tells the refusal and selects the number for a new try.
    void Refuse(const Notice& refusal);

    CEdit m_edits[7];
    CComboBox m_sort;
    CComboBox m_unit;
};
