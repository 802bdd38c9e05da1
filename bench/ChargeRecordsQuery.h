#pragma once
// The charge-records query as the fee benchmarks open it: estate E1's cells,
// collections of one year (148,500 rows for 2024 on the fee account set).

#include <functional>

class CButton;
class CChargeQueryDlg;
class CTreeCtrl;
class UiSeam;

namespace bench {

// Unticks the cells of every estate but the first in a dialog's area tree.
void PickFirstEstate(CTreeCtrl& tree);

// Opens the dialog, picks the estate and the year, and hands the dialog and
// its query button to step while it is shown; the dialog closes and is gone
// when this returns.
void ShowChargeRecords(UiSeam& seam, int year, const std::function<void(CChargeQueryDlg&, CButton& query)>& step);

}  // namespace bench
