#pragma once
// The desk's periodic and heating charges page: for every periodic or heating
// item of the room, the next periods from where the last collected (or
// starting) row ended, with fee and late fee. The operator may change a row's
// start date, number of periods and late fee; collecting writes one
// OTHERCHARGE row per ticked row.

#include "estatecore/charges/CycleRules.h"
#include "estatecore/collection/CListChargePage.h"

class CCycChargeDlg : public CListChargePage {
public:
    explicit CCycChargeDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void SetRoomID(const CString& room) override;
    void DeleteAll() override;
    void SetArea(double buildArea, double innerArea) override;
    void Gather(DeskCollection& collection) const override;

protected:
    void CorrectRow(int row, int column) override;

private:
    // An item's settings as a row is computed by.
    struct Item {
        CycleItem rule;
        CString unitPrice, countStyle, dis, chargeType, cycleText;
        CString seasonEnd;  // the heating season's last day; empty for periodic items
        CString seasonStart;
    };
    // What a row keeps besides its texts: its item as loaded, and the start
    // and number of periods its late fee was computed from.
    struct Period {
        Item item;
        CString start;
        CString periods;
    };
    // The item of that name as offered today; FALSE when there is none or it is out of season.
    BOOL LoadItem(const CString& name, Item& item) const;
    void LoadPeriods();
    void AddRow(const CString& name, CString start);
    // Fee, late fee and total of a row; the late fee is computed anew or taken from its cell.
    void ComputeRow(int row, const Item& item, BOOL newLateFee);
    double AreaOf(const CString& countStyle) const;
    int PeriodsOf(int row) const;

    CString m_ownerId;
    double m_buildArea = 0;
    double m_innerArea = 0;
    std::vector<Period> m_periods;
};
