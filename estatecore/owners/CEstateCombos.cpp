/*
 * Keeps three dependent combos in step: filling the estates refills the buildings, which in turn
 * refills the cells. Attach must come first, since the other steps work through the pointers and
 * cell format it stores.
 */
#include "estatecore/owners/CEstateCombos.h"

#include "estatecore/core/DialogFunctions.h"

void CEstateCombos::Attach(CComboBox* estates, CComboBox* buildings, CComboBox* cells, bool withAll,
                           const CString& cellFormat)
{
    m_estates = estates;
    m_buildings = buildings;
    m_cells = cells;
    m_withAll = withAll;
    m_cellFormat = cellFormat;
}

void CEstateCombos::Fill(const CString& query, CComboBox* combo)
{
    FillComboWithAll(query, combo, m_itemData, m_withAll ? TRUE : FALSE);
}

void CEstateCombos::FillEstates(const CString& query)
{
    Fill(query, m_estates);
    EstateChanged();
}

void CEstateCombos::EstateChanged()
{
    if (m_estates->GetCurSel() < 0) {
        m_buildings->ResetContent();
        m_cells->ResetContent();
        return;
    }
    const CString estate = ChosenId(*m_estates);
    CString sql;
    // The id "%" stands for all estates, so no building query is built and Fill receives an empty
    // one.
    if (estate != "%")
        sql.Format("SELECT NAME,ID FROM BUILDING WHERE PID = '%s' ORDER BY NAME", DoubleQuotes(estate));
    Fill(sql, m_buildings);
    // BuildingChanged returns early when no building is selected; without this the previous
    // estate's cells would remain.
    m_cells->ResetContent();
    BuildingChanged();
}

void CEstateCombos::BuildingChanged()
{
    if (m_buildings->GetCurSel() < 0)
        return;
    const CString building = ChosenId(*m_buildings);
    CString sql;
    if (building != "%")
        sql.Format(m_cellFormat, DoubleQuotes(building));
    Fill(sql, m_cells);
}

CString CEstateCombos::ChosenId(const CComboBox& combo)
{
    const int index = combo.GetCurSel();
    // Index -1 means nothing is chosen and has no item data to read.
    if (index < 0)
        return "";
    return CItemTexts::Of(combo.GetItemData(index));
}

CString CEstateCombos::ChosenText(const CComboBox& combo)
{
    const int index = combo.GetCurSel();
    CString text;
    if (index >= 0)
        combo.GetLBText(index, text);
    return text;
}
