#pragma once
// The meters of one room and their readings: a tree of meter types with the
// room's meters below them, the last reading of the chosen meter and the
// entry of a new reading or a new base; the tree's menu adds and removes
// the room's meters.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/InfoTip.h"
#include "platform/afx/win/TreeCtrl.h"

#include <vector>

class CInputReadingDlg : public CBusinessDlg {
public:
    enum : UINT { ID_ADD_METER = 12, ID_DELETE_METER = 20 };

    explicit CInputReadingDlg(CWnd* parent = nullptr) : CBusinessDlg(3017, parent) {}

    void SetRoomID(const CString& roomId) { m_strRoomID = roomId; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CTreeCtrl m_tree;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnClickMeterTree(NMHDR* header, LRESULT* result);
    afx_msg void OnRclickMeterTree(NMHDR* header, LRESULT* result);
    afx_msg void OnOkButton();
    afx_msg void OnInitButton();
    afx_msg void OnCancelButton();
    afx_msg void OnKillfocusReading(UINT id);

private:
    void InitTree();
    void FillTree();
    void FillLastContent();
    BOOL Save(int normal);
    BOOL DeleteMeter(const CString& chargeName);

    CString m_strRoomID;
    CString m_strMeterName;
    CString m_strMeterType;
    CString m_strOrder;
    int m_nNewMeter = 0;
    std::vector<CString> m_lastRead;  // the meter's last reading as FillLastContent read it
    CXInfoTip m_tip;
};

// Runs the dialog for the room (its number) from a tile or a hub.
BOOL RunInputReadingDlg(const RoomContext& room);
