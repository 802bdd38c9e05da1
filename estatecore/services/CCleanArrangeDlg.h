#pragma once
// The cleaning jobs (CLEANEXAMINE): what is cleaned, by whom, when and where.
// A job is keyed by its item, unique among the jobs.

#include "estatecore/services/CServiceListFormDlg.h"

namespace first {

class CCleanArrangeDlg : public CServiceListFormDlg {
public:
    explicit CCleanArrangeDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickCleanarrangeList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedCleanarrangeList(NMHDR* header, LRESULT* result);
    void OnDelButton() override;

    CString ListQuery() const override;
    CString DuplicateQuery(const CString& key) const override;
    BOOL CheckRequired(const CStringArray& values) override;
};

}  // namespace first
