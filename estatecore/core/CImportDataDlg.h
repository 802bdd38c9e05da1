#pragma once
// Loads companies, owners, clients or room areas from a workbook's sheet "Sheet1".

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"

class CImportDataDlg : public CBusinessDlg {
public:
    explicit CImportDataDlg(CWnd* parent = nullptr) : CBusinessDlg(20037, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CComboBox m_type;
    CEdit m_prefix;
    CEdit m_path;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSelchangeTypeCombo();
    afx_msg void OnBrowseButton();
    afx_msg void OnImportButton();

private:
    CString ChosenType() const;
};
