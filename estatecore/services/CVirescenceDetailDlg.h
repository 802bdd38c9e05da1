#pragma once
// The greening belts of one greening project (VIRESCENCEPARTICULAR): a belt
// is keyed by its name within the project.

#include "estatecore/services/CServiceListFormDlg.h"

namespace first {

class CVirescenceDetailDlg : public CServiceListFormDlg {
public:
    explicit CVirescenceDetailDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Refuses to open a new belt while no project was given.
    void ClickAddButton() override;

    // The project: its id is m_strPID; its number and name are shown.
    CString m_strNumber;
    CString m_strName;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickDetailList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedDetailList(NMHDR* header, LRESULT* result);
    afx_msg void OnKillfocusAreaEdit();
    void OnDelButton() override;

    CString ListQuery() const override;
    CString DuplicateQuery(const CString& key) const override;
    BOOL CheckRequired(const CStringArray& values) override;
};

}  // namespace first
