#pragma once
// The vehicle query: vehicles by type, owner name, plate and parking-permit
// number in a sortable list with a running number, with export.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CSortListCtrl.h"

class CQueryCarDlg : public CBusinessDlg {
public:
    explicit CQueryCarDlg(CWnd* parent = nullptr) : CBusinessDlg(20002, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CSortListCtrl m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnCancelButton();
    afx_msg void OnExportButton();

private:
    void FillListCtrl(const CString& sql);

    CComboBox m_sort;
};
