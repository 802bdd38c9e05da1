#include "estatecore/collection/ChargePages.h"

#include "estatecore/collection/CCycChargeDlg.h"
#include "estatecore/collection/COtherChargeDlg.h"
#include "estatecore/collection/CWaterChargeDlg.h"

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
    {3025, nullptr},                // property fee
    {3021, Make<COtherChargeDlg>},  // one-off
    {20016, nullptr},               // car space
};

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
