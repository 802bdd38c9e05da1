#pragma once
// The non-business fees collected in a time window, summed per fee name and
// collecting operator, with the grand total; exported to a spreadsheet.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "platform/listkit/CListCtrlEx.h"

class CQueryNBStat : public CBusinessDlg {
public:
    explicit CQueryNBStat(CWnd* parent = nullptr) : CBusinessDlg(20021, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnStatButton();
    afx_msg void OnExportButton();
    afx_msg void OnOpCheck();

private:
    // The sum rows listed.
    int FillList(const CString& start, const CString& end);
};
