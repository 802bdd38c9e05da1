#pragma once
// Prepaid water and electricity purchases, one room of a cell at a time: the
// quantity bought or the amount paid is entered in the list row and the other
// computed from the item's unit price; a purchase of the day can be updated.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEditBase.h"
#include "platform/listkit/CListCtrlEx.h"

class CBuyCardInPutDlg : public CBusinessDlg {
public:
    explicit CBuyCardInPutDlg(CWnd* parent = nullptr) : CBusinessDlg(3228, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The receipt of the room's purchases saved at that time.
    CString GetSql(const CString& time, const CString& room) const;

    CComboBox m_items;
    CComboBox m_estates;
    CComboBox m_buildings;
    CComboBox m_cells;
    CListCtrlEx m_list;
    CListCtrlCurrencyEdit m_editor;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSaveButton();
    afx_msg void OnQueryButton();
    afx_msg void OnSelchangeEstateCombox();
    afx_msg void OnSelchangeBuildingCombox();
    afx_msg void OnDestroy();
    afx_msg void OnCloseButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg void OnClose();
    afx_msg void OnEleRadio();
    afx_msg void OnWatRadio();
    afx_msg void OnModifyBtn();
    afx_msg LRESULT ColChange(WPARAM wParam, LPARAM lParam);

private:
    int Save(int update);
    CString GetMeterType() const;
    void FillListCtrl(const CString& cellId, const CString& roomName);
    void FillComBox(const CString& sql, CComboBox* combo);
    void FillCombox(const CString& kind);
    void CloseStep();
    void Confirmed(int update);

    int m_currentRow = -1;
    int m_changed = 0;
    CItemTexts m_ids;
    CItemTexts m_comboData;
};
