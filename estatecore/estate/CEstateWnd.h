#pragma once
// The tile of one estate in the root's picture: the estate picture with the
// name along its lower edge.

#include "estatecore/estate/CBaseWnd.h"

class CEstateWnd : public CBaseWnd {
public:
    // A row of "SELECT ID,NAME,PLACE,BAMOUNT, TYPE FROM ESTATE".
    explicit CEstateWnd(CAdoRecordSet* records);
    void LoadData(CAdoRecordSet* records) override;
    void CreateWnd(CWnd* parent, const RECT& rect) override;
    CString GetCellType() override;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
