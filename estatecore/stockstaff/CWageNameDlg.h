#pragma once
// The wage items (wagename): incomes and deductions with their default
// amounts and display order. Changing or deleting an item that stored wage
// sheets use retires its version (isuse 0) instead of removing it.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <list>

class CWageNameDlg : public CBusinessDlg {
public:
    explicit CWageNameDlg(CWnd* parent = nullptr) : CBusinessDlg(19082, parent) {}
    ~CWageNameDlg() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    BOOL Save();
    BOOL IsSave();
    void EnableCtrl(BOOL enable);
    void SetCtrlText(int row);

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnQueryButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDelButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnKillfocusChargeEdit();
    afx_msg void OnKillfocusOrderEdit();
    afx_msg void OnDestroy();

private:
    BOOL Pending() const;
    CString RowId(int row) const;
    void SetRowId(int row, const CString& id);
    BOOL Refuse(const char* text);

    CEdit m_edits[4];
    int m_nRow = -1;
    std::list<CString> m_ids;  // row data of the list
};
