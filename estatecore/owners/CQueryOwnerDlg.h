#pragma once
// The owner query: the owners registered in rooms, narrowed by estate,
// building, cell, room number and name, with export.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/owners/CEstateCombos.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

class CQueryOwnerDlg : public CBusinessDlg {
public:
    explicit CQueryOwnerDlg(CWnd* parent = nullptr) : CBusinessDlg(19087, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSelchangeEstateCombo();
    afx_msg void OnSelchangeBudingCombo();
    afx_msg void OnFindButton();
    afx_msg void OnExportButton();

private:
    void FillListCtrl();
    CString StructureFilter() const;

    CEstateCombos m_combos;
    CComboBox m_estate, m_building, m_cell;
    CEdit m_room, m_name;
    CListCtrlEx m_list;
    CButton m_export;
};
