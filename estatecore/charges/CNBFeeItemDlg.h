#pragma once
// Non-business charge items (NBFEEITEM): the items in use in a list beside
// the form of one item. A deleted item stays in the table with stop "1".

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CNBFeeItemDlg : public CBusinessDlg {
public:
    explicit CNBFeeItemDlg(CWnd* parent = nullptr) : CBusinessDlg(20025, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    void EnableCtrl(BOOL enable);
    BOOL Save();

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnClose3003();
    afx_msg void OnChangePrice();

private:
    // Asks to save an edit under way; FALSE when the save failed and the
    // action that asked must not go on.
    BOOL AskSave();
    BOOL Refuse(const CString& text);
    // The item of the list row as the list shows it, which is as stored.
    ListedRow Listed(int row) const;

    int m_nRow = -1;             // the row being changed, -1 while adding
    std::vector<CString> m_ids;  // the item id of each list row
};
