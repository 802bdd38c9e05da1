#pragma once
// The department register (SECTIONCTRL): the list of departments beside the
// form of one department and the estate it belongs to. A change or a delete
// writes the department shown only while it is as the list read it.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <deque>
#include <vector>

class CSectionSetDlg : public CBusinessDlg {
public:
    explicit CSectionSetDlg(CWnd* parent = nullptr) : CBusinessDlg(8002, parent) {}
    ~CSectionSetDlg() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void FillComBox();
    void FillListCtrl();
    BOOL isNullText();
    void SetEnableWindow(BOOL enable);
    void SetEnableButton(BOOL enable);
    void SetNullWindowText();

    CListCtrlEx m_list;
    CEdit m_number;
    CEdit m_name;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnAddButton();
    afx_msg void OnEditButton();
    afx_msg void OnDelButton();
    afx_msg void OnClickSectionList(NMHDR* header, LRESULT* result);
    afx_msg void OnChangeSectionidEdit();
    afx_msg void OnChangeSectionnameEdit();
    afx_msg void OnDestroy();

private:
    void Reload();
    BOOL Save();
    BOOL Refuse(const char* text, int focusId);
    void SetCaptions(const char* add, const char* modify);
    // The list row of the number, -1 when it is not listed.
    int RowOf(const CString& number) const;
    CString SectionName(int row) const;

    int m_nChange = 0;
    CString m_strNumber;
    int m_nRow = -1;                  // the row shown: the one last clicked or saved
    std::deque<CString> m_estateIds;  // item data of the estate box
    std::vector<ListedRow> m_listed;  // each list row as read: number, name and estate
};
