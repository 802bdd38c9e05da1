#include "estatecore/owners/CClientInfoDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 4154,
    IDC_SEARCHNAME = 19144,
    IDC_SEARCHNUM = 19143,
    IDC_SEARCH = 8013,
    IDC_ADD = 3001,
    IDC_MODIFY = 4022,
    IDC_DELETE = 3139,
    IDC_CLOSE = 3003
};

const int kFormIds[] = {4001, 3006, 19145, 4015, 4078, 5033, 5024, 3015};
enum : size_t { VAL_NUM = 0, VAL_NAME = 1 };

}  // namespace

BEGIN_MESSAGE_MAP(CClientInfoDlg, CBusinessDlg)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickResultList)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, OnDblclkResultList)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_SEARCH, OnSearchButton)
    ON_BN_CLICKED(IDC_MODIFY, OnEditButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CClientInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_SEARCHNAME, m_searchName);
    DDX_Control(dx, IDC_SEARCHNUM, m_searchNumber);
    for (size_t i = 0; i < std::size(kFormIds); ++i)
        DDX_Control(dx, kFormIds[i], m_form[i]);
}

BOOL CClientInfoDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    if (m_picker)
        SetDlgItemText(IDC_CLOSE, "确　定");
    CViewKitHelper::FillListHeader(&m_list, "编号,名称,联系人,电话,性质,地址,邮编,备注", 60);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    EnableCtrl(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    SetDlgItemText(IDC_DELETE, "删　除");
    OnSearchButton();
    return TRUE;
}

CString CClientInfoDlg::Caption(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

CString CClientInfoDlg::RowId(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rowIds.size()))
        return "";
    return m_rowIds[static_cast<size_t>(row)];
}

void CClientInfoDlg::EnableCtrl(BOOL enable)
{
    for (CEdit& edit : m_form)
        edit.EnableWindow(enable);
    GetDlgItem(IDC_MODIFY)->EnableWindow(enable);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    SetDlgItemText(IDC_ADD, enable ? "保　存" : "添　加");
    SetDlgItemText(IDC_MODIFY, enable ? "取　消" : "修　改");
}

void CClientInfoDlg::OnSearchButton()
{
    m_currentRow = -1;
    FillListCtrl();
}

void CClientInfoDlg::FillListCtrl()
{
    m_list.DeleteAllItems();
    m_rowIds.clear();
    CString name, number;
    m_searchName.GetWindowText(name);
    m_searchNumber.GetWindowText(number);
    CString sql;
    sql.Format("select id, num, name, linkman, tel, kind, address, postalcode, remark\t\tfrom clientinfo where name "
               "like '%%%s%%' escape '\\' and num like '%%%s%%' escape '\\'",
               LikeLiteral(name), LikeLiteral(number));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int item = m_list.InsertItem(m_list.GetItemCount(), row[1]);
        for (int column = 1; column < 8; ++column)
            m_list.SetItemText(item, column, row[static_cast<size_t>(column) + 1]);
        m_rowIds.push_back(row[0]);
        if (!m_selectId.IsEmpty() && row[0] == m_selectId)
            m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void CClientInfoDlg::SetCtrlText(int row)
{
    for (size_t i = 0; i < std::size(kFormIds); ++i)
        m_form[i].SetWindowText(m_list.GetItemText(row, static_cast<int>(i)));
}

BOOL CClientInfoDlg::IsSave()
{
    if (Caption(IDC_ADD) != "添　加" && WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}) &&
        !Save())
        return FALSE;
    EnableCtrl(FALSE);
    return TRUE;
}

void CClientInfoDlg::OnClickResultList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!IsSave())
        return;
    m_currentRow = m_list.GetSelectionMark();
    if (m_currentRow < 0 || m_currentRow >= m_list.GetItemCount())
        return;
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
    GetDlgItem(IDC_DELETE)->EnableWindow(TRUE);
    SetCtrlText(m_currentRow);
}

void CClientInfoDlg::OnAddButton()
{
    if (Caption(IDC_ADD) == "添　加") {
        m_currentRow = -1;
        for (CEdit& edit : m_form)
            edit.SetWindowText("");
        EnableCtrl(TRUE);
        return;
    }
    if (Save())
        EnableCtrl(FALSE);
}

void CClientInfoDlg::OnEditButton()
{
    EnableCtrl(Caption(IDC_MODIFY) == "修　改" ? TRUE : FALSE);
}

Notice CClientInfoDlg::NumberTaken(const CString& number)
{
    CString sql;
    sql.Format("select id from clientinfo where num = '%s' and id <> '%s'", DoubleQuotes(number),
               DoubleQuotes(RowId(m_currentRow)));
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        return {};
    // Bills and fee lookups find a client by its number.
    m_form[VAL_NUM].SetFocus();
    return {"客户编号已经存在，请重新输入！", NoticeIcon::Information, "提示"};
}

BOOL CClientInfoDlg::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    CString values[8];
    for (size_t i = 0; i < std::size(kFormIds); ++i)
        m_form[i].GetWindowText(values[i]);
    if (values[VAL_NUM].IsEmpty()) {
        MessageBox("客户编号不能为空！", "提示", MB_ICONINFORMATION);
        m_form[VAL_NUM].SetFocus();
        return FALSE;
    }
    if (values[VAL_NAME].IsEmpty()) {
        MessageBox("客户名称不能为空！", "提示", MB_ICONINFORMATION);
        m_form[VAL_NAME].SetFocus();
        return FALSE;
    }
    const bool added = m_currentRow < 0;
    const CString id = added ? CMyHelper::CreateGUID() : RowId(m_currentRow);
    CString sql;
    if (added) {
        CString list;
        CViewKitHelper::GetReplaceString(list, values, 8);
        sql.Format(
            "insert into clientinfo(id,pid,num,name,linkman,tel,\t\t\tkind,address,postalcode,remark) values('%s', "
            "'%s', %s)",
            id, "0", list);
    } else {
        sql.Format("update clientinfo set num='%s', name='%s', linkman='%s', tel='%s',\t\t\t kind='%s', address='%s', "
                   "postalcode='%s', remark='%s' where id='%s'",
                   DoubleQuotes(values[0]), DoubleQuotes(values[1]), DoubleQuotes(values[2]), DoubleQuotes(values[3]),
                   DoubleQuotes(values[4]), DoubleQuotes(values[5]), DoubleQuotes(values[6]), DoubleQuotes(values[7]),
                   DoubleQuotes(id));
    }
    const Notice outcome = CheckAndWrite([&] { return NumberTaken(values[VAL_NUM]); },
                                         [&] { CAdoUtil::ExecuteNonQuerySql(sql); }, "保存失败！");
    if (outcome) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    if (added) {
        m_currentRow = m_list.InsertItem(m_list.GetItemCount(), values[0]);
        m_rowIds.push_back(id);
    }
    for (int column = 0; column < 8; ++column)
        m_list.SetItemText(m_currentRow, column, values[column]);
    return TRUE;
}

void CClientInfoDlg::OnDelButton()
{
    if (MessageBox("确认要删除吗？删除后数据将不可恢复！", "警告", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    const std::vector<int> rows = CViewKitHelper::SelectedRows(m_list);
    CString reason;
    {
        CTransactionGuard guard;
        for (int row : rows) {
            CString sql;
            sql.Format("DELETE clientinfo WHERE ID = '%s'", DoubleQuotes(RowId(row)));
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
        if (!guard.Commit())
            reason = guard.GetLastError();
    }
    if (!reason.IsEmpty()) {
        ShowNotice(this, WriteFailed("删除失败！", reason));
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        m_list.DeleteItem(*row);
        m_rowIds.erase(m_rowIds.begin() + *row);
    }
    m_currentRow = -1;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CClientInfoDlg::OnCloseButton()
{
    if (!IsSave())
        return;
    m_selectId = RowId(m_currentRow);
    EndDialog(IDOK);
}

void CClientInfoDlg::OnDblclkResultList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!m_picker)
        return;
    m_currentRow = m_list.GetSelectionMark();
    m_selectId = RowId(m_currentRow);
    EndDialog(IDOK);
}

void CClientInfoDlg::OnClose()
{
    OnCloseButton();
    m_selectId = "";
}
