#include "estatecore/owners/COwnerDataDlg.h"

#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/owners/CInfoPage.h"
#include "estatecore/owners/OwnerVisibility.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace first {

namespace {

enum : int { IDC_LIST = 5068 };

struct OwnerField {
    int id;  // 0: no control
    const char* column;
    const char* enumeration = nullptr;
    const char* newEntryChoice = nullptr;  // what a combo shows when an owner is added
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

// The form writes the values it shows: every one but the photo.
RegisterLayout OwnerRegister()
{
    RegisterLayout layout{.captions = listform::kOwnerRecordCaptions,
                          .leaveQuestion = {"是否保存当前的设置。"},
                          .table = "OWNERINFO",
                          .columns = {},
                          .rowNoun = "业主",
                          .nameColumn = static_cast<int>(kName) + 1,
                          .save = {"保存失败！", "保存"},
                          .removal = {"删除失败！", "删除"}};
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].id != 0)
            layout.columns.push_back({kFields[i].column, static_cast<int>(i) + 1});
    }
    return layout;
}

std::vector<CString> Written(const std::vector<CString>& values)
{
    std::vector<CString> written;
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].id != 0)
            written.push_back(values[i]);
    }
    return written;
}

}  // namespace

BEGIN_MESSAGE_MAP(COwnerDataDlg, CListEditDlg)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickOwnerinfoList)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemchangedOwnerinfoList)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

COwnerDataDlg::COwnerDataDlg(CWnd* parent) : CListEditDlg(5200, IDC_LIST, OwnerRegister(), parent)
{
    for (const OwnerField& field : kFields)
        AddFormControl(field.id, field.enumeration != nullptr, field.date);
}

BOOL COwnerDataDlg::OnInitDialog()
{
    CListEditDlg::OnInitDialog();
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
    SetInfState(FALSE);
    CString sql;
    sql.Format("SELECT o.id%s FROM OWNERINFO o WHERE 1 = 1%s", Columns(), ViewableOwnersCondition());
    FillList(sql);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemText(row, 0) == m_currentOwnerId) {
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.SetSelectionMark(row);
            break;
        }
    }
    m_nEdit = 0;
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MODIFY_CANCEL)->EnableWindow(FALSE);
    return TRUE;
}

CString COwnerDataDlg::ListedScope(const std::vector<CString>& texts) const
{
    return FormatQuoted("ID = '%s'", texts.at(0));
}

void COwnerDataDlg::ShowRow(int row)
{
    m_currentOwnerId = m_list.GetItemText(row, 0);
    for (size_t i = 0; i < kFieldCount; ++i) {
        CWnd* control = m_form[i].get();
        if (!control)
            continue;
        const CString value = m_list.GetItemText(row, static_cast<int>(i) + 1);
        if (kFields[i].date) {
            ShowDate(*static_cast<CDateTimeCtrl*>(control), value);
        } else if (kFields[i].enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            combo->SetCurSel(value.IsEmpty() ? -1 : combo->FindString(-1, value));
        } else {
            control->SetWindowText(value);
        }
    }
}

void COwnerDataDlg::StartEntry()
{
    m_currentOwnerId = CMyHelper::CreateGUID();
    for (size_t i = 0; i < kFieldCount; ++i) {
        CWnd* control = m_form[i].get();
        if (!control || kFields[i].date)
            continue;
        if (kFields[i].enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            combo->SetCurSel(combo->FindString(-1, kFields[i].newEntryChoice));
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

void COwnerDataDlg::OnItemchangedOwnerinfoList(NMHDR*, LRESULT* result)
{
    ListItemChanged(result);
}

void COwnerDataDlg::OnClickOwnerinfoList(NMHDR*, LRESULT* result)
{
    ListClicked(result);
}

BOOL COwnerDataDlg::isNumExist(const CString& idCard)
{
    CString sql;
    sql.Format("SELECT * FROM OWNERINFO WHERE IDCARDNUMBER = '%s' and IDCARDNUMBER != ''", DoubleQuotes(idCard));
    return CAdoUtil::ExecuteString(sql).IsEmpty() ? FALSE : TRUE;
}

Notice COwnerDataDlg::IdCardRefusal(const CString& idCard)
{
    if (!isNumExist(idCard))
        return {};
    CString text;
    text.Format("对不起，身份证号为“%s”的记录已存在！", idCard);
    return DuplicateRefusal(kIdCard, text);
}

void COwnerDataDlg::SaveForm()
{
    if (!IsEditLegit(this))
        return;
    const std::vector<CString> values = GetText();
    if (values[kName].IsEmpty()) {
        Refuse("对不起，姓名不能为空！");
        return;
    }
    const CString& idCard = values[kIdCard];
    if (m_nEdit == 0) {
        Add(values, [&] { return IdCardRefusal(idCard); });
    } else {
        const bool kept = idCard == m_list.GetItemText(m_nEditRow, static_cast<int>(kIdCard) + 1);
        Modify(values, [&] { return kept ? Notice() : IdCardRefusal(idCard); });
    }
}

BOOL COwnerDataDlg::Add(const std::vector<CString>& values, const std::function<Notice()>& check)
{
    CString list;
    CViewKitHelper::GetReplaceString(list, values.data(), static_cast<int>(values.size()));
    CString sql;
    sql.Format("INSERT INTO OWNERINFO (ID,PID%s) VALUES ('%s','0',%s)", Columns(), DoubleQuotes(m_currentOwnerId),
               list);
    std::vector<CString> texts{m_currentOwnerId};
    texts.insert(texts.end(), values.begin(), values.end());
    const int row = SaveNewRow(texts, Written(values), check, [&] { return std::vector<CString>{sql}; });
    if (row < 0)
        return FALSE;
    m_list.SetSelectionMark(row);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

BOOL COwnerDataDlg::Modify(const std::vector<CString>& values, const std::function<Notice()>& check)
{
    // The photo is not on the form: a change leaves it as it is.
    const int row = m_nEditRow;
    std::vector<CString> texts{m_list.GetItemText(row, 0)};
    for (size_t i = 0; i < kFieldCount; ++i)
        texts.push_back(kFields[i].id != 0 ? values[i] : m_list.GetItemText(row, static_cast<int>(i) + 1));
    const auto renamed = [&] { return RenamedHolderStatements("ownerinfo", texts[0], values[kName]); };
    if (!SaveEditedRow(texts, Written(values), check, renamed))
        return FALSE;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

Notice COwnerDataDlg::HeldRefusal(const std::vector<int>& rows) const
{
    for (int row : rows) {
        CString sql;
        const CString id = DoubleQuotes(m_list.GetItemText(row, 0));
        sql.Format("select num from room where ownerid = '%s' union all select num from carbarn where ownerid = '%s'",
                   id, id);
        const CString held = CAdoUtil::ExecuteString(sql);
        if (!held.IsEmpty())
            return {"业主“" + m_list.GetItemText(row, 1) + "”还拥有房间或车位“" + held + "”，不能删除！",
                    NoticeIcon::Warning, "提示："};
    }
    return {};
}

void COwnerDataDlg::OnDelButton()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    // An owner who still holds a room or a car space is moved out through the
    // owner change first; the check runs again with the delete.
    if (Notice refusal = HeldRefusal(rows)) {
        ShowNotice(this, refusal);
        return;
    }
    if (MessageBox("确认要删除吗？", "提示", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    DeleteListedRows(rows, [&] { return HeldRefusal(rows); });
}

void COwnerDataDlg::OnClose()
{
    EndDialog(IDOK);
    m_currentOwnerId = "";
}

}  // namespace first
