#pragma once
// The management office's number, name, manager, telephone, address and remark.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/MngRegion.h"
#include "platform/afx/win/Controls.h"

class CMngRegionDlg : public CBusinessDlg {
public:
    explicit CMngRegionDlg(CWnd* parent = nullptr) : CBusinessDlg(19056, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    CEdit m_number;
    CEdit m_name;
    CEdit m_manager;
    CEdit m_phone;
    CEdit m_place;
    CEdit m_remark;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSaveButton();
    afx_msg void OnCloseButton();

private:
    MngRegionData m_opened;  // the office as the form opened with it
};
