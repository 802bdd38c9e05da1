#pragma once
// The collection statistics by operator: what a stored procedure reports as
// collected in a time range (fee name, amount, operator, printed state), then
// the collected total, the refunds, the four refunded fitment deposits and
// the balance. The members choose what the selection tree narrows: the
// rooms of the checked cells, or the checked fee items.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CListCtrlEx.h"

class CFeeBalanceDlg : public CBusinessDlg {
public:
    // The filters of one run, as the statements take them.
    struct Filters {
        CString begin;
        CString end;
        CString operatorPattern;  // a LIKE prefix, wildcards of the typed text escaped; "%" when off
        CString printed;          // "%" for all
    };

    CFeeBalanceDlg(UINT templateId, int treeId, CWnd* parent) : CBusinessDlg(templateId, parent), m_treeId(treeId) {}
    ~CFeeBalanceDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CTreeCtrl m_tree;
    CListCtrlEx m_list;

protected:
    afx_msg void OnStatButton();
    afx_msg void OnExportButton();
    afx_msg void OnOpCheck();
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    // For the members' tree notifications.
    void ClickTree(LRESULT* result);
    void ExpandTree(LRESULT* result);

    virtual void FillTree() = 0;
    // Writes the selection into temptable; FALSE when that failed.
    virtual BOOL WriteSelection() = 0;
    virtual const char* Procedure() const = 0;
    // The refund items and the deposit rows that count, as conditions
    // added to their statements.
    virtual CString RefundCondition() const = 0;
    virtual CString DepositCondition() const = 0;
    // The labels of the four refunded deposit rows.
    virtual const char* const* DepositLabels() const = 0;

    CItemTexts m_data;  // owned texts: the tree's item data
    CProgressDlg m_progress;

    DECLARE_MESSAGE_MAP()

private:
    void FillListCtrl(const Filters& filters);
    CString Sum(const CString& sql) const;
    void AddSummary(const char* label, const CString& value);
    void FreeData();

    int m_treeId;
};
