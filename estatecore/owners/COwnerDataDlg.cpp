/*
 * Lists the owners the operator may view and adds, changes or deletes them, while m_currentOwnerId
 * carries the chosen owner in and out. List column 0 holds the id, so value i of kFields sits in
 * list column i + 1; the photo has no control but keeps its index. SaveForm passes the values of
 * GetText to Add or Modify, which build one vector for the list row, with id and photo, and
 * through Written a shorter one for the table. Deleting depends on OwnersHolding raising no
 * refusal.
 */
#include "estatecore/owners/COwnerDataDlg.h"

#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/owners/CInfoPage.h"
#include "estatecore/owners/OwnerRecordWrites.h"
#include "estatecore/owners/OwnerVisibility.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace first {

namespace {

enum : int { IDC_LIST = 5068 };

struct OwnerField {
    int id;  // 0: no control
    const char* enumeration = nullptr;
    const char* newEntryChoice = nullptr;  // what a combo shows when an owner is added
    bool date = false;                     // a picker that may hold no date
};

// The controls of the 19 values, in the order of kOwnerRecordColumns.
constexpr OwnerField kFields[] = {
    {3006},
    {4123, "性别", "男"},
    {5035},
    {5045, "民族", "汉族"},
    {5030},
    {5019, nullptr, nullptr, true},
    {5044, "婚姻状况", "已婚"},
    {5047, "学历", "本科"},
    {4015},
    {5028},
    {4076},
    {5027},
    {5033},
    {0},
    {4128},
    {5085},
    {5075, nullptr, nullptr, true},
    {5076, nullptr, nullptr, true},
    {3015},
};
constexpr size_t kFieldCount = std::size(kFields);
// Stops the build when the two tables drift apart in length or the photo's index no longer meets
// the entry without a control, which is index 13 here.
static_assert(kFieldCount == std::size(kOwnerRecordColumns) && kFields[kOwnerRecordPhoto].id == 0);
// These are indexes into the values; the list column is one higher, so the ID-card number is value
// 4 but list column 5.
constexpr size_t kName = 0;
constexpr size_t kIdCard = 4;

// Each name brings its own leading comma, so the result can follow "o.id" directly in the SELECT.
CString Columns()
{
    CString columns;
    for (const char* column : kOwnerRecordColumns)
        columns += CString(",") + column;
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
    // Skipping the photo shortens the layout to 18 columns but does not shift the list columns:
    // value 12 stays in column 13 and value 14 in column 15.
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].id != 0)
            layout.columns.push_back({kOwnerRecordColumns[i], static_cast<int>(i) + 1});
    }
    return layout;
}

// Drops the photo by the same test as OwnerRegister, so that entry k here belongs to entry k of
// the layout's columns. Entry 13, for example, is value 14. Changing one filter without the other
// would pair values with the wrong columns.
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
    // Width 0 hides the id from the operator, while GetItemText can still read it for ShowRow,
    // Modify and the delete.
    m_list.SetColumnWidth(0, 0);
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (kFields[i].enumeration)
            CViewKitHelper::initComBox(static_cast<CComboBox*>(m_form[i].get()), kFields[i].enumeration);
        else if (kFields[i].date)
            static_cast<CDateTimeCtrl*>(m_form[i].get())->SetTime(nullptr);  // no owner shown yet
    }
    SetInfState(FALSE);
    CString sql;
    // WHERE 1 = 1 is already a complete condition, so the operator's restriction can simply be
    // appended.
    sql.Format("SELECT o.id%s FROM OWNERINFO o WHERE 1 = 1%s", Columns(), ViewableOwnersCondition());
    FillList(sql);
    // Selects the owner preset through SetSelectOwnerID. When that id is not in the list, the loop
    // selects nothing.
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

// Expects the id in front of the row's texts, as Add and Modify build them; at(0) throws on an
// empty vector.
CString COwnerDataDlg::ListedScope(const std::vector<CString>& texts) const
{
    return FormatQuoted("ID = '%s'", texts.at(0));
}

void COwnerDataDlg::ShowRow(int row)
{
    // Showing a row also makes its owner the one that GetSelectOwnerID returns.
    m_currentOwnerId = m_list.GetItemText(row, 0);
    for (size_t i = 0; i < kFieldCount; ++i) {
        CWnd* control = m_form[i].get();
        if (!control)
            continue;
        const CString value = m_list.GetItemText(row, static_cast<int>(i) + 1);
        if (kFields[i].date) {
            ShowRowDate(*static_cast<CDateTimeCtrl*>(control), value);
        } else if (kFields[i].enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            // An empty value clears the selection without a search; an unknown one clears it as
            // well, because FindString then returns -1.
            combo->SetCurSel(value.IsEmpty() ? -1 : combo->FindString(-1, value));
        } else {
            control->SetWindowText(value);
        }
    }
}

void COwnerDataDlg::StartEntry()
{
    // The id is fixed when entry starts, and Add later writes the record under it.
    m_currentOwnerId = CMyHelper::CreateGUID();
    for (size_t i = 0; i < kFieldCount; ++i) {
        CWnd* control = m_form[i].get();
        if (!control)
            continue;
        if (kFields[i].date) {
            static_cast<CDateTimeCtrl*>(control)->SetTime(nullptr);
        } else if (kFields[i].enumeration) {
            auto* combo = static_cast<CComboBox*>(control);
            // Every field with an enumeration needs a newEntryChoice in kFields, as it is searched
            // for without a null test. Value 1 starts as "男", value 3 as "汉族".
            combo->SetCurSel(combo->FindString(-1, kFields[i].newEntryChoice));
        } else {
            control->SetWindowText("");
        }
    }
}

std::vector<CString> COwnerDataDlg::GetText() const
{
    // The vector has its full 19 entries from the start, so the skipped photo stays as an empty
    // text and later values keep their index.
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

Notice COwnerDataDlg::IdCardRefusal(const CString& idCard)
{
    const Notice taken = IdCardTaken(idCard);
    // Takes over only the text of the refusal; DuplicateRefusal supplies icon and caption and puts
    // the focus on the ID-card edit.
    return taken ? DuplicateRefusal(kIdCard, taken.text) : taken;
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
        // An unchanged number is not checked, because the owner's own record already holds it.
        const bool kept = idCard == m_list.GetItemText(m_nEditRow, static_cast<int>(kIdCard) + 1);
        Modify(values, [&] { return kept ? Notice() : IdCardRefusal(idCard); });
    }
}

BOOL COwnerDataDlg::Add(const std::vector<CString>& values, const std::function<Notice()>& check)
{
    const CString sql = OwnerRecordInsert(m_currentOwnerId, values);
    // The list row needs 20 texts, the id and all 19 values, while Written passes on the 18 values
    // of the layout.
    std::vector<CString> texts{m_currentOwnerId};
    texts.insert(texts.end(), values.begin(), values.end());
    const int row = SaveNewRow(texts, Written(values), check, [&] { return std::vector<CString>{sql}; });
    // A negative row means that nothing was added, so there is no row to select.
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
    // The photo's text comes from the listed row, column 14, since GetText leaves it empty and
    // would blank it in the list.
    for (size_t i = 0; i < kFieldCount; ++i)
        texts.push_back(kFields[i].id != 0 ? values[i] : m_list.GetItemText(row, static_cast<int>(i) + 1));
    // Gives SaveEditedRow the further statements that go with the owner's name, built from the id
    // and the name now on the form.
    const auto renamed = [&] { return RenamedHolderStatements("ownerinfo", texts[0], values[kName]); };
    if (!SaveEditedRow(texts, Written(values), check, renamed))
        return FALSE;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void COwnerDataDlg::OnDelButton()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    // Ids and names are copied from the list before the question, and both checks use this same
    // copy.
    std::vector<ListedOwner> owners;
    for (int row : rows)
        owners.push_back({m_list.GetItemText(row, 0), m_list.GetItemText(row, 1)});
    // The check runs again with the delete.
    if (Notice refusal = OwnersHolding(owners)) {
        ShowNotice(this, refusal);
        return;
    }
    if (MessageBox("确认要删除吗？", "提示", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    // The second check matters because the answer may have changed while the question was open.
    DeleteListedRows(rows, [&] { return OwnersHolding(owners); });
}

void COwnerDataDlg::OnClose()
{
    // Closing the window returns IDOK but leaves an empty id, so a caller learns from the id, not
    // from the result, that no owner was picked.
    EndDialog(IDOK);
    m_currentOwnerId = "";
}

}  // namespace first
