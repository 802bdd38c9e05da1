#pragma once
// The recent charges of one room in a time span: the collected records not
// printed yet, or the valid bills with their lines. Prints, exports, or voids
// the listed bills with their charge records.

#include "estatecore/core/InternalOpener.h"
#include "estatecore/core/ItemTexts.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Dialog.h"
#include "platform/listkit/CListCtrlEx.h"

class CHistoryFeeDlg : public CDialog {
public:
    explicit CHistoryFeeDlg(CWnd* parent = nullptr) : CDialog(19065, parent) {}

    void SetRoomID(const CString& room) { m_strRoomID = room; }
    // The query the print button prints, as the last query built it.
    CString GetPrintSql() const { return m_printSql; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQuery();
    afx_msg void OnExport();
    afx_msg void OnPrint();
    afx_msg void OnVoid();
    afx_msg void OnDestroy();
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);

private:
    void UpdateButtons();
    // Voids the listed bills and their charges in one transaction: nothing to
    // tell when done, else the refusal or failure.
    Notice VoidListed();

    CString m_strRoomID;
    BOOL m_bills = TRUE;
    CString m_printSql;
    CItemTexts m_ids;
};

// Runs the dialog for the room from a tile.
BOOL RunHistoryFeeDlg(const RoomContext& room);
