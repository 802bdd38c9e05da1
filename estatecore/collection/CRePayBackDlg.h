#pragma once
// Pay-back of single collected charges of one room: its prepaid purchases or
// its other collected charges, filtered by time, fee names, operator and
// printed state; the selected records are refunded.

#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/InternalOpener.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

class CRePayBackDlg : public CDialog {
public:
    explicit CRePayBackDlg(CWnd* parent = nullptr) : CDialog(20027, parent) {}

    void SetRoomID(const CString& room) { m_strRoomID = room; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CComboBox m_kind;
    CTreeCtrl m_feeTree;
    CComboBox m_printed;
    CListCtrlEx m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnRefund();
    afx_msg void OnUntickAll();
    afx_msg void OnTickAll();
    afx_msg void OnExport();
    afx_msg void OnClickTree(NMHDR* header, LRESULT* result);
    afx_msg void OnQuery();
    afx_msg void OnSelchangeKind();
    afx_msg void OnOperatorCheck();
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);

private:
    void FillFeeTree();
    CString QuerySql();
    void FillList(const CString& query);

    CString m_strRoomID;
    CString m_holderName;
    CItemTexts m_ids;
    CFont m_titleFont;
};

// Runs the page for the room from a tile.
BOOL RunRePayBackDlg(const RoomContext& room);
