#pragma once
// The tile of one car space inside its park tile: painted in the car space's
// colour with the holder's name and room, the car-space fee mark while the
// arrears service warns about it; the way to the car-space sheet.

#include "estatecore/estate/CBaseWnd.h"

class CCarBarnWnd : public CBaseWnd {
public:
    // A car-space row: NAME, OWNERID, ID, NUM, ISCHARGE, AREA, COLOR, usetype.
    explicit CCarBarnWnd(CAdoRecordSet* records);
    void LoadData(CAdoRecordSet* records) override;
    void CreateWnd(CWnd* parent, const RECT& rect) override;
    void UpdateRect(CString pid, int dx, int dy) override;
    CString GetCellType() override;
    void OnWarningTick(const CString& updateWarn, const CString& lastWarnDate) override;

    CString GetHolderName() const { return m_holderName; }
    CString GetHolderRoom() const { return m_holderRoom; }
    // The holder's room without its first part, as the tile's lower line shows it.
    CString GetRoomLine() const;
    BOOL HasWarning() const { return m_warning; }
    CString GetColor() const { return m_color; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void LoadWarnings() override;
    void Reload();
    void OpenSheet();
    void DeleteCarSpace();

    afx_msg void OnPaint();
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnShowWindow(BOOL show, UINT status);

    CString m_color;
    CString m_useType;
    CString m_holderName;
    CString m_holderRoom;
    BOOL m_warning = FALSE;
    CString m_lastWarnDate;

    DECLARE_MESSAGE_MAP()
};
