#pragma once
// A page of the collection desk that lists a room's items in a check-box list
// whose ticked rows are collected; the list fills the page above a strip
// that holds the page's other controls. The page total is always the sum of the
// shown totals of the ticked rows: it is counted again after every tick,
// untick and correction, shown on the page and told to the desk.

#include "estatecore/collection/CChargePage.h"
#include "platform/listkit/CEditList.h"

#include <vector>

class CListChargePage : public CChargePage {
public:
    // totalColumn: the list column holding a row's total; totalStatic: the
    // static that shows the page total.
    CListChargePage(UINT templateId, CWnd* parent, int totalColumn, int totalStatic);

    CListCtrl& GetList() override { return m_list; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CEditList m_list;

protected:
    DECLARE_MESSAGE_MAP()

protected:
    afx_msg void OnItemchangedList(NMHDR* header, LRESULT* result);
    afx_msg void OnEndlabeleditList(NMHDR* header, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);

    // The list's columns: titles separated by ",", each 80 pixels wide but
    // the ones named in widths; only the editable columns accept edits.
    void SetHeader(const CString& titles, const std::vector<std::pair<int, int>>& widths,
                   const std::vector<int>& editable);
    // After the operator edited a cell: bring the row's texts in line.
    virtual void CorrectRow(int row, int column) = 0;

    // Removes every row; the page total becomes 0 without telling the desk.
    void RemoveRows();
    // Ticks or unticks a row without counting; call CountTotal afterwards.
    void Tick(int row, BOOL ticked);
    // m_total = the sum of the ticked rows' totals; shows it and tells the desk.
    void CountTotal();
    // Shows the page total in its static with the session decimals.
    void ShowTotal();
    std::vector<int> TickedRows() const;
    static CString Today();

    CString m_room;
    int m_digit = 2;

private:
    int m_totalColumn;
    int m_totalStatic;
    bool m_counting = true;
};
