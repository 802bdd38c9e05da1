/*
 * Takes prepaid water and electricity purchases for one room and saves them, with an optional
 * receipt. Estate, building and cell boxes narrow each other down, the query checks the choice and
 * the operator's rights and lists the room with today's latest purchase, and an edit of quantity
 * or amount derives the other. A save gathers the rows with an amount, hands them to SavePurchases
 * and then runs the query again. The changed flag ties these steps together: an edit sets it,
 * query and close ask about it, and a completed save clears it before querying. Row data refers to
 * texts held in m_ids, so the rows and that store are emptied together.
 */
#include "estatecore/collection/CBuyCardInPutDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CollectionWrites.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_WATER = 3170,
    IDC_ELECTRIC = 3163,
    IDC_ITEM = 1013,
    IDC_ESTATE = 3157,
    IDC_BUILDING = 3158,
    IDC_CELL = 3159,
    IDC_ROOMNAME = 3142,
    IDC_QUERY = 3148,
    IDC_LIST = 3000,
    IDC_SAVE = 3147,
    IDC_SAVE_CHANGES = 3174,
    IDC_UPDATE = 19200
};

// Column 0 holds the row's sequence number, so these start at 1. Their order must follow the
// select list in FillListCtrl, where column n is filled from field n - 1: PRICE is 4 and takes
// field 3, the unit price.
enum Column { ROOM = 1, HOLDER, ITEM, PRICE, QUANTITY, AMOUNT, TIME };

// With nothing selected this gives an empty string, which callers either put into a pid filter or
// test as "no cell chosen".
CString ComboId(CComboBox& combo)
{
    const int index = combo.GetCurSel();
    return index >= 0 ? CItemTexts::Of(combo.GetItemData(index)) : CString();
}

// How many rooms of the cell the typed name matches as a pattern ("%" and
// "_" are wildcards, a "[" is itself).
int RoomsMatching(const CString& cellId, const CString& roomName)
{
    CString sql;
    sql.Format("select count(*) from room where pid = '%s' and name like '%s' escape '\\'", DoubleQuotes(cellId),
               LikeWildcards(roomName));
    return CAdoUtil::ExecuteInt(sql);
}

}  // namespace

// The two save buttons share one handler, while the update button goes through OnModifyBtn and
// differs in the flag passed on to Save.
BEGIN_MESSAGE_MAP(CBuyCardInPutDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_CBN_SELCHANGE(IDC_ESTATE, OnSelchangeEstateCombox)
    ON_CBN_SELCHANGE(IDC_BUILDING, OnSelchangeBuildingCombox)
    ON_WM_DESTROY()
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_BN_CLICKED(IDC_SAVE_CHANGES, OnSaveButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_ELECTRIC, OnEleRadio)
    ON_BN_CLICKED(IDC_WATER, OnWatRadio)
    ON_BN_CLICKED(IDC_UPDATE, OnModifyBtn)
    ON_WM_MEASUREITEM()
    ON_MESSAGE(WM_LISTCTRL_EDITED, ColChange)
END_MESSAGE_MAP()

void CBuyCardInPutDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ITEM, m_items);
    DDX_Control(dx, IDC_ESTATE, m_estates);
    DDX_Control(dx, IDC_BUILDING, m_buildings);
    DDX_Control(dx, IDC_CELL, m_cells);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CBuyCardInPutDlg::OnInitDialog()
{
    // The base call runs the data exchange that attaches the member controls, so it must come
    // before any use of the list or the combo boxes.
    CBusinessDlg::OnInitDialog();
    m_progress.Create(19043, this);
    CViewKitHelper::FillListHeader(&m_list, "序号,房间号,名　称,表　名,单价,用量,所交金额,交费时间", 80);
    m_list.SetColumnWidth(0, 40);
    m_list.SetColumnWidth(ITEM, 100);
    m_list.SetColumnWidth(PRICE, 100);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    m_editor.CreateEx(this, &m_list, WS_CHILD | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL, static_cast<UINT>(-1));
    // Quantity and amount are the two columns ColChange can recompute from each other, so it needs
    // to be extended if another column is added here.
    m_editor.Insert(QUANTITY);
    m_editor.Insert(AMOUNT);
    // The radio button is set before the items are loaded so that GetMeterType agrees with the
    // item box from the start.
    CheckDlgButton(IDC_WATER, BST_CHECKED);
    FillCombox("水表");
    FillComBox("SELECT A.NAME, id FROM ESTATE AS A order by name", &m_estates);
    OnSelchangeEstateCombox();
    SetDlgItemText(IDC_QUERY, "查　询");
    GetDlgItem(IDC_SAVE_CHANGES)->EnableWindow(FALSE);
    return TRUE;
}

// Expects the name first and the id second in the select list. Selecting an entry from code sends
// no CBN_SELCHANGE, so the caller has to refresh the dependent box itself.
void CBuyCardInPutDlg::FillComBox(const CString& sql, CComboBox* combo)
{
    combo->ResetContent();
    FillComboWithAll(sql, combo, m_comboData, FALSE);
    if (combo->GetCount() > 0)
        combo->SetCurSel(0);
}

// Loads the charge items of one meter type and leaves out stopped ones. Unlike FillComBox it keeps
// no ids, since items are looked up by name.
void CBuyCardInPutDlg::FillCombox(const CString& kind)
{
    m_items.ResetContent();
    CString sql;
    sql.Format("select chargename from waterchargeitem where type = '%s' and stop = 0", DoubleQuotes(kind));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        m_items.AddString(row[0]);
    if (m_items.GetCount() > 0)
        m_items.SetCurSel(0);
}

void CBuyCardInPutDlg::OnSelchangeEstateCombox()
{
    CString sql;
    sql.Format("SELECT NAME,ID FROM BUILDING WHERE PID = '%s' ORDER BY NAME", DoubleQuotes(ComboId(m_estates)));
    FillComBox(sql, &m_buildings);
    // Called by hand because filling the building box raises no selection message; without it the
    // cells of the previous estate would remain.
    OnSelchangeBuildingCombox();
}

void CBuyCardInPutDlg::OnSelchangeBuildingCombox()
{
    // Emptied first, so that an estate without buildings leaves no old cells behind and the query
    // button below goes grey.
    m_cells.ResetContent();
    if (m_buildings.GetCount() > 0) {
        CString sql;
        sql.Format("Select name,id from cell where pid = '%s'", DoubleQuotes(ComboId(m_buildings)));
        FillComBox(sql, &m_cells);
    }
    GetDlgItem(IDC_QUERY)->EnableWindow(m_cells.GetCount() > 0);
}

void CBuyCardInPutDlg::OnWatRadio()
{
    FillCombox("水表");
}

void CBuyCardInPutDlg::OnEleRadio()
{
    FillCombox("电表");
}

// The returned text is also the value compared with the type columns in the queries, so it must
// match what the tables store.
CString CBuyCardInPutDlg::GetMeterType() const
{
    return IsDlgButtonChecked(IDC_WATER) ? "水表" : "电表";
}

void CBuyCardInPutDlg::OnQueryButton()
{
    // Asked before anything is cleared, because the new query replaces the edited rows. A
    // completed save calls this method again from within Save, with the flag already cleared, so
    // the question does not repeat.
    if (m_changed && WantsToSave(this, {"是否保存所作的修改？", NoticeIcon::Question, "提示"}))
        OnSaveButton();
    m_currentRow = -1;
    // A rejected input returns here with the old rows, their ids and the changed flag still in
    // place.
    if (!IsEditLegit(this))
        return;
    // The rows go before the texts their item data refers to.
    m_list.DeleteAllItems();
    m_ids.Free();
    m_changed = 0;
    GetDlgItem(IDC_SAVE_CHANGES)->EnableWindow(FALSE);
    CString item;
    m_items.GetWindowText(item);
    if (item.IsEmpty()) {
        ShowNotice(this, {"请选择您要录入的费用名称！", NoticeIcon::Information, "提示"});
        return;
    }
    const CString cellId = ComboId(m_cells);
    if (cellId.IsEmpty()) {
        ShowNotice(this, {"请选择单元名称！", NoticeIcon::Information, "提示"});
        return;
    }
    CString sql;
    // The percent sign is passed as an argument so that Format does not read it as a specifier. A
    // cell numbered A01-3-1 gives the pattern A01-3-1-%, which matches room A01-3-1-0101. An empty
    // result means that no metered room belongs to the cell.
    sql.Format("select c.num from usermeter u, cell c where u.roomid like c.num + '-%s' and\t\tc.id='%s'", "%",
               DoubleQuotes(cellId));
    const CString cellNum = CAdoUtil::ExecuteString(sql);
    if (cellNum.IsEmpty()) {
        ShowNotice(this, {"请先维护水电表收费设置，再进行录入。", NoticeIcon::Information, "提示"});
        return;
    }
    // Rights are checked against the cell number, not its id, which is why the lookup above has to
    // come first.
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(cellNum, "e", 1104)) {
        ShowNotice(this, {"对不起，您的权限不足，不能执行此操作！", NoticeIcon::Information, "提示"});
        return;
    }
    CString roomName;
    GetDlgItemText(IDC_ROOMNAME, roomName);
    // The listed room is the one a purchase charges: a name that fits several
    // rooms would leave the choice to the database.
    if (RoomsMatching(cellId, roomName) > 1) {
        ShowNotice(this, {"该房间名称对应多个房间，请输入准确的房间名称！", NoticeIcon::Information, "提示"});
        return;
    }
    // A name that matches no room also gets this far; the list query then finds nothing and
    // reports it.
    FillListCtrl(cellId, roomName);
}

void CBuyCardInPutDlg::FillListCtrl(const CString& cellId, const CString& roomName)
{
    CString item;
    m_items.GetWindowText(item);
    const CString kind = GetMeterType();
    CString sql;
    // The left join keeps the room when nothing was bought today, leaving the purchase fields and
    // the id blank. With several purchases today, the descending order and top 1 pick the latest.
    // The holder is looked up among owners and companies, and a room with neither drops out
    // through the oname test. The arguments are positional, and the meter type appears twice: once
    // for the item, once for the purchase.
    sql.Format("select top 1 t.*, b.reading, b.charge, b.chargetime, b.id from (select r.num as roomid,(select o.name "
               "from ownerinfo o where o.id = r.ownerid union all select c.name from companyinfo c where c.id = "
               "r.ownerid ) as oname, w.chargename, w.unitprice from waterchargeitem w, room r, usermeter u where "
               "u.chargename = w.chargename and r.name like '%s' escape '\\' and u.roomid = r.num and w.type = '%s' "
               "and   r.pid = '%s' ) as t left join buycharge b on t.roomid = b.roomid and b.name = t.chargename and  "
               "b.type = '%s' and substring(b.chargetime, 1, 10) = '%s' where t.chargename = '%s' and t.oname <> ''  "
               "order by b.chargetime desc",
               LikeWildcards(roomName), kind, DoubleQuotes(cellId), kind, CStringHelper::GetCurDate(),
               DoubleQuotes(item));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return;
    if (rows.empty())
        ShowNotice(this, {"您所选择的条件没有任何记录！", NoticeIcon::Information, "提示"});
    BOOL allBought = TRUE;
    for (const auto& row : rows) {
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        for (int column = ROOM; column <= TIME; ++column)
            m_list.SetItemText(index, column, row[column - 1]);
        // Field 7 is the purchase id, which has no column of its own. It travels as row data, and
        // Save hands it on with the row; an empty id means nothing was bought today.
        m_list.SetItemData(index, m_ids.Keep(row[7]));
        // One row without a purchase is enough to switch the update button off, as there is
        // nothing to update.
        allBought = allBought && !row[7].IsEmpty();
    }
    GetDlgItem(IDC_UPDATE)->EnableWindow(allBought);
}

void CBuyCardInPutDlg::OnClickShowList(NMHDR* header, LRESULT* result)
{
    CListCtrlEditBase::OnOpen(&m_list, header);
    *result = 0;
}

// Runs after a cell edit, with wParam pointing to the edited item. At a unit price of 2, a
// quantity of 12.5 gives an amount of 25; at a price of 3, an amount of 10 gives a quantity of
// 3.333.
LRESULT CBuyCardInPutDlg::ColChange(WPARAM wParam, LPARAM)
{
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(wParam);
    const int row = info->item.iItem;
    m_currentRow = row;
    const long double price = CStringHelper::atold(m_list.GetItemText(row, PRICE));
    const CString quantity = WithoutCommas(m_list.GetItemText(row, QUANTITY));
    const CString amount = WithoutCommas(m_list.GetItemText(row, AMOUNT));
    // Judged on the typed values before either cell is recalculated; a negative in one of them is
    // enough.
    BOOL wrong = CStringHelper::atold(quantity) < 0 || CStringHelper::atold(amount) < 0;
    if (info->item.iSubItem == QUANTITY) {
        m_list.SetItemText(row, AMOUNT,
                           CStringHelper::FormateFloat(CStringHelper::atold(quantity) * price,
                                                       CPopedomMng::GetPopedomMng()->GetDigit()));
    } else if (price == 0) {
        // No quantity follows from an amount without a unit price.
        wrong = TRUE;
    } else {
        // The factors 0.1 and 10 cancel out, so this is amount divided by price, kept to three
        // decimals.
        m_list.SetItemText(row, QUANTITY,
                           CStringHelper::FormateFloat(CStringHelper::atold(amount) * 0.1L / price * 10, 3));
    }
    GetDlgItem(IDC_SAVE_CHANGES)->EnableWindow(TRUE);
    m_changed = 1;
    if (wrong) {
        // Both cells are blanked, and Save passes over a row whose amount is empty, so a rejected
        // entry is not stored.
        m_list.SetItemText(row, QUANTITY, "");
        m_list.SetItemText(row, AMOUNT, "");
        ShowNotice(this, {"请输入正确的读数！", NoticeIcon::Information, "提示"});
    }
    return 0;
}

// Cancelling leaves the rows and the changed flag as they are, so the edits can still be saved
// later.
void CBuyCardInPutDlg::Confirmed(int update)
{
    const Notice question = update
                                ? Notice{"确实要更新吗？\n 数据一旦更新，将不可修改！", NoticeIcon::Question, "确认"}
                                : Notice{"确实要保存吗？\n 数据一旦保存，将不可修改！", NoticeIcon::Question, "确认"};
    if (ShowNotice(this, question, MB_OKCANCEL) == IDOK)
        Save(update);
}

void CBuyCardInPutDlg::OnSaveButton()
{
    Confirmed(0);
}

void CBuyCardInPutDlg::OnModifyBtn()
{
    Confirmed(1);
}

int CBuyCardInPutDlg::Save(int update)
{
    // Blocks input while the rows are read and written, so that no cell changes and no second save
    // starts midway.
    EnableWindow(FALSE);
    m_progress.m_label.SetWindowText("正在保存数据，请稍等......");
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    m_currentRow = -1;
    PurchaseEntry entry{
        {}, GetMeterType(), update != 0, CStringHelper::GetCurTime(), CPopedomMng::GetPopedomMng()->GetID()};
    // Comes back from SavePurchases and is the key by which the bill and the purchases are found
    // for the receipt.
    CString time;
    CString room;
    CString holder;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const CString amount = WithoutCommas(m_list.GetItemText(row, AMOUNT));
        if (amount.IsEmpty())
            continue;
        // Room and holder keep the values of the last row with an amount. The query lists at most
        // one row, so they describe the room being charged.
        room = m_list.GetItemText(row, ROOM);
        holder = m_list.GetItemText(row, HOLDER);
        entry.rows.push_back({CItemTexts::Of(m_list.GetItemData(row)), room, m_list.GetItemText(row, ITEM), amount,
                              WithoutCommas(m_list.GetItemText(row, QUANTITY)), m_list.GetItemText(row, TIME)});
    }
    const Notice notice = SavePurchases(
        entry, [this] { m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0); }, time);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    // Must precede the failure return below, or the dialog would stay disabled.
    EnableWindow(TRUE);
    // A notice that tests true means the save was refused. The rows and the changed flag stay, so
    // the entry can be corrected and tried again.
    if (notice) {
        ShowNotice(this, notice);
        return 0;
    }
    if (ShowNotice(this, {"你的记录已经成功保存,是否要打印收据？", NoticeIcon::Question, "提示"}, MB_OKCANCEL) ==
        IDOK) {
        CString sql;
        sql.Format("select id from feebill where roomid = '%s' and chargetime = '%s' and name = '%s'",
                   DoubleQuotes(room), DoubleQuotes(time), DoubleQuotes(holder));
        const CString bill = CAdoUtil::ExecuteString(sql);
        // A fee bill, where one was written, is printed from its items; otherwise the receipt is
        // built from the purchase records themselves.
        if (!bill.IsEmpty())
            ShowPrintDlg(GetBillItemSql(bill), TRUE, 1049, "现金", 0);
        else
            ShowPrintDlg(GetSql(time, room), FALSE, 1049, "现金", 0);
    }
    // Cleared before the query below, which would otherwise ask to save the same rows again.
    m_changed = 0;
    GetDlgItem(IDC_SAVE_CHANGES)->EnableWindow(FALSE);
    OnQueryButton();
    return 1;
}

// Selects the purchases of one room at one charge time for a receipt without a bill. The item's
// type decides unit and fee type: 电表 gives 度 and 电费, anything else 立方 and 水费.
CString CBuyCardInPutDlg::GetSql(const CString& time, const CString& room) const
{
    CString sql;
    sql.Format(
        "select b.ROOMID as 房间号, (select o.name from ownerinfo o where o.id = r.OWNERID union all select "
        "c.name from companyinfo c where c.id = r.OWNERID) as 名称, b.CHARGETIME as 收费时间, b.reading as 描述, "
        "b.name as 费用名称, b.CHARGE as 收费金额, (select p.username from operatorpopedom p where p.id = "
        "b.reopid) as 操作员, case when w.type = '电表' then '度' else '立方' end as 单位, w.unitprice as 单价, "
        "b.reading as 数量, case when w.type = '电表' then '电费' else '水费' end as 费用类型, b.isp, b.id "
        "from BUYCHARGE b, ROOM r, WATERCHARGEITEM w where r.num = b.roomid and w.chargename = b.name and "
        "b.CHARGETIME = '%s' and b.roomid = '%s' and b.isblank = '0'",
        DoubleQuotes(time), DoubleQuotes(room));
    return sql;
}

// Shared by the close button and the window's own close box, so both ask about pending edits. It
// must run while the dialog still exists, since a save reads the list.
void CBuyCardInPutDlg::CloseStep()
{
    if (m_changed && WantsToSave(this, {"是否保存所作的修改？", NoticeIcon::Question, "提示"}))
        OnSaveButton();
    m_changed = 0;
    GetDlgItem(IDC_SAVE_CHANGES)->EnableWindow(FALSE);
}

void CBuyCardInPutDlg::OnCloseButton()
{
    CloseStep();
    EndDialog(IDOK);
}

// Handled here because the default for a dialog would end it as cancelled, without the question
// about unsaved edits.
void CBuyCardInPutDlg::OnClose()
{
    CloseStep();
    EndDialog(IDOK);
}

void CBuyCardInPutDlg::OnDestroy()
{
    // The rows' item data is invalid from here on, so nothing later in the teardown may read it.
    m_ids.Free();
    CBusinessDlg::OnDestroy();
}
