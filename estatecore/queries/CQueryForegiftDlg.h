#pragma once
// The deposits tenant companies paid, or got back, in a period, narrowed by
// client, room name, operator and print state; receipts or refund notes are
// printed for the listed deposits that have none yet.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

class CQueryForegiftDlg : public CBusinessDlg {
public:
    explicit CQueryForegiftDlg(CWnd* parent = nullptr) : CBusinessDlg(20033, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CTreeCtrl m_estateTree;
    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnPrintButton();
    afx_msg void OnExportButton();
    afx_msg void OnClickResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnFilterCheck(UINT id);
    afx_msg void OnDestroy();

private:
    CString QuerySql() const;
    CString PrintSql(const CString& ids) const;
    void FillListCtrl(const CString& sql);
    CString Moment(int dateId, int timeId) const;
    CString Filter(int checkId, int editId) const;
    int StateColumn() const { return m_paid ? 8 : 13; }

    BOOL m_paid = TRUE;  // the mode of the last query: paid deposits, else refunded ones
    CItemTexts m_data;   // owned texts: the tree's item data and each row's deposit id
};
