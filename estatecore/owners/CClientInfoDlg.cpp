/*
 * Searches the clientinfo table, lists the matches and lets the user add, change or delete a
 * client through a form of eight edits. The table, columns, captions and messages go to
 * CRegisterDlg as a layout, and the methods here supply the list, the form and the row ids it
 * works with. Data runs from the search into the list, from a row into the form through ShowRow,
 * and back through SaveForm, which has the number checked as part of the save. m_currentRow holds
 * the row in use, or -1 for none, and on closing it decides which client id is left in m_selectId.
 */
#include "estatecore/owners/CClientInfoDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/owners/ClientWrites.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int { IDC_LIST = 4154, IDC_SEARCHNAME = 19144, IDC_SEARCHNUM = 19143, IDC_SEARCH = 8013 };

// The form's edits, in the order of kClientColumns.
const int kFormIds[] = {4001, 3006, 19145, 4015, 4078, 5033, 5024, 3015};
constexpr size_t kFormCount = std::size(kFormIds);
// A column added without its edit stops the build here. Only the count is compared, so the order
// of the two arrays has to be kept by hand.
static_assert(kFormCount == std::size(kClientColumns));
// Positions in the form and in the collected values. The list column is one higher, because column
// 0 is the id: the number is value 0 but column 1.
enum : size_t { VAL_NUM = 0, VAL_NAME = 1 };

constexpr ListFormCaptions kClientCaptions{"添　加", "保　存", "修　改", "取　消"};

// The list's column 0 holds the client's id, hidden; the form's values are
// columns 1 to 8.
RegisterLayout ClientRegister()
{
    RegisterLayout layout{.captions = kClientCaptions,
                          .leaveQuestion = {"是否保存所作的设置？", NoticeIcon::Question, "提示"},
                          .table = "clientinfo",
                          .columns = {},
                          .rowNoun = "客户",
                          .nameColumn = VAL_NUM + 1,
                          .save = {"保存失败！", "保存"},
                          .removal = {"删除失败！", "删除"}};
    // Pairs the first table column with list column 1 and the eighth with column 8, the same shift
    // that ShowRow uses to read a row.
    for (size_t i = 0; i < kFormCount; ++i)
        layout.columns.push_back({kClientColumns[i], static_cast<int>(i) + 1});
    return layout;
}

}  // namespace

BEGIN_MESSAGE_MAP(CClientInfoDlg, CRegisterDlg)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickResultList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedResultList)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, OnDblclkResultList)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_SEARCH, OnSearchButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CClientInfoDlg::CClientInfoDlg(CWnd* parent) : CRegisterDlg(19048, ClientRegister(), parent) {}

void CClientInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_SEARCHNAME, m_searchName);
    DDX_Control(dx, IDC_SEARCHNUM, m_searchNumber);
    for (size_t i = 0; i < kFormCount; ++i)
        DDX_Control(dx, kFormIds[i], m_form[i]);
}

BOOL CClientInfoDlg::OnInitDialog()
{
    // Has to come first: MFC attaches the controls through DoDataExchange during the base
    // initialisation, and the lines below already use the list and the edits.
    CRegisterDlg::OnInitDialog();
    SetEditLimit(this);
    if (m_picker)
        SetDlgItemText(IDC_CLOSE, "确　定");
    // Nine headings, in the order of the columns selected in OnSearchButton; a change to one needs
    // the same change in the other.
    CViewKitHelper::FillListHeader(&m_list, "ID,编号,名称,联系人,电话,性质,地址,邮编,备注", 60);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    // Width 0 hides the id from the user while RowId can still read it from the row.
    m_list.SetColumnWidth(0, 0);
    SetInfState(FALSE);
    EnableButton(IDC_MODIFY_CANCEL, FALSE);
    EnableButton(IDC_DELETE, FALSE);
    SetDlgItemText(IDC_DELETE, "删　除");
    OnSearchButton();
    return TRUE;
}

// The method is const but its caller gets a list it can change, hence the cast.
CListCtrl* CClientInfoDlg::List() const
{
    return const_cast<CListCtrlEx*>(&m_list);
}

void CClientInfoDlg::SetInfState(BOOL enable)
{
    for (CEdit& edit : m_form)
        edit.EnableWindow(enable);
}

void CClientInfoDlg::StartEntry()
{
    m_currentRow = -1;
    for (CEdit& edit : m_form)
        edit.SetWindowText("");
}

void CClientInfoDlg::FocusForm(bool changing)
{
    if (!changing)
        m_form[VAL_NUM].SetFocus();
}

// Picks a single row by its id, the first of the texts; SaveForm puts the id in front of the
// form's values for this reason.
CString CClientInfoDlg::ListedScope(const std::vector<CString>& texts) const
{
    return FormatQuoted("id = '%s'", texts.at(0));
}

// A negative row gives an empty id, so callers can pass m_currentRow without first testing it for
// -1.
CString CClientInfoDlg::RowId(int row) const
{
    return row < 0 ? CString() : m_list.GetItemText(row, 0);
}

void CClientInfoDlg::OnSearchButton()
{
    // The rows are listed again: a pending edit is settled first.
    if (!IsSave())
        return;
    CString name, number;
    m_searchName.GetWindowText(name);
    m_searchNumber.GetWindowText(number);
    CString sql;
    // Format turns %%%s%% into the typed text between two percent signs: "Li" becomes like '%Li%'.
    // An empty field becomes '%%', which matches any value except null. Both conditions must hold.
    sql.Format("select id, num, name, linkman, tel, kind, address, postalcode, remark\t\tfrom clientinfo where name "
               "like '%%%s%%' escape '\\' and num like '%%%s%%' escape '\\'",
               LikeLiteral(name), LikeLiteral(number));
    FillList(sql);
    // Selects the client named by m_selectId again by id, since its row index may differ after the
    // new search.
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (!m_selectId.IsEmpty() && RowId(row) == m_selectId)
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Old row indexes do not fit the refilled list. This stands after the loop because
    // SetItemState sends LVN_ITEMCHANGED at once, and its handler runs before the loop goes on.
    m_currentRow = -1;
}

void CClientInfoDlg::ShowRow(int row)
{
    m_currentRow = row;
    for (size_t i = 0; i < kFormCount; ++i)
        m_form[i].SetWindowText(m_list.GetItemText(row, static_cast<int>(i) + 1));
}

void CClientInfoDlg::OnClickResultList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CClientInfoDlg::OnItemchangedResultList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

// Returns a notice that tests false when the number is free; otherwise the cursor goes to the
// number for correction. The id tells the check which client is asking.
Notice CClientInfoDlg::NumberRefusal(const CString& number, const CString& clientId)
{
    const Notice taken = ClientNumberTaken(number, clientId);
    if (taken)
        m_form[VAL_NUM].SetFocus();
    return taken;
}

void CClientInfoDlg::SaveForm()
{
    if (!IsEditLegit(this))
        return;
    std::vector<CString> values(kFormCount);
    for (size_t i = 0; i < kFormCount; ++i)
        m_form[i].GetWindowText(values[i]);
    if (values[VAL_NUM].IsEmpty()) {
        MessageBox("客户编号不能为空！", "提示", MB_ICONINFORMATION);
        m_form[VAL_NUM].SetFocus();
        return;
    }
    if (values[VAL_NAME].IsEmpty()) {
        MessageBox("客户名称不能为空！", "提示", MB_ICONINFORMATION);
        m_form[VAL_NAME].SetFocus();
        return;
    }
    // A new client gets its id here, before the insert is built, so the statement, the list row
    // and the number check all use the same one.
    const CString id = m_nEdit == 0 ? CMyHelper::CreateGUID() : RowId(m_nEditRow);
    std::vector<CString> texts{id};
    texts.insert(texts.end(), values.begin(), values.end());
    // Not run here but handed to the save, which calls it. It refers to local variables, so it
    // must not be kept after SaveForm returns.
    const auto check = [&] { return NumberRefusal(values[VAL_NUM], id); };
    if (m_nEdit == 0) {
        const CString sql = ClientInsert(id, values);
        m_currentRow = SaveNewRow(texts, values, check, [&] { return std::vector<CString>{sql}; });
    } else if (SaveEditedRow(texts, values, check)) {
        // Reached only when the save succeeded; otherwise m_currentRow keeps its former value.
        m_currentRow = m_nEditRow;
    }
}

void CClientInfoDlg::OnDelButton()
{
    if (MessageBox("确认要删除吗？删除后数据将不可恢复！", "警告", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    if (!DeleteListedRows(SelectedRows()))
        return;
    // Deleting shifts the rows below, so the old index could point to another client.
    m_currentRow = -1;
    EnableButton(IDC_DELETE, FALSE);
}

void CClientInfoDlg::OnCloseButton()
{
    if (!IsSave())
        return;
    // With no current row this is an empty id, which tells the caller that no client was chosen.
    m_selectId = RowId(m_currentRow);
    EndDialog(IDOK);
}

void CClientInfoDlg::OnDblclkResultList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!m_picker)
        return;
    // The selection mark is -1 when there is none, and RowId turns that into an empty id.
    m_currentRow = m_list.GetSelectionMark();
    m_selectId = RowId(m_currentRow);
    EndDialog(IDOK);
}

void CClientInfoDlg::OnClose()
{
    OnCloseButton();
    // EndDialog only marks the dialog to end, so this still takes effect before DoModal returns.
    // Closing by the window's own button thus yields no client, although the result is IDOK.
    m_selectId = "";
}
