#pragma once
// The bills printed for clients (their number in the bill's room column):
// receipts or refund notes in a time window, voided, reprinted, shown line
// by line and exported.

#include "estatecore/queries/CBillQueryDlg.h"

class CQueryNBFeeBill : public CBillQueryDlg {
public:
    explicit CQueryNBFeeBill(CWnd* parent = nullptr)
        : CBillQueryDlg(20036, {{"收费单据", "0"}, {"退款单据", "2"}}, parent)
    {
    }

protected:
    const char* PayerTable() const override { return "clientinfo"; }
};
