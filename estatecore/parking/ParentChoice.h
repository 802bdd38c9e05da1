#pragma once
// The combo box of the parking registers that chooses whose rows the list
// shows (the park group of the park register, the park of the car-space
// register), so that no row is written without a parent.

#include "platform/afx/CString.h"

#include <vector>

class CComboBox;

class ParentChoice {
public:
    // Fills the combo box with the query's rows (id, text) and chooses the row
    // with that id, or the first row when the id is empty or not found.
    void Fill(CComboBox& combo, const CString& sql, const CString& chosenId);
    // The id of the chosen row; empty when there is none.
    CString Chosen(const CComboBox& combo) const;

private:
    std::vector<CString> m_ids;
};
