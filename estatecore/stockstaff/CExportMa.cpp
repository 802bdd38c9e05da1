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

CExportMa::CExportMa(CWnd* parent)
    : CStockDocumentDlg(
          3007,
          {IDC_ITEMS,
           IDC_CONTS,
           IDC_ADD_ITEM,
           IDC_MODIFY_ITEM,
           IDC_DELETE_ITEM,
           IDC_ADD_CONT,
           IDC_MODIFY_CONT,
           IDC_DELETE_CONT,
           "单据号,仓库,领用人,领用部门,用途,出库日期,备注",
           "物品代号,名称,数量,单价,金额,备注",
           "SELECT DOCNUMBER,DEPOT,PERSON,USEDEPT,PURPOSE, EXPORTDATE,REMARK FROM EXPORTMATERIAL",
           "SELECT CODENAME,NAME,AMOUNT,UNITPRICE,MONEY,REMARK,ID FROM EXPORTCONTENT WHERE PID = '%s'",
           "SELECT ID FROM EXPORTMATERIAL WHERE DOCNUMBER = '%s'",
           "出库",
           &strItemID,
           {&m_strItemCol1, &m_strItemCol2, &m_strItemCol3, &m_strItemCol4, &m_strItemCol5, &m_strItemCol6,
            &m_strItemCol7},
           {&m_strContCol1, &m_strContCol2, &m_strContCol3, &m_strContCol4, &m_strContCol5, &m_strContCol6},
           &m_strContID},
          parent)
{
}

BEGIN_MESSAGE_MAP(CExportMa, CStockDocumentDlg)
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
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_itemList);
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
    if (!StockLedger::RemoveLine("EXPORTCONTENT", lineId))
        return FALSE;
    CExportCont::AddStock(code, m_strItemCol2, amount);
    return TRUE;
}

void CExportMa::OnDeleteCont()
{
    if (!CheckContSelected())
        return;
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_contList);
    BOOL gone = FALSE;
    BOOL committed = FALSE;
    CString reason;
    {
        CTransactionGuard guard;
        for (size_t k = 0; k < rows.size() && !gone; ++k) {
            CString code = m_contList.GetItemText(rows[k], 0);
            CString amount = m_contList.GetItemText(rows[k], 2);
            code.Trim();
            amount.Trim();
            gone = !DeleteCont(m_contIds[static_cast<size_t>(rows[k])], code, LeadingNumber(amount));
        }
        if (!gone)
            committed = guard.Commit();
        reason = guard.GetLastError();
    }
    if (gone) {
        ShowNotice(this, {StockLedger::kLineChangedMeanwhile, NoticeIcon::Warning, "提示"});
        return;
    }
    if (!committed) {
        ShowNotice(this, WriteFailed("删除失败！", reason));
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_contList.DeleteItem(*row);
        m_contIds.erase(m_contIds.begin() + *row);
    }
    m_bContSelected = FALSE;
    for (int id : {IDC_DELETE_CONT, IDC_MODIFY_CONT})
        GetDlgItem(id)->EnableWindow(FALSE);
}
