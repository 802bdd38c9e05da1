#pragma once
// The checks of the greening belts: a tree of the greening projects,
// the belts of the chosen project, and the six check columns of one
// belt written at a time.

#include "estatecore/services/CExamRegisterDlg.h"
#include "platform/afx/win/TreeCtrl.h"

namespace first {

class CVirescenceExamDlg : public CExamRegisterDlg {
public:
    explicit CVirescenceExamDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void FillProjectTree();

    CTreeCtrl m_tree;
    CString m_strProjectID;  // the chosen project; empty until one is chosen

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnSelchangedProjectTree(NMHDR* header, LRESULT* result);
    afx_msg void OnClickExamList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedExamList(NMHDR* header, LRESULT* result);

    CString ListQuery() const override;
};

}  // namespace first
