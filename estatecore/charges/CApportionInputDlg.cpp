/*
 * Loads the shared meters of the chosen cells or buildings into a grid, takes new readings in its
 * last column and stores them as one batch. OnQueryButton finds the places and FillMeterData adds
 * a row for each meter of a place, while m_rowOrders and m_lastReads keep what the grid does not
 * show. ColChange checks each edit and raises m_nModified, which makes AskSave offer a save before
 * the grid is reloaded or the dialog closes. Both save buttons go through Save and SaveDB,
 * differing only in the base flag, and a successful save runs the query again.
 */
#include "estatecore/charges/CApportionInputDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ReadingWrites.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_ESTATE = 3157,
    IDC_BUILDING = 3158,
    IDC_CELL = 3159,
    IDC_CELL_LABEL = 19194,
    IDC_STYLE = 19146,
    IDC_WATER = 3162,
    IDC_ELECTRIC = 3163,
    IDC_QUERY = 3148,
    IDC_OK = 3138,
    IDC_BASE = 3165,
    IDC_CLOSE = 3003,
    IDC_GRID = 3000,
    IDC_TREE = 3110
};

// Packed as a Windows colour value with red in the low byte: red 151, green 203 and blue 255 give
// 0xFFCB97.
constexpr int kLightBlue = 151 | (203 << 8) | (255 << 16);
constexpr const char* kCellStyle = "单元/层";
// BuildingStyle() in the header compares m_strStyle with its own copy of this text, and the text
// also goes out in SharedReadings::style, so changing it here alone would switch the building mode
// off.
constexpr const char* kBuildingStyle = "区域分项";

}  // namespace

BEGIN_MESSAGE_MAP(CApportionInputDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_OK, OnOkButton)
    ON_BN_CLICKED(IDC_BASE, OnInitButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_CBN_SELCHANGE(IDC_ESTATE, OnSelchangeEstateCombox)
    ON_CBN_SELCHANGE(IDC_BUILDING, OnSelchangeBuildingCombox)
    ON_CBN_SELCHANGE(IDC_STYLE, OnSelchangeStyleCombo)
    ON_NOTIFY(NM_CLICK, IDC_GRID, OnClickShowList)
    ON_MESSAGE(WM_LISTCTRL_EDITED, ColChange)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CApportionInputDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_GRID, m_list);
    DDX_Control(dx, IDC_TREE, m_tree);
}

BOOL CApportionInputDlg::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, which attaches m_list and m_tree;
    // the set-up below works on both controls.
    CBusinessDlg::OnInitDialog();
    CheckRadioButton(IDC_WATER, IDC_ELECTRIC, IDC_WATER);
    SetListCtrl();
    FillEstateTree(&m_tree, m_data, 0, TRUE, 3);
    m_areas.FillEstates("SELECT A.NAME, A.ID FROM ESTATE AS A");
    SetDlgItemText(IDC_QUERY, "查　询");
    auto* styles = static_cast<CComboBox*>(GetDlgItem(IDC_STYLE));
    styles->AddString(kCellStyle);
    styles->AddString(kBuildingStyle);
    styles->SetCurSel(styles->FindStringExact(-1, kCellStyle));
    // Both save buttons stay disabled until ColChange reports an edit.
    GetDlgItem(IDC_OK)->EnableWindow(FALSE);
    GetDlgItem(IDC_BASE)->EnableWindow(FALSE);
    return TRUE;
}

void CApportionInputDlg::SetListCtrl()
{
    CViewKitHelper::FillListHeader(&m_list, "序号,单元号,费用名称,上次读表时间,上次读数,本次读数", 80);
    CViewKitHelper::SetStyle(&m_list, kLightBlue, kLightBlue, 0);
    m_list.SetColumnWidth(1, 120);
    m_editor.CreateEx(this, &m_list, WS_CHILD | WS_BORDER, static_cast<UINT>(-1));
    m_editor.Insert(READING_COLUMN);
}

void CApportionInputDlg::OnSelchangeEstateCombox()
{
    m_areas.EstateChanged();
}

void CApportionInputDlg::OnSelchangeBuildingCombox()
{
    m_areas.BuildingChanged();
}

// Only shows or hides the cell combo and its label. The grid and m_strStyle keep the old style
// until the next query reads the combo.
void CApportionInputDlg::OnSelchangeStyleCombo()
{
    CString style;
    GetDlgItemText(IDC_STYLE, style);
    const int show = style == kBuildingStyle ? SW_HIDE : SW_SHOW;
    GetDlgItem(IDC_CELL)->ShowWindow(show);
    GetDlgItem(IDC_CELL_LABEL)->ShowWindow(show);
}

void CApportionInputDlg::SetMeterType()
{
    m_strMeterType = IsDlgButtonChecked(IDC_WATER) ? "水表" : "电表";
}

void CApportionInputDlg::AskSave()
{
    if (m_nModified != 1)
        return;
    // Lowered before the question, so one set of edits is asked about once, whatever the answer
    // and whether or not the save goes through.
    m_nModified = 0;
    if (WantsToSave(this, {"是否保存所作的修改？", NoticeIcon::Question, "提示"}))
        OnOkButton();
}

void CApportionInputDlg::OnQueryButton()
{
    m_nCurRow = -1;
    // Has to run before the style is read again and the grid is emptied: TypedReadings takes its
    // lines from the grid and its style from m_strStyle, and both still belong to the previous
    // query here.
    AskSave();
    if (!IsEditLegit(this))
        return;
    GetDlgItem(IDC_OK)->EnableWindow(FALSE);
    GetDlgItem(IDC_BASE)->EnableWindow(FALSE);
    GetDlgItemText(IDC_STYLE, m_strStyle);
    CViewKitHelper::FillListHeader(&m_list,
                                   BuildingStyle() ? "序号,区域号,费用名称,上次读表时间,上次读数,本次读数"
                                                   : "序号,单元号,费用名称,上次读表时间,上次读数,本次读数",
                                   80);
    m_list.DeleteAllItems();
    m_rowOrders.clear();
    m_lastReads.clear();
    SetMeterType();
    if (GetDlgItem(IDC_CELL)->GetWindowTextLength() == 0) {
        ShowNotice(this, {"请选择单元名称！", NoticeIcon::Information, "提示"});
        return;
    }
    m_strEstateID = m_areas.SelectedData(IDC_ESTATE);
    m_strBuildingID = m_areas.SelectedData(IDC_BUILDING);
    m_strCellID = m_areas.SelectedData(IDC_CELL);
    CString sql;
    // The first %s receives a column name, not a value: the style decides whether USERMETER.CELLID
    // is matched with the building's number or the cell's. The result is one row for each distinct
    // place.
    sql.Format("SELECT distinct U.CELLID FROM USERMETER U, CELL C, BUILDING B, ESTATE E\t\tWHERE U.CELLID = %s AND "
               "C.PID = B.ID AND B.PID = E.ID AND B.ID LIKE '%s'\t\tAND E.ID LIKE '%s' AND C.ID LIKE '%s'",
               BuildingStyle() ? "B.NUM" : "C.NUM", DoubleQuotes(m_strBuildingID), DoubleQuotes(m_strEstateID),
               DoubleQuotes(m_strCellID));
    CAdoRows places;
    CAdoUtil::ReadRows(sql, places);
    if (places.empty()) {
        ShowNotice(this, {"请先维护水电表收费设置，再进行录入。", NoticeIcon::Information, "提示"});
        return;
    }
    m_list.SetRedraw(FALSE);
    for (const auto& place : places) {
        // Places that HavePopedom turns down are skipped without a message, so the grid can stay
        // empty although places were found.
        if (!CPopedomMng::GetPopedomMng()->HavePopedom(place[0], "e", CPopedomMng::CellOrPark))
            continue;
        m_strPlace = place[0];
        FillMeterData();
    }
    m_list.SetRedraw(TRUE);
}

// Appends the meters of m_strPlace below the rows already present and pushes one entry onto
// m_rowOrders and m_lastReads for each. Grid row i and entry i of both vectors must stay the same
// meter, because ColChange and TypedReadings index by row; sorting the grid or deleting a single
// row would break that. With no earlier reading the time and last reading cells stay blank.
void CApportionInputDlg::FillMeterData()
{
    CString sql;
    sql.Format("SELECT DISTINCT w.CHARGENAME, w.rorder FROM USERMETER u,WATERCHARGEITEM w WHERE \t\tu.CELLID = '%s' "
               "AND u.CHARGENAME = w.CHARGENAME and type='%s' and w.stop = 0",
               DoubleQuotes(m_strPlace), DoubleQuotes(m_strMeterType));
    CAdoRows meters;
    CAdoUtil::ReadRows(sql, meters);
    for (const auto& meter : meters) {
        const std::vector<CString> last = LastSharedReading(m_strPlace, meter[0], meter[1] == "DOWN");
        const int index = m_list.GetItemCount();
        CString number;
        number.Format("%d", index + 1);
        m_list.InsertItem(index, number);
        m_list.SetItemText(index, 1, m_strPlace);
        m_list.SetItemText(index, 2, meter[0]);
        m_list.SetItemText(index, 3, last.empty() ? CString() : last[2]);
        m_list.SetItemText(index, 4, last.empty() ? CString() : last[0]);
        m_rowOrders.push_back(meter[1]);
        m_lastReads.push_back(last);
    }
}

void CApportionInputDlg::OnClickShowList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    CListCtrlEditBase::OnOpen(&m_list, header);
}

// A reading that goes against the meter's direction is cleared.
LRESULT CApportionInputDlg::ColChange(WPARAM wParam, LPARAM)
{
    const int row = reinterpret_cast<const NMLVDISPINFO*>(wParam)->item.iItem;
    if (row < 0 || row >= static_cast<int>(m_rowOrders.size()))
        return 0;
    m_nCurRow = row;
    const CString lastText = WithoutCommas(m_list.GetItemText(row, 4));
    const CString typed = WithoutCommas(m_list.GetItemText(row, READING_COLUMN));
    const long double last = CStringHelper::atold(lastText);
    const long double reading = CStringHelper::atold(typed);
    const BOOL down = m_rowOrders[static_cast<size_t>(row)] == "DOWN";
    // With a last reading of 100, a DOWN meter refuses 120 and any other meter refuses 90; 100
    // itself passes on both. A DOWN meter without a last reading accepts any value, since there is
    // nothing to count down from.
    const BOOL refused = down ? !lastText.IsEmpty() && last < reading : last > reading;
    if (refused && !typed.IsEmpty()) {
        m_list.SetItemText(row, READING_COLUMN, "");
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ShowNotice(this, {"请输入正确读数！", NoticeIcon::Information, "提示"});
    }
    GetDlgItem(IDC_OK)->EnableWindow(TRUE);
    GetDlgItem(IDC_BASE)->EnableWindow(TRUE);
    m_nModified = 1;
    return 0;
}

// Shared by both save buttons: base 0 stores normal readings, base 1 stores them as the meters'
// base. After a success the query runs again, so the last readings are fetched afresh and the
// input column is empty; after a failure the typed values stay in the grid.
void CApportionInputDlg::Save(const char* question, int base)
{
    if (ShowNotice(this, {question, NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    if (!SaveDB(base))
        return;
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    OnQueryButton();
}

void CApportionInputDlg::OnOkButton()
{
    Save("确实要保存本次读数吗？\n 数据一旦保存，将不可修改！", 0);
}

void CApportionInputDlg::OnInitButton()
{
    Save("确实要用作表底数吗？\n 数据一旦保存，将不可修改！", 1);
}

// The grid's lines with a reading typed.
SharedReadings CApportionInputDlg::TypedReadings(int base) const
{
    CPopedomMng* session = CPopedomMng::GetPopedomMng();
    SharedReadings readings;
    readings.style = m_strStyle;
    readings.base = base != 0;
    readings.digits = session->GetDigit();
    readings.time = CStringHelper::GetCurTime();
    readings.operatorId = session->GetID();
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const CString reading = WithoutCommas(m_list.GetItemText(row, READING_COLUMN));
        // Blank rows are left out: of three rows with only the first and third filled, two lines
        // are sent. Each line carries the last reading as the query loaded it, not a fresh one.
        if (reading.IsEmpty())
            continue;
        readings.lines.push_back(
            {m_list.GetItemText(row, 1), m_list.GetItemText(row, 2), WithoutCommas(m_list.GetItemText(row, 4)), reading,
             m_rowOrders[static_cast<size_t>(row)] == "DOWN", m_lastReads[static_cast<size_t>(row)]});
    }
    return readings;
}

// Every reading of the grid and its split, as one transaction.
BOOL CApportionInputDlg::SaveDB(int base)
{
    m_nCurRow = -1;
    if (Notice failed = StoreSharedReadings(TypedReadings(base))) {
        ShowNotice(this, failed);
        return FALSE;
    }
    // Must be 0 before Save calls OnQueryButton, or AskSave would offer to save the rows just
    // stored.
    m_nModified = 0;
    return TRUE;
}

void CApportionInputDlg::OnCloseButton()
{
    AskSave();
    m_nModified = 0;
    GetDlgItem(IDC_OK)->EnableWindow(FALSE);
    GetDlgItem(IDC_BASE)->EnableWindow(FALSE);
    EndDialog(IDOK);
}

// Closing the window takes the button's path, so pending edits are asked about here too.
void CApportionInputDlg::OnClose()
{
    OnCloseButton();
}
