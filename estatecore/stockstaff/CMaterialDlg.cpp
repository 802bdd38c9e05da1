/*
 * Sets up the stock-in register by handing CStockDocumentDlg a description of its two lists,
 * queries and buttons. The statics carry the selected document and line: the base class gets their
 * addresses here, and the two forms opened by the overrides are built on the same statics.
 */
#include "estatecore/stockstaff/CMaterialDlg.h"

#include "estatecore/stockstaff/CMaContDlg.h"
#include "estatecore/stockstaff/CMaItemDlg.h"

namespace {

enum : int {
    IDC_ITEMS = 3023,
    IDC_CONTS = 3024,
    IDC_ADD_ITEM = 3025,
    IDC_DELETE_ITEM = 3026,
    IDC_MODIFY_ITEM = 3027,
    IDC_ADD_CONT = 3028,
    IDC_DELETE_CONT = 3029,
    IDC_MODIFY_CONT = 3030
};

}  // namespace

// One set for the whole program, as the forms reach these without a register object; two open
// registers would share one selection.
CString CMaterialDlg::strItemID, CMaterialDlg::strItemCol1, CMaterialDlg::strItemCol2, CMaterialDlg::strItemCol3,
    CMaterialDlg::strItemCol4, CMaterialDlg::strItemCol5;
CString CMaterialDlg::strContCol1, CMaterialDlg::strContCol2, CMaterialDlg::strContCol3, CMaterialDlg::strContCol4,
    CMaterialDlg::strContCol5, CMaterialDlg::strContCol6, CMaterialDlg::strContCol7;
CString CMaterialDlg::strContID;
int CMaterialDlg::m_bModifyMode = 0;
int CMaterialDlg::m_bModifyContMode = 0;

// The document columns stand in the same order in itemTitles, itemQuery and itemColumns, so a new
// one has to go in the same place in each. contQuery also reads ID, which has no title and no
// entry in contTableColumns.
CMaterialDlg::CMaterialDlg(CWnd* parent)
    : CStockDocumentDlg(
          3003,
          {.writes = kStockInWrites,
           .items = IDC_ITEMS,
           .conts = IDC_CONTS,
           .addItem = IDC_ADD_ITEM,
           .modifyItem = IDC_MODIFY_ITEM,
           .deleteItem = IDC_DELETE_ITEM,
           .addCont = IDC_ADD_CONT,
           .modifyCont = IDC_MODIFY_CONT,
           .deleteCont = IDC_DELETE_CONT,
           .itemTitles = "单据号,仓库,采购员,仓管员,入库日期",
           .contTitles = "物品代号,名称,数量,单价,金额,供应厂商,备注",
           .itemQuery = "SELECT DOCNUMBER,DEPOT,BUYER,DEPOTRULER,ENTERDATE FROM ENTERMATERIAL",
           .contQuery = "SELECT CODENAME,NAME,AMOUNT,UNITPRICE,MONEY,PROVIDER,REMARK,ID FROM ENTERCONTENT WHERE PID = "
                        "'%s'",
           .contTableColumns = {"CODENAME", "NAME", "AMOUNT", "UNITPRICE", "MONEY", "PROVIDER", "REMARK"},
           .itemId = &strItemID,
           .itemColumns = {&strItemCol1, &strItemCol2, &strItemCol3, &strItemCol4, &strItemCol5},
           .contColumns = {&strContCol1, &strContCol2, &strContCol3, &strContCol4, &strContCol5, &strContCol6,
                           &strContCol7},
           .contId = &strContID,
           .itemModifyMode = &m_bModifyMode,
           .contModifyMode = &m_bModifyContMode},
          parent)
{
}

void CMaterialDlg::RunItemForm()
{
    // DoModal returns when the form is closed, so the caller goes on after any save has been made.
    CMaItemDlg form(this);
    form.DoModal();
}

void CMaterialDlg::RunContForm()
{
    CMaContDlg form(this);
    form.DoModal();
}
