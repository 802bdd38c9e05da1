#include "estatecore/stockstaff/CStockDocumentDlg.h"

#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

void CStockDocumentDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, m_layout.items, m_itemList);
    DDX_Control(dx, m_layout.conts, m_contList);
}

BOOL CStockDocumentDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::FillListHeader(&m_itemList, m_layout.itemTitles, 80);
    CViewKitHelper::FillListHeader(&m_contList, m_layout.contTitles, 80);
    for (CListCtrl* list : {static_cast<CListCtrl*>(&m_itemList), static_cast<CListCtrl*>(&m_contList)})
        CViewKitHelper::SetStyle(list, 16763799, 16763799, 0);
    initDlg();
    return TRUE;
}

void CStockDocumentDlg::initDlg()
{
    m_bContSelected = FALSE;
    FillItemListCtrl();
    ModifyState(0);
}

void CStockDocumentDlg::ModifyState(int on)
{
    for (int id : {m_layout.deleteItem, m_layout.modifyItem, m_layout.addCont})
        GetDlgItem(id)->EnableWindow(on == 1);
    for (int id : {m_layout.deleteCont, m_layout.modifyCont})
        GetDlgItem(id)->EnableWindow(m_bContSelected);
    GetDlgItem(m_layout.addItem)->EnableWindow(TRUE);
}

void CStockDocumentDlg::FillItemListCtrl()
{
    m_itemList.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows(m_layout.itemQuery, rows);
    const int columns = static_cast<int>(m_layout.itemColumns.size());
    for (const auto& row : rows) {
        const int index = m_itemList.InsertItem(m_itemList.GetItemCount(), row[0]);
        for (int column = 1; column < columns; ++column)
            m_itemList.SetItemText(index, column, row[static_cast<size_t>(column)]);
    }
}

void CStockDocumentDlg::FillContListCtrl(CString id)
{
    m_contList.DeleteAllItems();
    m_contIds.clear();
    CString sql;
    sql.Format(m_layout.contQuery, DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    const size_t columns = m_layout.contColumns.size();
    for (const auto& row : rows) {
        const int index = m_contList.InsertItem(m_contList.GetItemCount(), row[0]);
        for (size_t column = 1; column < columns; ++column)
            m_contList.SetItemText(index, static_cast<int>(column), row[column]);
        m_contIds.push_back(row[columns]);
    }
}

void CStockDocumentDlg::ItemListCtrlSelect()
{
    if (m_itemList.GetSelectedCount() == 0) {
        *m_layout.itemId = "";
        return;
    }
    ModifyState(1);
    const int row = m_itemList.GetSelectionMark();
    if (row < 0)
        return;
    CString sql;
    sql.Format(m_layout.idQuery, DoubleQuotes(m_itemList.GetItemText(row, 0)));
    *m_layout.itemId = CAdoUtil::ExecuteString(sql);
    FillContListCtrl(*m_layout.itemId);
    for (size_t column = 0; column < m_layout.itemColumns.size(); ++column)
        *m_layout.itemColumns[column] = m_itemList.GetItemText(row, static_cast<int>(column));
}

void CStockDocumentDlg::ContListCtrlSelect()
{
    m_bContSelected = TRUE;
    ModifyState(1);
    const int row = m_contList.GetSelectionMark();
    if (m_contList.GetSelectedCount() == 0 || row < 0)
        return;
    const size_t columns = m_layout.contColumns.size();
    *m_layout.contColumns[columns - 1] = m_contList.GetItemText(row, 0);
    for (size_t column = 1; column < columns; ++column)
        *m_layout.contColumns[column - 1] = m_contList.GetItemText(row, static_cast<int>(column));
    *m_layout.contId = m_contIds[static_cast<size_t>(row)];
}

void CStockDocumentDlg::OnClickItemList(NMHDR*, LRESULT* result)
{
    *result = 0;
    ItemListCtrlSelect();
}

void CStockDocumentDlg::OnItemchangedItemList(NMHDR*, LRESULT* result)
{
    *result = 0;
    ItemListCtrlSelect();
}

void CStockDocumentDlg::OnClickContList(NMHDR*, LRESULT* result)
{
    *result = 0;
    ContListCtrlSelect();
}

BOOL CStockDocumentDlg::CheckItemSelected(const CString& text)
{
    if (!m_layout.itemId->IsEmpty())
        return TRUE;
    ShowNotice(this, {text, NoticeIcon::None, "温馨提示"});
    return FALSE;
}

BOOL CStockDocumentDlg::CheckContSelected()
{
    if (!CheckItemSelected("请选择要操作的" + CString(m_layout.direction) + "条目！"))
        return FALSE;
    if (m_bContSelected && m_contList.GetSelectedCount() > 0)
        return TRUE;
    ShowNotice(this, {"请选择要操作的" + CString(m_layout.direction) + "详单！", NoticeIcon::None, "温馨提示"});
    return FALSE;
}

void CStockDocumentDlg::AfterContForm()
{
    FillContListCtrl(*m_layout.itemId);
    m_bContSelected = FALSE;
    for (int id : {m_layout.deleteCont, m_layout.modifyCont})
        GetDlgItem(id)->EnableWindow(FALSE);
}
