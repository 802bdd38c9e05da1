#pragma once
// Readings of the shared meters of cells or buildings (APPORTIONCHARGE);
// the cost of the usage since a meter's last reading is split equally over
// the occupied rooms of its cell or building as one-off charges.

#include "estatecore/charges/AreaCombos.h"
#include "estatecore/charges/ReadingWrites.h"
#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEditBase.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CApportionInputDlg : public CBusinessDlg {
public:
    explicit CApportionInputDlg(CWnd* parent = nullptr) : CBusinessDlg(20005, parent), m_areas(*this, m_data, TRUE) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    enum : int { READING_COLUMN = 5 };

    CListCtrlEx m_list;
    CListCtrlCurrencyEdit m_editor;
    CTreeCtrl m_tree;

protected:
    DECLARE_MESSAGE_MAP()

    afx_msg void OnQueryButton();
    afx_msg void OnOkButton();
    afx_msg void OnInitButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnSelchangeEstateCombox();
    afx_msg void OnSelchangeBuildingCombox();
    afx_msg void OnSelchangeStyleCombo();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg LRESULT ColChange(WPARAM wParam, LPARAM lParam);

    void SetListCtrl();
    void SetMeterType();
    void FillMeterData();
    SharedReadings TypedReadings(int base) const;
    BOOL SaveDB(int base);

private:
    BOOL BuildingStyle() const { return m_strStyle == "区域分项"; }
    void Save(const char* question, int base);
    void AskSave();

    int m_nModified = 0;
    int m_nCurRow = -1;
    CString m_strStyle;
    CString m_strMeterType;
    CString m_strEstateID;
    CString m_strBuildingID;
    CString m_strCellID;
    CString m_strPlace;
    CItemTexts m_data;
    AreaCombos m_areas;
    std::vector<CString> m_rowOrders;               // the rorder of each grid row
    std::vector<std::vector<CString>> m_lastReads;  // each grid row's last reading as read (LastSharedReading)
};
