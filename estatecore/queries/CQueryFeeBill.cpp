/*
 * Adds the choice of rooms to the bill query of CBillQueryDlg: an estate tree, a second check-box
 * tree, a room-name filter and the SQL conditions made from them. The base class receives these
 * through the overrides PayerTable, RoomNameCondition and PlaceCondition. Both conditions start
 * with " AND " and name the room table as R, so the query they are appended to must have a WHERE
 * clause and use that alias.
 */
#include "estatecore/queries/CQueryFeeBill.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/afx/win/Controls.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_ESTATE_TREE = 19075,
    IDC_FEE_TREE = 19140,
    IDC_ROOMNAME_CHECK = 19078,
    IDC_ROOMNAME = 19170,
    IDC_SELECT = 3041,
    IDC_UNSELECT = 3147
};

}  // namespace

BEGIN_MESSAGE_MAP(CQueryFeeBill, CBillQueryDlg)
    ON_NOTIFY(NM_CLICK, IDC_ESTATE_TREE, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_ESTATE_TREE, OnItemexpandingEstateTree)
    ON_NOTIFY(NM_CLICK, IDC_FEE_TREE, OnClickFeetypeTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_FEE_TREE, OnItemexpandingFeetypeTree)
    ON_BN_CLICKED(IDC_ROOMNAME_CHECK, OnRoomnameCheck)
    ON_BN_CLICKED(IDC_SELECT, OnSelectButton)
    ON_BN_CLICKED(IDC_UNSELECT, OnCancelButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CQueryFeeBill::CQueryFeeBill(CWnd* parent)
    : CBillQueryDlg(20018, {{"收费单据", "0"}, {"欠费单据", "1"}, {"退款单据", "2"}}, parent)
{
}

void CQueryFeeBill::DoDataExchange(CDataExchange* dx)
{
    CBillQueryDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ESTATE_TREE, m_estateTree);
    DDX_Control(dx, IDC_FEE_TREE, m_feeTree);
    DDX_Control(dx, IDC_ROOMNAME, m_roomNameEdit);
}

BOOL CQueryFeeBill::OnInitDialog()
{
    CBillQueryDlg::OnInitDialog();
    for (CTreeCtrl* tree : {&m_estateTree, &m_feeTree}) {
        // Switching the style off and on makes the tree set up its check-box images, which for the
        // estate tree has to happen before FillEstateTree inserts the items.
        tree->ModifyStyle(TVS_CHECKBOXES, 0);
        tree->ModifyStyle(0, TVS_CHECKBOXES);
    }
    FillEstateTree(&m_estateTree, m_estateData, 1, FALSE, 3);
    GetDlgItem(IDC_ROOMNAME)->EnableWindow(FALSE);
    CheckRootItems(&m_feeTree, TRUE);
    return TRUE;
}

// Runs on hiding as well as on showing, since show is not tested, and passes the estate tree's
// root to be checked each time.
void CQueryFeeBill::OnShowWindow(BOOL show, UINT status)
{
    CBillQueryDlg::OnShowWindow(show, status);
    CViewKitHelper::SetAllCheck(&m_estateTree, m_estateTree.GetRootItem(), TRUE);
}

CString CQueryFeeBill::RoomNameCondition() const
{
    const CString roomName = Filter(IDC_ROOMNAME_CHECK, IDC_ROOMNAME);
    // "%" means that the filter adds no condition. Otherwise the name matches from its beginning:
    // A1 becomes LIKE 'A1%', the doubled percent sign being Format's way to write one.
    if (roomName == "%")
        return CString();
    CString condition;
    condition.Format(" AND R.NAME LIKE '%s%%' escape '\\'", LikeLiteral(roomName));
    return condition;
}

CString CQueryFeeBill::PlaceCondition()
{
    // The checked cells are read from the tree at each call, so the condition reflects the checks
    // of that moment.
    return " AND R.PID IN (" + GetCheckedCellIDs(&m_estateTree) + ")";
}

void CQueryFeeBill::OnRoomnameCheck()
{
    EnableEditCheck(static_cast<CEdit*>(GetDlgItem(IDC_ROOMNAME)), IsDlgButtonChecked(IDC_ROOMNAME_CHECK));
}

void CQueryFeeBill::OnSelectButton()
{
    CheckRootItems(&m_feeTree, TRUE);
}

void CQueryFeeBill::OnCancelButton()
{
    CheckRootItems(&m_feeTree, FALSE);
}

void CQueryFeeBill::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_estateTree);
    *result = 0;
}

void CQueryFeeBill::OnClickFeetypeTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_feeTree);
    *result = 0;
}

void CQueryFeeBill::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = m_estateTree.GetSelectedItem())
        OnTreeCheckClick(&m_estateTree, item, FALSE);
    *result = 0;
}

void CQueryFeeBill::OnItemexpandingFeetypeTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = m_feeTree.GetSelectedItem())
        OnTreeCheckClick(&m_feeTree, item, FALSE);
    *result = 0;
}
