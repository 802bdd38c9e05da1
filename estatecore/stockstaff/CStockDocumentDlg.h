#pragma once
// The stock-in and stock-out registers: the list of documents above the lines
// of the selected one, the selection kept in the register's statics for its
// document and line forms, the enabling of the buttons, and the deleting of
// documents and lines with their stock. Each register gives its layout.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/stockstaff/StockLedger.h"
#include "platform/listkit/CListCtrlEx.h"

#include <functional>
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
    const char* itemQuery;      // the documents' list columns
    const char* contQuery;      // format: the list columns of a document's lines, the line id last
    const char* documentTable;  // the documents, keyed by ID and DOCNUMBER
    const char* lineTable;      // their lines, under PID
    const char* direction;      // "入库" or "出库", in the refusals
    StockLedger::Direction stock;
    // Deleting several documents or lines: each in a transaction of its own
    // (what is gone before a failure stays gone), or all in one.
    bool rowsAlone;
    CString* itemId;                    // the statics the selection goes to
    std::vector<CString*> itemColumns;  // document list columns from 0 (the depot at 1)
    std::vector<CString*> contColumns;  // line list columns from 1, then column 0
    CString* contId;
    int* itemModifyMode;  // the statics that tell the forms to change, not add
    int* contModifyMode;
    void (*itemForm)(CWnd* parent);  // runs the document form, then the line form
    void (*contForm)(CWnd* parent);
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

    // Inside the caller's transaction: removes the document with its lines and
    // their stock, or one line by its id with its stock. StockLedger's codes,
    // or kLineGone for a line another desk removed or changed since it was listed.
    enum : int { kLineGone = -3 };
    int RemoveDocument(const CString& number);
    int RemoveCont(const CString& lineId, const CString& code, int amount);

    template <typename Form>
    static void RunForm(CWnd* parent)
    {
        Form form(parent);
        form.DoModal();
    }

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

    BOOL CheckItemSelected(const CString& text);
    BOOL CheckContSelected();
    // After a line form: the lines again, none selected.
    void AfterContForm();

    const StockDocumentLayout m_layout;
    BOOL m_bContSelected = FALSE;
    std::vector<CString> m_contIds;  // the line id of each row of the line list

private:
    struct Removal {
        int result = StockLedger::kDone;
        CString reason;
    };
    int UnbookDocument(const CString& id);
    // Removes the selected rows of the list from the top through `remove`, in
    // transactions as the layout says; `removed` takes each row out of the list
    // once its transaction is committed. The first failure stops.
    Removal RemoveSelected(CListCtrlEx& list, const std::function<int(int)>& remove,
                           const std::function<void(int)>& removed);
    static Removal RemoveInOneTransaction(const std::vector<int>& rows, const std::function<int(int)>& remove);
    void TellRemovalFailed(const Removal& removal);
    void DisableContButtons();
};
