#pragma once
// The estate, building and cell combos that owner lists filter by: each
// item's data is the row's id ("%" for "全部"); choosing an estate refills
// the buildings, choosing a building the cells. Owns the item data.

#include "estatecore/core/ItemTexts.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/Controls.h"

class CEstateCombos {
public:
    // The combos, the first items "全部" or not, and the cell query: a
    // format whose %s takes the building id.
    void Attach(CComboBox* estates, CComboBox* buildings, CComboBox* cells, bool withAll, const CString& cellFormat);
    void FillEstates(const CString& query);
    void EstateChanged();
    void BuildingChanged();

    // The id of the chosen item; "" when none is chosen.
    static CString ChosenId(const CComboBox& combo);
    static CString ChosenText(const CComboBox& combo);

private:
    void Fill(const CString& query, CComboBox* combo);

    CComboBox* m_estates = nullptr;
    CComboBox* m_buildings = nullptr;
    CComboBox* m_cells = nullptr;
    bool m_withAll = false;
    CString m_cellFormat;
    CItemTexts m_itemData;
};
