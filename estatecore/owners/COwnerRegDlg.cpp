/*
 * Lists the rooms of one cell with their owners and edits them through a form that mirrors the
 * selected row. Find fixes the cell in m_cellId and fills the list, and m_rows holds what the list
 * does not show for the room at the same index. Typed text travels from the form into the list
 * whenever the row is left or saved, and SaveRows builds the registration from the list alone, so
 * the form has to be stored before it runs. m_editing decides whether the form is open. In picker
 * mode the dialog also hands back the owner id of the last chosen row.
 */
#include "estatecore/owners/COwnerRegDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/owners/CInfoPage.h"
#include "estatecore/owners/COwnerDataDlg.h"
#include "estatecore/owners/OwnerWrites.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_ESTATE = 3157,
    IDC_BUILDING = 4144,
    IDC_CELL = 4145,
    IDC_FIND = 5018,
    IDC_GROUP = 4146,
    IDC_FINDOWNER = 4135,
    IDC_LAST = 5020,
    IDC_NEXT = 5021,
    IDC_SAVE = 5016,
    IDC_CANCEL = 3147,
    IDC_CLOSE = 5017,
    IDC_LIST = 5068,
    IDC_NAME = 5001
};

// Describes one form control: a name in enumeration makes it a combo filled from that enumeration,
// date makes it a date picker, and otherwise it is an edit. No entry may set both, because the
// constructor tests enumeration first while SetCtrlText and FormValue test date first, and the
// casts there rely on the type created. The limit is applied to edits only.
struct RegField {
    int id;
    const char* enumeration = nullptr;
    bool date = false;
    int limit = 40;
};

// The form's controls, in the order of the list's columns 1 to 18 (the
// values of kRegisteredOwnerColumns).
const RegField kFields[] = {
    {IDC_NAME},
    {5007, "性别"},
    {5035, nullptr, false, 50},
    {3091},
    {5028},
    {5033},
    {5045, "民族"},
    {5030, nullptr, false, 18},
    {5019, nullptr, true},
    {5044, "婚姻状况"},
    {5047, "学历"},
    {5008},
    {5027},
    {5084},
    {5085},
    {5075, nullptr, true},
    {5076, nullptr, true},
    {5010, nullptr, false, 4000},
};
constexpr size_t kFieldCount = std::size(kFields);
// A column added to only one of the two tables stops the build here; the loops below index both
// with the same number.
static_assert(kFieldCount == std::size(kRegisteredOwnerColumns));

}  // namespace

BEGIN_MESSAGE_MAP(COwnerRegDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_SAVE, OnSave)
    ON_CBN_SELCHANGE(IDC_ESTATE, OnSelchangeEstateCombo)
    ON_CBN_SELCHANGE(IDC_BUILDING, OnSelchangeBudingCombo)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickOwnerinfoList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedOwnerinfoList)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, OnDblclkOwnerinfoList)
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_LAST, OnLastButton)
    ON_BN_CLICKED(IDC_NEXT, OnNextButton)
    ON_BN_CLICKED(IDC_CANCEL, OnCancelButton)
    ON_BN_CLICKED(IDC_FINDOWNER, OnFindOwnerButton)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

COwnerRegDlg::COwnerRegDlg(CWnd* parent) : CBusinessDlg(5009, parent)
{
    // The controls have to exist before DoDataExchange runs, which binds m_form[i] to the id in
    // kFields[i].
    for (const RegField& field : kFields) {
        if (field.enumeration)
            m_form.push_back(std::make_unique<CComboBox>());
        else if (field.date)
            m_form.push_back(std::make_unique<CDateTimeCtrl>());
        else
            m_form.push_back(std::make_unique<CEdit>());
    }
}

void COwnerRegDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ESTATE, m_estate);
    DDX_Control(dx, IDC_BUILDING, m_building);
    DDX_Control(dx, IDC_CELL, m_cell);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_FIND, m_find);
    DDX_Control(dx, IDC_SAVE, m_save);
    DDX_Control(dx, IDC_CANCEL, m_cancel);
    DDX_Control(dx, IDC_CLOSE, m_close);
    DDX_Control(dx, IDC_LAST, m_last);
    DDX_Control(dx, IDC_NEXT, m_next);
    DDX_Control(dx, IDC_FINDOWNER, m_findOwner);
    DDX_Control(dx, IDC_GROUP, m_group);
    for (size_t i = 0; i < kFieldCount; ++i)
        DDX_Control(dx, kFields[i].id, *m_form[i]);
}

BOOL COwnerRegDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (!kFields[i].enumeration && !kFields[i].date)
            static_cast<CEdit*>(m_form[i].get())->LimitText(kFields[i].limit);
        if (kFields[i].enumeration)
            CViewKitHelper::initComBox(static_cast<CComboBox*>(m_form[i].get()), kFields[i].enumeration);
    }
    if (m_picker)
        m_close.SetWindowText("确　定");
    CViewKitHelper::FillListHeader(&m_list,
                                   "房间编号,姓名,性别,籍贯,固定电话,手机号码,联系地址,民族,身份证号,出生日期,婚姻状况,"
                                   "文化程度,工作单位,电子邮箱,房产证号,购房合同号,领房日期,入住日期,备注",
                                   80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    SetSelectInfo();
    FillListCtrl();
    m_combos.Attach(&m_estate, &m_building, &m_cell, false, "Select name,id from cell where pid = '%s'");
    // An estate added in the estate list has no kind: it is a 小区 here, as in the tree.
    m_combos.FillEstates("SELECT NAME, id FROM ESTATE where type='小区' or type = '商铺' or isnull(type, '') = ''");
    // Choosing a combo entry in code sends no CBN_SELCHANGE, so the handler is called by hand to
    // fill the dependent combos and set the Find button.
    OnSelchangeEstateCombo();
    SetEnable(FALSE);
    m_find.SetWindowText("查  找");
    m_cancel.SetWindowText("取  消");
    m_cancel.EnableWindow(FALSE);
    return TRUE;
}

void COwnerRegDlg::OnSelchangeEstateCombo()
{
    m_combos.EstateChanged();
    m_find.EnableWindow(m_cell.GetWindowTextLength() > 0 ? TRUE : FALSE);
}

void COwnerRegDlg::OnSelchangeBudingCombo()
{
    m_combos.BuildingChanged();
    m_find.EnableWindow(m_cell.GetWindowTextLength() > 0 ? TRUE : FALSE);
}

void COwnerRegDlg::SetSelectInfo()
{
    // Without a chosen cell the previous id and title stay. m_cellId changes nowhere else, so
    // moving the combos after a list is loaded does not redirect a save to another cell.
    if (m_cell.GetCurSel() < 0)
        return;
    m_cellId = CEstateCombos::ChosenId(m_cell);
    m_group.SetWindowText(CEstateCombos::ChosenText(m_estate) + "-" + CEstateCombos::ChosenText(m_building) + "-" +
                          CEstateCombos::ChosenText(m_cell) + "信息");
}

// Reloads the rooms of m_cellId, provided the operator holds the 'e' right on that cell. A refusal
// leaves an empty list and a disabled save button. m_currentRow returns to -1 because its old
// index means nothing in the new list.
void COwnerRegDlg::FillListCtrl()
{
    m_list.DeleteAllItems();
    m_rows.clear();
    m_currentRow = -1;
    CString sql;
    sql.Format("select 1 from cellpopedom where cellid = '%s' and opid = '%s' and operat = 'e'", DoubleQuotes(m_cellId),
               DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID()));
    // With no cell id yet, as when the dialog opens before the combos are filled, the refusal
    // message is held back and the room query runs with an empty id.
    if (CAdoUtil::ExecuteString(sql).IsEmpty() && !m_cellId.IsEmpty()) {
        MessageBox("对不起，您的权限不足！不能对此单元进行操作！", "提示", MB_ICONINFORMATION);
        m_save.EnableWindow(FALSE);
        return;
    }
    // Ordering by length first puts room 9 before room 10, which plain text order would reverse.
    sql.Format("SELECT NUM, OWNERID FROM ROOM WHERE PID = '%s' ORDER BY len(NUM), num", DoubleQuotes(m_cellId));
    CAdoRows rooms;
    CAdoUtil::ReadRows(sql, rooms);
    for (const auto& room : rooms) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), room[0]);
        // The entry is appended before SetListCtrl is called, since that method looks up m_rows by
        // the row number. Rows are only appended, which keeps list and vector in step.
        m_rows.emplace_back().listedHolder = room[1];
        if (!m_currentOwnerId.IsEmpty() && room[1] == m_currentOwnerId) {
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.SetSelectionMark(row);
        }
        SetListCtrl(row, room[1]);
    }
    m_save.EnableWindow(m_list.GetItemCount() > 0 ? TRUE : FALSE);
}

// Fills one row from the given owner id, trying three cases in turn: a registered person, a
// company, and otherwise a blank row for a new owner. It resets company and listed but leaves
// listedHolder alone, so after another owner is picked the save still knows who held the room when
// the list was read.
void COwnerRegDlg::SetListCtrl(int row, const CString& ownerId)
{
    RoomRow& room = m_rows[static_cast<size_t>(row)];
    CString sql;
    sql.Format("SELECT ID,NAME,SEX,NATIVEPLACE,TELEPHONE,HANDSET,DWELLINGPLACE,FOLK,\t\tIDCARDNUMBER,BIRTHDAY,"
               "MARRIAGESTATUS,\t\tDEGREE,COMPANY,EMAIL,HOUSENUMBER,HOUSEPACTNUMBER,\t\tRECEIVEDATE,BELONGDATE,REMARK "
               "FROM OWNERINFO WHERE ID = '%s' AND ISROOMNAME = '否'",
               DoubleQuotes(ownerId));
    CAdoRows owners;
    CAdoUtil::ReadRows(sql, owners);
    for (int column = 1; column <= static_cast<int>(kFieldCount); ++column)
        m_list.SetItemText(row, column, "");
    room.company = false;
    room.listed.reset();
    if (!owners.empty()) {
        room.listed.emplace();
        // Query column 0 is the ID and list column 0 the room number, so columns 1 to 18 line up
        // on both sides while the member table starts at 0. TELEPHONE, for example, is column 4 in
        // the query and in the list, and entry 3 of kRegisteredOwnerColumns.
        for (size_t column = 1; column <= kFieldCount; ++column) {
            m_list.SetItemText(row, static_cast<int>(column), owners.front()[column]);
            *room.listed.*kRegisteredOwnerColumns[column - 1].value = owners.front()[column];
        }
        room.ownerId = owners.front()[0];
        return;
    }
    // A room a company holds is changed through the owner change, not here.
    sql.Format("select NAME from companyinfo where id = '%s'", DoubleQuotes(ownerId));
    const CString company = ownerId.IsEmpty() ? CString() : CAdoUtil::ExecuteString(sql);
    if (!company.IsEmpty()) {
        m_list.SetItemText(row, 1, company);
        room.ownerId = ownerId;
        room.company = true;
        return;
    }
    // A room without a known owner gets a fresh id at once, and listed stays empty to mark that no
    // owner row was read. The preset in column 7 registers nothing by itself, as SaveRows passes
    // over rows without a name.
    m_list.SetItemText(row, 7, "汉族");
    room.ownerId = CMyHelper::CreateGUID();
}

bool COwnerRegDlg::CurrentIsCompany() const
{
    return m_currentRow >= 0 && m_currentRow < static_cast<int>(m_rows.size()) &&
           m_rows[static_cast<size_t>(m_currentRow)].company;
}

void COwnerRegDlg::SetCtrlText()
{
    if (m_currentRow < 0)
        return;
    for (size_t i = 0; i < kFieldCount; ++i) {
        const CString text = m_list.GetItemText(m_currentRow, static_cast<int>(i) + 1);
        CWnd* control = m_form[i].get();
        if (kFields[i].date) {
            ShowRowDate(*static_cast<CDateTimeCtrl*>(control), text);
        } else if (kFields[i].enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            // A value the combo does not hold leaves it without a choice, as FindString then
            // returns -1.
            combo->SetCurSel(text.IsEmpty() ? -1 : combo->FindString(-1, text));
        } else {
            control->SetWindowText(text);
        }
    }
    // Enabling is worked out again for each row shown: stepping from a company's room to an
    // ordinary one opens the form, and the reverse closes it.
    if (m_editing)
        SetEnable(TRUE);
}

CString COwnerRegDlg::FormValue(size_t field) const
{
    if (kFields[field].date)
        return PickedDate(*static_cast<const CDateTimeCtrl*>(m_form[field].get()));
    CString text;
    m_form[field]->GetWindowText(text);
    return text;
}

// Copies the form into the given row. A row of -1, which GetNextItem returns when nothing is
// selected, and a company's row are left untouched, so callers need not check first.
void COwnerRegDlg::SetListCtrlText(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[static_cast<size_t>(row)].company)
        return;
    for (size_t i = 0; i < kFieldCount; ++i)
        m_list.SetItemText(row, static_cast<int>(i) + 1, FormValue(i));
}

void COwnerRegDlg::SetEnable(BOOL enable)
{
    // The form of a company's room stays closed.
    const BOOL form = enable && !CurrentIsCompany();
    for (const auto& control : m_form)
        control->EnableWindow(form);
    m_findOwner.EnableWindow(form);
    // Cancel follows the editing state and not the row, so editing can be ended while a company's
    // room is shown.
    m_cancel.EnableWindow(enable);
}

void COwnerRegDlg::EnableButtons()
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    // With 5 rows and row 4 selected, 4 < 4 fails and Next is disabled. With nothing selected the
    // index is -1 and a button may be enabled, which is why OnLastButton and OnNextButton check
    // the selection again.
    m_next.EnableWindow(selected < m_list.GetItemCount() - 1 ? TRUE : FALSE);
    m_last.EnableWindow(selected != 0 ? TRUE : FALSE);
}

void COwnerRegDlg::OnClickOwnerinfoList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int clicked = m_list.GetSelectionMark();
    // The form still shows the row being left, so it is stored there before m_currentRow moves on.
    if (clicked != m_currentRow)
        SetListCtrlText(m_currentRow);
    m_currentRow = clicked;
    if (m_currentRow < 0) {
        CloseForm();
        return;
    }
    // GetSelectOwnerID returns this value, so a company's room answers with an empty id.
    m_currentOwnerId = m_rows[static_cast<size_t>(m_currentRow)].company
                           ? CString()
                           : m_rows[static_cast<size_t>(m_currentRow)].ownerId;
    SetCtrlText();
    EnableButtons();
}

void COwnerRegDlg::OnItemchangedOwnerinfoList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Selection changes made in code, as in MoveTo, arrive here too; only the buttons are
    // refreshed, and loading the form stays with the callers.
    EnableButtons();
}

// Moves the selection by way of the form. Going from row 2 to row 3 stores the form in row 2, sets
// m_currentRow to 3 and then loads the form; m_currentRow has to be set first because SetCtrlText
// reads it. The target must be a valid row, which both callers check.
void COwnerRegDlg::MoveTo(int row)
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    SetListCtrlText(selected);
    m_list.SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_currentRow = row;
    SetCtrlText();
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
    m_list.EnsureVisible(row, FALSE);
    m_currentOwnerId = m_rows[static_cast<size_t>(row)].company ? CString() : m_rows[static_cast<size_t>(row)].ownerId;
    // Entry 0 of kFields is the name, a plain edit, so the cast holds. Selecting its whole text
    // lets typing replace it.
    auto* name = static_cast<CEdit*>(m_form[0].get());
    name->SetFocus();
    name->SetSel(0, -1);
    EnableButtons();
}

void COwnerRegDlg::OnLastButton()
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected > 0)
        MoveTo(selected - 1);
}

void COwnerRegDlg::OnNextButton()
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0 && selected < m_list.GetItemCount() - 1)
        MoveTo(selected + 1);
}

BOOL COwnerRegDlg::PreTranslateMessage(MSG* msg)
{
    // Return stores the form in its row before the base class handles the key.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        SetListCtrlText(m_currentRow);
    return CBusinessDlg::PreTranslateMessage(msg);
}

// Reached by clicks on the dialog's own surface, as clicks on a child control go to that control.
void COwnerRegDlg::OnLButtonDown(UINT flags, CPoint point)
{
    SetListCtrlText(m_currentRow);
    CBusinessDlg::OnLButtonDown(flags, point);
}

void COwnerRegDlg::OnFindButton()
{
    // Saving comes before SetSelectInfo, because SaveRows registers under m_cellId, which must
    // still be the cell the list was loaded for.
    if (m_editing && WantsToSave(this, {"是否保存当前所作的设置？", NoticeIcon::Question, "确定"})) {
        SetListCtrlText(m_list.GetNextItem(-1, LVNI_SELECTED));
        SaveRows();
    }
    SetSelectInfo();
    FillListCtrl();
    CloseForm();
}

void COwnerRegDlg::OnSave()
{
    if (!IsEditLegit(this))
        return;
    // The button has two roles: the first press opens the form and renames the button, the next
    // one saves. After a failed save the dialog stays in editing with the typed text kept.
    if (!m_editing) {
        m_editing = 1;
        SetEnable(TRUE);
        m_save.SetWindowText("保　存");
        return;
    }
    SetListCtrlText(m_list.GetNextItem(-1, LVNI_SELECTED));
    if (!SaveRows())
        return;
    MessageBox("保存成功。", "保存成功", MB_ICONINFORMATION);
    CloseForm();
}

// Collects every row that has a name and no company, and hands them to RegisterCellOwners in one
// call together with the holder and owner values last read.
BOOL COwnerRegDlg::SaveRows()
{
    CellRegistration registration{m_cellId, {}};
    std::vector<RoomRow*> named;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        RoomRow& room = m_rows[static_cast<size_t>(row)];
        if (room.company || m_list.GetItemText(row, 1).IsEmpty())
            continue;
        RegisteredOwner owner;
        owner.roomNum = m_list.GetItemText(row, 0);
        owner.ownerId = room.ownerId;
        for (size_t i = 0; i < kFieldCount; ++i)
            owner.*kRegisteredOwnerColumns[i].value = m_list.GetItemText(row, static_cast<int>(i) + 1);
        m_currentOwnerId = owner.ownerId;
        registration.rows.push_back({owner, room.listedHolder, room.listed});
        // named and registration.rows grow together, so index i means the same room in both. The
        // pointers hold because m_rows is not resized during the save.
        named.push_back(&room);
    }
    // On a refusal listedHolder and listed keep their earlier values, so a repeated save is
    // compared with the same state as before.
    if (const Notice outcome = RegisterCellOwners(registration)) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    // What was written is what a later save of this list may write over.
    for (size_t i = 0; i < named.size(); ++i) {
        named[i]->listedHolder = registration.rows[i].owner.ownerId;
        named[i]->listed = registration.rows[i].owner;
    }
    return TRUE;
}

// Lets the operator pick an existing owner for the selected room. The row takes over the picked id
// and is reloaded from it, while the change reaches the database only with the next save.
void COwnerRegDlg::OnFindOwnerButton()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || m_rows[static_cast<size_t>(row)].company)
        return;
    first::COwnerDataDlg records(this);
    records.SetSelectOwnerID(m_rows[static_cast<size_t>(row)].ownerId);
    records.DoModal();
    m_currentOwnerId = records.GetSelectOwnerID();
    SetListCtrl(row, m_currentOwnerId);
    m_currentRow = row;
    SetCtrlText();
}

// Ends editing without touching the list, so texts already stored in its rows remain there.
void COwnerRegDlg::CloseForm()
{
    m_editing = 0;
    SetEnable(FALSE);
    m_save.SetWindowText("登　记");
}

void COwnerRegDlg::OnCancelButton()
{
    CloseForm();
}

void COwnerRegDlg::OnCloseButton()
{
    if (m_editing && WantsToSave(this, {"您所做的设置还没有保存，是否保存？", NoticeIcon::Question, "提示"})) {
        SetListCtrlText(m_list.GetNextItem(-1, LVNI_SELECTED));
        SaveRows();
    }
    m_editing = 0;
    EndDialog(IDOK);
}

void COwnerRegDlg::OnDblclkOwnerinfoList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Only in picker mode does a double click choose the row's owner and end the dialog.
    if (!m_picker)
        return;
    m_currentRow = m_list.GetSelectionMark();
    m_currentOwnerId = m_currentRow < 0 || m_rows[static_cast<size_t>(m_currentRow)].company
                           ? CString()
                           : m_rows[static_cast<size_t>(m_currentRow)].ownerId;
    EndDialog(IDOK);
}
