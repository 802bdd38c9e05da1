#pragma once
// The tile of one building in an estate's picture: the building picture
// with the name along its lower edge.

#include "estatecore/estate/CBaseWnd.h"

class CBuildingWnd : public CBaseWnd {
public:
    // A row of the view estateandbuild.
    explicit CBuildingWnd(CAdoRecordSet* records);
    void LoadData(CAdoRecordSet* records) override;
    void CreateWnd(CWnd* parent, const RECT& rect) override;
    CString GetCellType() override;

protected:
    afx_msg void OnPaint();
    CString m_cells;
    DECLARE_MESSAGE_MAP()
};
