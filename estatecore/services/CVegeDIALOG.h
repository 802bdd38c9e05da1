#pragma once
// The plant register (VEGETATIONDATA): plants keyed by their unique number.
// The dialog keeps its state in an editing flag and a mode (0 adding, 1
// changing); values are stored trimmed, and a change replaces the row.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

class CDataExchange;

class CVegeDIALOG : public CBusinessDlg {
public:
    explicit CVegeDIALOG(CWnd* parent = nullptr) : CBusinessDlg(3001, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void FillComBox();
    void initDlg();
    void ModifyState(BOOL on);
    void ChangeMode(int mode);
    void FillListCtrl();
    // Validates and stores the entry; TRUE when stored.
    BOOL Save();
    // Asks to store an open entry; afterwards nothing is being edited.
    void IsSave();
    static CString Trim(CString text);

    BOOL m_bEditing = FALSE;
    int m_nMode = 0;
    CString m_strNumber;  // the number of the plant being changed
    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();

private:
    void EmptyEdits();
    // The list row of the plant, marked and selected; -1 when it is not listed.
    int FindRow(const CString& number);
    BOOL Refuse(const char* text);

    CEdit m_edits[7];
    CComboBox m_sort;
    CComboBox m_unit;
};
