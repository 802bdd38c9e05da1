/*
 * Copies the attributes of one room or car space to others that share its parent, picked by moving
 * numbers between two list boxes. The owner sets the source number and then the kind, which
 * reloads both lists and reads the source row. The four move handlers share one routine and
 * refresh the button states afterwards. The clone button, or Enter, gathers the target list, the
 * kind and the source row into one request and shows either the notice that comes back or a
 * success message.
 */
#include "estatecore/estate/CCloneDlg.h"

#include "platform/afx/win/DataExchange.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace first {

namespace {

enum : int {
    IDC_SOURCE = 4001,
    IDC_CANDIDATES = 3105,
    IDC_TARGETS = 3118,
    IDC_MOVE = 3119,
    IDC_MOVE_BACK = 3121,
    IDC_MOVE_ALL = 3117,
    IDC_MOVE_ALL_BACK = 3120,
    IDC_CLONE = 4148,
    IDC_FEES = 4108
};

std::vector<int> SelectedItems(const CListBox& list)
{
    // Needs a multiple-selection list box: on a single-selection one GetSelCount returns LB_ERR,
    // which is no usable size.
    std::vector<int> items(static_cast<size_t>(list.GetSelCount()));
    if (!items.empty())
        list.GetSelItems(static_cast<int>(items.size()), items.data());
    return items;
}

std::vector<int> AllItems(const CListBox& list)
{
    std::vector<int> items;
    for (int item = 0; item < list.GetCount(); ++item)
        items.push_back(item);
    return items;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCloneDlg, CDialog)
    ON_BN_CLICKED(IDC_MOVE, OnMoveSelected)
    ON_BN_CLICKED(IDC_MOVE_BACK, OnMoveSelectedBack)
    ON_BN_CLICKED(IDC_MOVE_ALL, OnMoveAll)
    ON_BN_CLICKED(IDC_MOVE_ALL_BACK, OnMoveAllBack)
    ON_BN_CLICKED(IDC_CLONE, OnClone)
    ON_LBN_SELCHANGE(IDC_CANDIDATES, OnSelectionChanged)
    ON_LBN_SELCHANGE(IDC_TARGETS, OnSelectionChanged)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CCloneDlg::CCloneDlg(CWnd* parent) : CDialog(5015, parent) {}

void CCloneDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CANDIDATES, m_candidates);
    DDX_Control(dx, IDC_TARGETS, m_targets);
}

BOOL CCloneDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call has run DoDataExchange by now, so both list members are attached to their
    // controls and can be filled.
    Fill();
    return TRUE;
}

// The window must exist, since Fill works on its controls, and the source number must be set,
// since the lists start from it. Targets already chosen are dropped.
void CCloneDlg::SetCloneType(int kind)
{
    m_nKind = kind;
    Fill();
}

void CCloneDlg::Fill()
{
    SetDlgItemText(IDC_SOURCE, m_strSourceNum);
    m_candidates.ResetContent();
    m_targets.ResetContent();
    const bool carSpaces = m_nKind == 1;
    if (carSpaces) {
        SetDlgItemText(19115, "本停车场车位编号");
        SetDlgItemText(19116, "源车位编号:");
        SetDlgItemText(19117, "目的车位编号");
    }
    GetDlgItem(IDC_FEES)->ShowWindow(carSpaces ? SW_SHOW : SW_HIDE);
    // Read here and not at cloning, so that the request carries the source as it stood when the
    // lists were filled.
    m_source = ReadCloneSource(m_strSourceNum, carSpaces);
    CString sql;
    // Takes the numbers that share the source's pid. Sorting by length first puts "3-9" before
    // "3-10"; plain text order would reverse them.
    sql.Format("select num from %s where pid = (select pid from %s where num = '%s') order by len(num), num",
               carSpaces ? "carbarn" : "room", carSpaces ? "carbarn" : "room", DoubleQuotes(m_strSourceNum));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        m_candidates.AddString(row.front());
    SetButtonStates();
}

// A list box reports only the user's own selection changes, so code that fills the lists or moves
// items has to call this itself.
void CCloneDlg::SetButtonStates()
{
    GetDlgItem(IDC_MOVE)->EnableWindow(m_candidates.GetSelCount() > 0);
    GetDlgItem(IDC_MOVE_ALL)->EnableWindow(m_candidates.GetCount() > 0);
    GetDlgItem(IDC_MOVE_BACK)->EnableWindow(m_targets.GetSelCount() > 0);
    GetDlgItem(IDC_MOVE_ALL_BACK)->EnableWindow(m_targets.GetCount() > 0);
}

void CCloneDlg::Move(CListBox& from, CListBox& to, const std::vector<int>& items, bool toTop)
{
    // Counting up keeps the order of a block put at the top: A and B go to places 0 and 1, while a
    // fixed place 0 would give B, A.
    int place = 0;
    for (int item : items) {
        CString text;
        from.GetText(item, text);
        if (toTop)
            to.InsertString(place++, text);
        else
            to.AddString(text);
    }
    // Deletes from the highest index down, because a delete shifts the items after it: for items 1
    // and 3, deleting 1 first would turn 3 into 2. The indexes must therefore come in ascending
    // order.
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        from.DeleteString(static_cast<UINT>(*item));
}

void CCloneDlg::OnMoveSelected()
{
    Move(m_candidates, m_targets, SelectedItems(m_candidates), false);
    SetButtonStates();
}

void CCloneDlg::OnMoveSelectedBack()
{
    Move(m_targets, m_candidates, SelectedItems(m_targets), false);
    SetButtonStates();
}

void CCloneDlg::OnMoveAll()
{
    Move(m_candidates, m_targets, AllItems(m_candidates), true);
    SetButtonStates();
}

void CCloneDlg::OnMoveAllBack()
{
    Move(m_targets, m_candidates, AllItems(m_targets), true);
    SetButtonStates();
}

void CCloneDlg::OnSelectionChanged()
{
    SetButtonStates();
}

void CCloneDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    SetDlgItemText(IDC_MOVE, ">");
    SetDlgItemText(IDC_MOVE_BACK, "<");
    SetDlgItemText(IDC_MOVE_ALL, ">>");
    SetDlgItemText(IDC_MOVE_ALL_BACK, "<<");
}

BOOL CCloneDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        // Enter clones wherever the focus is, except on the IDOK button, and goes no further, so
        // the dialog's default button does not act on it too.
        if (!focus || focus->GetDlgCtrlID() != IDOK) {
            OnClone();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CCloneDlg::OnClone()
{
    // A notice that tests true means the clone did not go through; the lists stay as they are, so
    // the operator can adjust them and try again.
    if (Notice failure = CloneAttributes(Request())) {
        ShowNotice(this, failure);
        return;
    }
    MessageBox("克隆成功！", "成功", MB_OK | MB_ICONINFORMATION);
}

CloneRequest CCloneDlg::Request() const
{
    CloneRequest request{m_strSourceNum, {}, m_nKind == 1, false, m_source};
    for (int item = 0; item < m_targets.GetCount(); ++item) {
        CString text;
        m_targets.GetText(item, text);
        request.targetNums.push_back(text);
    }
    // The fee box is only hidden for rooms and may still be checked, so its state counts for car
    // spaces alone.
    request.fees = request.carSpaces && static_cast<CButton*>(GetDlgItem(IDC_FEES))->GetCheck() == BST_CHECKED;
    return request;
}

}  // namespace first
