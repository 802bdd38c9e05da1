#pragma once
// The clients charged non-business fees: a searchable list beside the form
// of one client; also the client picker of the non-business fees.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CClientInfoDlg : public CBusinessDlg {
public:
    explicit CClientInfoDlg(CWnd* parent = nullptr) : CBusinessDlg(19048, parent) {}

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
    afx_msg void OnDblclkResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnCloseButton();
    afx_msg void OnDelButton();
    afx_msg void OnSearchButton();
    afx_msg void OnEditButton();
    afx_msg void OnClose();

private:
    void FillListCtrl();
    void EnableCtrl(BOOL enable);
    void SetCtrlText(int row);
    // Settles a pending edit; FALSE when the operator keeps editing.
    BOOL IsSave();
    BOOL Save();
    // The refusal of a number another client holds, or an empty notice.
    Notice NumberTaken(const CString& number);
    CString RowId(int row) const;
    CString Caption(int id) const;

    CListCtrlEx m_list;
    CEdit m_form[8];
    CEdit m_searchName, m_searchNumber;
    std::vector<CString> m_rowIds;  // the client id of each list row
    int m_currentRow = -1;
    CString m_selectId;
    bool m_picker = false;
};
