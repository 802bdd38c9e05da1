/*
 * Lists and edits greening projects, with a popup menu that mirrors the buttons and a second
 * dialog for the belts of one project. The base class carries the entry cycle and asks this class
 * for its queries and checks. A double click or the menu leads to ShowDetail, which looks up the
 * id of the marked project and hands it to the belt dialog. Deleting a project also deletes its
 * belts, tied to the same condition on the listed row.
 */
#include "estatecore/services/CVirescenceDlg.h"

#include "estatecore/core/Notice.h"
#include "estatecore/services/CVirescenceDetailDlg.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CAdoUtil.h"

namespace first {

namespace {

enum : int { IDC_VIRESCENCE_LIST = 5025, IDC_TOTALAREA = 5028 };
enum : int { ID_DETAIL = 1144, ID_ADD = 1145, ID_MODIFY = 1146, ID_DELETE = 1147 };

// The titles, the fields and the columns of ListQuery share one order; a column added to one has
// to be added to all three at the same place.
ListFormLayout VirescenceLayout()
{
    ListFormLayout layout{IDC_VIRESCENCE_LIST,
                          "工程编号,工程名称,总面积,工程类型,开工日期,完工日期,地址,负责人",
                          {{4001, "NUMBER"},
                           {3006, "NAME"},
                           {IDC_TOTALAREA, "TOTALAREA"},
                           {4038, "TYPE"},
                           {5032, "BEGINDATE", nullptr, nullptr, true, true},
                           {5033, "ENDDATE", nullptr, nullptr, true, true},
                           {5030, "VIRESCENCEREGION"},
                           {4078, "PRINCIPAL"}},
                          0,
                          listform::kVirescenceCaptions,
                          "VIRESCENCEPRJ",
                          "绿化工程"};
    layout.setsTitle = false;
    return layout;
}

}  // namespace

BEGIN_MESSAGE_MAP(CVirescenceDlg, CServiceListFormDlg)
    ON_NOTIFY(NM_CLICK, IDC_VIRESCENCE_LIST, OnClickVirescenceList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_VIRESCENCE_LIST, OnItemchangedVirescenceList)
    ON_NOTIFY(NM_DBLCLK, IDC_VIRESCENCE_LIST, OnDblclkVirescenceList)
    ON_NOTIFY(NM_RCLICK, IDC_VIRESCENCE_LIST, OnRclickVirescenceList)
    ON_EN_KILLFOCUS(IDC_TOTALAREA, OnKillfocusTotalareaEdit)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CVirescenceDlg::CVirescenceDlg(CWnd* parent) : CServiceListFormDlg(5003, VirescenceLayout(), parent)
{
    // Built once and kept for the life of the dialog; SetPopMenuState brings its texts and states
    // up to date before each use.
    m_menu.CreatePopupMenu();
    m_menu.AppendMenu(MF_STRING, ID_DETAIL, "详细信息");
    m_menu.AppendMenu(MF_STRING, ID_ADD, "添加");
    m_menu.AppendMenu(MF_STRING, ID_MODIFY, "修改");
    m_menu.AppendMenu(MF_STRING, ID_DELETE, "删除");
}

BOOL CVirescenceDlg::OnInitDialog()
{
    CServiceListFormDlg::OnInitDialog();
    // Set after the base's OnInitDialog, so that this edit keeps its own limit of 50 characters.
    static_cast<CEdit*>(GetDlgItem(5030))->LimitText(50);
    return TRUE;
}

CString CVirescenceDlg::ListQuery() const
{
    return "SELECT NUMBER,NAME,TOTALAREA,TYPE,BEGINDATE,ENDDATE,VIRESCENCEREGION,PRINCIPAL FROM VIRESCENCEPRJ ORDER BY "
           "NUMBER";
}

CString CVirescenceDlg::DuplicateQuery(const CString& key) const
{
    CString sql;
    // The number is the key of a project, and ShowDetail relies on it to find the id.
    sql.Format("SELECT NUMBER FROM VIRESCENCEPRJ WHERE NUMBER = '%s'", DoubleQuotes(key));
    return sql;
}

BOOL CVirescenceDlg::CheckRequired(const CStringArray& values)
{
    // The number is asked for before the name, so with both empty only the first message appears.
    if (values[0].IsEmpty())
        return Refuse("对不起，编号不能为空！");
    return values[1].IsEmpty() ? Refuse("对不起，名称不能为空！") : TRUE;
}

void CVirescenceDlg::OnDelButton()
{
    // A project goes with its belts, and only while it is as listed.
    const auto belts = [this](int row) {
        // The belts are found through the project row, so this has to run while that row still
        // exists. If the project no longer matches the list, the inner SELECT finds nothing and no
        // belt is deleted.
        return std::vector<CString>{"DELETE VIRESCENCEPARTICULAR WHERE PID IN (SELECT ID FROM VIRESCENCEPRJ WHERE " +
                                    ListedCondition(row) + ")"};
    };
    if (DeleteListedRows(
            SelectedRows(), [] { return Notice(); }, belts))
        ForgetDeletedRows();
}

void CVirescenceDlg::ShowDetail()
{
    const int row = List()->GetSelectionMark();
    // Without a marked row the number stays empty, and the method ends before any query.
    const CString number = row < 0 ? CString() : List()->GetItemText(row, 0);
    if (number.IsEmpty())
        return;
    CString sql;
    // The list does not show the ID, so it is looked up by the number.
    sql.Format("SELECT ID,NAME FROM VIRESCENCEPRJ WHERE NUMBER = '%s'", DoubleQuotes(number));
    CAdoRows rows;
    // Also ends here when the project has been deleted since the list was read; rows[0] below
    // needs at least one row.
    if (!CAdoUtil::ReadRows(sql, rows) || rows.empty())
        return;
    CVirescenceDetailDlg detail;
    // All three must be set before DoModal: the belt dialog shows the number and name in its
    // OnInitDialog and filters by the id.
    detail.m_strPID = rows[0][0];
    detail.m_strNumber = number;
    detail.m_strName = rows[0][1];
    detail.DoModal();
}

void CVirescenceDlg::SetPopMenuState()
{
    // The items take over the buttons' captions, so during an entry the menu offers to save and
    // cancel just as the buttons do.
    m_menu.ModifyMenu(ID_ADD, MF_BYCOMMAND | MF_STRING, ID_ADD, Caption(IDC_ADD_SAVE));
    m_menu.ModifyMenu(ID_MODIFY, MF_BYCOMMAND | MF_STRING, ID_MODIFY, Caption(IDC_MODIFY_CANCEL));
    m_menu.ModifyMenu(ID_DELETE, MF_BYCOMMAND | MF_STRING, ID_DELETE, Caption(IDC_DELETE));
    const auto state = [this](int buttonId) {
        return MF_BYCOMMAND | (GetDlgItem(buttonId)->IsWindowEnabled() ? MF_ENABLED : MF_GRAYED);
    };
    m_menu.EnableMenuItem(ID_ADD, state(IDC_ADD_SAVE));
    // There is no button for the details, so the item follows Modify.
    m_menu.EnableMenuItem(ID_DETAIL, state(IDC_MODIFY_CANCEL));
    m_menu.EnableMenuItem(ID_MODIFY, state(IDC_MODIFY_CANCEL));
    m_menu.EnableMenuItem(ID_DELETE, state(IDC_DELETE));
}

void CVirescenceDlg::OnRclickVirescenceList(NMHDR*, LRESULT* result)
{
    *result = 0;
    CPoint cursor;
    // The cursor position is in screen coordinates, which is what TrackPopupMenu expects.
    GetCursorPos(&cursor);
    SetPopMenuState();
    m_menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

BOOL CVirescenceDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The chosen menu item arrives here with its id in the low word. The handlers are the ones
    // behind the buttons, so both ways act alike, and the base still gets every command
    // afterwards.
    switch (LOWORD(wParam)) {
    case ID_DETAIL: ShowDetail(); break;
    case ID_ADD: OnAddButton(); break;
    case ID_MODIFY: OnEditButton(); break;
    case ID_DELETE: OnDelButton(); break;
    default: break;
    }
    return CServiceListFormDlg::OnCommand(wParam, lParam);
}

void CVirescenceDlg::OnDblclkVirescenceList(NMHDR*, LRESULT* result)
{
    ShowDetail();
    *result = 0;
}

void CVirescenceDlg::OnKillfocusTotalareaEdit()
{
    CheckPlainNumber(IDC_TOTALAREA);
}

void CVirescenceDlg::OnClickVirescenceList(NMHDR*, LRESULT* result)
{
    // No detail opens here; that is left to the double click.
    ListClicked(result);
}

void CVirescenceDlg::OnItemchangedVirescenceList(NMHDR*, LRESULT* result)
{
    // With nothing selected no row is marked, and the form shows none.
    if (List()->GetSelectedCount() == 0) {
        List()->SetSelectionMark(-1);
        // Only while browsing: during an entry the form holds typed values, which losing the
        // selection must not wipe out.
        if (Caption(IDC_ADD_SAVE) == m_layout.captions.add) {
            CStringArray empty;
            // Gives eight empty strings, one for each column of the layout.
            empty.SetSize(ColumnCount());
            SetText(empty);
        }
    }
    // Comes last, so that the base sees the mark already taken away.
    ListItemChanged(result);
}

}  // namespace first
