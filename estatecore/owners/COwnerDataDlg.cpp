#include "estatecore/owners/COwnerDataDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/owners/CInfoPage.h"
#include "estatecore/owners/OwnerVisibility.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace first {

namespace {

enum : int { IDC_LIST = 5068, IDC_ADD = 3001, IDC_MODIFY = 4022, IDC_DELETE = 3139, IDC_CLOSE = 3003 };

struct OwnerField {
    int id;  // 0: no control
    const char* column;
    const char* enumeration = nullptr;
    const char* emptyChoice = nullptr;
    bool date = false;
};

// The 19 values in the order of the list's columns 1 to 19 and of the insert.
const OwnerField kFields[] = {
    {3006, "NAME"},
    {4123, "SEX", "性别", "男"},
    {5035, "NATIVEPLACE"},
    {5045, "FOLK", "民族", "汉族"},
    {5030, "IDCARDNUMBER"},
    {5019, "BIRTHDAY", nullptr, nullptr, true},
    {5044, "MARRIAGESTATUS", "婚姻状况", "已婚"},
    {5047, "DEGREE", "学历", "本科"},
    {4015, "TELEPHONE"},
    {5028, "HANDSET"},
    {4076, "COMPANY"},
    {5027, "EMAIL"},
    {5033, "DWELLINGPLACE"},
    {0, "PHOTO"},
    {4128, "HOUSENUMBER"},
    {5085, "HOUSEPACTNUMBER"},
    {5075, "RECEIVEDATE", nullptr, nullptr, true},
    {5076, "BELONGDATE", nullptr, nullptr, true},
    {3015, "REMARK"},
};
constexpr size_t kFieldCount = std::size(kFields);
constexpr size_t kName = 0;
constexpr size_t kIdCard = 4;

CString Columns()
{
    CString columns;
    for (const OwnerField& field : kFields)
        columns += CString(",") + field.column;
    return columns;
}

}  // namespace

BEGIN_MESSAGE_MAP(COwnerDataDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(IDC_MODIFY, OnEditButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickOwnerinfoList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedOwnerinfoList)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

COwnerDataDlg::COwnerDataDlg(CWnd* parent) : CBusinessDlg(5200, parent)
{
    for (const OwnerField& field : kFields) {
        if (field.id == 0)
            m_form.push_back(nullptr);
        else if (field.enumeration)
            m_form.push_back(std::make_unique<CComboBox>());
        else if (field.date)
            m_form.push_back(std::make_unique<CDateTimeCtrl>());
        else
            m_form.push_back(std::make_unique<CEdit>());
    }
}

void COwnerDataDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (m_form[i])
            DDX_Control(dx, kFields[i].id, *m_form[i]);
    }
}

BOOL COwnerDataDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(
        &m_list,
        "ID,姓名,性别,籍贯,民族,身份证号,出生日期,婚姻状况,文化程度,固定电话,手机号码,工作单位,"
        "Email,联系地址,个人照片,房产证号,购房合同号,领房日期,入住日期,备注",
        80);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    m_list.SetColumnWidth(0, 0);
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].enumeration)
            CViewKitHelper::initComBox(static_cast<CComboBox*>(m_form[i].get()), kFields[i].enumeration);
    }
    EnableForm(FALSE);
    FillList();
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemText(row, 0) == m_currentOwnerId) {
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.SetSelectionMark(row);
            break;
        }
    }
    m_change = 0;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    return TRUE;
}

void COwnerDataDlg::FillList()
{
    CString sql;
    sql.Format("SELECT o.id%s FROM OWNERINFO o WHERE 1 = 1%s", Columns(), ViewableOwnersCondition());
    CViewKitHelper::FillListCtrl(&m_list, sql);
}

CString COwnerDataDlg::Caption(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

int COwnerDataDlg::SelectedCount() const
{
    int count = 0;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        ++count;
    return count;
}

void COwnerDataDlg::EnableForm(BOOL enable)
{
    for (const auto& control : m_form) {
        if (control)
            control->EnableWindow(enable);
    }
}

void COwnerDataDlg::SetCaptions(bool editing)
{
    SetDlgItemText(IDC_ADD, editing ? "保存" : "添加");
    SetDlgItemText(IDC_MODIFY, editing ? "取消" : "修改");
}

void COwnerDataDlg::SetText(int row)
{
    for (size_t i = 0; i < kFieldCount; ++i) {
        CWnd* control = m_form[i].get();
        if (!control)
            continue;
        const CString value = m_list.GetItemText(row, static_cast<int>(i) + 1);
        if (kFields[i].date) {
            ShowDate(*static_cast<CDateTimeCtrl*>(control), value);
        } else if (kFields[i].enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            combo->SetCurSel(combo->FindString(-1, value.IsEmpty() ? CString(kFields[i].emptyChoice) : value));
        } else {
            control->SetWindowText(value);
        }
    }
}

void COwnerDataDlg::EmptyForm()
{
    for (size_t i = 0; i < kFieldCount; ++i) {
        CWnd* control = m_form[i].get();
        if (!control || kFields[i].date)
            continue;
        if (kFields[i].enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            combo->SetCurSel(combo->FindString(-1, kFields[i].emptyChoice));
        } else {
            control->SetWindowText("");
        }
    }
}

std::vector<CString> COwnerDataDlg::GetText() const
{
    std::vector<CString> values(kFieldCount);
    for (size_t i = 0; i < kFieldCount; ++i) {
        const CWnd* control = m_form[i].get();
        if (!control)
            continue;
        if (kFields[i].date)
            values[i] = PickedDate(*static_cast<const CDateTimeCtrl*>(control));
        else
            control->GetWindowText(values[i]);
    }
    return values;
}

void COwnerDataDlg::InfChgAsListCtrlSelChg()
{
    if (Caption(IDC_ADD) != "添加")
        return;
    const int row = m_list.GetSelectionMark();
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    m_currentOwnerId = m_list.GetItemText(row, 0);
    SetText(row);
}

void COwnerDataDlg::OnAddButton()
{
    if (Caption(IDC_ADD) == "保存") {
        IfSave();
        return;
    }
    EnableForm(TRUE);
    m_currentOwnerId = CMyHelper::CreateGUID();
    EmptyForm();
    m_form[kName]->SetFocus();
    SetCaptions(true);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
}

void COwnerDataDlg::OnEditButton()
{
    if (Caption(IDC_MODIFY) == "取消") {
        CancelEdit();
        return;
    }
    EnableForm(TRUE);
    m_changedRow = m_list.GetSelectionMark();
    SetCaptions(true);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    m_change = 1;
}

void COwnerDataDlg::CancelEdit()
{
    EnableForm(FALSE);
    SetCaptions(false);
    m_change = 0;
    GetDlgItem(IDC_MODIFY)->EnableWindow(SelectedCount() == 1 ? TRUE : FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(SelectedCount() > 0 ? TRUE : FALSE);
}

void COwnerDataDlg::OnItemchangedOwnerinfoList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int selected = SelectedCount();
    if (selected > 0) {
        GetDlgItem(IDC_DELETE)->EnableWindow(Caption(IDC_ADD) != "保存" ? TRUE : FALSE);
        GetDlgItem(IDC_MODIFY)->EnableWindow(selected == 1 ? TRUE : FALSE);
    } else {
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
        if (Caption(IDC_MODIFY) == "修改")
            GetDlgItem(IDC_MODIFY)->EnableWindow(FALSE);
    }
    InfChgAsListCtrlSelChg();
}

void COwnerDataDlg::OnClickOwnerinfoList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (Caption(IDC_ADD) == "保存") {
        if (MessageBox("是否保存当前的设置。", "提示", MB_ICONINFORMATION | MB_YESNO) == IDYES)
            IfSave();
        else
            CancelEdit();
    }
    InfChgAsListCtrlSelChg();
}

BOOL COwnerDataDlg::isNumExist(const CString& idCard)
{
    CString sql;
    sql.Format("SELECT * FROM OWNERINFO WHERE IDCARDNUMBER = '%s' and IDCARDNUMBER != ''", DoubleQuotes(idCard));
    return CAdoUtil::ExecuteString(sql).IsEmpty() ? FALSE : TRUE;
}

void COwnerDataDlg::RefuseDuplicate(const CString& idCard)
{
    auto* edit = static_cast<CEdit*>(m_form[kIdCard].get());
    edit->SetFocus();
    edit->SetSel(0, -1);
    CString text;
    text.Format("对不起，身份证号为“%s”的记录已存在！", idCard);
    MessageBox(text, "提示：", MB_ICONWARNING);
}

void COwnerDataDlg::IfSave()
{
    if (!IsEditLegit(this))
        return;
    const std::vector<CString> values = GetText();
    if (values[kName].IsEmpty()) {
        MessageBox("对不起，姓名不能为空！", "提示：", MB_ICONWARNING);
        return;
    }
    const CString& idCard = values[kIdCard];
    if (m_change == 0) {
        if (isNumExist(idCard)) {
            RefuseDuplicate(idCard);
            return;
        }
        if (!Add(values))
            return;
    } else {
        if (isNumExist(idCard) && idCard != m_list.GetItemText(m_changedRow, static_cast<int>(kIdCard) + 1)) {
            RefuseDuplicate(idCard);
            return;
        }
        if (!Modify(values))
            return;
    }
    SetCaptions(false);
    EnableForm(FALSE);
    GetDlgItem(IDC_MODIFY)->EnableWindow(SelectedCount() == 1 ? TRUE : FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(SelectedCount() > 0 ? TRUE : FALSE);
}

BOOL COwnerDataDlg::Add(const std::vector<CString>& values)
{
    CString list;
    CViewKitHelper::GetReplaceString(list, values.data(), static_cast<int>(values.size()));
    CString sql;
    sql.Format("INSERT INTO OWNERINFO (ID,PID%s) VALUES ('%s','0',%s)", Columns(), DoubleQuotes(m_currentOwnerId),
               list);
    if (!CAdoUtil::ExecuteNonQuerySql(sql)) {
        ShowNotice(this, WriteFailed("保存失败！"));
        return FALSE;
    }
    const int row = m_list.InsertItem(m_list.GetItemCount(), m_currentOwnerId);
    for (size_t i = 0; i < kFieldCount; ++i)
        m_list.SetItemText(row, static_cast<int>(i) + 1, values[i]);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
    return TRUE;
}

BOOL COwnerDataDlg::Modify(const std::vector<CString>& values)
{
    // The photo is not on the form: a change leaves it as it is.
    CString assignments;
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].id != 0)
            assignments += CString(i ? "," : "") + kFields[i].column + "='" + DoubleQuotes(values[i]) + "'";
    }
    CString sql;
    sql.Format("UPDATE OWNERINFO SET %s WHERE ID = '%s'", assignments, DoubleQuotes(m_currentOwnerId));
    if (!CAdoUtil::ExecuteNonQuerySql(sql)) {
        ShowNotice(this, WriteFailed("保存失败！"));
        return FALSE;
    }
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].id != 0)
            m_list.SetItemText(m_changedRow, static_cast<int>(i) + 1, values[i]);
    }
    m_list.SetItemState(m_changedRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_change = 0;
    return TRUE;
}

void COwnerDataDlg::OnDelButton()
{
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    if (rows.empty())
        return;
    // An owner who still holds a room or a car space is moved out through the owner change first.
    for (int row : rows) {
        CString sql;
        const CString id = DoubleQuotes(m_list.GetItemText(row, 0));
        sql.Format("select num from room where ownerid = '%s' union all select num from carbarn where ownerid = '%s'",
                   id, id);
        const CString held = CAdoUtil::ExecuteString(sql);
        if (!held.IsEmpty()) {
            MessageBox("业主“" + m_list.GetItemText(row, 1) + "”还拥有房间或车位“" + held + "”，不能删除！", "提示：",
                       MB_ICONWARNING);
            return;
        }
    }
    if (MessageBox("确认要删除吗？", "提示", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    CString reason;
    {
        CTransactionGuard guard;
        for (int row : rows) {
            CString sql;
            sql.Format("DELETE OWNERINFO WHERE ID = '%s'", DoubleQuotes(m_list.GetItemText(row, 0)));
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
        if (!guard.Commit())
            reason = guard.GetLastError();
    }
    if (!reason.IsEmpty()) {
        ShowNotice(this, WriteFailed("删除失败！", reason));
        return;
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
}

void COwnerDataDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void COwnerDataDlg::OnClose()
{
    EndDialog(IDOK);
    m_currentOwnerId = "";
}

}  // namespace first
