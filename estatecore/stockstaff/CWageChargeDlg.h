#pragma once
// The wage sheet of one year and month (wagecharge): one row per employee,
// one editable column per wage item, with the gross pay after the incomes
// and the net pay after the deductions.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/stockstaff/WageWrites.h"
#include "platform/listkit/CListCtrlEditBase.h"
#include "platform/listkit/CListCtrlEx.h"

#include <list>
#include <vector>

class CWageChargeDlg : public CBusinessDlg {
public:
    static constexpr int kMaxItems = 20;  // of each kind

    explicit CWageChargeDlg(CWnd* parent = nullptr) : CBusinessDlg(19083, parent) {}
    ~CWageChargeDlg() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CString GetWageNames();
    void FillComBox();
    // The employee's amounts of the items of one kind ("收入" or "扣款"), each followed by ",".
    CString GetCharge(const CString& employeeId, const CString& kind);
    void SetItemText(int row, int firstColumn, CString amounts, long double& sum);

    CListCtrlEx m_list;
    CListCtrlCurrencyEdit m_editor;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnQueryButton();
    afx_msg void OnClickShowList(NMHDR* header, LRESULT* result);
    afx_msg LRESULT ColChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSaveButton();
    afx_msg void OnPrintButton();
    afx_msg void OnExportButton();
    afx_msg void OnDestroy();

private:
    struct WageItem {
        CString name;
        CString charge;
        CString id;
    };
    int Incomes() const { return static_cast<int>(m_incomes.size()); }
    int Deductions() const { return static_cast<int>(m_deductions.size()); }
    long double SumOfCells(int row, int firstColumn, int count) const;
    void Recompute(int row);
    CString DefaultList(const std::vector<WageItem>& items) const;

    std::vector<WageItem> m_incomes;
    std::vector<WageItem> m_deductions;
    CString m_strYear;
    CString m_strMonth;
    int m_nCurRow = -1;
    std::list<EmployeeWages> m_listed;  // row data of the sheet: each employee and his rows of the month as read
};
