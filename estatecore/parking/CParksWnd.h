#pragma once
// The tile of one park group in its estate's picture: the park picture with
// the group's name along its lower edge.

#include "estatecore/estate/CBaseWnd.h"

class CParksWnd : public CBaseWnd {
public:
    // A row of id, name, number and a fourth text (the estate's park groups).
    explicit CParksWnd(CAdoRecordSet* records);
    void LoadData(CAdoRecordSet* records) override;
    void CreateWnd(CWnd* parent, const RECT& rect) override;
    CString GetCellType() override;
    CString GetFourth() const { return m_fourth; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CString m_fourth;
};
