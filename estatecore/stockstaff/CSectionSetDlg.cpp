/*
 * Keeps the department register: a list of departments and a form whose buttons change their role
 * with their captions. OnAddButton opens a blank form or, when its caption is the one for saving,
 * stores the form; OnEditButton opens the shown department for change or cancels. m_nChange tells
 * Save whether a change is under way, and m_nRow leads to the values as read in m_listed. After a
 * write, Reload reads the tables again and looks the department up by m_strNumber.
 */
#include "estatecore/stockstaff/CSectionSetDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 8008,
    IDC_NUMBER = 8012,
    IDC_NAME = 8013,
    IDC_AREA = 3157,
    IDC_ADD = 3001,
    IDC_EDIT = 4022,
    IDC_DELETE = 3139
};

// The estate is the third stored value, stored[2], although the list shows just the number and the
// name.
const RegisterTable kSections{"SECTIONCTRL", {"SECTIONID", "SECTIONNAME", "BELONGAREA"}};

}  // namespace

BEGIN_MESSAGE_MAP(CSectionSetDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_EDIT, OnEditButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickSectionList)
    ON_EN_CHANGE(IDC_NUMBER, OnChangeSectionidEdit)
    ON_EN_CHANGE(IDC_NAME, OnChangeSectionnameEdit)
    ON_WM_MEASUREITEM()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CSectionSetDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_NUMBER, m_number);
    DDX_Control(dx, IDC_NAME, m_name);
}

BOOL CSectionSetDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    Reload();
    return TRUE;
}

// Leaves the edit and delete buttons disabled, so a caller that wants them usable must enable them
// after this call, as OnAddButton does.
void CSectionSetDlg::Reload()
{
    SetEditLimit(this);
    m_number.SetLimitText(4);
    m_list.DeleteAllItems();
    CViewKitHelper::FillListHeader(&m_list, "编号,部门名称", 80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    FillComBox();
    FillListCtrl();
    GetDlgItem(IDC_ADD)->EnableWindow(TRUE);
    SetEnableButton(FALSE);
    SetDlgItemText(IDC_DELETE, "删  除");
    SetDlgItemText(IDC_EDIT, "修  改");
    m_nChange = 0;
}

void CSectionSetDlg::FillComBox()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_AREA));
    // The box is emptied before the ids, because its items hold pointers into m_estateIds.
    combo->ResetContent();
    m_estateIds.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows("select name, id from estate", rows);
    for (const auto& row : rows) {
        const int index = combo->AddString(row[0]);
        m_estateIds.push_back(row[1]);
        // A deque leaves its elements in place when it grows at the end, so pointers given to
        // earlier items stay valid; a vector could move them. The index comes from AddString
        // because a sorted box may not put the name last.
        combo->SetItemDataPtr(index, &m_estateIds.back());
    }
    combo->SetCurSel(0);
}

void CSectionSetDlg::FillListCtrl()
{
    m_list.DeleteAllItems();
    // List rows and m_listed are filled in step, because a list row number is used as the index
    // into m_listed.
    m_listed.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows("select SECTIONID, SECTIONNAME, BELONGAREA from SECTIONCTRL", rows);
    for (const auto& row : rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row[0]);
        m_list.SetItemText(index, 1, row[1]);
        m_listed.push_back({"", row});
    }
    // Row numbers can change with a new read, so the department is found again by its number; one
    // no longer listed gives -1.
    m_nRow = RowOf(m_strNumber);
}

int CSectionSetDlg::RowOf(const CString& number) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemText(row, 0) == number)
            return row;
    }
    return -1;
}

CString CSectionSetDlg::SectionName(int row) const
{
    return "部门“" + m_list.GetItemText(row, 0) + "”";
}

// TRUE when the number and the name both hold text; the change handlers use it to enable IDC_ADD.
BOOL CSectionSetDlg::isNullText()
{
    return m_number.GetWindowTextLength() > 0 && m_name.GetWindowTextLength() > 0;
}

void CSectionSetDlg::SetEnableWindow(BOOL enable)
{
    for (int id : {IDC_NUMBER, IDC_NAME, IDC_AREA})
        GetDlgItem(id)->EnableWindow(enable);
}

void CSectionSetDlg::SetEnableButton(BOOL enable)
{
    GetDlgItem(IDC_EDIT)->EnableWindow(enable);
    GetDlgItem(IDC_DELETE)->EnableWindow(enable);
}

void CSectionSetDlg::SetNullWindowText()
{
    // Emptying the edits sets off their change handlers, which disable IDC_ADD. A caller that
    // wants the button enabled must do that afterwards.
    m_number.SetWindowText("");
    m_name.SetWindowText("");
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_AREA));
    combo->SetCurSel(-1);
}

void CSectionSetDlg::SetCaptions(const char* add, const char* modify)
{
    SetDlgItemText(IDC_ADD, add);
    SetDlgItemText(IDC_EDIT, modify);
}

void CSectionSetDlg::OnAddButton()
{
    CString caption;
    GetDlgItemText(IDC_ADD, caption);
    // The caption is the state, so this text must match the one given to SetCaptions down to the
    // spaces. Any other caption is taken as the request to save.
    if (caption == "添  加") {
        SetEnableWindow(TRUE);
        SetNullWindowText();
        SetCaptions("保  存", "取  消");
        // Needed as the cancel button here, even if no department was chosen before.
        GetDlgItem(IDC_EDIT)->EnableWindow(TRUE);
        return;
    }
    if (!Save())
        return;
    ShowNotice(this, {"保存成功！", NoticeIcon::None, "提示"});
    // Save has put the number into m_strNumber, so Reload points m_nRow at the department just
    // saved, ready for the edit and delete buttons.
    Reload();
    SetEnableWindow(FALSE);
    SetEnableButton(TRUE);
    SetCaptions("添  加", "修  改");
}

BOOL CSectionSetDlg::Refuse(const char* text, int focusId)
{
    ShowNotice(this, {text, NoticeIcon::Question, "提示"});
    CWnd* control = GetDlgItem(focusId);
    control->SetFocus();
    // SetSel is for the edits; the estate box just takes the focus.
    if (focusId != IDC_AREA)
        static_cast<CEdit*>(control)->SetSel(0, -1);
    return FALSE;
}

BOOL CSectionSetDlg::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    CString number;
    CString name;
    CString area;
    m_number.GetWindowText(number);
    m_name.GetWindowText(name);
    GetDlgItemText(IDC_AREA, area);
    if (number.IsEmpty())
        return Refuse("编号不能为空，请输入编号。", IDC_NUMBER);
    if (name.IsEmpty())
        return Refuse("部门名称不能为空，请输入部门名称。", IDC_NAME);
    if (area.IsEmpty())
        return Refuse("所属区域不能为空，请选择所属区域。", IDC_AREA);
    // -1 means a new department. m_nRow may still hold a row clicked earlier, so it counts during
    // a change alone.
    const int row = m_nChange == 1 ? m_nRow : -1;
    const auto numberTaken = [&] {
        CString exists;
        exists.Format("select ID from SECTIONCTRL where SECTIONID = '%s'", DoubleQuotes(number));
        // A change keeps its number, so the search for a duplicate matters for a new department
        // only.
        if (row >= 0 || CAdoUtil::ExecuteString(exists).IsEmpty())
            return Notice();
        return Notice{"编号已经存在，请重新填写编号！", NoticeIcon::None, "提示"};
    };
    const auto statements = [&] {
        if (row < 0 || static_cast<size_t>(row) >= m_listed.size()) {
            CString insert;
            insert.Format("insert into SECTIONCTRL (ID, SECTIONID, SECTIONNAME, BELONGAREA) values ('%s', '%s', "
                          "'%s', '%s')",
                          CMyHelper::CreateGUID(), DoubleQuotes(number), DoubleQuotes(name), DoubleQuotes(area));
            return std::vector<RegisterStatement>{{insert, ""}};
        }
        const ListedRow& listed = m_listed[static_cast<size_t>(row)];
        // The values follow the column order of kSections, and the number is written back as it
        // was read.
        return std::vector<RegisterStatement>{
            {UpdateListedRow(kSections, listed, {listed.stored[0], name, area}), SectionName(row)}};
    };
    if (Notice outcome = WriteRegisterRows(numberTaken, statements, {"保存失败！", "保存"})) {
        ShowNotice(this, outcome);
        // During a change the number edit is disabled, so it gets the focus for a new department
        // only.
        if (row < 0) {
            m_number.SetFocus();
            m_number.SetSel(0, -1);
        }
        return FALSE;
    }
    m_strNumber = number;
    return TRUE;
}

void CSectionSetDlg::OnEditButton()
{
    CString caption;
    GetDlgItemText(IDC_EDIT, caption);
    if (caption == "修  改") {
        SetEnableWindow(TRUE);
        // Has to follow SetEnableWindow, which enables the number too. The number stays fixed
        // because Save writes back the stored one.
        m_number.EnableWindow(FALSE);
        SetCaptions("保  存", "取  消");
        m_nChange = 1;
        return;
    }
    SetEnableWindow(FALSE);
    SetCaptions("添  加", "修  改");
    // Empty edits may have disabled this button, so the cancel enables it outright.
    GetDlgItem(IDC_ADD)->EnableWindow(TRUE);
    SetEnableButton(FALSE);
    m_nChange = 0;
}

void CSectionSetDlg::OnDelButton()
{
    if (ShowNotice(this, {"确认要删除吗？\n 删除后数据将无法恢复！", NoticeIcon::Question, "提示"}, MB_OKCANCEL) !=
        IDOK)
        return;
    const int row = m_nRow;
    const auto statement = [&] {
        // Without a valid row the statement is built to match nothing, so m_listed is not read out
        // of range.
        const bool listed = row >= 0 && static_cast<size_t>(row) < m_listed.size();
        return std::vector<RegisterStatement>{{listed ? DeleteListedRow(kSections, m_listed[static_cast<size_t>(row)])
                                                      : CString("delete from SECTIONCTRL where 1 = 0"),
                                               SectionName(row)}};
    };
    if (Notice outcome = WriteRegisterRows([] { return Notice(); }, statement, {"删除失败！", "删除"})) {
        ShowNotice(this, outcome);
        return;
    }
    ShowNotice(this, {"删除成功！", NoticeIcon::None, "提示"});
    // The form is emptied before Reload, because emptying it disables IDC_ADD and Reload enables
    // that button again.
    SetNullWindowText();
    SetEnableWindow(FALSE);
    Reload();
}

void CSectionSetDlg::OnClickSectionList(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    // A click beside the rows gives an item of -1. It clears the form, and IDC_ADD is enabled last
    // because the clearing has just disabled it.
    if (row < 0 || row >= m_list.GetItemCount()) {
        SetNullWindowText();
        SetEnableButton(FALSE);
        GetDlgItem(IDC_ADD)->EnableWindow(TRUE);
        return;
    }
    m_nRow = row;
    m_strNumber = m_list.GetItemText(row, 0);
    m_number.SetWindowText(m_strNumber);
    m_name.SetWindowText(m_list.GetItemText(row, 1));
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_AREA));
    // The estate is not in the list, so it comes from the stored row. An empty one leaves the box
    // without a choice.
    const CString area = m_listed[static_cast<size_t>(row)].stored[2];
    combo->SetCurSel(area.IsEmpty() ? -1 : combo->FindString(-1, area));
    SetEnableButton(TRUE);
}

void CSectionSetDlg::OnChangeSectionidEdit()
{
    GetDlgItem(IDC_ADD)->EnableWindow(isNullText());
}

void CSectionSetDlg::OnChangeSectionnameEdit()
{
    GetDlgItem(IDC_ADD)->EnableWindow(isNullText());
}

void CSectionSetDlg::OnDestroy()
{
    m_estateIds.clear();
    CBusinessDlg::OnDestroy();
}
