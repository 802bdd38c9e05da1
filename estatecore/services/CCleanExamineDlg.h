#pragma once
// The checks of the cleaning jobs: the jobs of CLEANEXAMINE with their
// arrangement shown, and the eight check columns written.

#include "estatecore/services/CExamRegisterDlg.h"

namespace first {

class CCleanExamineDlg : public CExamRegisterDlg {
public:
    explicit CCleanExamineDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickCleanexamineList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedCleanexamineList(NMHDR* header, LRESULT* result);

    CString ListQuery() const override;
};

}  // namespace first
