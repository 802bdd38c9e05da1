#pragma once
// The clients charged non-business fees: a searchable list beside the form
// of one client, on the register cycle (CRegisterDlg); also the client picker
// of the non-business fees.

#include "estatecore/core/CRegisterDlg.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CClientInfoDlg : public CRegisterDlg {
public:
    explicit CClientInfoDlg(CWnd* parent = nullptr);

    void SetSelectID(CString id)
    {
        m_selectId = id;
        m_picker = true;
    }
    CString GetSelectID() const { return m_selectId; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnDelButton();
    afx_msg void OnSearchButton();
    afx_msg void OnClose();

private:
    CListCtrl* List() const override;
    void SetInfState(BOOL enable) override;
    // A new client: an empty form, no current row.
    void StartEntry() override;
    void FocusForm(bool changing) override;
    void ShowRow(int row) override;
    void SaveForm() override;
    // A listed client is found by its id (hidden list column 0).
    CString ListedScope(const std::vector<CString>& texts) const override;
    // The refusal of a number another client holds, its edit focused.
    Notice NumberRefusal(const CString& number, const CString& clientId);
    CString RowId(int row) const;

    CListCtrlEx m_list;
    CEdit m_form[8];
    CEdit m_searchName, m_searchNumber;
    int m_currentRow = -1;  // the row the form shows, -1 for none or a new client
    CString m_selectId;
    bool m_picker = false;
};
