#pragma once
// The wage items (wagename): incomes and deductions with their default
// amounts and display order, on the cycle of CRegisterDlg with the captions
// "添 加", "保 存", "修 改" and "取 消". An item is saved as a new version and
// deleted by retiring its version (WageWrites), while it is as listed.
//
// Only a click on the list shows an item; a stored or cancelled entry, a
// delete or a query leave Modify and Delete disabled until the next click.

#include "estatecore/core/CRegisterDlg.h"
#include "estatecore/stockstaff/WageWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

class CWageNameDlg : public CRegisterDlg {
public:
    explicit CWageNameDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    // Shows a list row in the form.
    void SetCtrlText(int row);

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnQueryButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnModifyButton();
    afx_msg void OnDelButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnKillfocusChargeEdit();
    afx_msg void OnKillfocusOrderEdit();

protected:
    CListCtrl* List() const override;
    // The type, the name, the order and the default amount.
    void SetInfState(BOOL enable) override;
    void StartEntry() override;
    // A change keeps the item's type.
    void FocusForm(bool changing) override;
    void ShowRow(int row) override { SetCtrlText(row); }
    void SaveForm() override;

private:
    BOOL Editing() const;
    WageItemVersion ListedVersion(int row) const;
    void Refuse(const char* text);
    void DisableRowButtons();

    CEdit m_edits[4];
};
