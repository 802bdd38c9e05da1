#pragma once
// The refund of a result list's rows, read from the list into the values the
// refund writes take (ChargeRefunds).

#include "estatecore/collection/ChargeRefunds.h"

#include <vector>

class CListCtrl;

// The list's columns a refund reads.
struct RefundColumns {
    int holder;
    int name;
    int fee;
    int price;
    int amount;
    int time;
    int remark;
};
// The refund, made now by this operator, of the rows' charges (their ids in
// the rows' item data).
ChargeRefund ListedRefund(const CListCtrl& list, const std::vector<int>& rows, const RefundColumns& columns);
