/*
 * Keeps three dependent combo boxes in step by letting each fill trigger the next. Fill loads one
 * list and calls the change handler of its level, which builds the query for the children of the
 * selected item and calls Fill again, down to the cells. One call at the top or at a changed box
 * thus refreshes all below it.
 */
#include "estatecore/charges/AreaCombos.h"

#include "estatecore/core/DialogFunctions.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int { IDC_ESTATE = 3157, IDC_BUILDING = 3158, IDC_CELL = 3159, IDC_QUERY = 3148 };

}  // namespace

CComboBox* AreaCombos::Combo(int id) const
{
    return static_cast<CComboBox*>(m_dialog.GetDlgItem(id));
}

CString AreaCombos::SelectedData(int comboId) const
{
    CComboBox* combo = Combo(comboId);
    const int selected = combo->GetCurSel();
    // The item data points to a CString, so that text must live as long as the item does.
    return selected < 0 ? CString() : *static_cast<CString*>(combo->GetItemDataPtr(selected));
}

void AreaCombos::FillEstates(const CString& query)
{
    Fill(query, Combo(IDC_ESTATE));
}

void AreaCombos::Fill(const CString& query, CComboBox* combo)
{
    FillComboWithAll(query, combo, m_data, m_withAll);
    if (combo->GetDlgCtrlID() == IDC_BUILDING)
        BuildingChanged();
    else if (combo->GetDlgCtrlID() == IDC_ESTATE)
        EstateChanged();
    m_dialog.GetDlgItem(IDC_QUERY)->EnableWindow(m_dialog.GetDlgItem(IDC_CELL)->GetWindowTextLength() > 0);
}

void AreaCombos::EstateChanged()
{
    // With no estate there is nothing to query by, so both lower lists are emptied here and the
    // chain stops.
    if (Combo(IDC_ESTATE)->GetCount() == 0) {
        Combo(IDC_BUILDING)->ResetContent();
        Combo(IDC_CELL)->ResetContent();
        m_dialog.GetDlgItem(IDC_QUERY)->EnableWindow(FALSE);
        return;
    }
    const CString estate = SelectedData(IDC_ESTATE);
    CString sql;
    if (estate != "%")
        sql.Format("SELECT NAME,ID FROM BUILDING WHERE PID = '%s' ORDER BY NAME", DoubleQuotes(estate));
    Fill(sql, Combo(IDC_BUILDING));
}

void AreaCombos::BuildingChanged()
{
    if (Combo(IDC_BUILDING)->GetCount() == 0) {
        Combo(IDC_CELL)->ResetContent();
        m_dialog.GetDlgItem(IDC_QUERY)->EnableWindow(FALSE);
        return;
    }
    const CString building = SelectedData(IDC_BUILDING);
    CString sql;
    if (building != "%")
        sql.Format("SELECT NAME,ID FROM CELL WHERE PID = '%s'", DoubleQuotes(building));
    Fill(sql, Combo(IDC_CELL));
}
