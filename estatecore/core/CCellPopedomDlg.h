#pragma once
// One operator's edit and view rights on every cell and park, as check boxes.

#include "estatecore/core/CellRights.h"
#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CListReport.h"

#include <vector>

class CCellPopedomDlg : public CDialog {
public:
    enum { EditColumn = 3, ViewColumn = 4 };

    explicit CCellPopedomDlg(CString operatorId, CWnd* parent = nullptr)
        : CDialog(19077, parent), m_operatorId(operatorId)
    {
    }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    CListReport m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnSaveButton();

private:
    bool IsChecked(int row, int column) const;
    void SetChecked(int row, int column, bool checked);
    void Save();

    CString m_operatorId;
    std::vector<CellRightRow> m_rows;
    std::vector<CString> m_listed;  // the rights as stored when listed
    bool m_modified = false;
    int m_headerToggle = 0;
};
