#pragma once
// The vehicle register: every vehicle of the estate in a list beside the form
// of one, with the owner picker that fills the owner's name, telephone and
// car spaces.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <array>

class CCarDIADLOG : public CBusinessDlg {
public:
    explicit CCarDIADLOG(CWnd* parent = nullptr) : CBusinessDlg(3002, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnFindButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnClose();

private:
    void initDlg();
    void ModifyState(int flag);
    void FillListCtrl();
    void ChangeMode(int mode);
    // Deletes the rows of that plate (inside the caller's transaction).
    void Delete(const CString& plate);
    BOOL Save();
    void IsSave();
    void InitCtrl();
    void SetCaptions(const char* add, const char* modify);
    // The seventeen values in list order; the type is the combo's selected item.
    std::array<CString, 17> Values() const;

    int m_editing = 0;
    int m_mode = 0;
    CString m_oldPlate;
    // The owner picked in this add or change; empty: none picked.
    CString m_ownerId;
    std::array<CEdit, 16> m_edits;
    CComboBox m_sort;
};
