#include "estatecore/estate/CCloneDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/win/DataExchange.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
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

const char* const kRoomColumns[] = {"BUILDAREA", "USEAREA",    "HAMOUNT",  "CAMOUNT", "TAMOUNT", "DAMOUNT",
                                    "VAMOUNT",   "WITHASUNNY", "ISBELONG", "REMARK",  "color"};
const char* const kCarSpaceColumns[] = {"area", "position", "ischarge", "type", "REMARK", "color"};

std::vector<int> SelectedItems(const CListBox& list)
{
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

// Sets the columns of every target row to those of the source row.
CString CopyStatement(const char* table, const char* const* columns, size_t count, const CString& source,
                      const CString& targets)
{
    CString assignments;
    for (size_t column = 0; column < count; ++column) {
        CString assignment;
        assignment.Format("%s%s = (select s.%s from %s s where s.num = '%s')", column ? "," : "", columns[column],
                          columns[column], table, DoubleQuotes(source));
        assignments += assignment;
    }
    CString sql;
    sql.Format("update %s set %s where num in (%s)", table, assignments, targets);
    return sql;
}

// The source car space's fee settings given to every target car space: its
// old settings replaced by a copy with a new id. Nothing to copy is no failure.
void CopyFees(const CString& source, const std::vector<CString>& targets)
{
    CString sql;
    sql.Format(
        "select latefee, cyc, unit, unprice, remark, bday, eday, bdate, cdays from carchargeitem where carid = '%s'",
        DoubleQuotes(source));
    CAdoRows fees;
    if (!CAdoUtil::ReadRows(sql, fees) || fees.empty())
        return;
    CString values;
    for (const CString& value : fees.front())
        values += ",'" + DoubleQuotes(value) + "'";
    for (const CString& target : targets) {
        if (target == source)
            continue;
        const CString id = CMyHelper::CreateGUID();
        sql.Format("delete from carchargeitem where carid = '%s';"
                   "insert into carchargeitem (name, id, pid, latefee, cyc, unit, unprice, remark, bday, eday, bdate, "
                   "cdays, carid) values ('车位费', '%s', '0'%s, '%s');"
                   "update carbarn set carfeeid = '%s' where num = '%s'",
                   DoubleQuotes(target), id, values, DoubleQuotes(target), id, DoubleQuotes(target));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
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
    Fill();
    return TRUE;
}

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
    CString sql;
    sql.Format("select num from %s where pid = (select pid from %s where num = '%s') order by len(num), num",
               carSpaces ? "carbarn" : "room", carSpaces ? "carbarn" : "room", DoubleQuotes(m_strSourceNum));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        m_candidates.AddString(row.front());
    SetButtonStates();
}

void CCloneDlg::SetButtonStates()
{
    GetDlgItem(IDC_MOVE)->EnableWindow(m_candidates.GetSelCount() > 0);
    GetDlgItem(IDC_MOVE_ALL)->EnableWindow(m_candidates.GetCount() > 0);
    GetDlgItem(IDC_MOVE_BACK)->EnableWindow(m_targets.GetSelCount() > 0);
    GetDlgItem(IDC_MOVE_ALL_BACK)->EnableWindow(m_targets.GetCount() > 0);
}

void CCloneDlg::Move(CListBox& from, CListBox& to, const std::vector<int>& items, bool toTop)
{
    int place = 0;
    for (int item : items) {
        CString text;
        from.GetText(item, text);
        if (toTop)
            to.InsertString(place++, text);
        else
            to.AddString(text);
    }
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
        if (!focus || focus->GetDlgCtrlID() != IDOK) {
            OnClone();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CCloneDlg::OnClone()
{
    if (Clone())
        MessageBox("克隆成功！", "成功", MB_OK | MB_ICONINFORMATION);
    else
        MessageBox("克隆失败！", "失败", MB_OK | MB_ICONINFORMATION);
}

BOOL CCloneDlg::Clone()
{
    std::vector<CString> targets;
    CString quoted;
    for (int item = 0; item < m_targets.GetCount(); ++item) {
        CString text;
        m_targets.GetText(item, text);
        targets.push_back(text);
        quoted += (quoted.IsEmpty() ? "'" : ",'") + DoubleQuotes(text) + "'";
    }
    if (targets.empty())
        return FALSE;
    const bool carSpaces = m_nKind == 1;
    const bool fees = carSpaces && static_cast<CButton*>(GetDlgItem(IDC_FEES))->GetCheck() == BST_CHECKED;
    CTransactionGuard guard;
    if (fees)
        CopyFees(m_strSourceNum, targets);
    CAdoUtil::ExecuteNonQuerySql(
        carSpaces ? CopyStatement("carbarn", kCarSpaceColumns, std::size(kCarSpaceColumns), m_strSourceNum, quoted)
                  : CopyStatement("room", kRoomColumns, std::size(kRoomColumns), m_strSourceNum, quoted));
    if (!guard.Commit())
        return FALSE;
    if (fees)
        CPopedomMng::GetPopedomMng()->UpdateRoom("%");
    return TRUE;
}

}  // namespace first
