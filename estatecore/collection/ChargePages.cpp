#include "estatecore/collection/ChargePages.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CCarChargeDlg.h"
#include "estatecore/collection/CCycChargeDlg.h"
#include "estatecore/collection/COtherChargeDlg.h"
#include "estatecore/collection/CPropertyFeeDlg.h"
#include "estatecore/collection/CWaterChargeDlg.h"
#include "platform/afx/CTime.h"

namespace {

template <typename Page>
std::unique_ptr<CChargePage> Make(CWnd* tabCtrl)
{
    return std::make_unique<Page>(tabCtrl);
}

struct PageClass {
    UINT templateId;
    std::unique_ptr<CChargePage> (*make)(CWnd* tabCtrl);
};

// By tab index. A null maker marks a page that is not built yet: its tab
// shows nothing and adds nothing to the desk's total.
const PageClass kPages[kChargePageCount] = {
    {3019, Make<CWaterChargeDlg>},  // water and electricity
    {3020, Make<CCycChargeDlg>},    // periodic and heating
    {3025, Make<CPropertyFeeDlg>},  // property fee
    {3021, Make<COtherChargeDlg>},  // one-off
    {20016, Make<CCarChargeDlg>},   // car space
};

std::function<CTime()>& Clock()
{
    static std::function<CTime()> clock;
    return clock;
}

}  // namespace

std::unique_ptr<CChargePage> MakeChargePage(int tab, CWnd* tabCtrl)
{
    if (tab < 0 || tab >= kChargePageCount || !kPages[tab].make)
        return nullptr;
    return kPages[tab].make(tabCtrl);
}

UINT ChargePageTemplate(int tab)
{
    return tab >= 0 && tab < kChargePageCount ? kPages[tab].templateId : 0;
}

CString ChargeToday()
{
    return Clock() ? CStringHelper::TimeToString(Clock()(), 0) : CStringHelper::GetCurDate();
}

void SetChargeClock(std::function<CTime()> clock)
{
    Clock() = std::move(clock);
}
