/*
 * Lists council members joined to their council and owner records, filters that list, and adds,
 * moves or removes a member. One form serves browsing, adding and changing: the button captions
 * tell whether an edit is open, and m_change tells which kind it is (0 inserts, 1 updates). A list
 * click copies the row into the form and into m_listed, which later updates and deletes use as a
 * condition, so a row changed by someone else is not overwritten. A save from the add button, like
 * a delete, then reads the list again.
 */
#include "estatecore/owners/CCouncilMemberDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/owners/OwnerPickers.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_LIST = 3000,
    IDC_NUMBER = 4001,
    IDC_COUNCIL = 1015,
    IDC_NAME = 3006,
    IDC_SEX = 4123,
    IDC_TELEPHONE = 4015,
    IDC_ADDRESS = 1011,
    IDC_FINDOWNER = 4135,
    IDC_QUERYCOUNCIL = 19057,
    IDC_QUERYNUMBER = 19056,
    IDC_QUERYNAME = 19058,
    IDC_QUERY = 3148,
    IDC_ADD = 3001,
    IDC_MODIFY = 3004,
    IDC_DELETE = 3002,
    IDC_CLOSE = 3003
};

// The inner joins leave out a member whose council or owner row is missing. The column order must
// match the list header in OnInitDialog and the column indexes 0 to 5 in OnClickShowList;
// OnQueryButton selects the same columns.
const char* const kMembers =
    "SELECT COUNCILMEMBER.NUMBER,COUNCIL.NAME,OWNERINFO.NAME,SEX,TELEPHONE,\t\tDWELLINGPLACE FROM "
    "COUNCIL,COUNCILMEMBER,OWNERINFO WHERE COUNCILMEMBER.COUNCILNUM = \t\tCOUNCIL.NUMBER AND "
    "COUNCILMEMBER.OWNERID = OWNERINFO.ID";

}  // namespace

BEGIN_MESSAGE_MAP(CCouncilMemberDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_FINDOWNER, OnFindButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickShowList)
    ON_BN_CLICKED(IDC_ADD, OnAddButton)
    ON_BN_CLICKED(IDC_DELETE, OnDeleteButton)
    ON_BN_CLICKED(IDC_MODIFY, OnModifyButton)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CCouncilMemberDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_NUMBER, m_number);
    DDX_Control(dx, IDC_COUNCIL, m_council);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_SEX, m_sex);
    DDX_Control(dx, IDC_TELEPHONE, m_telephone);
    DDX_Control(dx, IDC_ADDRESS, m_address);
    DDX_Control(dx, IDC_QUERYCOUNCIL, m_queryCouncil);
    DDX_Control(dx, IDC_QUERYNUMBER, m_queryNumber);
    DDX_Control(dx, IDC_QUERYNAME, m_queryName);
}

BOOL CCouncilMemberDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    CViewKitHelper::FillListHeader(&m_list, "编号,委员会,姓名,性别,电话,地址", 80);
    CViewKitHelper::initComBox(&m_sex, "性别");
    Reload();
    // No member is chosen yet, so the form stays locked until a row is clicked or an add begins.
    SetEnableWindow(FALSE);
    SetEnableButton(FALSE);
    return TRUE;
}

// Rereads the members and rebuilds both council combos, then returns to the browsing captions with
// m_change at 0. The text fields and m_listed are left alone, so a caller that wants an empty form
// calls SetNullText itself.
void CCouncilMemberDlg::Reload()
{
    CViewKitHelper::FillListCtrl(&m_list, kMembers);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    CAdoRows councils;
    CAdoUtil::ReadRows("SELECT NAME FROM COUNCIL", councils);
    CString names;
    for (const auto& council : councils)
        names += council[0] + ",";
    // With councils A and B the lists passed are ",A,B," and "所有,,A,B,". The form's combo thus
    // starts with an empty entry for no council, the query's with "所有" for no filter.
    CViewKitHelper::FillComboBox(&m_council, "," + names, ",");
    CViewKitHelper::FillComboBox(&m_queryCouncil, "所有,," + names, ",");
    m_council.SetCurSel(0);
    m_queryCouncil.SetCurSel(0);
    SetDlgItemText(IDC_DELETE, "删  除");
    SetCaptions(false);
    m_change = 0;
}

CString CCouncilMemberDlg::Caption(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

// The captions double as the edit state: OnAddButton, OnModifyButton and OnClickShowList compare
// them literally, full-width space included. A text changed here must change there too.
void CCouncilMemberDlg::SetCaptions(bool editing)
{
    SetDlgItemText(IDC_ADD, editing ? "保　存" : "添　加");
    SetDlgItemText(IDC_MODIFY, editing ? "取　消" : "修　改");
}

// m_ownerId and m_listed are cleared along with the fields, so that nothing of the previous member
// carries over into a new one.
void CCouncilMemberDlg::SetNullText()
{
    for (CEdit* edit : {&m_number, &m_name, &m_telephone, &m_address})
        edit->SetWindowText("");
    m_council.SetCurSel(0);
    m_sex.SetCurSel(0);
    m_ownerId = "";
    m_listed = {};
}

// Name, sex, telephone and address are not switched here, because they come from the owner's
// record and COUNCILMEMBER stores none of them.
void CCouncilMemberDlg::SetEnableWindow(BOOL enable)
{
    m_number.EnableWindow(enable);
    m_council.EnableWindow(enable);
    GetDlgItem(IDC_FINDOWNER)->EnableWindow(enable);
}

// This also switches the owner picker, so callers that enable the buttons for an existing member
// disable the picker again afterwards.
void CCouncilMemberDlg::SetEnableButton(BOOL enable)
{
    for (int id : {IDC_FINDOWNER, IDC_MODIFY, IDC_DELETE})
        GetDlgItem(id)->EnableWindow(enable);
}

void CCouncilMemberDlg::OnClickShowList(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (Caption(IDC_ADD) == "保　存") {
        // Save runs only if the user agrees. A failed save leaves the edit open and the clicked
        // row unloaded; declining discards the edit and goes on to load the row.
        if (WantsToSave(this, {"是否保存所作的设置？", NoticeIcon::Question, "提示"}) && !Save())
            return;
        SetNullText();
        SetEnableButton(FALSE);
        SetEnableWindow(FALSE);
        SetCaptions(false);
    }
    const int row = m_list.GetSelectionMark();
    // The selection mark is -1 when no row was clicked, and then the form is emptied and locked.
    if (row < 0 || row >= m_list.GetItemCount()) {
        SetNullText();
        SetEnableButton(FALSE);
        return;
    }
    m_number.SetWindowText(m_list.GetItemText(row, 0));
    m_council.SetCurSel(m_council.FindString(-1, m_list.GetItemText(row, 1)));
    m_name.SetWindowText(m_list.GetItemText(row, 2));
    m_sex.SetCurSel(m_sex.FindString(-1, m_list.GetItemText(row, 3)));
    m_telephone.SetWindowText(m_list.GetItemText(row, 4));
    m_address.SetWindowText(m_list.GetItemText(row, 5));
    // Taken from the list and not from the controls, so the write condition keeps the council as
    // read even after another is chosen in the combo.
    m_listed = {m_list.GetItemText(row, 0), m_list.GetItemText(row, 1), m_list.GetItemText(row, 2)};
    SetEnableButton(TRUE);
    // The owner of an existing member stays fixed: the update in Save writes only COUNCILNUM.
    GetDlgItem(IDC_FINDOWNER)->EnableWindow(FALSE);
}

void CCouncilMemberDlg::OnFindButton()
{
    const CString id = PickRegisteredOwner(this, CString());
    if (id.IsEmpty())
        return;
    CString sql;
    sql.Format("SELECT NAME,SEX,TELEPHONE,DWELLINGPLACE FROM OWNERINFO \t\t\tWHERE ID = '%s'", DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    // The member is the owner picked, whatever other owners share the name.
    m_ownerId = rows.empty() ? CString() : id;
    // Four empty strings stand in for an owner that was not found, one for each selected column,
    // so row[0] to row[3] stay valid and the fields go blank.
    const std::vector<CString> row = rows.empty() ? std::vector<CString>(4) : rows.front();
    m_name.SetWindowText(row[0]);
    m_sex.SetCurSel(m_sex.FindString(-1, row[1]));
    m_telephone.SetWindowText(row[2]);
    m_address.SetWindowText(row[3]);
}

void CCouncilMemberDlg::OnAddButton()
{
    if (Caption(IDC_ADD) == "添　加") {
        SetEnableWindow(TRUE);
        SetNullText();
        SetCaptions(true);
        // During an edit this button means cancel, so it must be usable even if no row was chosen
        // before.
        GetDlgItem(IDC_MODIFY)->EnableWindow(TRUE);
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
        m_change = 0;
        return;
    }
    if (!Save())
        return;
    SetEnableWindow(FALSE);
    SetEnableButton(TRUE);
    GetDlgItem(IDC_FINDOWNER)->EnableWindow(FALSE);
    // Save picks insert or update by m_change, so the reset to 0 in Reload has to come after it.
    Reload();
}

void CCouncilMemberDlg::OnModifyButton()
{
    if (Caption(IDC_MODIFY) == "修　改") {
        // The update finds its row by NUMBER, so the number must not be edited while a member is
        // being changed.
        m_number.EnableWindow(FALSE);
        m_council.EnableWindow(TRUE);
        SetCaptions(true);
        m_change = 1;
        return;
    }
    SetNullText();
    SetEnableWindow(FALSE);
    SetEnableButton(FALSE);
    SetCaptions(false);
    m_change = 0;
}

// selectText may be true only when focus is a CEdit, because of the cast below.
Notice CCouncilMemberDlg::Refusal(const char* text, CWnd* focus, bool selectText)
{
    focus->SetFocus();
    if (selectText)
        static_cast<CEdit*>(focus)->SetSel(0, -1);
    return {text, NoticeIcon::Information, "提示"};
}

Notice CCouncilMemberDlg::FormRefusal(const CString& number, const CString& council, const CString& name)
{
    if (number.IsEmpty())
        return Refusal("编号不能为空，请填写编号！", &m_number);
    if (council.IsEmpty())
        return Refusal("请选择一个委员会！", &m_council);
    if (name.IsEmpty())
        return Refusal("请选择一个业主！", &m_name);
    // A changed member keeps its number, so the search for duplicates below would find the member
    // itself.
    if (m_change == 1)
        return {};
    CString sql;
    sql.Format("SELECT NUMBER FROM COUNCILMEMBER WHERE NUMBER = '%s'", DoubleQuotes(number));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return Refusal("编号已经存在，请重新填写编号！", &m_number, true);
    return {};
}

// The list shows the council's name while COUNCILMEMBER holds its number, hence the subquery. If
// the list showed "一委" and the member has since moved to "二委", the condition matches no row.
CString CCouncilMemberDlg::AsListed() const
{
    return FormatQuoted("COUNCILNUM in (SELECT NUMBER FROM COUNCIL WHERE NAME = '%s')", m_listed.council);
}

CString CCouncilMemberDlg::ListedName() const
{
    return "委员“" + m_listed.name + "”";
}

// Returns FALSE with the form left as it is when the input is refused or the write fails; callers
// then keep the edit open.
BOOL CCouncilMemberDlg::Save()
{
    if (!IsEditLegit(this))
        return FALSE;
    CString number, council, name;
    m_number.GetWindowText(number);
    m_council.GetWindowText(council);
    m_name.GetWindowText(name);
    const RegisterAction action{"保存失败！", "保存"};
    CString councilNumber;
    // Besides checking the form, this fills councilNumber, which the statements lambda reads by
    // reference, so it has to run first. No number found means the council went or was renamed
    // after the combo was filled.
    const auto check = [&] {
        if (Notice refusal = FormRefusal(number, council, name))
            return refusal;
        CString sql;
        sql.Format("SELECT NUMBER FROM COUNCIL WHERE NAME = '%s'", DoubleQuotes(council));
        councilNumber = CAdoUtil::ExecuteString(sql);
        return councilNumber.IsEmpty() ? ChangedMeanwhile(action, "委员会“" + council + "”") : Notice();
    };
    const auto statements = [&] {
        CString sql;
        if (m_change == 0) {
            sql.Format("INSERT INTO COUNCILMEMBER (ID,NUMBER,OWNERID,COUNCILNUM) VALUES \t\t\t('%s','%s','%s','%s')",
                       CMyHelper::CreateGUID(), DoubleQuotes(number), DoubleQuotes(m_ownerId),
                       DoubleQuotes(councilNumber));
            // An insert depends on no listed row, so it carries no name for a refusal.
            return std::vector<RegisterStatement>{{sql, ""}};
        }
        // A member changed is written only while it is as the list read it.
        sql.Format("UPDATE COUNCILMEMBER set  COUNCILNUM = '%s' where NUMBER = '%s'", DoubleQuotes(councilNumber),
                   DoubleQuotes(number));
        return std::vector<RegisterStatement>{{sql + " AND " + AsListed(), ListedName()}};
    };
    if (Notice outcome = WriteRegisterRows(check, statements, action)) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    // The saved values become the listed ones: after a move from "一委" to "二委", the next change or
    // delete is conditional on "二委".
    m_listed = {number, council, name};
    MessageBox("保存成功！", "提示", MB_ICONINFORMATION);
    m_council.SetCurSel(m_council.FindStringExact(-1, council));
    return TRUE;
}

// Deletes the member in m_listed, whatever the controls now show; m_listed is cleared only once
// the write has succeeded.
void CCouncilMemberDlg::OnDeleteButton()
{
    if (MessageBox("确认要删除吗？\n 删除后数据将无法恢复！", "提示", MB_ICONQUESTION | MB_OKCANCEL) == IDCANCEL)
        return;
    // The member goes only while it is as the list read it.
    const RegisterStatement remove{
        FormatQuoted("DELETE COUNCILMEMBER WHERE NUMBER = '%s'", m_listed.number) + " AND " + AsListed(), ListedName()};
    const Notice outcome = WriteRegisterRows(
        [] { return Notice(); }, [&] { return std::vector<RegisterStatement>{remove}; }, {"删除失败！", "删除"});
    if (outcome) {
        ShowNotice(this, outcome);
        return;
    }
    MessageBox("删除成功！", "提示", MB_ICONINFORMATION);
    SetNullText();
    SetEnableWindow(FALSE);
    Reload();
}

// Each filter left at "所有" or empty adds no condition; the others are joined by AND. The council
// must match by its whole name, number and name by any part.
void CCouncilMemberDlg::OnQueryButton()
{
    m_list.DeleteAllItems();
    CString council, number, name;
    m_queryCouncil.GetWindowText(council);
    m_queryNumber.GetWindowText(number);
    m_queryName.GetWindowText(name);
    CString sql = "SELECT COUNCILMEMBER.NUMBER,COUNCIL.NAME,OWNERINFO.NAME,SEX,TELEPHONE,\t\tDWELLINGPLACE FROM\t"
                  "COUNCILMEMBER,COUNCIL,OWNERINFO WHERE COUNCILMEMBER.COUNCILNUM = \t\tCOUNCIL.NUMBER AND "
                  "COUNCILMEMBER.OWNERID = OWNERINFO.ID";
    CString part;
    if (council != "所有") {
        part.Format(" AND COUNCIL.NAME = '%s'", DoubleQuotes(council));
        sql += part;
    }
    if (!number.IsEmpty()) {
        // In the format "%%" yields one percent sign, so the number 7 becomes LIKE '%7%' and finds
        // 7, 17 and 70.
        part.Format(" AND COUNCILMEMBER.NUMBER LIKE '%%%s%%' escape '\\'", LikeLiteral(number));
        sql += part;
    }
    if (!name.IsEmpty()) {
        part.Format(" AND OWNERINFO.NAME LIKE '%%%s%%' escape '\\'", LikeLiteral(name));
        sql += part;
    }
    CViewKitHelper::FillListCtrl(&m_list, sql);
    if (m_list.GetItemCount() == 0)
        MessageBox("未找到相关记录！", "提示", MB_ICONINFORMATION);
}
