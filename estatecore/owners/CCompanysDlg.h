#pragma once
// The companies that hold rooms in office-building estates, filtered by
// estate, building, cell and name; also the company picker of the company page.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/owners/CEstateCombos.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CCompanysDlg : public CBusinessDlg {
public:
    explicit CCompanysDlg(CWnd* parent = nullptr) : CBusinessDlg(20008, parent) {}

    void SetSelectCompanyID(CString id)
    {
        m_selectId = id;
        m_picker = true;
    }
    CString GetSelectCompanyID() const { return m_selectId; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClose();
    afx_msg void OnFindButton();
    afx_msg void OnSelchangeBudingCombo();
    afx_msg void OnSelchangeEstateCombo();
    afx_msg void OnClickCompanyinfoList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkCompanyinfoList(NMHDR* header, LRESULT* result);
    afx_msg void OnExportBtn();

private:
    void FillListCtrl();
    void EnableFind();
    CString RowCompanyId(int row) const;

    CEstateCombos m_combos;
    CComboBox m_estate, m_building, m_cell;
    CEdit m_name;
    CListCtrlEx m_list;
    CButton m_find, m_export, m_close;
    std::vector<CString> m_rowIds;  // the company id of each list row
    bool m_picker = false;
    int m_clickedRow = -1;
    CString m_selectId;
};
