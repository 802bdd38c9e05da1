#pragma once
// The property-fee page of the collection desk: the room's unpaid months of
// its property-fee item, each with its fee, late fee and total; the operator
// ticks months, adds advance months, changes a month's discount or late fee.
// The car-space page is the same page over the room's car spaces: what
// differs (the sources of the fee, the columns, the rows written) is virtual.

#include "estatecore/collection/CChargePage.h"
#include "estatecore/collection/DeskWrites.h"
#include "platform/listkit/CEditList.h"

#include <set>
#include <vector>

class CPropertyFeeDlg : public CChargePage {
public:
    explicit CPropertyFeeDlg(CWnd* parent = nullptr) : CPropertyFeeDlg(3025, parent) {}

    void SetRoomID(const CString& room) override;
    void DeleteAll() override;
    void SetArea(double buildArea, double innerArea) override;
    void Gather(DeskCollection& collection) const override;
    CListCtrl& GetList() override { return m_list; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CEditList m_list;

protected:
    // What one row's fee comes from: the property-fee item, or one car space.
    struct FeeSource {
        CString key;        // "" for the property item, the car-space number
        CString unitPrice;  // per month (per square metre with an area basis)
        CString name;
        CString basis;    // the area the fee is multiplied by
        CString lateFee;  // rate in percent per overdue day
        int itemDiscount = 0;
        int lateFeeDay = 0;
        CString startDate;  // y-m-d
    };

    CPropertyFeeDlg(UINT templateId, CWnd* parent);

    // The room's fee sources and holder; can-add when a source has a unit
    // price above 0 and the room has both areas.
    virtual void LoadSources();
    // The month fee of a source at a row discount in percent.
    virtual double Fee(const FeeSource& source, double discount) const;
    // The months of the year paid for the source (neither refunded nor void).
    virtual std::set<int> PaidMonths(const FeeSource& source, int year) const;
    // Where in the collection the page's months go.
    virtual PageRows<CollectedMonth>& MonthsIn(DeskCollection& collection) const;
    // The ticked row as it is collected.
    virtual CollectedMonth Collected(int row, const FeeSource& source) const;
    // The list's titles; a car-space page has the car space in column 1.
    virtual CString Titles() const { return "选择,缴费年份,缴费月份,单价,折扣,费用,滞纳金,总费用"; }
    virtual int KeyColumn() const { return -1; }
    CString Today() const;

    // Column numbers of the property page, moved by the car-space column.
    int Col(int propertyColumn) const { return KeyColumn() < 0 ? propertyColumn : propertyColumn + 1; }

    CString m_room;
    CString m_ownerId;
    double m_buildArea = 0;
    double m_innerArea = 0;
    int m_digit = 2;
    std::vector<FeeSource> m_sources;
    BOOL m_canAdd = FALSE;

    DECLARE_MESSAGE_MAP()
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnEndEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnDeleteAllButton();
    afx_msg void OnCheckAllButton();
    afx_msg void OnUncheckAllButton();
    afx_msg void OnShowWindow(BOOL show, UINT status);

private:
    struct Month {
        int year = 0;
        int month = 0;
    };
    void FillOwedMonths(const FeeSource& source);
    void AppendRow(const FeeSource& source, int year, int month, BOOL checked, const CString& today);
    void FillRow(int row, const FeeSource& source, int year, int month, BOOL checked, const CString& today);
    const FeeSource* SourceOf(int row) const;
    const FeeSource* CurrentSource() const;
    // The unpaid months of the year from the source's start month on.
    std::vector<int> UnpaidMonths(const FeeSource& source, int year) const;
    std::vector<CString> OfferedYears(const FeeSource& source) const;
    bool IsMonthListed(int row, const CString& key, int year, int month) const;
    // The first free month after the given one (the first of the year when 0).
    Month NextFreeMonth(int row, const FeeSource& source, Month after) const;
    void WriteMonth(int row, Month month);
    // Recomputes the row; the late fee too when its month changed.
    void RecalcRow(int row, bool monthChanged);
    void CheckAll(BOOL check);
    // The page total from the ticked rows' shown totals; shown and told.
    void UpdateTotal();
    void UpdateButtons();

    int m_current = -1;
    int m_clickedColumn = -1;
    CString m_clickedMonth;  // key + year + month of the clicked row
    bool m_writing = false;
};
