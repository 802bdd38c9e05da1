#include "estatecore/stockstaff/CExportMa.h"

#include "estatecore/core/Notice.h"
#include "estatecore/stockstaff/CExportCont.h"
#include "estatecore/stockstaff/CExportItem.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_ITEMS = 3043,
    IDC_CONTS = 3042,
    IDC_ADD_ITEM = 3045,
    IDC_MODIFY_ITEM = 3046,
    IDC_DELETE_ITEM = 3047,
    IDC_ADD_CONT = 3048,
    IDC_MODIFY_CONT = 3049,
    IDC_DELETE_CONT = 3050
};

}  // namespace

CString CExportMa::strItemID, CExportMa::m_strItemCol1, CExportMa::m_strItemCol2, CExportMa::m_strItemCol3,
    CExportMa::m_strItemCol4, CExportMa::m_strItemCol5, CExportMa::m_strItemCol6, CExportMa::m_strItemCol7;
CString CExportMa::m_strContCol1, CExportMa::m_strContCol2, CExportMa::m_strContCol3, CExportMa::m_strContCol4,
    CExportMa::m_strContCol5, CExportMa::m_strContCol6;
CString CExportMa::m_strContID;
int CExportMa::m_bModifyItemMode = 0;
int CExportMa::m_bModifyContMode = 0;

BEGIN_MESSAGE_MAP(CExportMa, CBusinessDlg)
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

void CExportMa::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ITEMS, m_itemList);
    DDX_Control(dx, IDC_CONTS, m_contList);
}

BOOL CExportMa::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::FillListHeader(&m_itemList, "单据号,仓库,领用人,领用部门,用途,出库日期,备注", 80);
    CViewKitHelper::FillListHeader(&m_contList, "物品代号,名称,数量,单价,金额,备注", 80);
    for (CListCtrl* list : {static_cast<CListCtrl*>(&m_itemList), static_cast<CListCtrl*>(&m_contList)})
        CViewKitHelper::SetStyle(list, 16763799, 16763799, 0);
    initDlg();
    return TRUE;
}

void CExportMa::initDlg()
{
    m_bContSelected = FALSE;
    FillItemListCtrl();
    ModifyState(0);
}

void CExportMa::ModifyState(int on)
{
    for (int id : {IDC_DELETE_ITEM, IDC_MODIFY_ITEM, IDC_ADD_CONT})
        GetDlgItem(id)->EnableWindow(on == 1);
    for (int id : {IDC_DELETE_CONT, IDC_MODIFY_CONT})
        GetDlgItem(id)->EnableWindow(m_bContSelected);
    GetDlgItem(IDC_ADD_ITEM)->EnableWindow(TRUE);
}

void CExportMa::FillItemListCtrl()
{
    m_itemList.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows("SELECT DOCNUMBER,DEPOT,PERSON,USEDEPT,PURPOSE, EXPORTDATE,REMARK FROM EXPORTMATERIAL", rows);
    for (const auto& row : rows) {
        const int index = m_itemList.InsertItem(m_itemList.GetItemCount(), row[0]);
        for (int column = 1; column < 7; ++column)
            m_itemList.SetItemText(index, column, row[static_cast<size_t>(column)]);
    }
}

void CExportMa::FillContListCtrl(CString id)
{
    m_contList.DeleteAllItems();
    m_contIds.clear();
    CString sql;
    sql.Format("SELECT CODENAME,NAME,AMOUNT,UNITPRICE,MONEY,REMARK,ID FROM EXPORTCONTENT WHERE PID = '%s'",
               DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int index = m_contList.InsertItem(m_contList.GetItemCount(), row[0]);
        for (int column = 1; column < 6; ++column)
            m_contList.SetItemText(index, column, row[static_cast<size_t>(column)]);
        m_contIds.push_back(row[6]);
    }
}

void CExportMa::ItemListCtrlSelect()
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
    sql.Format("SELECT ID FROM EXPORTMATERIAL WHERE DOCNUMBER = '%s'", DoubleQuotes(m_itemList.GetItemText(row, 0)));
    strItemID = CAdoUtil::ExecuteString(sql);
    FillContListCtrl(strItemID);
    CString* columns[] = {&m_strItemCol1, &m_strItemCol2, &m_strItemCol3, &m_strItemCol4,
                          &m_strItemCol5, &m_strItemCol6, &m_strItemCol7};
    for (int column = 0; column < 7; ++column)
        *columns[column] = m_itemList.GetItemText(row, column);
}

void CExportMa::ContListCtrlSelect()
{
    m_bContSelected = TRUE;
    ModifyState(1);
    const int row = m_contList.GetSelectionMark();
    if (m_contList.GetSelectedCount() == 0 || row < 0)
        return;
    m_strContCol6 = m_contList.GetItemText(row, 0);
    CString* columns[] = {&m_strContCol1, &m_strContCol2, &m_strContCol3, &m_strContCol4, &m_strContCol5};
    for (int column = 1; column < 6; ++column)
        *columns[column - 1] = m_contList.GetItemText(row, column);
    m_strContID = m_contIds[static_cast<size_t>(row)];
}

void CExportMa::OnClickItemList(NMHDR*, LRESULT* result)
{
    *result = 0;
    ItemListCtrlSelect();
}

void CExportMa::OnItemchangedItemList(NMHDR*, LRESULT* result)
{
    *result = 0;
    ItemListCtrlSelect();
}

void CExportMa::OnClickContList(NMHDR*, LRESULT* result)
{
    *result = 0;
    ContListCtrlSelect();
}

BOOL CExportMa::CheckItemSelected(const CString& text)
{
    if (!strItemID.IsEmpty())
        return TRUE;
    ShowNotice(this, {text, NoticeIcon::None, "温馨提示"});
    return FALSE;
}

BOOL CExportMa::CheckContSelected()
{
    if (!CheckItemSelected("请选择要操作的出库条目！"))
        return FALSE;
    if (m_bContSelected && m_contList.GetSelectedCount() > 0)
        return TRUE;
    ShowNotice(this, {"请选择要操作的出库详单！", NoticeIcon::None, "温馨提示"});
    return FALSE;
}

void CExportMa::OnAddItem()
{
    m_bModifyItemMode = 0;
    CExportItem form(this);
    form.DoModal();
    FillItemListCtrl();
}

void CExportMa::OnModifyItem()
{
    if (!CheckItemSelected("请选择要操作的条目！"))
        return;
    m_bModifyItemMode = 1;
    CExportItem form(this);
    form.DoModal();
    FillItemListCtrl();
}

BOOL CExportMa::MyDeleteItem(CString number)
{
    CString sql;
    sql.Format("DELETE EXPORTMATERIAL WHERE DOCNUMBER = '%s'", DoubleQuotes(number));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

void CExportMa::AddStockByPID(CString id)
{
    CString sql;
    sql.Format("SELECT DEPOT FROM EXPORTMATERIAL WHERE ID = '%s'", DoubleQuotes(id));
    const CString depot = CAdoUtil::ExecuteString(sql);
    sql.Format("SELECT CODENAME, AMOUNT FROM EXPORTCONTENT WHERE PID = '%s'", DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        CExportCont::AddStock(row[0], depot, LeadingNumber(row[1]));
}

void CExportMa::DeleteContByNumber(CString number)
{
    CString sql;
    sql.Format("SELECT ID FROM EXPORTMATERIAL WHERE DOCNUMBER = '%s'", DoubleQuotes(number));
    const CString id = CAdoUtil::ExecuteString(sql);
    if (id.IsEmpty())
        return;
    AddStockByPID(id);
    sql.Format("DELETE EXPORTCONTENT WHERE PID = '%s'", DoubleQuotes(id));
    CAdoUtil::ExecuteNonQuerySql(sql);
}

void CExportMa::OnDeleteItem()
{
    if (!CheckItemSelected("请选择要操作的条目！"))
        return;
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    std::vector<int> rows;
    for (int row = m_itemList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_itemList.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    {
        CTransactionGuard guard;
        for (int row : rows) {
            CString number = m_itemList.GetItemText(row, 0);
            number.Trim();
            DeleteContByNumber(number);
            MyDeleteItem(number);
        }
        if (!guard.Commit()) {
            ShowNotice(this, WriteFailed("删除失败！", guard.GetLastError()));
            return;
        }
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_itemList.DeleteItem(*row);
    m_contList.DeleteAllItems();
    m_contIds.clear();
    strItemID = "";
    m_bContSelected = FALSE;
    ModifyState(0);
}

void CExportMa::AfterContForm()
{
    FillContListCtrl(strItemID);
    m_bContSelected = FALSE;
    for (int id : {IDC_DELETE_CONT, IDC_MODIFY_CONT})
        GetDlgItem(id)->EnableWindow(FALSE);
}

void CExportMa::OnAddCont()
{
    m_bModifyContMode = 0;
    if (strItemID.IsEmpty()) {
        ShowNotice(this, {"请选择或新建出库项目，再填充出库详单！", NoticeIcon::None, "提示"});
        return;
    }
    CExportCont form(this);
    form.DoModal();
    AfterContForm();
}

void CExportMa::OnModifyCont()
{
    if (!CheckContSelected())
        return;
    m_bModifyContMode = 1;
    CExportCont form(this);
    form.DoModal();
    AfterContForm();
}

BOOL CExportMa::DeleteCont(CString lineId, CString code, int amount)
{
    CString sql;
    sql.Format("DELETE EXPORTCONTENT WHERE ID = '%s'", DoubleQuotes(lineId));
    return CAdoUtil::ExecuteNonQuerySql(sql) && CExportCont::AddStock(code, m_strItemCol2, amount);
}

void CExportMa::OnDeleteCont()
{
    if (!CheckContSelected())
        return;
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    std::vector<int> rows;
    for (int row = m_contList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_contList.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    {
        CTransactionGuard guard;
        for (int row : rows) {
            CString code = m_contList.GetItemText(row, 0);
            CString amount = m_contList.GetItemText(row, 2);
            code.Trim();
            amount.Trim();
            DeleteCont(m_contIds[static_cast<size_t>(row)], code, LeadingNumber(amount));
        }
        if (!guard.Commit()) {
            ShowNotice(this, WriteFailed("删除失败！", guard.GetLastError()));
            return;
        }
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_contList.DeleteItem(*row);
        m_contIds.erase(m_contIds.begin() + *row);
    }
    m_bContSelected = FALSE;
    for (int id : {IDC_DELETE_CONT, IDC_MODIFY_CONT})
        GetDlgItem(id)->EnableWindow(FALSE);
}
