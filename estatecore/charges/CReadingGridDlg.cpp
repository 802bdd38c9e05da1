/*
 * Fills a grid with the meters of one cell and stores many readings at once. A query finds the
 * meters and looks up the last reading of each; typing a reading or a usage computes the other in
 * ColChange; a save gathers the typed lines, stores them in one call and moves them into the
 * last-reading columns. m_rowData and m_lastReads run parallel to the grid rows, so all three are
 * cleared and filled together. The numbered variant has one more column for the meter number, and
 * m_nFirst absorbs that shift.
 */
#include "estatecore/charges/CReadingGridDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/charges/ReadingWrites.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

// IDC_WATER to IDC_ALL_TYPES must stay consecutive, because CheckRadioButton treats them as one
// group.
enum : int {
    IDC_ESTATE = 3157,
    IDC_BUILDING = 3158,
    IDC_CELL = 3159,
    IDC_ROOM_NAME = 3142,
    IDC_WATER = 3162,
    IDC_ELECTRIC = 3163,
    IDC_ALL_TYPES = 3164,
    IDC_QUERY = 3148,
    IDC_OK = 3138,
    IDC_BASE = 3165,
    IDC_EXPORT = 3179,
    IDC_CLOSE = 3003,
    IDC_GRID = 3000,
    IDC_TREE = 3110
};

// Packed as a COLORREF with red in the lowest byte: 151 + 203 * 256 + 255 * 65536 = 16763799.
constexpr int kReadingGridBlue = 151 | (203 << 8) | (255 << 16);

// The first half finds rooms held by an owner, the second those held by a company, and both return
// the same columns. Sorting by length before text puts "1-9" ahead of "1-10", which plain text
// order would reverse. The backslash is declared as escape character for the room pattern, so the
// pattern has to be escaped with it.
const char* const kMeterRows =
    "select * from (select w.chargename, o.name, \t\tr.num as roomid, w.rorder, w.type from WATERCHARGEITEM w, "
    "ownerinfo o\t\t, USERMETER u, room r where w.stop = 0 and u.chargename = w.chargename and r.name like '%s' "
    "escape '\\' and\t\tw.type like '%s' and o.roomid = u.roomid and r.pid = '%s' and r.num = o.roomid and o.id = "
    "r.ownerid union all\t\tselect w.chargename, c.name, r.num  as roomid, w.rorder, w.type from WATERCHARGEITEM w, "
    "companyinfo c, USERMETER u,\t\troom r\twhere w.stop = 0 and u.chargename = w.chargename and r.name like '%s' "
    "escape '\\' and w.type like '%s' and c.roomid = u.roomid \t\tand r.pid = '%s' and r.num = c.roomid and c.id = "
    "r.ownerid) as t order by len(roomid), roomid";

// The same two halves joined to the meter numbers, with wenum as an extra first column. Meters
// without a number, or with a blank one, are left out.
const char* const kNumberedMeterRows =
    "select * from (select wn.wenum, w.chargename, o.name, \t\tr.num as roomid, w.rorder, w.type from "
    "WATERCHARGEITEM w, ownerinfo o, watandelenum wn \t\t, USERMETER u, room r where w.stop = 0 and u.chargename = "
    "w.chargename and r.name like '%s' escape '\\' and\t\tw.type like '%s' and o.roomid = u.roomid and w.type = "
    "wn.type and r.pid = '%s' and r.num = o.roomid and\t\to.id = r.ownerid and wn.roomid = o.roomid and "
    "wn.chargename = w.chargename and wn.wenum <> '' union all\t\tselect wn.wenum, w.chargename, c.name, r.num  as roomid, w.rorder, "
    "w.type from \t\tWATERCHARGEITEM w, companyinfo c, USERMETER u,watandelenum wn, \t\troom r\twhere w.stop = 0 "
    "and u.chargename = w.chargename and r.name like '%s' escape '\\' and w.type like '%s' and w.chargename = "
    "wn.chargename \t\tand c.roomid = u.roomid and r.pid = '%s' and w.type = wn.type and r.num = c.roomid and c.id = "
    "r.ownerid and wn.roomid = r.num and wn.wenum <> '')\t\tas t order by len(roomid), roomid";

}  // namespace

BEGIN_MESSAGE_MAP(CReadingGridDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_OK, OnOkButton)
    ON_BN_CLICKED(IDC_BASE, OnInitButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_CBN_SELCHANGE(IDC_ESTATE, OnSelchangeEstateCombox)
    ON_CBN_SELCHANGE(IDC_BUILDING, OnSelchangeBuildingCombox)
    ON_NOTIFY(NM_CLICK, IDC_GRID, OnClickShowList)
    ON_MESSAGE(WM_LISTCTRL_EDITED, ColChange)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CReadingGridDlg::CReadingGridDlg(UINT templateId, BOOL numbered, CWnd* parent)
    : CBusinessDlg(templateId, parent), m_bNumbered(numbered), m_nFirst(numbered ? 2 : 1), m_areas(*this, m_data, FALSE)
{
}

void CReadingGridDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_GRID, m_list);
    DDX_Control(dx, IDC_TREE, m_tree);
    DDX_Control(dx, IDC_ROOM_NAME, m_roomEdit);
}

BOOL CReadingGridDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    if (m_bNumbered)
        SetEditLimit(this);
    CheckRadioButton(IDC_WATER, IDC_ALL_TYPES, IDC_WATER);
    SetListCtrl();
    FillEstateTree(&m_tree, m_data, 0, TRUE, 3);
    m_areas.FillEstates("SELECT A.NAME, id FROM ESTATE AS A");
    SetDlgItemText(IDC_QUERY, "查　询");
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    EnableSave(FALSE);
    return TRUE;
}

void CReadingGridDlg::SetListCtrl()
{
    // Columns are addressed relative to m_nFirst, the room: +1 is the name, +2 the charge, +3 the
    // last date and +4 the last reading. Both headings have to keep that order.
    CViewKitHelper::FillListHeader(&m_list,
                                   m_bNumbered ? "序号,表编号,房间号,名　称,费用名,上次读表日期,上次读数,本次读数,用量"
                                               : "序号,房间号,名　称,费用名,上次读表日期,上次读数,本次读数,用量",
                                   80);
    m_list.SetColumnWidth(0, 30);
    CViewKitHelper::SetStyle(&m_list, kReadingGridBlue, kReadingGridBlue, 0);
    m_editor.CreateEx(this, &m_list, WS_CHILD | WS_BORDER, static_cast<UINT>(-1));
    // Only the reading and usage columns are given to the editor; the others are not meant for
    // typing.
    m_editor.Insert(ReadingColumn());
    m_editor.Insert(UsageColumn());
}

void CReadingGridDlg::OnSelchangeEstateCombox()
{
    m_areas.EstateChanged();
}

void CReadingGridDlg::OnSelchangeBuildingCombox()
{
    m_areas.BuildingChanged();
}

// The result goes into a LIKE, so "%" matches each type. Electricity is the fallback when neither
// of the other two buttons is checked.
CString CReadingGridDlg::GetMeterType() const
{
    if (IsDlgButtonChecked(IDC_WATER))
        return "水表";
    return IsDlgButtonChecked(IDC_ALL_TYPES) ? "%" : "电表";
}

void CReadingGridDlg::EnableSave(BOOL enable)
{
    GetDlgItem(IDC_OK)->EnableWindow(enable);
    GetDlgItem(IDC_BASE)->EnableWindow(enable);
}

void CReadingGridDlg::AskSave()
{
    // Asks only when something was typed since the last query or save. Consent leads to
    // OnOkButton, which asks for its own confirmation.
    if (m_nModified == 1 && WantsToSave(this, {"是否保存所作的修改？", NoticeIcon::Question, "提示"}))
        OnOkButton();
}

BOOL CReadingGridDlg::QueryAllowed()
{
    // The plain grid leaves the check to IsEditLegit, while the numbered one tests just the room
    // filter for a single quote.
    if (!m_bNumbered)
        return IsEditLegit(this);
    CString roomName;
    GetDlgItemText(IDC_ROOM_NAME, roomName);
    if (roomName.Find('\'') < 0)
        return TRUE;
    AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", MB_OK);
    return FALSE;
}

void CReadingGridDlg::OnQueryButton()
{
    m_nCurRow = -1;
    // Asked while the old rows are still there, since a save reads its lines from the grid.
    AskSave();
    if (!QueryAllowed())
        return;
    m_list.DeleteAllItems();
    m_rowData.clear();
    m_lastReads.clear();
    m_nModified = 0;
    EnableSave(FALSE);
    if (GetDlgItem(IDC_CELL)->GetWindowTextLength() == 0) {
        ShowNotice(this, {"请选择单元名称！", NoticeIcon::Information, "提示"});
        return;
    }
    m_strCellID = m_areas.SelectedData(IDC_CELL);
    CString sql;
    // The percent sign is passed as an argument because a bare one in the format would start a
    // conversion. The condition becomes like c.num + '-%', so cell "3" matches a meter in room
    // "3-101". An empty result means no room of the cell has a meter.
    sql.Format("select c.num from usermeter u, cell c where u.roomid like c.num + '-%s' and\t\tc.id='%s'", "%",
               DoubleQuotes(m_strCellID));
    const CString cellNum = CAdoUtil::ExecuteString(sql);
    if (cellNum.IsEmpty()) {
        ShowNotice(this, {"请先维护水电表收费设置，再进行录入。", NoticeIcon::Information, "提示"});
        return;
    }
    // The right is checked on the cell's number, not its id, and before any meter is listed.
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(cellNum, "e", CPopedomMng::CellOrPark)) {
        ShowNotice(this, {"对不起，您的权限不足，不能执行此操作！", NoticeIcon::Information, "提示"});
        return;
    }
    CString roomName;
    GetDlgItemText(IDC_ROOM_NAME, roomName);
    FillListCtrl(m_strCellID, roomName);
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 0);
}

void CReadingGridDlg::FillListCtrl(const CString& cellId, const CString& roomFilter)
{
    m_list.DeleteAllItems();
    m_rowData.clear();
    m_lastReads.clear();
    const CString type = DoubleQuotes(GetMeterType());
    const CString pattern = "%" + LikeLiteral(roomFilter) + "%";
    const CString cell = DoubleQuotes(cellId);
    CString sql;
    // Both halves of the union take the same three values, hence the repeated arguments. Their
    // order must follow the placeholders: pattern, type, cell.
    sql.Format(m_bNumbered ? kNumberedMeterRows : kMeterRows, pattern, type, cell, pattern, type, cell);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    if (rows.empty()) {
        ShowNotice(this, {"您所选择的条件没有任何记录！", NoticeIcon::Information, "提示"});
        return;
    }
    m_list.SetRedraw(FALSE);
    // Result columns run charge, name, room, order, type from this index. The room is therefore
    // row[2] in the plain grid and row[3] in the numbered one, where row[0] is the meter number.
    const size_t first = m_bNumbered ? 1 : 0;  // the item's column in a result row
    for (const auto& row : rows) {
        const CString& item = row[first];
        const CString& room = row[first + 2];
        // One lookup per row. The result is empty for a meter without a reading, otherwise the
        // reading at 0 and its time at 1.
        const std::vector<CString> last = GridLastReading(room, item);
        const int index = m_list.GetItemCount();
        CString number;
        number.Format("%d", index + 1);
        m_list.InsertItem(index, number);
        if (m_bNumbered)
            m_list.SetItemText(index, 1, row[0]);
        m_list.SetItemText(index, m_nFirst, room);
        m_list.SetItemText(index, m_nFirst + 1, row[first + 1]);
        m_list.SetItemText(index, m_nFirst + 2, item);
        m_list.SetItemText(index, m_nFirst + 3, last.empty() ? CString() : last[1]);
        m_list.SetItemText(index, m_nFirst + 4, last.empty() ? CString() : last[0]);
        // Order and type are kept as one text, such as "DOWN,水表", which Direction and RowType
        // split at the first comma.
        m_rowData.push_back(row[first + 3] + "," + row[first + 4]);
        m_lastReads.push_back(last);
    }
    m_list.SetRedraw(TRUE);
}

// Gives the sign of the usage: -1 for a meter that counts down, 1 for any other order. The row
// must be a valid index into m_rowData.
int CReadingGridDlg::Direction(int row) const
{
    const CString& data = m_rowData[static_cast<size_t>(row)];
    return data.Left(data.Find(',')) == "DOWN" ? -1 : 1;
}

CString CReadingGridDlg::RowType(int row) const
{
    const CString& data = m_rowData[static_cast<size_t>(row)];
    return data.Mid(data.Find(',') + 1);
}

void CReadingGridDlg::OnClickShowList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    CListCtrlEditBase::OnOpen(&m_list, header);
}

// The operator types this reading or the usage; the other follows from the
// last reading and the meter's direction.
LRESULT CReadingGridDlg::ColChange(WPARAM wParam, LPARAM)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(wParam);
    const int row = info->item.iItem;
    // Guards the lookups below, which index m_rowData without a check of their own.
    if (row < 0 || row >= static_cast<int>(m_rowData.size()))
        return 0;
    m_nCurRow = row;
    const CString lastText = m_list.GetItemText(row, m_nFirst + 4);
    const long double last = CStringHelper::atold(WithoutCommas(lastText));
    const long double reading = CStringHelper::atold(WithoutCommas(m_list.GetItemText(row, ReadingColumn())));
    const long double usage = CStringHelper::atold(WithoutCommas(m_list.GetItemText(row, UsageColumn())));
    const int direction = Direction(row);
    // Example for a meter counting down from 500: a typed 480 gives (480 - 500) * -1 = 20 as
    // usage. Without a last reading the usage is the reading itself.
    if (info->item.iSubItem == ReadingColumn()) {
        m_strLastReading = CStringHelper::FormateFloat(reading, -1);
        m_strLastUsage = CStringHelper::FormateFloat(lastText.IsEmpty() ? reading : (reading - last) * direction, -1);
        m_list.SetItemText(row, UsageColumn(), m_strLastUsage);
    } else {
        // The reverse way: a usage of 20 on the same meter gives 20 * -1 + 500 = 480 as reading.
        m_strLastUsage = CStringHelper::FormateFloat(usage, -1);
        m_strLastReading = CStringHelper::FormateFloat(usage * direction + last, -1);
        m_list.SetItemText(row, ReadingColumn(), m_strLastReading);
    }
    EnableSave(TRUE);
    m_nModified = 1;
    // A negative result rejects the input and blanks both cells, so the line is skipped when
    // saving. Counting up from 120, a typed 100 gives -20 and ends here.
    if (CStringHelper::atold(m_strLastUsage) < 0 || CStringHelper::atold(m_strLastReading) < 0) {
        m_list.SetItemText(row, ReadingColumn(), "");
        m_list.SetItemText(row, UsageColumn(), "");
        ShowNotice(this, {m_bNumbered ? "非法输入！" : "请输入正确的读数！", NoticeIcon::Information, "提示"});
    }
    return 0;
}

// The grid's lines with a reading typed, and with a usage unless they are bases.
GridReadings CReadingGridDlg::TypedReadings(BOOL base, std::vector<Entry>& typed) const
{
    CPopedomMng* session = CPopedomMng::GetPopedomMng();
    GridReadings readings;
    readings.base = base != FALSE;
    readings.chargeAll = session->GetIsChargeAll() != FALSE;
    readings.digits = session->GetDigit();
    // Taken once, so all lines of a save carry the same time, and MoveToLastReading later shows
    // that very value.
    readings.time = CStringHelper::GetCurTime();
    readings.operatorId = session->GetID();
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const CString reading = WithoutCommas(m_list.GetItemText(row, ReadingColumn()));
        const CString usage = WithoutCommas(m_list.GetItemText(row, UsageColumn()));
        // Blank is not zero: a typed "0" is stored. A base needs no usage, so a blank one does not
        // exclude it.
        if (reading.IsEmpty() || (!base && usage.IsEmpty()))
            continue;
        readings.lines.push_back({m_list.GetItemText(row, m_nFirst), RowType(row),
                                  m_list.GetItemText(row, m_nFirst + 2),
                                  WithoutCommas(m_list.GetItemText(row, m_nFirst + 4)), reading, usage,
                                  m_lastReads[static_cast<size_t>(row)]});
        // Remembers the grid row, because skipped lines make the positions in readings.lines
        // differ from the row numbers.
        typed.push_back({row, reading});
    }
    return readings;
}

void CReadingGridDlg::MoveToLastReading(const std::vector<Entry>& stored, const CString& time)
{
    for (const Entry& entry : stored) {
        // Same order as GridLastReading returns, reading first and then time, since the next save
        // hands this entry on as the last reading.
        m_lastReads[static_cast<size_t>(entry.row)] = {entry.reading, time};
        m_list.SetItemText(entry.row, m_nFirst + 3, time);
        m_list.SetItemText(entry.row, m_nFirst + 4, entry.reading);
        // Blank cells make TypedReadings pass over the row, so a second save does not store the
        // same reading again.
        m_list.SetItemText(entry.row, ReadingColumn(), "");
        m_list.SetItemText(entry.row, UsageColumn(), "");
    }
}

// The stored readings become the last ones, except the bases of the numbered grid.
void CReadingGridDlg::StoreReadings(BOOL base)
{
    m_nCurRow = -1;
    std::vector<Entry> typed;
    const GridReadings readings = TypedReadings(base, typed);
    m_list.SetRedraw(FALSE);
    const Notice failed = StoreGridReadings(readings);
    if (!failed && !(base && m_bNumbered))
        MoveToLastReading(typed, readings.time);
    // Drawing is switched back on before either notice appears; otherwise the grid would stay
    // frozen behind it.
    m_list.SetRedraw(TRUE);
    // On failure the typed values, the modified mark and the save buttons stay as they are, so the
    // operator can try again.
    if (failed) {
        ShowNotice(this, failed);
        return;
    }
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    m_nModified = 0;
    EnableSave(FALSE);
}

void CReadingGridDlg::OnOkButton()
{
    // Stored readings cannot be changed afterwards, as the question says, so this confirmation
    // stands before each ordinary save, also one reached through AskSave.
    if (ShowNotice(this, {"确实要保存本次读数吗？\n 数据一旦保存，将不可修改！", NoticeIcon::Question, "确认"},
                   MB_OKCANCEL) == IDOK)
        StoreReadings(FALSE);
}

void CReadingGridDlg::OnInitButton()
{
    // Differs from OK in the flag alone: TRUE makes the typed readings bases and lets lines
    // without a usage through.
    if (ShowNotice(this, {"确实要用作表底数吗？\n 数据一旦保存，将不可修改！", NoticeIcon::Question, "确认"},
                   MB_OKCANCEL) == IDOK)
        StoreReadings(TRUE);
}

void CReadingGridDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "水电读数记录");
}

void CReadingGridDlg::OnCloseButton()
{
    m_nCurRow = -1;
    // Has to run before the modified mark is cleared, since AskSave looks at that mark to decide
    // whether to ask.
    AskSave();
    m_nModified = 0;
    EnableSave(FALSE);
    EndDialog(IDOK);
}

// Sends WM_CLOSE down the same path as the close button, so the question about typed readings is
// asked there too.
void CReadingGridDlg::OnClose()
{
    OnCloseButton();
}
