/*
 * Turns chosen rows of a result list into one refund value, stamped once with the present time and
 * the current operator's id.
 */
#include "estatecore/collection/ListedRefund.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/ListCtrl.h"

ChargeRefund ListedRefund(const CListCtrl& list, const std::vector<int>& rows, const RefundColumns& columns)
{
    ChargeRefund refund{{}, CStringHelper::GetCurTime(), CPopedomMng::GetPopedomMng()->GetID()};
    for (int row : rows) {
        const auto text = [&](int column) { return list.GetItemText(row, column); };
        // The values go in by position, so their order must stay that of the charge's fields.
        refund.charges.push_back({CItemTexts::Of(list.GetItemData(row)), text(columns.holder), text(columns.name),
                                  text(columns.fee), text(columns.price), text(columns.amount), text(columns.time),
                                  text(columns.remark)});
    }
    return refund;
}
