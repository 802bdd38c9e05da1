/*
 * Takes the meter readings of a single room. The tree is filled from the room's meters, a click on
 * a meter loads its counting order and last reading, and Save passes the typed reading with that
 * last reading to SaveRoomReading, which may refuse it. The room number has to be set before the
 * dialog runs, because the tree is built while it opens. A save works on the name, type and order
 * kept from the last click on a meter, while the menu commands in OnCommand work on the item
 * selected in the tree.
 */
#include "estatecore/charges/CInputReadingDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/CAddMeterDlg.h"
#include "estatecore/charges/ReadingWrites.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Menu.h"
#include "platform/rowgate/RowGate.h"

namespace {

// IDC_LAST and IDC_READING, 3145 and 3146, are the two ends of the kill-focus range in the message
// map, so they have to stay neighbours.
enum : int {
    IDC_ROOM = 3141,
    IDC_TREE = 3151,
    IDC_TYPE = 3143,
    IDC_NAME = 3144,
    IDC_LAST = 3145,
    IDC_LAST_TIME = 3149,
    IDC_READING = 3146,
    IDC_HINT = 3156,
    IDC_OK = 3138,
    IDC_BASE = 3165,
    IDC_CANCEL = 3147,
    IDC_QUERY = 3148
};

}  // namespace

BEGIN_MESSAGE_MAP(CInputReadingDlg, CBusinessDlg)
    ON_NOTIFY(NM_CLICK, IDC_TREE, OnClickMeterTree)
    ON_NOTIFY(NM_RCLICK, IDC_TREE, OnRclickMeterTree)
    ON_BN_CLICKED(IDC_OK, OnOkButton)
    ON_BN_CLICKED(IDC_BASE, OnInitButton)
    ON_BN_CLICKED(IDC_CANCEL, OnCancelButton)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_LAST, IDC_READING, OnKillfocusReading)
END_MESSAGE_MAP()

void CInputReadingDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_TREE, m_tree);
}

BOOL CInputReadingDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    for (int id : {IDC_ROOM, IDC_TYPE, IDC_NAME, IDC_LAST, IDC_LAST_TIME, IDC_READING})
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(40);
    // Nothing can be typed or saved until a meter is clicked. No method here enables IDC_LAST
    // again, so the last reading is for display only.
    for (int id : {IDC_READING, IDC_LAST, IDC_OK, IDC_BASE})
        GetDlgItem(id)->EnableWindow(FALSE);
    SetDlgItemText(IDC_OK, "确  定");
    SetDlgItemText(IDC_BASE, "用作底数");
    m_nNewMeter = 0;
    SetDlgItemText(IDC_ROOM, m_strRoomID);
    FillTree();
    // The tip lives on the tree it explains.
    m_tip.Create(&m_tree);
    m_tip.AddTool(&m_tree, "右击可以添加或删除用户的表哦！");
    return TRUE;
}

// Leaves one root per meter type. Item handles taken before the call are invalid afterwards, and
// the selection is gone.
void CInputReadingDlg::InitTree()
{
    m_tree.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows(
        "SELECT NAME FROM ENUMERATEVALUE WHERE PID IN(SELECT ID FROM ENUMERATEMAIN WHERE NAME = '表类型')", rows);
    for (const auto& row : rows)
        m_tree.InsertItem(row[0]);
}

// Depth is what tells a type from a meter: roots are types, children are meters. The click and
// menu handlers rely on this through GetParentItem.
void CInputReadingDlg::FillTree()
{
    InitTree();
    for (HTREEITEM type = m_tree.GetRootItem(); type; type = m_tree.GetNextSiblingItem(type)) {
        // "distinct" gives one node per charge name even when the join yields the name more than
        // once.
        CString sql;
        sql.Format("SELECT distinct WATERCHARGEITEM.chargeNAME FROM USERMETER,WATERCHARGEITEM WHERE ROOMID = '%s'\t\t\t"
                   "AND USERMETER.CHARGENAME = WATERCHARGEITEM.CHARGENAME AND TYPE = '%s' and stop = 0",
                   DoubleQuotes(m_strRoomID), DoubleQuotes(m_tree.GetItemText(type)));
        CAdoRows rows;
        CAdoUtil::ReadRows(sql, rows);
        for (const auto& row : rows)
            m_tree.InsertItem(row[0], type);
        m_tree.Expand(type, TVE_EXPAND);
    }
}

void CInputReadingDlg::OnClickMeterTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The entry is emptied and shut first, so a reading typed for the previous meter cannot be
    // saved under the next one.
    GetDlgItem(IDC_READING)->EnableWindow(FALSE);
    SetDlgItemText(IDC_READING, "");
    SetDlgItemText(IDC_LAST, "");
    HTREEITEM item = ItemUnderCursor(&m_tree);
    const BOOL meter = item && m_tree.GetParentItem(item);
    if (item)
        m_tree.SelectItem(item);
    GetDlgItem(IDC_OK)->EnableWindow(meter);
    GetDlgItem(IDC_BASE)->EnableWindow(meter);
    // A click on a type also forgets the chosen meter, and Save refuses while the name is empty. A
    // click beside the items keeps the name but leaves both buttons disabled.
    if (!meter) {
        if (item)
            m_strMeterName.Empty();
        return;
    }
    m_strMeterName = m_tree.GetItemText(item);
    m_strMeterType = m_tree.GetItemText(m_tree.GetParentItem(item));
    SetDlgItemText(IDC_NAME, m_strMeterName);
    SetDlgItemText(IDC_TYPE, m_strMeterType);
    CString sql;
    sql.Format("select rorder from waterchargeitem where chargename = '%s'", DoubleQuotes(m_strMeterName));
    m_strOrder = CAdoUtil::ExecuteString(sql);
    FillLastContent();
}

// The result is either empty or holds the reading at 0 and its time at 1, and is kept in
// m_lastRead for the next save. Empty means the meter has no reading yet: the entry is preset to 0
// and m_nNewMeter becomes 1, which turns the next OK into a base.
void CInputReadingDlg::FillLastContent()
{
    m_lastRead = LastRoomReading(m_strRoomID, m_strMeterType, m_strMeterName, m_strOrder == "DOWN");
    const std::vector<CString>& last = m_lastRead;
    if (last.empty()) {
        SetDlgItemText(IDC_HINT, "该表刚启用，请初始化读数！");
        SetDlgItemText(IDC_READING, "0");
        SetDlgItemText(IDC_LAST_TIME, "");
        m_nNewMeter = 1;
    } else {
        SetDlgItemText(IDC_HINT, "");
        SetDlgItemText(IDC_LAST, last[0]);
        SetDlgItemText(IDC_LAST_TIME, last[1]);
        m_nNewMeter = 0;
    }
    GetDlgItem(IDC_READING)->EnableWindow(TRUE);
}

void CInputReadingDlg::OnKillfocusReading(UINT id)
{
    if (id == IDC_LAST || id == IDC_READING)
        CheckNumberEdit(GetDlgItem(static_cast<int>(id)));
}

void CInputReadingDlg::OnOkButton()
{
    // A first reading has nothing to be measured against, so m_nNewMeter 1 gives Save(0), a base,
    // and 0 gives Save(1), an ordinary reading.
    Save(m_nNewMeter == 1 ? 0 : 1);
}

// A normal of 1 stores an ordinary reading, any other value a base. A refused save returns FALSE
// and leaves the typed text in place for correction.
BOOL CInputReadingDlg::Save(int normal)
{
    CString reading;
    CString last;
    GetDlgItemText(IDC_READING, reading);
    GetDlgItemText(IDC_LAST, last);
    if (m_strMeterName.IsEmpty()) {
        ShowNotice(this, {"请选择需要输入读数的表名！！", NoticeIcon::Warning, "提示"});
        return FALSE;
    }
    if (reading.IsEmpty()) {
        ShowNotice(this, {"请输入表的读数！", NoticeIcon::Warning, "提示"});
        return FALSE;
    }
    RoomReading typed;
    typed.room = m_strRoomID;
    typed.type = m_strMeterType;
    typed.name = m_strMeterName;
    typed.reading = reading;
    typed.last = last;
    // The last reading goes along as it was when shown, not as it may be by now.
    typed.listed = m_lastRead;
    typed.base = normal != 1;
    typed.countsDown = m_strOrder == "DOWN";
    typed.time = CStringHelper::GetCurTime();
    typed.operatorId = CPopedomMng::GetPopedomMng()->GetID();
    if (Notice refused = SaveRoomReading(typed)) {
        ShowNotice(this, refused);
        return FALSE;
    }
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    GetDlgItem(IDC_READING)->EnableWindow(FALSE);
    FillLastContent();
    SetDlgItemText(IDC_READING, "");
    return TRUE;
}

void CInputReadingDlg::OnInitButton()
{
    // A base is refused while the meter has unpaid readings, before anything is written.
    if (UnpaidReadings(m_strRoomID, m_strMeterName) > 0) {
        ShowNotice(this, {"该费用有欠费记录，请收费后再将该表用作表底数！", NoticeIcon::Information, "提示"});
        return;
    }
    Save(0);
}

void CInputReadingDlg::OnCancelButton()
{
    SetDlgItemText(IDC_READING, "");
    EndDialog(IDCANCEL);
}

void CInputReadingDlg::OnRclickMeterTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    HTREEITEM item = ItemUnderCursor(&m_tree);
    if (!item)
        return;
    // A right click does not move the tree's selection by itself, and OnCommand later reads the
    // selected item, so it is set before the menu opens.
    m_tree.SelectItem(item);
    CMenu menu;
    menu.CreatePopupMenu();
    if (m_tree.GetParentItem(item))
        menu.AppendMenu(MF_STRING, ID_DELETE_METER, "删除表");
    else
        menu.AppendMenu(MF_STRING, ID_ADD_METER, "添加表");
    CPoint cursor;
    GetCursorPos(&cursor);
    // Without TPM_RETURNCMD the choice comes back as a WM_COMMAND to this dialog, which OnCommand
    // picks up.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

BOOL CInputReadingDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT command = LOWORD(wParam);
    if (command == ID_ADD_METER || command == ID_DELETE_METER) {
        HTREEITEM selected = m_tree.GetSelectedItem();
        // The add entry is offered on types only, so the text is a meter type there and a charge
        // name when deleting.
        const CString text = selected ? m_tree.GetItemText(selected) : CString(command == ID_ADD_METER ? "水表" : "");
        if (m_strRoomID.IsEmpty()) {
            ShowNotice(this, {"请你输入用户住房号！", NoticeIcon::Information, "提示"});
        } else if (command == ID_ADD_METER) {
            CAddMeterDlg meter(this);
            meter.SetMeterInfo(text, m_strRoomID);
            meter.DoModal();
        } else {
            DeleteMeter(text);
        }
        // The add dialog's result is not looked at, so the tree is refilled however it was closed.
        // DeleteMeter refills the tree itself, and only after a successful removal.
        if (command == ID_ADD_METER)
            FillTree();
    }
    return CBusinessDlg::OnCommand(wParam, lParam);
}

BOOL CInputReadingDlg::DeleteMeter(const CString& chargeName)
{
    if (UnpaidReadings(m_strRoomID, chargeName) > 0) {
        ShowNotice(this, {"该费用有欠费记录，请收费后再删除此表！", NoticeIcon::Information, "提示"});
        return FALSE;
    }
    if (ShowNotice(this, {"确认要删除吗？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) != IDOK)
        return FALSE;
    if (Notice failed = RemoveRoomMeter(m_strRoomID, chargeName)) {
        ShowNotice(this, failed);
        return FALSE;
    }
    ShowNotice(this, {"删除表成功！", NoticeIcon::Information, "提示"});
    m_strMeterType.Empty();
    FillLastContent();
    FillTree();
    return TRUE;
}

// Blocks until the dialog is closed and returns TRUE whichever way that happened.
BOOL RunInputReadingDlg(const RoomContext& room)
{
    CInputReadingDlg dialog(nullptr);
    dialog.SetRoomID(room.roomNum);
    dialog.DoModal();
    return TRUE;
}
