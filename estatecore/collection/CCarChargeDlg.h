#pragma once
// The car-space page of the collection desk: the property-fee page over the
// room's car spaces, each month of each car space a row, its fee from the
// car space's settings, collected months written as car-space fee rows.

#include "estatecore/collection/CPropertyFeeDlg.h"

class CCarChargeDlg : public CPropertyFeeDlg {
public:
    explicit CCarChargeDlg(CWnd* parent = nullptr) : CPropertyFeeDlg(20016, parent) {}

protected:
    void LoadSources() override;
    double Fee(const FeeSource& source, double discount) const override;
    std::set<int> PaidMonths(const FeeSource& source, int year) const override;
    PageRows<CollectedMonth>& MonthsIn(DeskCollection& collection) const override;
    CollectedMonth Collected(int row, const FeeSource& source) const override;
    CString Titles() const override { return "选择,车位编号,缴费年份,缴费月份,单价,折扣,费用,滞纳金,总费用"; }
    int KeyColumn() const override { return 1; }
};
