/*
 * Keeps a vector of ids parallel to the combo box's entries, so an entry's index leads back to its
 * row. Fill rebuilds both together, and Chosen maps the current selection to its id.
 */
#include "estatecore/parking/ParentChoice.h"

#include "platform/afx/win/Controls.h"
#include "platform/rowgate/CAdoUtil.h"

void ParentChoice::Fill(CComboBox& combo, const CString& sql, const CString& chosenId)
{
    combo.ResetContent();
    m_ids.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    int chosen = 0;
    for (const auto& row : rows) {
        // The id is pushed only afterwards, so size() is this row's index; of duplicate ids the
        // last one wins.
        if (row[0] == chosenId)
            chosen = static_cast<int>(m_ids.size());
        m_ids.push_back(row[0]);
        combo.AddString(row[1]);
    }
    combo.SetCurSel(m_ids.empty() ? -1 : chosen);
}

CString ParentChoice::Chosen(const CComboBox& combo) const
{
    const int index = combo.GetCurSel();
    return index >= 0 && index < static_cast<int>(m_ids.size()) ? m_ids[static_cast<size_t>(index)] : CString();
}
