#pragma once
// What the two bill queries share: the bills of one kind in a time window
// with filters on the payer, the bill number and the state; the void, the
// reprint, the details of a bill and the export of the list.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/ItemTexts.h"
#include "estatecore/core/Notice.h"
#include "estatecore/queries/BillVoid.h"
#include "platform/afx/win/Controls.h"
#include "platform/listkit/CListCtrlEx.h"

#include <utility>
#include <vector>

class CBillQueryDlg : public CBusinessDlg {
public:
    // The kinds offered: text and bill type code; the first is selected.
    using Kinds = std::vector<std::pair<const char*, const char*>>;
    CBillQueryDlg(UINT templateId, Kinds kinds, CWnd* parent)
        : CBusinessDlg(templateId, parent), m_kinds(std::move(kinds))
    {
    }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The kind code of the last query; rows, voids and reprints act by it.
    const CString& GetKindCode() const { return m_kindCode; }

    CComboBox m_kind;
    CComboBox m_state;
    // Bound, so that a quote typed into them is refused.
    CEdit m_billNumberEdit;
    CEdit m_roomEdit;
    CEdit m_nameEdit;
    CListCtrlEx m_list;
    CProgressDlg m_progress;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnQueryButton();
    afx_msg void OnBlankOutButton();
    afx_msg void OnPrintButton();
    afx_msg void OnExportButton();
    afx_msg void OnClickResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkResultList(NMHDR* header, LRESULT* result);
    afx_msg void OnFilterCheck(UINT id);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

protected:
    // The payers' table joined as R on R.NUM = F.ROOMID.
    virtual const char* PayerTable() const = 0;
    // The room-name condition (between the state and the bill number).
    virtual CString RoomNameCondition() const { return CString(); }
    // The condition on the payers' places (after the kind).
    virtual CString PlaceCondition() { return CString(); }

    // "%" when the box is unchecked, else the edit's text.
    CString Filter(int checkId, int editId) const;

private:
    void FillBillStateComBox();
    void FillFeeType();
    void FillListCtrl(const CString& query);
    CString BillQuery(const CString& start, const CString& end);
    std::vector<int> ValidSelectedRows() const;
    // The rows' bills as the void takes them.
    std::vector<ListedBill> ListedBills(const std::vector<int>& rows) const;
    void EnableRowButtons(BOOL enable);

    Kinds m_kinds;
    CString m_kindCode;
    CItemTexts m_ids;
    CFont m_titleFont;
};
