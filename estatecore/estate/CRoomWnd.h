#pragma once
// The tile of one room inside its cell tile: painted in the room's colour
// with the holder's name, the room's name and one mark per kind of arrears;
// the operator's way to the room's collection desk and other dialogs.

#include "estatecore/estate/CBaseWnd.h"

class CRoomWnd : public CBaseWnd {
public:
    // A room row: NAME, OWNERID, ISBELONG, WITHASUNNY, BUILDAREA, USEAREA, ID, NUM, usetype, color.
    explicit CRoomWnd(CAdoRecordSet* records);
    void LoadData(CAdoRecordSet* records) override;
    void UpdateRect(CString pid, int dx, int dy) override;
    CString GetCellType() override;
    void OnWarningTick(const CString& updateWarn, const CString& lastWarnDate) override;

    // The five arrears marks: water, electricity, property, cyclic, other.
    std::array<bool, 5> GetMarks() const;
    CString GetOwnerName() const { return m_ownerName; }
    CString GetUseType() const { return m_useType; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void LoadWarnings() override;
    void Reload();
    void DeleteRoom();
    BOOL HasRoomRight() const;
    BOOL CheckRoomRight();
    BOOL CheckMenuRight(const CString& name);

    afx_msg void OnPaint();
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnShowWindow(BOOL show, UINT status);

    BYTE m_water = 0;
    BYTE m_electricity = 0;
    BYTE m_property = 0;
    BYTE m_cyclic = 0;
    BYTE m_other = 0;
    CString m_ownerName;
    CString m_useType;
    CString m_color;
    CString m_useArea;
    CString m_buildArea;
    CString m_ownerLabel;
    CString m_occupancy;
    CString m_orientation;
    CString m_lastWarnDate;

    DECLARE_MESSAGE_MAP()
};
