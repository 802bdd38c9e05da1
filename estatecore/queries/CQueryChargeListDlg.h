#pragma once
// The charge lists: collections (mode 1049) or refunds (1050) of the checked
// cells and fee items, one row per room and collection with a column per fee,
// day subtotals and a totals row; or what each room owes per fee (1051).
// Printed as bills and exported.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class CQueryChargeListDlg : public CBusinessDlg {
public:
    explicit CQueryChargeListDlg(CWnd* parent = nullptr) : CBusinessDlg(4114, parent) {}

    // 14101 charge detail list, 14103 refund detail list, 140104 receivables.
    BOOL SendMessageA(UINT id, void* param) override;
    BOOL ShowDialog() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    int GetMode() const { return m_mode; }
    const CString& GetPrintQuery() const { return m_printQuery; }

    CTreeCtrl m_estateTree;
    CTreeCtrl m_feeTree;
    CComboBox m_kind;
    CComboBox m_printed;
    CListCtrlEx m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnPrintButton();
    afx_msg void OnExportButton();
    afx_msg void OnSelectButton();
    afx_msg void OnCancelButton();
    afx_msg void OnSelchangeTypeCombox();
    afx_msg void OnFilterCheck(UINT id);
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnClickFeeitemTree(NMHDR* header, LRESULT* result);
    afx_msg void OnDestroy();

private:
    void ApplyMode();
    void GetSelectItem();
    CString GetFeeNames() const;
    CString QuotedFeeNames() const;
    void FillListHeader();
    CString Filter(int checkId, int editId) const;
    CString GetSql();
    CString GetBuyChargeSql();
    CString GetRefundSql();
    CString GetOweSql();
    int GetChargeIndex(const CString& fee) const;
    int FeeCount() const { return static_cast<int>(m_fees.size()); }
    void FillListCtrl(const CString& query);
    void FillOweListCtrl(const CString& query);
    // Writes the amount into the fee column of the row, adding to what the cell shows.
    void AddAmount(int row, int firstFeeColumn, const CString& fee, const CString& amount);
    int AddRow(const CString& first);
    void AddClosingRows();
    void SetTotalText(int row);

    int m_mode = 1049;
    std::vector<CString> m_fees;
    CItemTexts m_estateData;
    CString m_printQuery;
    CString m_start;
    CString m_end;
    CString m_cells;
    CString m_name = "%";
    CString m_room = "%";
    CString m_roomName = "%";
    CString m_operator = "%";
    CString m_printedFilter = "%";
    BOOL m_printable = TRUE;
};
