#pragma once
// The shared part of the stock-in and stock-out registers: the list of
// documents above the lines of the selected one, the selection kept in the
// register's statics for its document and line forms, and the enabling of
// the buttons. Each register adds its forms and its stock effects.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/listkit/CListCtrlEx.h"

#include <vector>

struct StockDocumentLayout {
    int items;  // list ids
    int conts;
    int addItem;  // button ids
    int modifyItem;
    int deleteItem;
    int addCont;
    int modifyCont;
    int deleteCont;
    const char* itemTitles;
    const char* contTitles;
    const char* itemQuery;              // the documents' list columns
    const char* contQuery;              // format: the list columns of a document's lines, the line id last
    const char* idQuery;                // format: the id of a document number
    const char* direction;              // "入库" or "出库", in the refusals
    CString* itemId;                    // the statics the selection goes to
    std::vector<CString*> itemColumns;  // document list columns from 0
    std::vector<CString*> contColumns;  // line list columns from 1, then column 0
    CString* contId;
};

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
    afx_msg void OnClickItemList(NMHDR* header, LRESULT* result);
    afx_msg void OnItemchangedItemList(NMHDR* header, LRESULT* result);
    afx_msg void OnClickContList(NMHDR* header, LRESULT* result);

    BOOL CheckItemSelected(const CString& text);
    BOOL CheckContSelected();
    // After a line form: the lines again, none selected.
    void AfterContForm();
    // The rows the operator selected in a list, from the top.

    const StockDocumentLayout m_layout;
    BOOL m_bContSelected = FALSE;
    std::vector<CString> m_contIds;  // the line id of each row of the line list
};
