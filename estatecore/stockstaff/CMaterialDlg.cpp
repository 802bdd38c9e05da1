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

CString CMaterialDlg::strItemID, CMaterialDlg::strItemCol1, CMaterialDlg::strItemCol2, CMaterialDlg::strItemCol3,
    CMaterialDlg::strItemCol4, CMaterialDlg::strItemCol5;
CString CMaterialDlg::strContCol1, CMaterialDlg::strContCol2, CMaterialDlg::strContCol3, CMaterialDlg::strContCol4,
    CMaterialDlg::strContCol5, CMaterialDlg::strContCol6, CMaterialDlg::strContCol7;
CString CMaterialDlg::strContID;
int CMaterialDlg::m_bModifyMode = 0;
int CMaterialDlg::m_bModifyContMode = 0;

CMaterialDlg::CMaterialDlg(CWnd* parent)
    : CStockDocumentDlg(
          3003,
          {IDC_ITEMS,
           IDC_CONTS,
           IDC_ADD_ITEM,
           IDC_MODIFY_ITEM,
           IDC_DELETE_ITEM,
           IDC_ADD_CONT,
           IDC_MODIFY_CONT,
           IDC_DELETE_CONT,
           "单据号,仓库,采购员,仓管员,入库日期",
           "物品代号,名称,数量,单价,金额,供应厂商,备注",
           "SELECT DOCNUMBER,DEPOT,BUYER,DEPOTRULER,ENTERDATE FROM ENTERMATERIAL",
           "SELECT CODENAME,NAME,AMOUNT,UNITPRICE,MONEY,PROVIDER,REMARK,ID FROM ENTERCONTENT WHERE PID = "
           "'%s'",
           "ENTERMATERIAL",
           "ENTERCONTENT",
           "入库",
           StockLedger::Direction::In,
           true,
           &strItemID,
           {&strItemCol1, &strItemCol2, &strItemCol3, &strItemCol4, &strItemCol5},
           {&strContCol1, &strContCol2, &strContCol3, &strContCol4, &strContCol5, &strContCol6, &strContCol7},
           &strContID,
           &m_bModifyMode,
           &m_bModifyContMode,
           RunForm<CMaItemDlg>,
           RunForm<CMaContDlg>},
          parent)
{
}
