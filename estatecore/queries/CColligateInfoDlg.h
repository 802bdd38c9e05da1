#pragma once
// The overview of the checked cells: vacant rooms with their areas, tenant
// companies whose contracts have ended, and those whose contracts end within
// a number of days. The result can be printed and exported.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

class CColligateInfoDlg : public CBusinessDlg {
public:
    explicit CColligateInfoDlg(CWnd* parent = nullptr) : CBusinessDlg(20031, parent) {}
    ~CColligateInfoDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CTreeCtrl m_estateTree;
    CComboBox m_kind;
    CListCtrlEx m_list;

protected:
    afx_msg void OnQueryButton();
    afx_msg void OnPrintButton();
    afx_msg void OnExportButton();
    afx_msg void OnSelchangeTypeCombo();
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void FillComBox();
    void FillNullListCtrl(const CString& cells);
    void FillEndPactListCtrl(const CString& cells);
    void FillWarnPactListCtrl(const CString& cells);
    void FillPactRows(const CString& sql);
    void FreeData();

    CString m_title;
    CItemTexts m_data;  // owned texts: the tree's item data
    CFont m_titleFont;
    CProgressDlg m_progress;
};
