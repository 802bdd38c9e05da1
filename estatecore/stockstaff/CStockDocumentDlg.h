#pragma once
// The stock-in and stock-out registers: the list of documents above the lines
// of the selected one, the selection kept in the register's statics for its
// document and line forms, the enabling of the buttons, and the deleting of
// the selected documents and lines (StockDocumentWrites removes them with their
// stock). Each register gives its layout and runs its own forms.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/stockstaff/StockDocumentLayout.h"
#include "platform/listkit/CListCtrlEx.h"

#include <functional>
#include <vector>

class CStockDocumentDlg : public CBusinessDlg {
public:
    CStockDocumentDlg(UINT templateId, StockDocumentLayout layout, CWnd* parent)
        : CBusinessDlg(templateId, parent), m_layout(std::move(layout))
    {
    }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void FillItemListCtrl();
    void FillContListCtrl(CString id);
    void initDlg();
    void ModifyState(int on);
    void ItemListCtrlSelect();
    void ContListCtrlSelect();

    CListCtrlEx m_itemList;
    CListCtrlEx m_contList;

protected:
    DECLARE_MESSAGE_MAP()

    // The lists and buttons of the layout reach their handlers here.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    afx_msg void OnAddItem();
    afx_msg void OnModifyItem();
    afx_msg void OnDeleteItem();
    afx_msg void OnAddCont();
    afx_msg void OnModifyCont();
    afx_msg void OnDeleteCont();

    // The register's document and line forms, run modal.
    virtual void RunItemForm() = 0;
    virtual void RunContForm() = 0;

    BOOL CheckItemSelected(const CString& text);
    BOOL CheckContSelected();
    // After a line form: the lines again, none selected.
    void AfterContForm();

    const StockDocumentLayout m_layout;
    BOOL m_bContSelected = FALSE;
    std::vector<CString> m_contIds;  // the line id of each row of the line list

private:
    // The line of the row as listed: its columns in the order of the register's line columns.
    std::vector<CString> ListedLine(int row);
    // Takes the first `removed` of the selected rows out of their list, the
    // last first so that the rows above keep their indexes.
    static void DeleteRows(const std::vector<int>& rows, size_t removed, const std::function<void(int)>& deleteRow);
    void DisableContButtons();
};
