#pragma once
// The goods catalogue (GOODSDATA): the list of goods above the form of one
// goods item. It is also the goods picker of the stock documents: the goods
// last clicked in any run stay in the three static texts. A change or a
// delete writes a goods row only while it is as the list read it.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

class COperationDlg : public CBusinessDlg {
public:
    explicit COperationDlg(CWnd* parent = nullptr) : CBusinessDlg(3000, parent) {}
    ~COperationDlg() override = default;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

    void initDlg();
    void EnableForm(BOOL enable);
    void LoadList();
    BOOL Save();
    // The unit-price check of the edit: a price not in its one written form
    // is refused and the edit becomes "0". FALSE when refused.
    static BOOL CheckUnitPrice(CWnd* dialog, int editId);
    // A stock line's money, unit price times amount, shown in the money edit.
    static void ShowLineMoney(CWnd* dialog, int priceId, int amountId, int moneyId);

    // The picker's output: the goods last clicked in a catalogue list.
    static CString m_strCodeName;
    static CString m_strName;
    static CString m_strUnitPrice;

    CListCtrlEx m_list;

protected:
    DECLARE_MESSAGE_MAP()

public:
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnAddButton();
    afx_msg void OnModifyButton();
    afx_msg void OnDeleteButton();
    afx_msg void OnClose3003();
    afx_msg void OnKillfocusUnitPrice();

private:
    void AskSave();
    void SetCaptions(const char* add, const char* modify);
    BOOL Refuse(const CString& text);
    CString GoodsName(int row) const;
    RegisterStatement DeleteListed(int row) const;

    BOOL m_bEdit = FALSE;
    int m_nMode = 0;                  // 0 adding, 1 modifying
    int m_nModifyRow = -1;            // the row being modified
    std::vector<ListedRow> m_listed;  // a list row's item data is its place here, plus one
};
