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

BEGIN_MESSAGE_MAP(CMaterialDlg, CBusinessDlg)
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

void CMaterialDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ITEMS, m_itemList);
    DDX_Control(dx, IDC_CONTS, m_contList);
}

BOOL CMaterialDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::FillListHeader(&m_itemList, "单据号,仓库,采购员,仓管员,入库日期", 80);
    CViewKitHelper::FillListHeader(&m_contList, "物品代号,名称,数量,单价,金额,供应厂商,备注", 80);
    for (CListCtrl* list : {static_cast<CListCtrl*>(&m_itemList), static_cast<CListCtrl*>(&m_contList)})
        CViewKitHelper::SetStyle(list, 16763799, 16763799, 0);
    initDlg();
    return TRUE;
}

void CMaterialDlg::initDlg()
{
    m_bContSelected = FALSE;
    FillItemListCtrl();
    ModifyState(0);
}

void CMaterialDlg::ModifyState(int on)
{
    for (int id : {IDC_DELETE_ITEM, IDC_MODIFY_ITEM, IDC_ADD_CONT})
        GetDlgItem(id)->EnableWindow(on == 1);
    for (int id : {IDC_DELETE_CONT, IDC_MODIFY_CONT})
        GetDlgItem(id)->EnableWindow(m_bContSelected);
    GetDlgItem(IDC_ADD_ITEM)->EnableWindow(TRUE);
}

void CMaterialDlg::FillItemListCtrl()
{
    m_itemList.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows("SELECT DOCNUMBER,DEPOT,BUYER,DEPOTRULER,ENTERDATE FROM ENTERMATERIAL", rows);
    for (const auto& row : rows) {
        const int index = m_itemList.InsertItem(m_itemList.GetItemCount(), row[0]);
        for (int column = 1; column < 5; ++column)
            m_itemList.SetItemText(index, column, row[static_cast<size_t>(column)]);
    }
}

void CMaterialDlg::FillContListCtrl(CString id)
{
    m_contList.DeleteAllItems();
    m_contIds.clear();
    CString sql;
    sql.Format("SELECT CODENAME,NAME,AMOUNT,UNITPRICE,MONEY,PROVIDER,REMARK,ID FROM ENTERCONTENT WHERE PID = '%s'",
               DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int index = m_contList.InsertItem(m_contList.GetItemCount(), row[0]);
        for (int column = 1; column < 7; ++column)
            m_contList.SetItemText(index, column, row[static_cast<size_t>(column)]);
        m_contIds.push_back(row[7]);
    }
}

void CMaterialDlg::ItemListCtrlSelect()
{
    if (m_itemList.GetSelectedCount() == 0) {
        strItemID = "";
        return;
    }
    ModifyState(1);
    const int row = m_itemList.GetSelectionMark();
    if (row < 0)
        return;
    CString sql;
    sql.Format("SELECT ID FROM ENTERMATERIAL WHERE DOCNUMBER = '%s'", DoubleQuotes(m_itemList.GetItemText(row, 0)));
    strItemID = CAdoUtil::ExecuteString(sql);
    FillContListCtrl(strItemID);
    CString* columns[] = {&strItemCol1, &strItemCol2, &strItemCol3, &strItemCol4, &strItemCol5};
    for (int column = 0; column < 5; ++column)
        *columns[column] = m_itemList.GetItemText(row, column);
}

void CMaterialDlg::ContListCtrlSelect()
{
    m_bContSelected = TRUE;
    ModifyState(1);
    const int row = m_contList.GetSelectionMark();
    if (m_contList.GetSelectedCount() == 0 || row < 0)
        return;
    strContCol7 = m_contList.GetItemText(row, 0);
    CString* columns[] = {&strContCol1, &strContCol2, &strContCol3, &strContCol4, &strContCol5, &strContCol6};
    for (int column = 1; column < 7; ++column)
        *columns[column - 1] = m_contList.GetItemText(row, column);
    strContID = m_contIds[static_cast<size_t>(row)];
}

void CMaterialDlg::OnClickItemList(NMHDR*, LRESULT* result)
{
    *result = 0;
    ItemListCtrlSelect();
}

void CMaterialDlg::OnItemchangedItemList(NMHDR*, LRESULT* result)
{
    *result = 0;
    ItemListCtrlSelect();
}

void CMaterialDlg::OnClickContList(NMHDR*, LRESULT* result)
{
    *result = 0;
    ContListCtrlSelect();
}

BOOL CMaterialDlg::CheckItemSelected(const CString& text)
{
    if (!strItemID.IsEmpty())
        return TRUE;
    ShowNotice(this, {text, NoticeIcon::None, "温馨提示"});
    return FALSE;
}

BOOL CMaterialDlg::CheckContSelected()
{
    if (!CheckItemSelected("请选择要操作的入库条目！"))
        return FALSE;
    if (m_bContSelected && m_contList.GetSelectedCount() > 0)
        return TRUE;
    ShowNotice(this, {"请选择要操作的入库详单！", NoticeIcon::None, "温馨提示"});
    return FALSE;
}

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
    std::vector<int> rows;
    for (int row = m_itemList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_itemList.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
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

void CMaterialDlg::AfterContForm()
{
    FillContListCtrl(strItemID);
    m_bContSelected = FALSE;
    for (int id : {IDC_DELETE_CONT, IDC_MODIFY_CONT})
        GetDlgItem(id)->EnableWindow(FALSE);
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
    const int taken = CMaContDlg::SubtractStock(code, strItemCol2, amount);
    if (taken != StockLedger::kDone)
        return taken;
    CString sql;
    sql.Format("DELETE ENTERCONTENT WHERE ID = '%s'", DoubleQuotes(lineId));
    CAdoUtil::ExecuteNonQuerySql(sql);
    return guard.Commit() ? StockLedger::kDone : StockLedger::kFailed;
}

void CMaterialDlg::OnDeleteCont()
{
    if (!CheckContSelected())
        return;
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    std::vector<int> rows;
    for (int row = m_contList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_contList.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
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
