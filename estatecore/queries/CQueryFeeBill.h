#pragma once
// The bills printed for the rooms of the checked cells: receipts, dunning
// notes or refund notes in a time window, voided, reprinted, shown line by
// line and exported.

#include "estatecore/core/ItemTexts.h"
#include "estatecore/queries/CBillQueryDlg.h"
#include "platform/afx/win/TreeCtrl.h"

class CQueryFeeBill : public CBillQueryDlg {
public:
    explicit CQueryFeeBill(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CTreeCtrl m_estateTree;
    CTreeCtrl m_feeTree;
    CEdit m_roomNameEdit;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnClickFeetypeTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingFeetypeTree(NMHDR* header, LRESULT* result);
    afx_msg void OnRoomnameCheck();
    afx_msg void OnSelectButton();
    afx_msg void OnCancelButton();
    afx_msg void OnShowWindow(BOOL show, UINT status);

    const char* PayerTable() const override { return "ROOM"; }
    CString RoomNameCondition() const override;
    CString PlaceCondition() override;

private:
    CItemTexts m_estateData;
};
