#pragma once
// The tile of one park in its park group's picture: a gray box holding one
// car-space tile per car space, six to a row, with the menu that adds a car
// space, changes or deletes the park.

#include "estatecore/estate/CBaseWnd.h"

class CCarBarnWnd;

class CParkWnd : public CBaseWnd {
public:
    // A park row: ID, NAME, NUM, CBAMOUNT.
    explicit CParkWnd(CAdoRecordSet* records);

    void LoadData(CAdoRecordSet* records) override;
    void CreateWnd(CWnd* parent, const RECT& rect) override;
    void CreateFromRecord(CAdoRecordSet* records, CWnd* parent, int dx, int dy) override;
    void AddPlaces(const CString& pid, PictureLayout& layout) override;
    CString GetCellType() override;
    BOOL ShowNewChildTiles() override;

    int GetCarSpaceCount() const { return GetChildTileCount(); }
    CCarBarnWnd* GetCarSpace(int index) const;
    CString GetAmount() const { return m_amount; }
    // The number the next car space of the park gets ("P1-11" after "P1-10").
    CString NextCarSpaceNumber() const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void AddCarSpaceTile(CAdoRecordSet* records, const RECT& rect);
    BOOL ShowCarSpacesWithoutTile();
    void AddCarSpace();
    void DeletePark();
    void Reread();

    afx_msg void OnPaint();
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnCarSpaceLeaves(WPARAM wParam, LPARAM lParam);

    CString m_amount;

    DECLARE_MESSAGE_MAP()
};
