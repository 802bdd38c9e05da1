/*
 * Adds the room side to the shared CFeeBalanceDlg: the user checks cells in the estate tree and
 * the statistics cover their rooms. WriteSelection stores the checked cells in m_cells and passes
 * them to FillTempTable, and both conditions quote m_cells, so it has to run before them.
 */
#include "estatecore/queries/CStatChargeDlg.h"

#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/DialogFunctions.h"
#include "viewkit/CViewKitHelper.h"

BEGIN_MESSAGE_MAP(CStatChargeDlg, CFeeBalanceDlg)
    ON_NOTIFY(NM_CLICK, 19075, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, 19075, OnItemexpandingEstateTree)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CStatChargeDlg::FillTree()
{
    FillEstateTree(&m_tree, m_data, 1, FALSE, 3);
}

void CStatChargeDlg::OnShowWindow(BOOL show, UINT status)
{
    CFeeBalanceDlg::OnShowWindow(show, status);
    // Runs whenever the window is shown or hidden, so a selection made before does not outlast
    // that.
    if (HTREEITEM root = m_tree.GetRootItem())
        CViewKitHelper::SetAllCheck(&m_tree, root, TRUE);
}

void CStatChargeDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    ClickTree(result);
}

void CStatChargeDlg::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    ExpandTree(result);
}

BOOL CStatChargeDlg::WriteSelection()
{
    m_cells = GetCheckedCellIDs(&m_tree);
    return FillTempTable("temptable", m_cells);
}

CString CStatChargeDlg::RefundCondition() const
{
    // Refunds carry the room number, so the cells are resolved to r.num here, while
    // DepositCondition compares f.pid with room.id.
    return " and re.roomid in (select r.num from room r where r.pid in(" + m_cells + "))";
}

CString CStatChargeDlg::DepositCondition() const
{
    return " and f.pid in (select room.id from room where room.pid in(" + m_cells + "))";
}

const char* const* CStatChargeDlg::DepositLabels() const
{
    static const char* const labels[] = {"退业主保证金合计", "退施工保证金合计", "退装修出入证押金合计",
                                         "退垃圾清运保证金合计"};
    return labels;
}
