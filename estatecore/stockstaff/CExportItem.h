#pragma once
// The header form of a stock-out document: adds one or changes the document
// selected in the register (CExportMa::m_bModifyItemMode).

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"

class CExportItem : public CBusinessDlg {
public:
    explicit CExportItem(CWnd* parent = nullptr) : CBusinessDlg(3008, parent) {}
    ~CExportItem() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    // A stored date "y-m-d" as a new time at midnight; the caller frees it.
    static CTime* SetTime(CString text);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_edits[4];
};
