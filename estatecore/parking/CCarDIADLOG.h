#pragma once
// The vehicle register: every vehicle of the estate in a list beside the form
// of one, with the owner picker that fills the owner's name, telephone and
// car spaces. It runs the register cycle (CRegisterDlg) on its own buttons:
// Add/Save 3001, Modify/Cancel 3004, Delete 3002.

#include "estatecore/core/CRegisterDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <array>

class CCarDIADLOG : public CRegisterDlg {
public:
    explicit CCarDIADLOG(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void ClickAddButton() override;

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnFindButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

    CListCtrl* List() const override;
    void SetInfState(BOOL enable) override;
    void StartEntry() override;
    void ShowRow(int row) override;
    void SaveForm() override;

private:
    void initDlg();
    void FillListCtrl();
    BOOL Save();
    // Back from the captions a save leaves ("增 加", "修 改") to the cycle's.
    void RestoreCaptions();
    // The seventeen values in list order; the type is the combo's selected item.
    std::array<CString, 17> Values() const;

    // The owner picked in this add or change; empty: none picked.
    CString m_ownerId;
    std::array<CEdit, 16> m_edits;
    CComboBox m_sort;
};
