#pragma once
// The meter readings of a period, of room meters or of apportioned shared
// meters, narrowed by cells, items, owner name, room number and operator;
// the last reading of its meter can be deleted while it is not collected.

#include "estatecore/charges/ReadingWrites.h"
#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CReadingQueryDlg : public CBusinessDlg {
public:
    explicit CReadingQueryDlg(CWnd* parent = nullptr) : CBusinessDlg(20015, parent) {}
    ~CReadingQueryDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CTreeCtrl m_areaTree;
    CTreeCtrl m_itemTree;
    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnSelectButton();
    afx_msg void OnCancelButton();
    afx_msg void OnFilterCheck(UINT id);
    afx_msg void OnAppCheck();
    afx_msg void OnQueryButton();
    afx_msg void OnExportButton();
    afx_msg void OnDelButton();
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnClickItemTree(NMHDR* header, LRESULT* result);
    afx_msg void OnClickResultList(NMHDR* header, LRESULT* result);

private:
    CString GetSql();
    void FillListCtrl(const CString& sql);
    void SetColumns(const char* titles);
    CString FilterText(int checkId, int editId) const;
    CString Moment(int dateId, int timeId) const;
    BOOL Apportioned() const;
    ReadingDeletion Listed(int row) const;
    void FreeData();

    CItemTexts m_treeData;
    std::vector<CString> m_ids;  // the reading id of each list row
};
