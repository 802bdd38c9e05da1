/*
 * Keeps three things in step for a room's unpaid one-off charges: the list rows, m_ids with the id
 * of each row at the same index, and m_total. One form serves both a new charge, with m_row at -1,
 * and a change to the clicked row; the caption of the IDC_NEW button is the only record of whether
 * it is being edited. Finding a room, clicking a row, collecting and closing first settle an open
 * edit through ResolvePending. A refused save or delete reads the list again, while a successful
 * one corrects rows, ids and total in place. Collecting takes every listed row, selected or not.
 */
#include "estatecore/collection/CInputOtherChargeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CollectionWrites.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/InternalOpener.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/afx/CTime.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_ROOM = 3007,
    IDC_FIND = 4135,
    IDC_OWNER = 3006,
    IDC_LIST = 3000,
    IDC_TOTAL = 4023,
    IDC_NAME = 1013,
    IDC_AMOUNT = 19101,
    IDC_DATE = 19102,
    IDC_REMARK = 3015,
    IDC_NEW = 3147,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3139,
    IDC_COLLECT = 4085,
    IDC_CLOSE = 3003
};
// Also the order of the first four fields in LoadList's query, so a column number serves as field
// number there.
enum : int { COL_NAME = 0, COL_CHARGE, COL_DATE, COL_REMARK };

}  // namespace

BEGIN_MESSAGE_MAP(CInputOtherChargeDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickList)
    ON_BN_CLICKED(IDC_NEW, OnNewOrSave)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyOrCancel)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_COLLECT, OnCollectButton)
    ON_EN_KILLFOCUS(IDC_AMOUNT, OnKillfocusAmount)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseRequest)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CInputOtherChargeDlg::CInputOtherChargeDlg(CWnd* parent) : CBusinessDlg(19036, parent) {}

void CInputOtherChargeDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_NAME, m_names);
    DDX_Control(dx, IDC_DATE, m_date);
}

BOOL CInputOtherChargeDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    for (int id : {IDC_ROOM, IDC_AMOUNT, IDC_REMARK})
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(40);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    int column = 0;
    for (const char* title : {"费用名称", "收取费用", "录入日期", "备注信息"})
        m_list.InsertColumn(column++, title, LVCFMT_LEFT, 80);
    // Sets the captions that Editing compares, so it has to run before anything asks whether an
    // edit is open.
    SetEditing(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetDlgItemText(IDC_ROOM, m_strRoomID);
    FillNames();
    // A charge is saved under m_strRoomID, so nothing can be added until a room is set;
    // OnFindButton enables the button later.
    GetDlgItem(IDC_NEW)->EnableWindow(!m_strRoomID.IsEmpty());
    LoadList();
    SetDlgItemText(IDC_COLLECT, "收  费");
    return TRUE;
}

void CInputOtherChargeDlg::FillNames()
{
    m_names.ResetContent();
    CAdoRows rows;
    CAdoUtil::ReadRows("select name from CHARGEITEM where chargetype = '其它费用' and stop = 0", rows);
    for (const auto& row : rows)
        m_names.AddString(row[0]);
}

void CInputOtherChargeDlg::LoadList()
{
    m_list.DeleteAllItems();
    m_ids.clear();
    // Row numbers from the earlier list no longer hold, so no row counts as chosen.
    m_row = -1;
    m_total = 0;
    CString sql;
    // The room's ownerid may belong to a person or to a company, so both tables are asked for the
    // name.
    sql.Format("select o.name from ownerinfo o, room r where r.num = '%s' and o.id = r.ownerid "
               "union all select c.name from companyinfo c, room r where r.num = '%s' and c.id = r.ownerid",
               DoubleQuotes(m_strRoomID), DoubleQuotes(m_strRoomID));
    SetDlgItemText(IDC_OWNER, CAdoUtil::ExecuteString(sql));
    // The id comes last, as field 4, so that fields 0 to 3 line up with the list columns.
    sql.Format("select name, charge, readtime, remark, id from ONCECHARGE where roomid = '%s' and sign = '未收' "
               "and pid = '0'",
               DoubleQuotes(m_strRoomID));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int item = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        for (int column : {COL_CHARGE, COL_DATE, COL_REMARK})
            m_list.SetItemText(item, column, row[column]);
        m_ids.push_back(row[4]);
        m_total += NumberOf(row[1]);
    }
    ShowTotal();
}

void CInputOtherChargeDlg::ShowTotal()
{
    SetDlgItemText(IDC_TOTAL, CStringHelper::FormateFloat(m_total, -1));
    GetDlgItem(IDC_COLLECT)->EnableWindow(!m_strRoomID.IsEmpty() && m_list.GetItemCount() > 0);
}

CString CInputOtherChargeDlg::Field(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

BOOL CInputOtherChargeDlg::Editing() const
{
    // Any other caption counts as editing, so this text must stay identical to the one SetEditing
    // writes, wide space included.
    return Field(IDC_NEW) != "新　增";
}

void CInputOtherChargeDlg::SetEditing(BOOL editing)
{
    for (int id : {IDC_NAME, IDC_AMOUNT, IDC_DATE, IDC_REMARK})
        GetDlgItem(id)->EnableWindow(editing);
    SetDlgItemText(IDC_NEW, editing ? "保　存" : "新　增");
    SetDlgItemText(IDC_MODIFY, editing ? "取　消" : "修　改");
    // During an edit this button is the cancel button and must work even for a new charge;
    // otherwise it needs a chosen row.
    GetDlgItem(IDC_MODIFY)->EnableWindow(editing || m_row >= 0);
}

void CInputOtherChargeDlg::ClearForm()
{
    m_names.SetCurSel(-1);
    SetDlgItemText(IDC_AMOUNT, "");
    SetDlgItemText(IDC_REMARK, "");
    m_date.SetTime(CTime::GetCurrentTime());
}

BOOL CInputOtherChargeDlg::ResolvePending()
{
    if (!Editing())
        return TRUE;
    // Answering no skips SaveForm and drops the edit, and the caller goes on.
    if (WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}) && !SaveForm())
        return FALSE;
    SetEditing(FALSE);
    return TRUE;
}

void CInputOtherChargeDlg::OnFindButton()
{
    // Settled before the room changes, because SaveForm writes to m_strRoomID: a charge still open
    // goes to the old room even if another number is already typed.
    if (!ResolvePending())
        return;
    const CString room = Field(IDC_ROOM);
    CString sql;
    sql.Format("select 1 from ROOM where NUM = '%s'", DoubleQuotes(room));
    if (CAdoUtil::ExecuteString(sql).IsEmpty()) {
        ShowNotice(this, {"对不起，此编号不存在\n　请输入正确的房间编号!", NoticeIcon::Information, "提示"});
        return;
    }
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(room, "e", 1105)) {
        ShowNotice(this, {"对不起，您的权限不足，不能对此房间执行此操作！", NoticeIcon::Information, "提示"});
        return;
    }
    // Changed only after the room was found and the permission held, so a rejected number leaves
    // the present room and its list untouched.
    m_strRoomID = room;
    FillNames();
    GetDlgItem(IDC_NEW)->EnableWindow(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    // Must come before SetEditing, which enables the modify button by m_row, reset to -1 here.
    LoadList();
    SetEditing(FALSE);
}

void CInputOtherChargeDlg::OnClickList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (!ResolvePending())
        return;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    // A click beside the rows gives -1. The upper bound is checked after ResolvePending, which may
    // have changed the list.
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    m_row = row;
    // Without a matching entry, for instance when the item is no longer offered, FindString gives
    // -1; that clears the choice, and SaveForm then asks for a name.
    m_names.SetCurSel(m_names.FindString(-1, m_list.GetItemText(row, COL_NAME)));
    SetDlgItemText(IDC_AMOUNT, m_list.GetItemText(row, COL_CHARGE));
    const CString date = m_list.GetItemText(row, COL_DATE);
    if (!date.IsEmpty())
        m_date.SetTime(CStringHelper::StringToTime(date));
    SetDlgItemText(IDC_REMARK, m_list.GetItemText(row, COL_REMARK));
    // Remembers what this row adds to m_total, so that SaveForm can take exactly that out again.
    m_editedAmount = NumberOf(m_list.GetItemText(row, COL_CHARGE));
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
}

void CInputOtherChargeDlg::OnNewOrSave()
{
    if (!Editing()) {
        // Marks the form as a new charge; SaveForm chooses between adding and changing by this
        // value alone.
        m_row = -1;
        ClearForm();
        SetEditing(TRUE);
        return;
    }
    if (SaveForm())
        SetEditing(FALSE);
}

void CInputOtherChargeDlg::OnModifyOrCancel()
{
    if (Editing()) {
        SetEditing(FALSE);
        return;
    }
    // An edit started with m_row at -1 would be saved as a new charge, so without a chosen row
    // nothing happens.
    if (m_row >= 0)
        SetEditing(TRUE);
}

BOOL CInputOtherChargeDlg::SaveForm()
{
    CString name;
    if (m_names.GetCurSel() >= 0)
        m_names.GetLBText(m_names.GetCurSel(), name);
    if (name.IsEmpty()) {
        ShowNotice(this, {"费用名称不能为空！", NoticeIcon::Information, "提示"});
        m_names.SetFocus();
        return FALSE;
    }
    const CString amount = Field(IDC_AMOUNT);
    // An empty amount is allowed once confirmed, and the number check below is then skipped.
    if (amount.IsEmpty() &&
        ShowNotice(this, {"收取费用为空，确认要保存此数据吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK) {
        GetDlgItem(IDC_AMOUNT)->SetFocus();
        return FALSE;
    }
    if (!amount.IsEmpty() && !CheckNumberEdit(GetDlgItem(IDC_AMOUNT)))
        return FALSE;
    CTime day;
    m_date.GetTime(day);
    const CString date = CStringHelper::TimeToString(day, 0);
    const CString remark = Field(IDC_REMARK);
    const CString opid = CPopedomMng::GetPopedomMng()->GetID();
    const BOOL added = m_row < 0;
    // The id of a new charge is made here, so the row can join the list without reading it again.
    const CString id = added ? CMyHelper::CreateGUID() : m_ids[m_row];
    // Goes along with the new values: the row's four texts as last listed, or four empty ones for
    // a new charge.
    const std::vector<CString> listed = added ? std::vector<CString>(4) : Listed(m_row);
    bool refused = false;
    if (const Notice notice =
            SaveOnceCharge({id, m_strRoomID, name, amount, date, remark, opid, listed, added == TRUE}, refused)) {
        // Only a refusal reloads and ends the edit. After another failure the form stays open with
        // its entries, so the operator can try again.
        if (refused)
            Reload();
        ShowNotice(this, notice);
        return FALSE;
    }
    if (added) {
        // The new row becomes the chosen one, so pressing modify next changes this charge. Row and
        // id are both added at the end, which keeps their indexes equal.
        m_row = m_list.InsertItem(m_list.GetItemCount(), name);
        m_ids.push_back(id);
    } else {
        // Takes the old amount out before the new one is added below: with a total of 100 and a
        // row changed from 30 to 45, it goes to 70 and then to 115.
        m_total -= m_editedAmount;
        m_list.SetItemText(m_row, COL_NAME, name);
    }
    m_list.SetItemText(m_row, COL_CHARGE, amount);
    m_list.SetItemText(m_row, COL_DATE, date);
    m_list.SetItemText(m_row, COL_REMARK, remark);
    m_editedAmount = NumberOf(amount);
    m_total += m_editedAmount;
    ShowTotal();
    return TRUE;
}

void CInputOtherChargeDlg::Reload()
{
    SetEditing(FALSE);
    LoadList();
}

void CInputOtherChargeDlg::OnDeleteButton()
{
    if (ShowNotice(this, {"确认要删除吗？删除后数据将不可恢复！", NoticeIcon::Warning, "警告"}, MB_OKCANCEL) != IDOK)
        return;
    std::vector<int> rows;
    for (POSITION position = m_list.GetFirstSelectedItemPosition(); position;)
        rows.push_back(m_list.GetNextSelectedItem(position));
    // With no selection in the list, the row last clicked into the form is deleted.
    if (rows.empty() && m_row >= 0)
        rows.push_back(m_row);
    std::vector<ListedHandCharge> charges;
    for (int row : rows)
        charges.push_back({m_ids[row], Listed(row)});
    bool refused = false;
    if (const Notice notice = DeleteOnceCharges(m_strRoomID, charges, refused)) {
        if (refused)
            Reload();
        ShowNotice(this, notice);
        return;
    }
    // Goes from the last row up, since each removal shifts the rows below it: of rows 1 and 3,
    // removing 1 first would turn 3 into 2. The amount is read before its row disappears.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_total -= NumberOf(m_list.GetItemText(*row, COL_CHARGE));
        m_list.DeleteItem(*row);
        m_ids.erase(m_ids.begin() + *row);
    }
    // The remaining rows may have moved, so the old number could point to another charge.
    m_row = -1;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetEditing(FALSE);
    ShowTotal();
}

void CInputOtherChargeDlg::OnCollectButton()
{
    if (!ResolvePending())
        return;
    if (ShowNotice(this, {"确认要收费吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    // Keeps the operator from collecting twice or changing the list while the write runs.
    EnableWindow(FALSE);
    // Collect may replace this with the time really written. The receipt query looks for exactly
    // that time, so the changed value must be the one passed on.
    CString chargeTime = CStringHelper::GetCurTime();
    const Notice failure = Collect(chargeTime);
    EnableWindow(TRUE);
    if (failure) {
        ShowNotice(this, failure);
        // The list is read again after a failure, so it shows what is still unpaid in the
        // database.
        LoadList();
        return;
    }
    GetDlgItem(IDC_COLLECT)->EnableWindow(FALSE);
    if (ShowNotice(this, {"收取费用成功,是否要打印收据？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) == IDOK) {
        ShowPrintDlg(GetSql(chargeTime), FALSE, 1049, "现金", 0);
        ClearForm();
    }
    // Every listed charge was collected, so the list is emptied without another query.
    m_list.DeleteAllItems();
    m_ids.clear();
    m_row = -1;
    m_total = 0;
    SetDlgItemText(IDC_TOTAL, "0");
}

Notice CInputOtherChargeDlg::Collect(CString& chargeTime)
{
    // The charges start empty and are filled below; the total is the text on the screen, not
    // m_total.
    OnceCollection collection{m_strRoomID, {}, Field(IDC_TOTAL), chargeTime, CPopedomMng::GetPopedomMng()->GetID()};
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        collection.charges.push_back({m_ids[row], Listed(row)});
    return CollectOnceCharges(collection, chargeTime);
}

std::vector<CString> CInputOtherChargeDlg::Listed(int row) const
{
    std::vector<CString> listed;
    for (int column : {COL_NAME, COL_CHARGE, COL_DATE, COL_REMARK})
        listed.push_back(m_list.GetItemText(row, column));
    return listed;
}

CString CInputOtherChargeDlg::GetSql(const CString& chargeTime) const
{
    CString sql;
    // Finds the charges by room and exact collection time. Grouping by o.id as well keeps each
    // charge on a line of its own, even when two share a name; the quantity is fixed at 1.
    sql.Format(
        "select o.roomid as '房间号', ((select w.name from ownerinfo w, room r where r.num = o.roomid and w.id = "
        "r.ownerid) union all (select c.name from companyinfo c, room r where r.num = o.roomid and c.id = r.ownerid)) "
        "as '名称', o.chargetime as '收费时间', '' as '描述', o.name as '费用名称', sum(convert(float, o.charge)) as "
        "'收费金额', (select username from operatorpopedom where id = o.opid) as '操作员', '次' as '单位', '' as '单价', "
        "'1' as '数量', '其它费用' as '费用类型', o.isp as isp, o.id as id from ONCECHARGE o where o.roomid = '%s' "
        "and o.chargetime = '%s' and o.isblank = '0' group by o.roomid, o.chargetime, o.name, o.opid, o.isp, o.id",
        DoubleQuotes(m_strRoomID), DoubleQuotes(chargeTime));
    return sql;
}

void CInputOtherChargeDlg::OnKillfocusAmount()
{
    // The result is not used here, so SaveForm checks the amount again.
    CheckNumberEdit(GetDlgItem(IDC_AMOUNT));
}

void CInputOtherChargeDlg::OnCloseRequest()
{
    // The close button and the window's own close both come through here, so a failed save keeps
    // the dialog open either way.
    if (ResolvePending())
        EndDialog(IDOK);
}

void CInputOtherChargeDlg::OnClose()
{
    OnCloseRequest();
}

BOOL RunInputOtherChargeDlg(const RoomContext& room)
{
    CInputOtherChargeDlg dialog;
    dialog.SetRoomID(room.roomNum);
    dialog.DoModal();
    return TRUE;
}
