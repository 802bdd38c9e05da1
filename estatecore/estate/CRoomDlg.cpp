/*
 * Edits the rooms of one cell by supplying the queries, checks and value conversions that the
 * list-and-form base calls. The operator types a name, and the room number is composed from it and
 * the cell's number, which OnInitDialog reads. During a save the base asks CheckBeforeWrite for a
 * refusal and, for a changed room, AfterUpdate for further statements built from the old and new
 * number and areas.
 */
#include "estatecore/estate/CRoomDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/estate/EstateNumbers.h"
#include "estatecore/estate/EstateRemoval.h"
#include "estatecore/estate/RoomWrites.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"

namespace first {

namespace {

enum : int { IDC_ROOM_LIST = 4064, IDC_NUM = 4001, IDC_NAME = 3006 };
// Positions in the list. The titles and fields in RoomLayout and the SELECT in ListQuery share one
// order of twelve columns, so they must change together with these.
enum : int { COL_NUM, COL_NAME, COL_BUILDAREA = 4, COL_USEAREA = 5, COL_FIRST_COUNT = 6, COL_LAST_COUNT = 10 };

ListFormLayout RoomLayout()
{
    return {IDC_ROOM_LIST,
            "房间编号,房间名称,是否入住,朝向,建筑面积,套内面积,厅数,厨房间数,卫生间数,居住间数,阳台数,备注",
            {{IDC_NUM, "NUM", nullptr, nullptr, false},
             {IDC_NAME, "NAME"},
             {4065, "ISBELONG", "是否", "是"},
             {4066, "WITHASUNNY", "朝向", "东"},
             {4030, "BUILDAREA"},
             {4031, "USEAREA"},
             {4046, "HAMOUNT"},
             {4067, "CAMOUNT"},
             {4048, "TAMOUNT"},
             {4049, "DAMOUNT"},
             {4050, "VAMOUNT"},
             {3015, "REMARK"}},
            COL_NAME,
            listform::kRoomCaptions,
            "ROOM",
            "房间"};
}

// Passes the text through a number and back, so that an area typed in different ways ends up in
// one format.
CString Trimmed(const CString& area)
{
    return CStringHelper::FormateFloat(CStringHelper::atold(area), -1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CRoomDlg, CListFormDlg)
    ON_NOTIFY(NM_CLICK, IDC_ROOM_LIST, OnClickRoomList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_ROOM_LIST, OnItemchangedRoomList)
    ON_EN_UPDATE(IDC_NAME, OnUpdateNameEdit)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CRoomDlg::CRoomDlg(CWnd* parent) : CListFormDlg(4012, RoomLayout(), parent)
{
    m_strTitle = "房间信息";
}

BOOL CRoomDlg::OnInitDialog()
{
    CListFormDlg::OnInitDialog();
    CString sql;
    sql.Format("SELECT NUM FROM CELL WHERE ID='%s'", DoubleQuotes(m_strPID));
    m_strCellNum = CAdoUtil::ExecuteString(sql);
    return TRUE;
}

CString CRoomDlg::ListQuery() const
{
    CString sql;
    sql.Format("SELECT NUM,NAME,ISBELONG,WITHASUNNY,BUILDAREA,USEAREA,HAMOUNT,CAMOUNT,TAMOUNT,DAMOUNT,VAMOUNT,REMARK "
               "FROM ROOM WHERE PID = '%s' ORDER BY NAME",
               DoubleQuotes(m_strPID));
    return sql;
}

// A name has to be unique only within its cell, while CheckBeforeWrite compares the number without
// regard to the cell.
CString CRoomDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    sql.Format("SELECT * FROM ROOM WHERE NAME = '%s' AND PID = '%s'", DoubleQuotes(key), DoubleQuotes(m_strPID));
    return sql;
}

CString CRoomDlg::DuplicateMessage(const CString& key) const
{
    CString text;
    text.Format("对不起，名称为“%s”的记录已存在！", key);
    return text;
}

BOOL CRoomDlg::CheckRequired(const CStringArray& values)
{
    return values[COL_NAME].IsEmpty() ? Refuse("对不起，名称不能为空！") : TRUE;
}

Notice CRoomDlg::CheckBeforeWrite(const CStringArray& values)
{
    // Charge rows name a room by its number: it must be unique, and a room
    // with money rows keeps it.
    const CString oldNumber = m_nEdit == 1 ? List()->GetItemText(m_nEditRow, COL_NUM) : CString();
    // An edited room is looked up by its listed number so that the count below can leave out its
    // own row; a new room has no id yet.
    const CString id = m_nEdit == 1 ? RoomId(oldNumber) : CString();
    if (CountOtherRows("ROOM", "num", values[COL_NUM], "id", id) > 0) {
        CString text;
        text.Format("对不起，编号为“%s”的房间已存在！", values[COL_NUM]);
        return Refusal(text);
    }
    // Only a changed number is refused, so the other fields of a charged room can still be edited.
    if (m_nEdit == 1 && values[COL_NUM] != oldNumber && !ChargedRoomOf(id).IsEmpty())
        return Refusal("对不起，该房间已有收费记录，不能修改名称！");
    return {};
}

void CRoomDlg::NormalizeValues(CStringArray& values) const
{
    values[COL_BUILDAREA] = Trimmed(values[COL_BUILDAREA]);
    values[COL_USEAREA] = Trimmed(values[COL_USEAREA]);
}

CStringArray CRoomDlg::StoredValues(const CStringArray& values) const
{
    CStringArray stored;
    stored.Copy(values);
    // Columns 6 to 10 are the five counts. They become whole numbers in the copy, while the values
    // passed in stay as they were.
    for (int column = COL_FIRST_COUNT; column <= COL_LAST_COUNT; ++column)
        stored[column].Format("%d", LeadingNumber(values[column]));
    return stored;
}

std::vector<CString> CRoomDlg::AfterUpdate(const CString& oldNumber, const CStringArray& stored) const
{
    // The update finds the room only as listed: these are its stored areas.
    const std::vector<CString> listed = ListedValues(m_nEditRow);
    // The old number and areas come first, then the new ones. at() throws instead of reading past
    // the end if the listed row gives too few values.
    return RoomListStatements({oldNumber, listed.at(COL_BUILDAREA), listed.at(COL_USEAREA), stored[COL_NUM],
                               stored[COL_BUILDAREA], stored[COL_USEAREA]});
}

CString CRoomDlg::RoomId(const CString& number) const
{
    CString sql;
    sql.Format("SELECT id FROM ROOM WHERE num = '%s' AND pid = '%s'", DoubleQuotes(number), DoubleQuotes(m_strPID));
    return CAdoUtil::ExecuteString(sql);
}

void CRoomDlg::OnUpdateNameEdit()
{
    // While the name edit is disabled the form only shows a listed room, whose number must stay as
    // stored. Once it is enabled, each change of the name composes the number anew.
    if (!GetDlgItem(IDC_NAME)->IsWindowEnabled())
        return;
    CString name;
    GetDlgItemText(IDC_NAME, name);
    GetDlgItem(IDC_NUM)->SetWindowText(FullNumber(m_strCellNum, name));
}

void CRoomDlg::OnClickRoomList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CRoomDlg::OnItemchangedRoomList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

// Builds one target per selected row from its condition as listed, and a text such as 101、102 for
// the report. The row indexes are kept because the lines leave the list only after ReportRemoval
// answers true.
void CRoomDlg::OnDelButton()
{
    const std::vector<int> rows = SelectedRows();
    std::vector<RemovalTarget> rooms;
    CString names;
    for (int row : rows) {
        rooms.push_back({ListedCondition(row), ListedName(row)});
        names += (names.IsEmpty() ? "" : "、") + List()->GetItemText(row, COL_NAME);
    }
    if (ReportRemoval(this, RemoveStructure(RemovedKind::Room, rooms), names))
        RemoveRows(rows);
}

}  // namespace first
