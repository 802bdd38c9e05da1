/*
 * Lets the user type room meter numbers into a list and saves them together. The two trees and the
 * room name filter OnQueryButton, which fills the list and two vectors, m_ids and m_listed, that
 * run parallel to its rows. ColChange takes an edited cell, empties a number already taken and
 * enables the Save button; SaveDB then hands all rows to SaveMeterNumbers. m_nChanged records
 * unsaved typing, so that AskSave can put its question before a new query or closing.
 */
#include "estatecore/charges/CWatAndEleNumDlg.h"

#include "estatecore/charges/MeterWrites.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_AREA = 3110,
    IDC_TYPE = 4054,
    IDC_ITEMS = 3111,
    IDC_TICK = 16003,
    IDC_UNTICK = 16004,
    IDC_ROOM_NAME = 3142,
    IDC_QUERY = 3148,
    IDC_LIST = 4154,
    IDC_SAVE = 3138,
    // A column index of the list, not a control id: the meter number is the fourth column and the
    // one given to the cell editor.
    IDC_NUMBER_COLUMN = 3
};

}  // namespace

BEGIN_MESSAGE_MAP(CWatAndEleNumDlg, CBusinessDlg)
    ON_CBN_SELCHANGE(IDC_TYPE, OnSelchangeTypeCombo)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickResultList)
    ON_NOTIFY(NM_CLICK, IDC_AREA, OnClickAreaTree)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_SAVE, OnOkButton)
    ON_BN_CLICKED(IDC_TICK, OnCheckButton)
    ON_BN_CLICKED(IDC_UNTICK, OnNcheckButton)
    ON_BN_CLICKED(3003, OnCancel)
    ON_MESSAGE(WM_CELL_CHANGED, ColChange)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CWatAndEleNumDlg::~CWatAndEleNumDlg()
{
    FreeData();
}

void CWatAndEleNumDlg::FreeData()
{
    m_data.Free();
}

void CWatAndEleNumDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_AREA, m_areaTree);
    DDX_Control(dx, IDC_ITEMS, m_itemTree);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CWatAndEleNumDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    m_editor.CreateEx(this, &m_list, 1082134656, static_cast<UINT>(-1));
    m_editor.Insert(IDC_NUMBER_COLUMN);
    FreeData();
    FillEstateTree(&m_areaTree, m_data, 1, FALSE, 3);
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    CViewKitHelper::initComBox(types, "表类型");
    // The entry for all types is selected before FillChargeNameTree runs, because that method
    // reads its filter from the combo text.
    types->SetCurSel(types->AddString("全部"));
    FillChargeNameTree();
    CViewKitHelper::FillListHeader(&m_list, "房间号,类型,费用名,表编号", 60);
    SetDlgItemText(IDC_SAVE, "保  存");
    GetDlgItem(IDC_SAVE)->EnableWindow(FALSE);
    OnCheckButton();
    return TRUE;
}

void CWatAndEleNumDlg::FillChargeNameTree()
{
    CString type;
    GetDlgItemText(IDC_TYPE, type);
    m_itemTree.DeleteAllItems();
    CString sql;
    // With 全部 chosen the pattern is a bare % and takes in every non-null type; stopped items are
    // left out.
    sql.Format("select chargename, id from waterchargeitem where type like '%s' and stop = 0",
               type == "全部" ? CString("%") : LikeLiteral(type));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        m_itemTree.SetCheck(m_itemTree.InsertItem(row[0]), FALSE);
}

void CWatAndEleNumDlg::OnSelchangeTypeCombo()
{
    FillChargeNameTree();
}

void CWatAndEleNumDlg::OnCheckButton()
{
    CheckRootItems(&m_itemTree, TRUE);
}

void CWatAndEleNumDlg::OnNcheckButton()
{
    CheckRootItems(&m_itemTree, FALSE);
}

void CWatAndEleNumDlg::OnClickAreaTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    CheckItemUnderCursor(&m_areaTree);
}

void CWatAndEleNumDlg::AskSave()
{
    if (m_nChanged && WantsToSave(this, {"是否保存所做的修改？", NoticeIcon::Question, "提示"}))
        SaveDB();
}

void CWatAndEleNumDlg::OnQueryButton()
{
    AskSave();
    GetDlgItem(IDC_SAVE)->EnableWindow(FALSE);
    m_nChanged = 0;
    // Starting with an empty literal lets each ticked item append a comma and its name, and keeps
    // in(...) valid SQL when nothing is ticked. Items A and B give '','A','B'.
    CString names = "''";
    for (HTREEITEM item = m_itemTree.GetRootItem(); item; item = m_itemTree.GetNextSiblingItem(item)) {
        if (m_itemTree.GetCheck(item))
            names += ",'" + DoubleQuotes(m_itemTree.GetItemText(item)) + "'";
    }
    CString roomName;
    GetDlgItemText(IDC_ROOM_NAME, roomName);
    if (roomName.Find('\'') >= 0) {
        AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", MB_OK);
        return;
    }
    CString sql;
    // The doubled percent sign becomes one leading %, so the typed text must match the end of the
    // room name: 01 finds 101 and 201. Sorting by length before text puts 1-1-9 ahead of 1-1-10.
    sql.Format(
        "select roomid, type, chargename, wenum, id from watandelenum where roomid in( select num from room where "
        "pid in(%s) and name like '%%%s' escape '\\') and chargename in(%s) order by (select pid from room where "
        "num = roomid), len(roomid), roomid",
        GetCheckedCellIDs(&m_areaTree), LikeLiteral(roomName), names);
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    m_ids.clear();
    m_listed.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        for (int column = 1; column <= IDC_NUMBER_COLUMN; ++column)
            m_list.SetItemText(index, column, row[static_cast<size_t>(column)]);
        // Both vectors grow with the list in the same order. IsExit and SaveDB index them by row
        // number, so rows must not be sorted or removed on their own.
        m_ids.push_back(row[4]);
        m_listed.push_back(row[IDC_NUMBER_COLUMN]);
    }
    m_list.SetRedraw(TRUE);
}

void CWatAndEleNumDlg::OnClickResultList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    CListCtrlEditBase::OnOpen(&m_list, header);
}

// TRUE means the number is taken. Empty numbers never clash, so many rows may stay blank. The
// other rows are compared first, because unsaved typing is found only in the list; then
// MeterNumberTaken is asked, with the row's own id.
BOOL CWatAndEleNumDlg::IsExit(int row) const
{
    const CString number = m_list.GetItemText(row, IDC_NUMBER_COLUMN);
    if (number.IsEmpty())
        return FALSE;
    for (int other = 0; other < m_list.GetItemCount(); ++other) {
        if (other != row && m_list.GetItemText(other, IDC_NUMBER_COLUMN) == number)
            return TRUE;
    }
    return MeterNumberTaken(number, m_ids[static_cast<size_t>(row)]) ? TRUE : FALSE;
}

// A typed number is checked at once: a taken one is emptied.
LRESULT CWatAndEleNumDlg::ColChange(WPARAM wParam, LPARAM)
{
    const int row = reinterpret_cast<const NMLVDISPINFO*>(wParam)->item.iItem;
    // The change is recorded before the check, so a number emptied as taken still counts as an
    // edit to save.
    GetDlgItem(IDC_SAVE)->EnableWindow(TRUE);
    m_nChanged = 1;
    if (row >= 0 && row < static_cast<int>(m_ids.size()) && IsExit(row)) {
        m_list.SetItemText(row, IDC_NUMBER_COLUMN, "");
        ShowNotice(this, {"该编号已经存在，请重新输入！", NoticeIcon::Information, "提示"});
    }
    return 0;
}

BOOL CWatAndEleNumDlg::SaveDB()
{
    // Unchanged rows are sent too, each with the number it had before, and a position in this
    // vector equals the list row.
    std::vector<MeterNumber> numbers;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        numbers.push_back({m_ids[static_cast<size_t>(row)], m_list.GetItemText(row, 0), m_list.GetItemText(row, 2),
                           m_list.GetItemText(row, IDC_NUMBER_COLUMN), m_listed[static_cast<size_t>(row)]});
    }
    std::vector<size_t> taken;
    if (const Notice refused = SaveMeterNumbers(numbers, taken)) {
        // The positions in taken are therefore list rows. Their cells are emptied, while
        // m_nChanged keeps its value for another try.
        for (size_t row : taken)
            m_list.SetItemText(static_cast<int>(row), IDC_NUMBER_COLUMN, "");
        ShowNotice(this, refused);
        return FALSE;
    }
    // The saved numbers become the new baseline, so a second save without a query starts from
    // them.
    for (size_t line = 0; line < numbers.size(); ++line)
        m_listed[line] = numbers[line].number;
    GetDlgItem(IDC_SAVE)->EnableWindow(FALSE);
    m_nChanged = 0;
    ShowNotice(this, {"你的记录已成功保存！", NoticeIcon::Information, "成功"});
    return TRUE;
}

void CWatAndEleNumDlg::OnOkButton()
{
    if (ShowNotice(this, {"确认要保存所做的设置吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) == IDOK)
        SaveDB();
}

void CWatAndEleNumDlg::OnCancel()
{
    AskSave();
    EndDialog(IDOK);
}
