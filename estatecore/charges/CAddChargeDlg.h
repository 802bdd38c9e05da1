#pragma once
// The charge items of one room: every item in use beside the room's own
// list, which Save makes the room's USERCHARGE and USERMETER rows.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/ListCtrl.h"

#include <vector>

class CAddChargeDlg : public CBusinessDlg {
public:
    explicit CAddChargeDlg(CWnd* parent = nullptr) : CBusinessDlg(3023, parent) {}

    void SetRoomID(const CString& roomId) { m_strRoomID = roomId; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CListBox m_allItems;
    CListCtrl m_roomItems;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnAddAll();
    afx_msg void OnAddOne();
    afx_msg void OnRemoveAll();
    afx_msg void OnRemoveOne();
    afx_msg void OnSave();

private:
    BOOL RoomHolds(const CString& name) const;
    void Append(const CString& name);
    // FALSE (and the operator told) when the room has collected records of the item.
    BOOL Removable(const CString& name);

    CString m_strRoomID;
    // The room's items as last read or saved: Save writes only the items added or removed since.
    std::vector<CString> m_read;
};

// Runs the dialog for the room (its number) from a tile or a hub.
BOOL RunAddChargeDlg(const RoomContext& room);
