/*
 * Lets the operator choose which charge items a room has, working on a list in memory until Save.
 * OnInitDialog loads the items on offer and those the room holds, and remembers the latter in
 * m_read. Adding and removing change only the room's list, though removal first asks whether the
 * item has been collected. OnSave compares the list with m_read and writes just the differences.
 */
#include "estatecore/charges/CAddChargeDlg.h"

#include "estatecore/charges/ChargeAssignment.h"
#include "estatecore/charges/ChargeItemWrites.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>

namespace {

enum : int {
    IDC_ALL_ITEMS = 3155,
    IDC_ROOM_ITEMS = 3159,
    IDC_ADD_ALL = 3130,
    IDC_ADD_ONE = 3139,
    IDC_REMOVE_ALL = 3127,
    IDC_REMOVE_ONE = 3140,
    IDC_SAVE = 3147
};

}  // namespace

BEGIN_MESSAGE_MAP(CAddChargeDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD_ALL, OnAddAll)
    ON_BN_CLICKED(IDC_ADD_ONE, OnAddOne)
    ON_BN_CLICKED(IDC_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(IDC_REMOVE_ONE, OnRemoveOne)
    ON_BN_CLICKED(IDC_SAVE, OnSave)
    ON_BN_CLICKED(3003, OnCloseButton)
END_MESSAGE_MAP()

void CAddChargeDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ALL_ITEMS, m_allItems);
    DDX_Control(dx, IDC_ROOM_ITEMS, m_roomItems);
}

BOOL CAddChargeDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    m_roomItems.InsertColumn(0, "收费项目", LVCFMT_LEFT, 160);
    CAdoRows rows;
    // Only items not stopped are on offer. The union keeps duplicates, so a name found in both
    // tables appears twice.
    CAdoUtil::ReadRows("select name from chargeitem where stop = 0 "
                       "union all select chargename from waterchargeitem where stop = 0",
                       rows);
    for (const auto& row : rows)
        m_allItems.AddString(row[0]);
    CString sql;
    // Sorted by name within each table: remove-all stops at the first item in use from the top, so the
    // order must not be left to the engine.
    sql.Format("select name from (select distinct chargetype name, 0 kind from usercharge where roomid = '%s' "
               "and style <> '车位费' union all select distinct chargename, 1 from usermeter where roomid = '%s') "
               "items order by kind, name",
               DoubleQuotes(m_strRoomID), DoubleQuotes(m_strRoomID));
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        // Every row goes in at the top, so the list shows the query's order reversed: A, B, W is
        // displayed as W, B, A. Remove-all therefore starts with the last row of the query.
        m_roomItems.InsertItem(0, row[0]);
        m_read.push_back(row[0]);
    }
    return TRUE;
}

BOOL CAddChargeDlg::RoomHolds(const CString& name) const
{
    for (int row = 0; row < m_roomItems.GetItemCount(); ++row) {
        if (m_roomItems.GetItemText(row, 0) == name)
            return TRUE;
    }
    return FALSE;
}

void CAddChargeDlg::Append(const CString& name)
{
    m_roomItems.InsertItem(m_roomItems.GetItemCount(), name);
}

void CAddChargeDlg::OnAddAll()
{
    for (int index = 0; index < m_allItems.GetCount(); ++index) {
        CString name;
        m_allItems.GetText(index, name);
        // Checked against the growing list, so a name that is on offer twice is still added once.
        if (!RoomHolds(name))
            Append(name);
    }
}

void CAddChargeDlg::OnAddOne()
{
    const int index = m_allItems.GetCurSel();
    if (index < 0)
        return;
    CString name;
    m_allItems.GetText(index, name);
    if (RoomHolds(name))
        ShowNotice(this, {"该费用已经加入，请核实！", NoticeIcon::Information, "提示"});
    else
        Append(name);
}

// Shows the refusal itself, so callers only have to stop when it returns FALSE.
BOOL CAddChargeDlg::Removable(const CString& name)
{
    if (!ItemCollected(m_strRoomID, name))
        return TRUE;
    ShowNotice(this, ItemCollectedRefusal(name));
    return FALSE;
}

void CAddChargeDlg::OnRemoveAll()
{
    if (m_roomItems.GetItemCount() == 0)
        return;
    if (ShowNotice(this, {"确认要移除用户的全部费用吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return;
    // Deleting row 0 moves the next item up into its place, so the loop always looks at row 0. It
    // stops at the first collected item; those already taken out stay out of the list.
    while (m_roomItems.GetItemCount() > 0 && Removable(m_roomItems.GetItemText(0, 0)))
        m_roomItems.DeleteItem(0);
}

void CAddChargeDlg::OnRemoveOne()
{
    // GetNextItem searches after the given row, and a deletion moves the following rows up by one.
    // With rows 1 and 2 selected, deleting 1 turns the old row 2 into row 1, and searching from 0
    // finds it.
    for (int row = m_roomItems.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_roomItems.GetNextItem(row - 1, LVNI_SELECTED)) {
        if (!Removable(m_roomItems.GetItemText(row, 0)))
            return;
        m_roomItems.DeleteItem(row);
    }
}

void CAddChargeDlg::OnSave()
{
    if (!IsEditLegit(this))
        return;
    // Only the items the operator added or removed: another desk's changes
    // to the others stand.
    RoomItems items{m_strRoomID, {}};
    for (int index = 0; index < m_allItems.GetCount(); ++index) {
        CString name;
        m_allItems.GetText(index, name);
        const bool held = RoomHolds(name) != FALSE;
        // An item counts as changed when its presence now differs from its presence in m_read. One
        // added goes in with held true, one removed with held false, and one added and removed
        // again not at all.
        if (held != (std::find(m_read.begin(), m_read.end(), name) != m_read.end()))
            items.items.push_back({name, held});
    }
    std::vector<CString> roomsWithoutStart;
    // On failure m_read stays as it was, so the next Save sends the same changes again.
    if (Notice failed = SaveRoomItems(items, roomsWithoutStart)) {
        ShowNotice(this, failed);
        return;
    }
    // What was just saved becomes the new basis for comparison; otherwise a second Save would
    // repeat these changes.
    m_read.clear();
    for (int row = 0; row < m_roomItems.GetItemCount(); ++row)
        m_read.push_back(m_roomItems.GetItemText(row, 0));
    ShowNotice(this, AssignedNotice("你的记录已经成功保存。", roomsWithoutStart));
}

BOOL RunAddChargeDlg(const RoomContext& room)
{
    CAddChargeDlg dialog(nullptr);
    // The room must be set before DoModal, because OnInitDialog puts it into its query.
    dialog.SetRoomID(room.roomNum);
    dialog.DoModal();
    return TRUE;
}
