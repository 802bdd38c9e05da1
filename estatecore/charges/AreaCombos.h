#pragma once
// The estate, building and cell combo boxes (3157, 3158, 3159) of the meter
// reading dialogs: each lists the children of the choice above it, and the
// query button (3148) is enabled while a cell is shown. The items' ids go to
// the dialog's data list.

#include "estatecore/core/ItemTexts.h"
#include "platform/afx/CString.h"

class CComboBox;
class CWnd;

class AreaCombos {
public:
    // withAll: each list starts with "全部", under which nothing is listed.
    AreaCombos(CWnd& dialog, CItemTexts& data, BOOL withAll) : m_dialog(dialog), m_data(data), m_withAll(withAll) {}

    // Lists the (name, id) rows of the query as estates, and what lies below the first.
    void FillEstates(const CString& query);
    void EstateChanged();
    void BuildingChanged();
    // The id of the chosen item; "" when none is chosen.
    CString SelectedData(int comboId) const;

private:
    void Fill(const CString& query, CComboBox* combo);
    CComboBox* Combo(int id) const;

    CWnd& m_dialog;
    CItemTexts& m_data;
    BOOL m_withAll;
};
