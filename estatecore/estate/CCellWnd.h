#pragma once
// The tile of one cell (an entrance, or a floor of a commercial building) in
// a building's picture: a gray box holding one room tile per room, laid out
// floor by floor, with the menu that adds a room, changes or deletes the cell.

#include "estatecore/estate/CBaseWnd.h"

#include <vector>

class CRoomWnd;

class CCellWnd : public CBaseWnd {
public:
    // A row of the view buildandcell.
    explicit CCellWnd(CAdoRecordSet* records);

    void AfterMove(int x, int y, CString zone) override;
    void LoadData(CAdoRecordSet* records) override;
    void CreateWnd(CWnd* parent, const RECT& rect) override;
    void CreateFromRecord(CAdoRecordSet* records, CWnd* parent, int dx, int dy) override;
    void AddPlaces(const CString& pid, PictureLayout& layout) override;
    CString GetCellType() override;
    BOOL ShowNewChildTiles() override;

    int GetRoomCount() const { return GetChildTileCount(); }
    CRoomWnd* GetRoom(int index) const;
    CString GetRoomAmount() const { return m_roomAmount; }
    // The number the next room of the cell gets ("3-10" after "3-09").
    CString NextRoomNumber() const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void AddRoomTile(CAdoRecordSet* records, const RECT& rect);
    int Columns() const;
    int RowsFor(int rooms) const;
    // The rooms in number order, the order of the automatic layout.
    BOOL ReadRooms(CAdoRecordSet& records) const;
    CRect AutoSpot(int index) const;
    CRect FreeAutoSpot(int index, const std::vector<CRect>& taken) const;
    void AddFloorsFor(int count);
    void GrowToHoldRooms();
    void AddRoom();
    void DeleteCell();
    void Reread();

    afx_msg void OnPaint();
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnRoomLeaves(WPARAM wParam, LPARAM lParam);

    CString m_cellType;
    int m_floors = 0;
    // The rows of the automatic layout the rooms were placed in.
    int m_layoutRows = 0;
    CString m_roomAmount;

    DECLARE_MESSAGE_MAP()
};
