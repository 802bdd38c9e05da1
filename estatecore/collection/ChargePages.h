#pragma once
// The five pages of the collection desk, by the index of their tab.

#include "estatecore/collection/CChargePage.h"

#include <functional>
#include <memory>

class CTime;

enum ChargePageTab : int { WATER_TAB = 0, CYC_TAB = 1, PROPERTY_TAB = 2, OTHER_TAB = 3, CAR_TAB = 4 };
constexpr int kChargePageCount = 5;

// The page of a tab, made with the tab control as parent but without its
// window yet; null while that page is not built.
std::unique_ptr<CChargePage> MakeChargePage(int tab, CWnd* tabCtrl);
// The dialog template of a tab's page.
UINT ChargePageTemplate(int tab);

// Today ("yyyy-mm-dd") as the pages owe and charge late fees by: the system's
// date, or the clock a test set (an empty clock restores the system's).
CString ChargeToday();
void SetChargeClock(std::function<CTime()> clock);
