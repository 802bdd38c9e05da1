/*
 * Adds the fee-item side to the shared CFeeBalanceDlg: a checkable tree of fee items whose checked
 * entries become two quoted IN lists, one of their item data and one of their texts.
 * WriteSelection builds both; it passes the data list to FillTempTable and keeps the text list in
 * m_names. RefundCondition quotes m_names, so it is right only after WriteSelection has run for
 * the same selection.
 */
#include "estatecore/queries/CQueryStatDlg.h"

#include "estatecore/collection/FeeRecords.h"
#include "platform/rowgate/RowGate.h"

BEGIN_MESSAGE_MAP(CQueryStatDlg, CFeeBalanceDlg)
    ON_NOTIFY(NM_CLICK, 19149, OnClickFeeTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, 19149, OnItemexpandingFeeTree)
END_MESSAGE_MAP()

HTREEITEM CQueryStatDlg::AddItem(HTREEITEM parent, const CString& text, const CString& data)
{
    HTREEITEM item = m_tree.InsertItem(text, parent);
    m_tree.SetItemData(item, m_data.Keep(data));
    m_tree.SetCheck(item, TRUE);
    return item;
}

void CQueryStatDlg::FillTree()
{
    // GetAllFeeID and GetAllNames start at the root's children, so this "%" does not get into
    // either list.
    HTREEITEM root = AddItem(TVI_ROOT, "所有费用", "%");
    CAdoRows rows;
    CAdoUtil::ReadRows("SELECT NAME,ID FROM CHARGEITEM UNION ALL SELECT CHARGENAME, ID FROM WATERCHARGEITEM UNION ALL "
                       "SELECT NI.NAME, NI.ID FROM NBFEEITEM NI WHERE NI.STOP = '0'",
                       rows);
    for (const auto& row : rows)
        AddItem(root, row[0], row[1]);
    // These two fees come from no item table, so the text doubles as the item data and appears in
    // both lists.
    AddItem(root, "车位费", "车位费");
    AddItem(root, "装修费", "装修费");
}

void CQueryStatDlg::OnClickFeeTree(NMHDR*, LRESULT* result)
{
    ClickTree(result);
}

void CQueryStatDlg::OnItemexpandingFeeTree(NMHDR*, LRESULT* result)
{
    ExpandTree(result);
}

CString CQueryStatDlg::GetAllFeeID()
{
    // The leading '' keeps the IN list valid SQL with nothing checked; items 3 and 8 give
    // '','3','8'.
    CString ids = "''";
    HTREEITEM root = m_tree.GetRootItem();
    for (HTREEITEM item = root ? m_tree.GetChildItem(root) : nullptr; item; item = m_tree.GetNextSiblingItem(item)) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        if (m_tree.GetCheck(item))
            ids += ",'" + DoubleQuotes(CItemTexts::Of(m_tree.GetItemData(item))) + "'";
    }
    return ids;
}

CString CQueryStatDlg::GetAllNames() const
{
    CString names = "''";
    HTREEITEM root = m_tree.GetRootItem();
    for (HTREEITEM item = root ? m_tree.GetChildItem(root) : nullptr; item; item = m_tree.GetNextSiblingItem(item)) {
        if (m_tree.GetCheck(item))
            names += ",'" + DoubleQuotes(m_tree.GetItemText(item)) + "'";
    }
    return names;
}

BOOL CQueryStatDlg::WriteSelection()
{
    m_names = GetAllNames();
    return FillTempTable("temptable", GetAllFeeID());
}

CString CQueryStatDlg::RefundCondition() const
{
    // The quotes in the search demand the whole name. Once it is checked, the like also takes
    // names with a prefix, such as '东区车位费'.
    const BOOL carSpaces = m_names.Find("'车位费'") >= 0;
    return " and (rec.name in (" + m_names + ")" + (carSpaces ? " or rec.name like '%车位费'" : "") + ")";
}

const char* const* CQueryStatDlg::DepositLabels() const
{
    static const char* const labels[] = {"退业主装修保证金合计", "退施工单位保证金合计", "退装修出入证押金合计",
                                         "退垃圾清运保证金合计"};
    return labels;
}
