#pragma once
// The page of one room's own data (ROOM): number, name, occupancy,
// orientation, areas, room counts, remark and tile colour. The room
// information hub holds it and saves its form in the hub's own transaction
// (Validate, Form, then Saved); alone it saves through Save.

#include "estatecore/estate/RoomWrites.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"

class CRoomInfoDlg : public CDialog {
public:
    explicit CRoomInfoDlg(CWnd* parent = nullptr);

    // The room's full number; kind 0 residential, 1 commercial, 2 shop; a
    // non-zero flag for a room not saved yet.
    void SetRoomNum(CString num, UINT kind, int newRoom);
    // Checks and writes the room in one transaction; FALSE, the operator
    // told, when a check refused it or the database did.
    BOOL Save();
    CString GetRoomNum() const { return m_strNum; }

    // Checks the typed texts; FALSE after telling the refusal. Reads nothing.
    BOOL Validate();
    // What the page saves.
    RoomForm Form() const;
    // The full number the form gives the room.
    CString GetPendingNum() const;
    // After the transaction committed: the room has its number, exists and
    // is as the page wrote it.
    void Saved();
    // Shows the stored room again, as another write of this desk left it.
    void Reread();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CString m_strColor = "0,255,0";

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnColorButton();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnKillfocusBuildArea();
    afx_msg void OnKillfocusUseArea();
    afx_msg void OnKillfocusFurtherArea();

private:
    void ShowRoom();
    void PaintSwatch();

    CString m_strNum;
    // The stored room as the page read it.
    ListedRow m_listed;
    int m_nNew = 0;
    UINT m_nKind = 0;
    CEdit m_edits[12];
    CComboBox m_isBelong;
    CComboBox m_sunny;
    CBrush m_swatch;
};
