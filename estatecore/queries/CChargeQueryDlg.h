/*
 * Holds a charge query's window controls, filter values and result list in one dialog object, with
 * a mode number that starts at 1049. The filter members keep their values between calls, so a
 * later button press can work on the listed rows with the filters that are still set. The mode
 * also decides how many of the last list rows count as trailer, so mode and list have to change
 * together.
 */
#pragma once
// Charges collected from the rooms of chosen areas for chosen fee items in a
// time window (mode 1049), the refunds (1050) or the records to clear (1051):
// listed with their totals, printed as bills, exported, refunded and cleared.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CSortListCtrl.h"

#include <vector>

class CChargeQueryDlg : public CBusinessDlg {
public:
    explicit CChargeQueryDlg(CWnd* parent = nullptr) : CBusinessDlg(19006, parent) {}

    // 14008 charge records, 14102 refund records, 14010 clearing.
    BOOL SendMessageA(UINT id, void* param) override;
    BOOL ShowDialog() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    int GetMode() const { return m_mode; }

    CTreeCtrl m_estateTree;
    CTreeCtrl m_feeTree;
    CComboBox m_kind;
    CComboBox m_dateType;
    CComboBox m_printed;
    CComboBox m_refunded;
    CSortListCtrl m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnPrintButton();
    afx_msg void OnExportButton();
    afx_msg void OnSelectButton();
    afx_msg void OnCancelButton();
    afx_msg void OnSelchangeTypeCombox();
    afx_msg void OnSelchangeDatetypeCombox();
    afx_msg void OnFilterCheck(UINT id);
    afx_msg void OnClickEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnItemexpandingEstateTree(NMHDR* header, LRESULT* result);
    afx_msg void OnClickFeeitemTree(NMHDR* header, LRESULT* result);
    afx_msg void OnRclickResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnRefundmentButton();
    afx_msg void OnClearButton();
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // In MFC, OnCommand sees WM_COMMAND before the message map does, so a command that is not
    // passed on to the base class never reaches the button handlers above.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CString Filter(int checkId, int editId) const;
    CString StateFilter(const CComboBox& combo) const;
    BOOL ReadWindow();
    CString GetItemSql();
    void FillListCtrl(const CString& query);
    int TrailerRows() const { return m_mode == 1050 ? 2 : 4; }
    // Ten rows hold 6 records in mode 1049 but 8 in mode 1050. The result is right only once the
    // trailer rows are in: an empty list gives -4 or -2.
    int RecordRows() const { return m_list.GetItemCount() - TrailerRows(); }
    // Deletes the purchases of the filter, or the listed records.
    Notice ClearListed();

    int m_mode = 1049;
    int m_queryKind = -1;
    int m_timeBasis = 1;
    CString m_start;
    CString m_end;
    CString m_cells;
    std::vector<CString> m_cellIds;
    // As a LIKE pattern, % matches any text, but not null.
    CString m_room = "%";
    CString m_name = "%";
    CString m_operator = "%";
    CString m_roomName = "%";
    CString m_printedFilter;
    CString m_refundFilter = "%";
    CString m_query;
    CString m_feeNames;
    BOOL m_printable = TRUE;
    CItemTexts m_estateData;
    CItemTexts m_ids;
    // A member because a control or device context uses a font without owning it, so the font has
    // to outlive that use.
    CFont m_noteFont;
};
