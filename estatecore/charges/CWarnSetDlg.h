#pragma once
// Warning settings (WARNSET): extra days of grace for a charge item with a
// floating payment term, mirrored into the item's WDAYS; the car-space fee
// has its own setting under the name "车位费".

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CWarnSetDlg : public CBusinessDlg {
public:
    explicit CWarnSetDlg(CWnd* parent = nullptr) : CBusinessDlg(19016, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;
    CComboBox m_items;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnDeleteButton();

private:
    void FillCombo();
    void FillList();
    void SetEditing(BOOL editing);
    void Save();
    void Delete();

    int m_nRow = -1;
    BOOL m_bEditing = FALSE;
    std::vector<CString> m_comboIds;  // the item id of each combo entry
    std::vector<CString> m_rowIds;    // the item id of each list row
};
