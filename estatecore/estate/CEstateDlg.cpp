/*
 * Lists the estates beside a form that adds or changes them, and opens the detail window for one
 * of them. The list-form base class does the common work; the layout, the queries and the checks
 * here supply what is particular to estates. A right click or a double click first loads the
 * estate's id and title into the one detail dialog kept as a member. A menu command then chooses
 * the tab and opens that dialog, while a double click opens it directly. Deleting takes all
 * selected rows and drops them from the list only once the removal is reported as done.
 */
#include "estatecore/estate/CEstateDlg.h"

#include "estatecore/estate/EstateRemoval.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Desktop.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"

namespace first {

namespace {

enum : int { IDC_ESTATE_LIST = 4000, IDC_NUMBER = 4001, IDC_NAME = 3006, IDC_STARTDATE = 4019, IDC_ENDDATE = 4020 };
// These index both the form values handed to the checks and the list's columns, so number and name
// must stay first in the layout and in ListQuery.
enum : int { COL_NUMBER, COL_NAME };

// The context menu's commands, each naming the tab of the detail window it opens.
const struct {
    UINT id;
    const char* text;
} kMenuItems[] = {{1034, "楼宇信息"}, {1044, "商铺信息"}, {1054, "摊位信息"}, {1064, "停车场信息"}, {1074, "车位信息"}};

ListFormField Date(int id, const char* column)
{
    ListFormField field{id, column};
    field.datePicker = true;
    return field;
}

ListFormLayout EstateLayout()
{
    // The captions, the fields and the columns of ListQuery run in the same order, 18 of each:
    // STARTDATE, for instance, has index 10 in all three. A column added to one belongs at the
    // same place in the others, or values appear under the wrong heading.
    ListFormLayout layout{
        IDC_ESTATE_LIST,
        "编号,名称,地理位置,楼 栋 数,总占地面积,总建筑面积,总使用面积,绿 化 率,开 发 商,承 建 商,开工日期,竣工日期,移交日期,"
        "总 经 理,联系电话, 维修负责人,投诉受理人,保卫处负责人",
        {{IDC_NUMBER, "NUMBER"},
         {IDC_NAME, "NAME"},
         {4003, "PLACE"},
         {4004, "BAMOUNT"},
         {4005, "OCCUPYAREA"},
         {4006, "BUILDAREA"},
         {4007, "USEAREA"},
         {4, "VIRESCENCERATE"},
         {4009, "DEVELOPER"},
         {4010, "BUILDER"},
         Date(IDC_STARTDATE, "STARTDATE"),
         Date(IDC_ENDDATE, "ENDDATE"),
         Date(4021, "HANDOVERDATE"),
         {4014, "GENERALMANAGER"},
         {4015, "TELEPHONE"},
         {4016, "MPRINCIPAL"},
         {4017, "LDEPUTY"},
         {4018, "WPRINCIPAL"}},
        COL_NUMBER,
        listform::kEstateCaptions,
        "ESTATE",
        "管理区域"};
    layout.setsTitle = false;
    return layout;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEstateDlg, CListFormDlg)
    ON_NOTIFY(NM_CLICK, IDC_ESTATE_LIST, OnClickEstateList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ESTATE_LIST, OnItemchangedEstateList)
    ON_NOTIFY(NM_RCLICK, IDC_ESTATE_LIST, OnRclickEstateList)
    ON_NOTIFY(NM_DBLCLK, IDC_ESTATE_LIST, OnDblclkEstateList)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CEstateDlg::CEstateDlg(CWnd* parent) : CListFormDlg(4000, EstateLayout(), parent)
{
    // Every estate hangs under "0".
    m_strPID = "0";
    // Built once and reused for each right click; SetPopMenuState sets the items' state before the
    // menu is shown.
    m_menu.CreatePopupMenu();
    for (const auto& item : kMenuItems)
        m_menu.AppendMenu(MF_STRING, item.id, item.text);
}

BOOL CEstateDlg::OnInitDialog()
{
    CListFormDlg::OnInitDialog();
    // Both limits lie within what a 32-bit time_t can hold, which starts on 1 January 1970 and
    // ends on 19 January 2038, UTC.
    const CTime lowest(1970, 1, 2, 0, 0, 0);
    const CTime highest(2038, 1, 18, 0, 0, 0);
    for (int id : {IDC_STARTDATE, IDC_ENDDATE})
        static_cast<CDateTimeCtrl*>(GetDlgItem(id))->SetRange(&lowest, &highest);
    return TRUE;
}

CString CEstateDlg::ListQuery() const
{
    return "SELECT NUMBER,NAME,PLACE,BAMOUNT,OCCUPYAREA,BUILDAREA,USEAREA,VIRESCENCERATE,DEVELOPER,BUILDER,STARTDATE,"
           "ENDDATE,HANDOVERDATE,GENERALMANAGER,TELEPHONE,MPRINCIPAL,LDEPUTY,WPRINCIPAL FROM ESTATE";
}

CString CEstateDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    sql.Format("SELECT * FROM ESTATE WHERE NUMBER = '%s'", DoubleQuotes(key));
    return sql;
}

BOOL CEstateDlg::CheckRequired(const CStringArray& values)
{
    // The number is checked first, so when both are empty the operator is told about the number
    // only.
    if (values[COL_NUMBER].IsEmpty())
        return Refuse("对不起，编号不能为空！");
    // Trim changes the string it is called on, so it works on a copy: a name of nothing but spaces
    // is refused, yet the entered values stay untouched.
    CString name = values[COL_NAME];
    if (name.Trim().IsEmpty())
        return Refuse("对不起，名称不能为空！");
    return TRUE;
}

Notice CEstateDlg::CheckBeforeWrite(const CStringArray& values)
{
    // Every number below an estate starts with its number: an estate with
    // buildings or park groups keeps it.
    if (m_nEdit != 1 || values[COL_NUMBER] == List()->GetItemText(m_nEditRow, COL_NUMBER))
        return {};
    CString sql;
    // Searches by the number still shown in the list, because the table does not hold the new one
    // yet.
    sql.Format(
        "SELECT count(*) FROM ESTATE e WHERE e.NUMBER = '%s' AND (EXISTS (SELECT 1 FROM BUILDING b WHERE b.PID = "
        "e.ID) OR EXISTS (SELECT 1 FROM PARKS p WHERE p.pid = e.ID))",
        DoubleQuotes(List()->GetItemText(m_nEditRow, COL_NUMBER)));
    // The count is of estates, not of what lies below them: an estate with three buildings and a
    // park group gives 1, one with neither gives 0.
    if (CAdoUtil::ExecuteInt(sql) > 0)
        return Refusal("对不起，该管理区域下已有楼宇或停车场，不能修改编号！");
    return {};
}

void CEstateDlg::OnClickEstateList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CEstateDlg::OnItemchangedEstateList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

void CEstateDlg::OnDelButton()
{
    if (MessageBox("此操作将删除该瞎区的所有信息 且 不可恢复！\n\t   确实要删除么？", "敬告",
                   MB_YESNO | MB_ICONWARNING) == IDYES)
        DelAllInfomation();
}

// The selected estates go together, each while it is as listed.
void CEstateDlg::DelAllInfomation()
{
    // The same row numbers serve to build the targets and later to remove the rows, so the list
    // must not change in between.
    const std::vector<int> rows = SelectedRows();
    std::vector<RemovalTarget> estates;
    CString names;
    for (int row : rows) {
        estates.push_back({ListedCondition(row), ListedName(row)});
        // Joins the names for the report: two estates A and B become "A、B".
        names += (names.IsEmpty() ? "" : "、") + List()->GetItemText(row, COL_NAME);
    }
    if (ReportRemoval(this, RemoveStructure(RemovedKind::Estate, estates), names))
        RemoveRows(rows);
}

// Fills the detail dialog for the row with the selection mark. It must run before DoModal, because
// the dialog reads both members while it opens, and the callers first make sure that there is a
// mark. The list holds no id, so the id is looked up by number.
void CEstateDlg::PrepareDetail()
{
    const int row = List()->GetSelectionMark();
    const CString number = List()->GetItemText(row, COL_NUMBER);
    CString sql;
    sql.Format("SELECT ID FROM ESTATE WHERE NUMBER = '%s'", DoubleQuotes(number));
    m_detail.m_strEstateID = CAdoUtil::ExecuteString(sql);
    m_detail.m_strTitle =
        "辖区详细信息     所在辖区编号: " + number + "  所在辖区名称: " + List()->GetItemText(row, COL_NAME);
}

void CEstateDlg::SetPopMenuState()
{
    // The detail window shows a single estate, so the commands are gray when no row or several
    // rows are selected.
    const UINT state = List()->GetSelectedCount() == 1 ? MF_ENABLED : MF_GRAYED;
    for (const auto& item : kMenuItems)
        m_menu.EnableMenuItem(item.id, MF_BYCOMMAND | state);
}

void CEstateDlg::OnRclickEstateList(NMHDR*, LRESULT* result)
{
    *result = 0;
    CPoint cursor;
    GetCursorPos(&cursor);
    if (List()->GetSelectionMark() >= 0)
        PrepareDetail();
    SetPopMenuState();
    // Without TPM_RETURNCMD the choice arrives as a command message in OnCommand, which relies on
    // the estate prepared above.
    m_menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

BOOL CEstateDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The position in kMenuItems is the tab number: 1034 opens tab 0 and 1074 tab 4. The bound of
    // 5 has to follow the length of that table.
    for (int tab = 0; tab < 5; ++tab) {
        if (LOWORD(wParam) == kMenuItems[tab].id) {
            m_detail.m_tab.m_nSelect = tab;
            m_detail.DoModal();
        }
    }
    return CListFormDlg::OnCommand(wParam, lParam);
}

void CEstateDlg::OnDblclkEstateList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The mark is -1 while no row has been marked, and then there is no estate to open. The tab is
    // not set here, so the one last chosen from the menu still applies, or 0 at first.
    if (List()->GetSelectionMark() < 0)
        return;
    PrepareDetail();
    m_detail.DoModal();
}

}  // namespace first
