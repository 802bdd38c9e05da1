/*
 * Edits the values of one enumeration list. SendMessageA turns a menu command into the list's
 * name, ShowDialog checks the right of that name, and OnInitDialog looks up the list's id in
 * ENUMERATEMAIN and loads the values under it. The base register then works the form through the
 * overrides here, and SaveForm hands the checked entry back to it for writing. The name has to be
 * set before ShowDialog, since the right, the title and the id lookup all depend on it.
 */
#include "estatecore/core/CTypeMngDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/EnumerationValues.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_RESULT_LIST = 4154,
    IDC_NAME = 3006,
    IDC_REMARK = 3007,
    IDC_MODIFY = 3004,
};

// The order matches the select in OnInitDialog and the texts built in SaveForm, so a change here
// has to be made in both. ID has no heading of its own, as the header names two columns.
enum Column { NAME, REMARK, ID };

struct TypeCommand {
    UINT id;
    const char* name;
};

// The text is a key as well as a caption: it is compared with ENUMERATEMAIN.name and passed to
// HavePopedom, so rewording it here alone loses the list and its right.
const TypeCommand kTypeCommands[] = {
    {15003, "职务"},     {15004, "职称"},     {18100, "清洁类别"}, {24001, "收费项目"},
    {32101, "投诉类型"}, {32102, "报修类型"}, {32103, "处理类型"},
};

RegisterLayout TypeRegister()
{
    return {.captions = listform::kTypeCaptions,
            .leaveQuestion = {"是否保存所作的设置？", NoticeIcon::Question},
            .table = "ENUMERATEVALUE",
            .columns = {{"NAME", NAME}, {"REMARK", REMARK}},
            .rowNoun = "",
            .nameColumn = NAME,
            .save = {"保存失败！", "保存"},
            .removal = {"删除失败！", "删除"},
            .buttons = {.modifyCancel = IDC_MODIFY}};
}

}  // namespace

BEGIN_MESSAGE_MAP(CTypeMngDlg, CRegisterDlg)
    ON_NOTIFY(NM_CLICK, IDC_RESULT_LIST, OnClickResultList)
    ON_BN_CLICKED(IDC_MODIFY, OnEditButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CTypeMngDlg::CTypeMngDlg(CWnd* parent) : CRegisterDlg(19035, TypeRegister(), parent) {}

BOOL CTypeMngDlg::SendMessageA(UINT id, void*)
{
    for (const TypeCommand& command : kTypeCommands) {
        if (command.id == id) {
            SetTypeName(command.name);
            return 1;
        }
    }
    return 0;
}

// The layout is built with an empty rowNoun before the list is known, so the noun is filled in
// here together with the name.
void CTypeMngDlg::SetTypeName(const CString& name)
{
    m_typeName = name;
    m_register.rowNoun = name;
}

// Returns 1 after a refusal too, so the result does not tell whether the dialog ran.
BOOL CTypeMngDlg::ShowDialog()
{
    if (CPopedomMng::GetPopedomMng()->HavePopedom(m_typeName, 0))
        DoModal();
    else
        ShowNotice(nullptr, {"对不起，您的权限不足，不能执行此操作。", NoticeIcon::Information});
    return 1;
}

void CTypeMngDlg::DoDataExchange(CDataExchange* dx)
{
    CRegisterDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_RESULT_LIST, m_list);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_REMARK, m_remark);
}

BOOL CTypeMngDlg::OnInitDialog()
{
    CRegisterDlg::OnInitDialog();
    SetEditLimit(this);
    // Has to follow SetEditLimit, which sets 40 characters on every bound edit, the remark
    // included.
    m_remark.SetLimitText(4000);
    SetWindowText(m_typeName);
    CViewKitHelper::FillListHeader(&m_list, "名称,备注", 80);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), RGB(0, 0, 0));
    m_list.SetColumnWidth(1, 120);
    // The id is fetched before FillList because the value query selects by it; SaveForm later uses
    // the same id for the name check and the insert.
    if (!m_typeName.IsEmpty())
        m_typeId = CAdoUtil::ExecuteString(FormatQuoted("select id from ENUMERATEMAIN where name = '%s'", m_typeName));
    FillList(FormatQuoted("select Name,remark, ID from ENUMERATEVALUE where pid = '%s'", m_typeId));
    CloseForm();
    EnableButton(IDC_DELETE, FALSE);
    SetDlgItemText(IDC_DELETE, "删  除");
    return TRUE;
}

CListCtrl* CTypeMngDlg::List() const
{
    return const_cast<CListCtrlEx*>(&m_list);
}

// Picks out one row by its id, so texts must hold all three columns; at() throws when the id is
// missing.
CString CTypeMngDlg::ListedScope(const std::vector<CString>& texts) const
{
    return FormatQuoted("ID = '%s'", texts.at(ID));
}

void CTypeMngDlg::SetInfState(BOOL enable)
{
    m_name.EnableWindow(enable);
    m_remark.EnableWindow(enable);
}

void CTypeMngDlg::StartEntry()
{
    m_name.SetWindowText("");
    m_remark.SetWindowText("");
}

void CTypeMngDlg::FocusForm(bool)
{
    m_name.SetFocus();
    // Puts the caret behind the text with nothing marked, whereas SelectName marks the whole name
    // so that typing replaces it.
    m_name.SetSel(m_name.GetWindowTextLength(), -1);
}

void CTypeMngDlg::SelectName()
{
    m_name.SetFocus();
    m_name.SetSel(0, -1);
}

void CTypeMngDlg::OnClickResultList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

void CTypeMngDlg::ShowRow(int row)
{
    EnableButton(IDC_DELETE, TRUE);
    EnableButton(IDC_MODIFY, TRUE);
    m_name.SetWindowText(m_list.GetItemText(row, NAME));
    m_remark.SetWindowText(m_list.GetItemText(row, REMARK));
}

void CTypeMngDlg::SaveForm()
{
    if (!IsEditLegit(this))
        return;
    CString name, remark;
    m_name.GetWindowText(name);
    m_remark.GetWindowText(remark);
    if (name.IsEmpty()) {
        ShowNotice(this, {"名称不能为空，请输入！", NoticeIcon::Information});
        SelectName();
        return;
    }
    // An m_nEdit of 0 means a new value. Its GUID is made once here, so the name check, the insert
    // and the listed row share the same id; an edited value keeps the id listed in its row.
    const bool adding = m_nEdit == 0;
    const CString id = adding ? CMyHelper::CreateGUID() : ListedText(m_nEditRow, ID);
    bool taken = false;
    // Handed to the save routine instead of being called here. It reports a name clash through
    // taken, which is why taken is read only after the save has returned.
    const auto nameFree = [&] { return EnumerationNameFree(m_typeId, id, name, taken); };
    const std::vector<CString> texts{name, remark, id};
    const std::vector<CString> stored{name, remark};
    if (adding) {
        SaveNewRow(texts, stored, nameFree,
                   [&] { return std::vector<CString>{InsertEnumerationValue(m_typeId, id, name, remark)}; });
    } else {
        SaveEditedRow(texts, stored, nameFree);
    }
    if (taken)
        SelectName();
}

void CTypeMngDlg::OnDelButton()
{
    if (ShowNotice(this, {"确认要删除吗？删除后数据将不可恢复！", NoticeIcon::Question, "警告"}, MB_OKCANCEL) != IDOK)
        return;
    // The button goes grey only after a successful deletion, and ShowRow enables it again for the
    // next row.
    if (DeleteListedRows(SelectedRows()))
        EnableButton(IDC_DELETE, FALSE);
}

void CTypeMngDlg::OnCloseButton()
{
    // The dialog stays open when IsSave answers false.
    if (IsSave())
        EndDialog(IDOK);
}

void CTypeMngDlg::OnClose()
{
    IsSave();
    EndDialog(IDOK);
}
