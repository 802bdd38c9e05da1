#pragma once
// The owners' councils: number, name, estate and the buildings of that
// estate each council manages, ticked in a building list.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CCouncialDlg : public CBusinessDlg {
public:
    explicit CCouncialDlg(CWnd* parent = nullptr) : CBusinessDlg(19019, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnAddButton();
    afx_msg void OnSelchangeEstateCombo();
    afx_msg void OnSelButton();
    afx_msg void OnUselButton();

private:
    // A listed council: its id, the ids of the buildings it manages, and
    // what the list read of it (its estate by name, its buildings as stored).
    struct CouncilRow {
        CString id;
        std::vector<CString> buildings;
        CString name, number, estate, region;
    };

    void FillListCtrl();
    void FillTreeCtrl();
    void EnableCtrl(BOOL enable);
    void EmptyForm();
    // The ticked buildings' ids and names, each joined by ",".
    void GetIDsNamesFromTree(CString& ids, CString& names) const;
    BOOL Save();
    // The control takes the focus (its text selected when asked) for the refusal.
    Notice Refusal(const char* text, CWnd* focus, bool selectText = false);
    // The form complete, its number (when adding) and name unused: the
    // refusal, or an empty notice.
    Notice FormRefusal(const CString& number, const CString& name, const CString& estate, const CString& ids,
                       const CString& councilId);
    CString Caption(int id) const;
    // The council's name in a refusal: 委员会“一委”.
    static CString RowName(const CouncilRow& row);
    // The condition, besides its id, that holds for the council only while
    // it is as listed.
    static CString AsListed(const CouncilRow& row);

    CListCtrlEx m_list;
    CEdit m_number, m_name;
    CComboBox m_estate;
    CTreeCtrl m_buildings;
    std::vector<CString> m_estateIds;
    std::vector<CString> m_buildingIds;  // by the tree item's data
    std::vector<CouncilRow> m_rows;      // by list row
    int m_currentRow = -1;
    int m_change = 0;
};
