#pragma once
// The information sheet of one car space: its data, owner, company, clone
// and fee pages on one rectangle below the page buttons. Save hands the
// pages to SaveCarSpace, which writes them all in one transaction.

#include "estatecore/estate/CCloneDlg.h"
#include "estatecore/owners/CCompanyInfoDlg.h"
#include "estatecore/owners/COwnerInfoDlg.h"
#include "estatecore/parking/CCarBarnDataDlg.h"
#include "estatecore/parking/CCarFeeDlg.h"
#include "platform/afx/win/Dialog.h"

#include <initializer_list>
#include <vector>

class CCarBarnInfoDlg : public CDialog {
public:
    explicit CCarBarnInfoDlg(CWnd* parent = nullptr);

    // The car space's number; kind 1 when a company holds it (also the data
    // page's use kind); a non-zero flag for a car space not saved yet.
    void SetCarBarn(CString num, int kind, int newFlag);
    CString GetCarBarnNum() const { return m_strNum; }

    BOOL OnInitDialog() override;

    COwnerInfoDlg m_ownerPage;
    CCarBarnDataDlg m_dataPage;
    first::CCloneDlg m_clonePage;
    CCompanyInfoDlg m_companyPage;
    CCarFeeDlg m_feePage;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnDataButton();
    afx_msg void OnOwnerButton();
    afx_msg void OnCloneButton();
    afx_msg void OnFeeButton();
    afx_msg void OnVaryButton();
    afx_msg void OnSaveButton();
    afx_msg void OnCloseButton();
    afx_msg void OnSize(UINT type, int cx, int cy);

private:
    std::vector<CWnd*> Pages();
    void ShowPage(CWnd* shown);
    void PlacePages();
    void EnablePageButtons(BOOL enable);

    CString m_strNum;
    int m_nKind = 0;
    int m_nNew = 0;
    bool m_pagesMade = false;
};
