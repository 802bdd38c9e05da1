#include "estatecore/stockstaff/CMaterialDlg.h"

#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/CMaContDlg.h"
#include "estatecore/stockstaff/CMaItemDlg.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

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

const char kNotInStock[] = "删除该条目可能使库存数目与现实不符，请核对！";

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
           "SELECT ID FROM ENTERMATERIAL WHERE DOCNUMBER = '%s'",
           "入库",
           &strItemID,
           {&strItemCol1, &strItemCol2, &strItemCol3, &strItemCol4, &strItemCol5},
           {&strContCol1, &strContCol2, &strContCol3, &strContCol4, &strContCol5, &strContCol6, &strContCol7},
           &strContID},
          parent)
{
}

BEGIN_MESSAGE_MAP(CMaterialDlg, CStockDocumentDlg)
    ON_NOTIFY(NM_CLICK, IDC_ITEMS, OnClickItemList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ITEMS, OnItemchangedItemList)
    ON_NOTIFY(NM_CLICK, IDC_CONTS, OnClickContList)
    ON_BN_CLICKED(IDC_ADD_ITEM, OnAddItem)
    ON_BN_CLICKED(IDC_MODIFY_ITEM, OnModifyItem)
    ON_BN_CLICKED(IDC_DELETE_ITEM, OnDeleteItem)
    ON_BN_CLICKED(IDC_ADD_CONT, OnAddCont)
    ON_BN_CLICKED(IDC_MODIFY_CONT, OnModifyCont)
    ON_BN_CLICKED(IDC_DELETE_CONT, OnDeleteCont)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CMaterialDlg::OnAddItem()
{
    m_bModifyMode = 0;
    CMaItemDlg form(this);
    form.DoModal();
    FillItemListCtrl();
}

void CMaterialDlg::OnModifyItem()
{
    if (!CheckItemSelected("请选择要操作的条目！"))
        return;
    m_bModifyMode = 1;
    CMaItemDlg form(this);
    form.DoModal();
    FillItemListCtrl();
}

BOOL CMaterialDlg::MyDeleteItem(CString number)
{
    CString sql;
    sql.Format("DELETE ENTERMATERIAL WHERE DOCNUMBER = '%s'", DoubleQuotes(number));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

int CMaterialDlg::SubtractStockByPID(CString id)
{
    CTransactionGuard guard;
    CString sql;
    sql.Format("SELECT DEPOT FROM ENTERMATERIAL WHERE ID = '%s'", DoubleQuotes(id));
    const CString depot = CAdoUtil::ExecuteString(sql);
    sql.Format("SELECT CODENAME, AMOUNT FROM ENTERCONTENT WHERE PID = '%s'", DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        // A refusal leaves the guard without a commit: no amount is taken out.
        if (CMaContDlg::SubtractStock(row[0], depot, LeadingNumber(row[1])) != StockLedger::kDone)
            return -1;
    }
    return guard.Commit() ? 0 : -1;
}

int CMaterialDlg::DeleteContByNumber(CString number)
{
    CString sql;
    sql.Format("SELECT ID FROM ENTERMATERIAL WHERE DOCNUMBER = '%s'", DoubleQuotes(number));
    const CString id = CAdoUtil::ExecuteString(sql);
    if (id.IsEmpty())
        return 0;
    if (SubtractStockByPID(id) != 0)
        return -1;
    sql.Format("DELETE ENTERCONTENT WHERE PID = '%s'", DoubleQuotes(id));
    CAdoUtil::ExecuteNonQuerySql(sql);
    return 0;
}

void CMaterialDlg::OnDeleteItem()
{
    if (!CheckItemSelected("请选择要操作的条目！"))
        return;
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_itemList);
    int removed = 0;
    for (int selected : rows) {
        const int row = selected - removed;
        CString number = m_itemList.GetItemText(row, 0);
        number.Trim();
        int state = 0;
        CString reason;
        {
            CTransactionGuard guard;
            state = DeleteContByNumber(number);
            if (state == 0)
                MyDeleteItem(number);
            if (state == 0 && !guard.Commit())
                state = -2;
            reason = guard.GetLastError();
        }
        if (state != 0) {
            ShowNotice(this,
                       state == -1 ? Notice{kNotInStock, NoticeIcon::None, "警告"} : WriteFailed("删除失败！", reason));
            return;
        }
        m_contList.DeleteAllItems();
        m_contIds.clear();
        m_itemList.DeleteItem(row);
        ++removed;
    }
    strItemID = "";
    m_bContSelected = FALSE;
    ModifyState(0);
}

void CMaterialDlg::OnAddCont()
{
    m_bModifyContMode = 0;
    if (strItemID.IsEmpty()) {
        ShowNotice(this, {"请选择或新建入库项目，再填充入库详单！", NoticeIcon::None, "提示"});
        return;
    }
    CMaContDlg form(this);
    form.DoModal();
    AfterContForm();
}

void CMaterialDlg::OnModifyCont()
{
    if (!CheckContSelected())
        return;
    m_bModifyContMode = 1;
    CMaContDlg form(this);
    form.DoModal();
    AfterContForm();
}

int CMaterialDlg::DeleteCont(CString lineId, CString code, int amount)
{
    CTransactionGuard guard;
    if (!StockLedger::RemoveLine("ENTERCONTENT", lineId))
        return kLineGone;
    const int taken = CMaContDlg::SubtractStock(code, strItemCol2, amount);
    if (taken != StockLedger::kDone)
        return taken;
    return guard.Commit() ? StockLedger::kDone : StockLedger::kFailed;
}

void CMaterialDlg::OnDeleteCont()
{
    if (!CheckContSelected())
        return;
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_contList);
    int removed = 0;
    for (int selected : rows) {
        const int row = selected - removed;
        CString code = m_contList.GetItemText(row, 0);
        CString amount = m_contList.GetItemText(row, 2);
        code.Trim();
        amount.Trim();
        const int result = DeleteCont(m_contIds[static_cast<size_t>(row)], code, LeadingNumber(amount));
        if (result != StockLedger::kDone) {
            ShowNotice(this, result == StockLedger::kRefused ? Notice{kNotInStock, NoticeIcon::None, "警告"}
                             : result == kLineGone
                                 ? Notice{StockLedger::kLineChangedMeanwhile, NoticeIcon::Warning, "提示"}
                                 : WriteFailed("删除失败！"));
            break;
        }
        m_contList.DeleteItem(row);
        m_contIds.erase(m_contIds.begin() + row);
        ++removed;
    }
    m_bContSelected = FALSE;
    for (int id : {IDC_DELETE_CONT, IDC_MODIFY_CONT})
        GetDlgItem(id)->EnableWindow(FALSE);
}
