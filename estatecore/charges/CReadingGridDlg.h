#pragma once
// The grid in which the readings of the room meters of one cell are typed:
// this reading and the usage are derived from each other against the last
// reading; OK stores them (collected at once when every reading is charged
// as it is taken), the base button stores them as base readings. The two
// batch grids differ only in the meters they list and a few details.

#include "estatecore/charges/AreaCombos.h"
#include "estatecore/charges/ReadingWrites.h"
#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEditBase.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CReadingGridDlg : public CBusinessDlg {
public:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The grid's columns from the room number on.
    int RoomColumn() const { return m_nFirst; }
    int ReadingColumn() const { return m_nFirst + 5; }
    int UsageColumn() const { return m_nFirst + 6; }

    CListCtrlEx m_list;
    CListCtrlCurrencyEdit m_editor;
    CTreeCtrl m_tree;
    CEdit m_roomEdit;

protected:
    // numbered: the grid of the meters that carry a meter number.
    CReadingGridDlg(UINT templateId, BOOL numbered, CWnd* parent);

    DECLARE_MESSAGE_MAP()

    afx_msg void OnQueryButton();
    afx_msg void OnOkButton();
    afx_msg void OnInitButton();
    afx_msg void OnExportButton();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnSelchangeEstateCombox();
    afx_msg void OnSelchangeBuildingCombox();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg LRESULT ColChange(WPARAM wParam, LPARAM lParam);

    void SetListCtrl();
    void FillListCtrl(const CString& cellId, const CString& roomFilter);
    CString GetMeterType() const;

private:
    struct Entry {
        int row;
        CString reading;
    };
    BOOL QueryAllowed();
    int Direction(int row) const;
    CString RowType(int row) const;
    void AskSave();
    void EnableSave(BOOL enable);
    GridReadings TypedReadings(BOOL base, std::vector<Entry>& typed) const;
    void StoreReadings(BOOL base);
    void MoveToLastReading(const std::vector<Entry>& stored, const CString& time);

    const BOOL m_bNumbered;
    const int m_nFirst;  // 1 when the meter number is column 1
    int m_nModified = 0;
    int m_nCurRow = -1;
    CString m_strLastReading;
    CString m_strLastUsage;
    CString m_strCellID;
    CItemTexts m_data;
    AreaCombos m_areas;
    std::vector<CString> m_rowData;                 // rorder and TYPE of each grid row, "rorder,TYPE"
    std::vector<std::vector<CString>> m_lastReads;  // each grid row's last reading as read (GridLastReading)
};

// Every active meter of the chosen type in the occupied rooms of a cell.
class CBatchInPut : public CReadingGridDlg {
public:
    explicit CBatchInPut(CWnd* parent = nullptr) : CReadingGridDlg(3026, FALSE, parent) {}
};

// Only the meters that carry a meter number, which the grid shows.
class CNewInputWEReadingDlg : public CReadingGridDlg {
public:
    explicit CNewInputWEReadingDlg(CWnd* parent = nullptr) : CReadingGridDlg(20024, TRUE, parent) {}
};
