#pragma once
// The cells of one building (CELL) as a list-and-form dialog; a double-click
// opens the rooms of a cell.

#include "estatecore/estate/CListFormDlg.h"

class CCellDlg : public CListFormDlg {
public:
    explicit CCellDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CString m_strBuildingNum;  // read when the dialog opens
    int m_nFloors = 0;         // the building's number of floors

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickCellList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedCellList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkCellList(NMHDR* header, LRESULT* result);
    afx_msg void OnSelchangeTypeCombo();
    afx_msg void OnUpdateNameEdit();
    void OnDelButton() override;

    CString ListQuery() const override;
    CString DuplicateQuery(const CString& key) const override;
    CString DuplicateMessage(const CString& key) const override;
    BOOL CheckRequired(const CStringArray& values) override;
    Notice CheckBeforeWrite(const CStringArray& values) override;
    std::vector<CString> AfterInsert(const CString& id) const override;

private:
    CString CellId(const CString& name) const;
};
