#pragma once
// The bill dialog every printed bill passes through: the caller's charge rows
// merged into a bill list, recorded as numbered bills and printed on the
// chosen printer (or through the spreadsheet receipts); bills that exist
// already are reprinted without the dialog.

#include "estatecore/bills/BillWriting.h"
#include "estatecore/core/CProgressDlg.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"
#include "platform/listkit/CListCtrlEditBase.h"
#include "platform/listkit/CListCtrlEx.h"

#include <memory>
#include <vector>

class CDC;

// The face of the printed forms: the Song typeface of the CJK fonts installed
// with the system, whose digits and signs are as wide as the forms expect.
constexpr const char* kFormFace = "Noto Serif CJK SC";

// The texts of one printed bill line.
struct PrintedLine {
    CString name;
    CString unit;
    CString quantity;
    CString unitPrice;
    CString amount;
    CString remark;
};

class CShowPrintDlg : public CDialog {
public:
    explicit CShowPrintDlg(CWnd* parent = nullptr);
    ~CShowPrintDlg() override;

    // The payment method printed on the bill and preselected in its box.
    void SetTitle(CString payment);
    void SetPrintInfo(int mode, CString query, int nonBusiness);
    // Prints the bills of the query again, without the dialog.
    void PrintDirect(CString query, int mode, int nonBusiness);
    // 1 once a drawn print has read its bill query, else 0.
    int GetResult() const { return m_result; }

    // Sets the radio buttons and refills the list in that mode.
    void SetListMode(int listMode);
    // The sections of the bill list as the bill writing takes them: item and
    // subtotal rows up to the blank and total rows.
    std::vector<BillSection> ListedSections() const;

    // The printed form: every bill of the query, four lines to a page.
    void PrintBills(CString query, CDC* dc, BOOL frame);
    void DrawFormFrame(CDC* dc);
    void PrintBillLine(const PrintedLine& line, int number, CDC* dc, CString billNumber, BOOL last);
    static CString DigitToCapital(CString digit);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CListCtrlEx m_list;
    CListCtrlEdit m_editor;
    CComboBox m_printers;
    CComboBox m_collectors;
    CComboBox m_payments;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnPrint();
    afx_msg void OnDelete();
    afx_msg void OnExport();
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnDetail();
    afx_msg void OnSummary();
    afx_msg void OnCompact();

private:
    void FillOperators();
    void SetUpList();
    void FillChargeList();
    void FillDunningList();
    void AddListRow(const std::vector<CString>& cells, const CString& itemData);
    void AddSubtotal(const CString& room, const CString& name, const CString& time, long double total,
                     const CString& remark);
    void AddTotal(long double total);
    void ClearList();
    CString Decimals(long double amount) const;
    // Records the list as bills; the query of the bills written, or empty after telling the operator.
    CString WriteBills(bool spreadsheet, CString& groupId);
    void PrintThroughSheets();
    void PrintOnPage(const CString& query, bool writeFirst);
    void Progress(WPARAM command, LPARAM steps = 0);
    void ShowLineValues(const PrintedLine& line, int number, CDC* dc);
    void ShowBillHead(CDC* dc);
    void ShowFooter(CDC* dc, int remarkHeight);

    PrintSettings m_settings;
    int m_mode = 1049;
    int m_listMode = 0;
    int m_nonBusiness = 0;
    int m_result = 0;
    int m_digit = 2;
    CString m_query;
    CString m_payment = "现金";
    CString m_collector;
    CString m_printer;
    CFont m_font;
    CProgressDlg m_progress;
    std::vector<std::unique_ptr<CString>> m_itemData;

    // The bill being drawn.
    CString m_chargeTime;
    CString m_room;
    CString m_customer;
    CString m_billRemark;
    CString m_paidTotal;
};
