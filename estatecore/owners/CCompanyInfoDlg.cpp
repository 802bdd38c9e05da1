/*
 * Shows the company that holds one room or car space and writes the edited form back. SetRoomNum
 * stores the key; Load runs from there or from OnInitDialog, notes the present holder and lets
 * InitCtrlText fill the controls and m_listed. OnFindButton puts another company into the same
 * controls without touching the noted holder. Save passes through Validate and Form, checks the
 * holder again beside the write, and Saved then makes the written state the base for the next
 * save.
 */
#include "estatecore/owners/CCompanyInfoDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/owners/OwnerPickers.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <algorithm>

namespace {

enum : int {
    IDC_NAME = 3006,
    IDC_KIND = 4078,
    IDC_TRADE = 19012,
    IDC_CORPORATION = 19011,
    IDC_FUND = 4077,
    IDC_EMPLOYEES = 19007,
    IDC_BEGIN = 19010,
    IDC_SECOND = 3057,
    IDC_SECONDLABEL = 19119,
    IDC_PHONE = 4126,
    IDC_FAX = 19008,
    IDC_WEB = 19009,
    IDC_REMARK = 3015,
    IDC_FIND = 4135
};

// Positions of the two dates among the twelve values. The same positions hold in the query
// columns, m_listed and Values; column 12 of a query is the company id.
enum : size_t { VAL_BEGIN = 6, VAL_SECOND = 7 };

}  // namespace

BEGIN_MESSAGE_MAP(CCompanyInfoDlg, CInfoPage)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
END_MESSAGE_MAP()

void CCompanyInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CInfoPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_KIND, m_kindEdit);
    DDX_Control(dx, IDC_TRADE, m_trade);
    DDX_Control(dx, IDC_CORPORATION, m_corporation);
    DDX_Control(dx, IDC_FUND, m_fund);
    DDX_Control(dx, IDC_EMPLOYEES, m_employees);
    DDX_Control(dx, IDC_BEGIN, m_begin);
    DDX_Control(dx, IDC_SECOND, m_second);
    DDX_Control(dx, IDC_SECONDLABEL, m_secondLabel);
    DDX_Control(dx, IDC_PHONE, m_phone);
    DDX_Control(dx, IDC_FAX, m_fax);
    DDX_Control(dx, IDC_WEB, m_web);
    DDX_Control(dx, IDC_REMARK, m_remark);
    DDX_Control(dx, IDC_FIND, m_find);
}

BOOL CCompanyInfoDlg::OnInitDialog()
{
    CInfoPage::OnInitDialog();
    SetEditLimit(this);
    m_remark.LimitText(4000);
    if (!CPopedomMng::GetPopedomMng()->HavePopedom("维护公司资料", 1)) {
        EnableCtrl(FALSE);
        m_second.EnableWindow(FALSE);
    }
    // Must come before Load: SetRoomNum calls made earlier have only stored their number and kind,
    // later ones load at once.
    SetWindowReady();
    Load();
    return TRUE;
}

// Leaves out m_second, so Load can lock the company fields of a car space while its date stays
// open. OnInitDialog therefore locks that date separately when the right is missing.
void CCompanyInfoDlg::EnableCtrl(BOOL enable)
{
    for (CWnd* control : std::initializer_list<CWnd*>{&m_begin, &m_corporation, &m_employees, &m_fax, &m_fund,
                                                      &m_kindEdit, &m_name, &m_phone, &m_remark, &m_trade, &m_web})
        control->EnableWindow(enable);
}

void CCompanyInfoDlg::SetRoomNum(CString num, UINT kind)
{
    m_num = num;
    m_kind = kind;
    if (WindowReady())
        Load();
}

void CCompanyInfoDlg::Load()
{
    // Read before the company: a holder changed in between makes the save refuse.
    m_listedHolder = StoredHolder(m_num, m_kind == 1);
    CString sql;
    if (m_kind == 1) {
        EnableCtrl(FALSE);
        m_secondLabel.SetWindowText("车位使用日:");
        m_find.ShowWindow(SW_SHOW);
        // Both queries must deliver the same thirteen columns in the same order, as InitCtrlText
        // reads them by position. Only the source of column 7 differs: the car space's udate here,
        // the company's epactdate for a room.
        sql.Format("SELECT c.NAME,c.kind, c.trade,c.corporation,c.loginfund, employeecount, \t\t\tc.bpactdate, "
                   "cc.udate, c.phone, c.fax, c.web, c.REMARK,c.ID FROM companyinfo c, carbarn cc\t\t\tWHERE cc.num = "
                   "'%s' and c.id = cc.ownerid",
                   DoubleQuotes(m_num));
    } else {
        m_secondLabel.SetWindowText("合同终止日:");
        sql.Format("SELECT NAME,kind, trade,corporation,loginfund, employeecount,\t\t\t\tbpactdate, epactdate, phone, "
                   "fax, web, REMARK,c.ID FROM companyinfo c WHERE c.ID \t\t\t\tIN(SELECT OWNERID FROM room WHERE NUM "
                   "= '%s')",
                   DoubleQuotes(m_num));
    }
    if (!InitCtrlText(sql)) {
        // A room left without company (moved out) takes a new one on this page.
        m_companyId = "";
        // With both ids empty, Validate skips its check for a changed company and accepts an empty
        // name.
        m_firstCompanyId = "";
    }
}

BOOL CCompanyInfoDlg::InitCtrlText(const CString& sql)
{
    CEdit* texts[] = {&m_name,      &m_kindEdit, &m_trade, &m_corporation, &m_fund,
                      &m_employees, &m_phone,    &m_fax,   &m_web,         &m_remark};
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    if (rows.empty()) {
        for (CEdit* edit : texts)
            edit->SetWindowText("");
        // Without a row the dates fall back to today and the listed values are cleared.
        // m_companyId is left alone, so Load clears it itself.
        m_begin.SetTime(CTime::GetCurrentTime());
        m_second.SetTime(CTime::GetCurrentTime());
        m_listed = {};
        return FALSE;
    }
    const std::vector<CString>& row = rows.front();
    std::copy_n(row.begin(), m_listed.size(), m_listed.begin());
    if (m_kind == 1) {
        // A car space's page shows the car space's date in place of the use date it writes.
        CString stored;
        stored.Format("select isnull(cusedate, '') from companyinfo where id = '%s'", DoubleQuotes(row[12]));
        m_listed[VAL_SECOND] = CAdoUtil::ExecuteString(stored);
    }
    for (size_t i = 0; i < 6; ++i)
        texts[i]->SetWindowText(row[i]);
    ShowDate(m_begin, row[VAL_BEGIN]);
    ShowDate(m_second, row[VAL_SECOND]);
    // The text array has no dates in it, so from the phone on it lags the columns by two: texts[6]
    // is m_phone and takes row[8], texts[9] is m_remark and takes row[11].
    for (size_t i = 6; i < 10; ++i)
        texts[i]->SetWindowText(row[i + 2]);
    m_companyId = row[12];
    // Set only while empty, so a later pick changes m_companyId but not this id. The difference
    // between the two is what Validate looks for.
    if (m_firstCompanyId.IsEmpty())
        m_firstCompanyId = m_companyId;
    return TRUE;
}

void CCompanyInfoDlg::OnFindButton()
{
    // m_companyId is replaced before the query, and the holder noted by Load stays, so a save
    // still compares against the holder found then. For a car space the query puts an empty text
    // in column 7 to keep the positions, since no carbarn row is joined.
    m_companyId = PickCompany(this, m_companyId);
    CString sql;
    if (m_kind == 1)
        sql.Format("SELECT c.NAME,c.kind, c.trade,c.corporation,c.loginfund, employeecount, \t\tc.bpactdate, '', "
                   "c.phone, c.fax, c.web, c.REMARK,c.ID FROM companyinfo c \t\tWHERE c.ID = '%s' ",
                   DoubleQuotes(m_companyId));
    else
        sql.Format("SELECT NAME,kind, trade,corporation,loginfund, employeecount,\t\t\tbpactdate, epactdate, phone, "
                   "fax, web, REMARK,ID FROM companyinfo WHERE ID = '%s'",
                   DoubleQuotes(m_companyId));
    InitCtrlText(sql);
}

std::vector<CString> CCompanyInfoDlg::Values() const
{
    // Slots 6 and 7 belong to the dates, which is why the phone starts at 8. Form assigns these
    // values by position, so a new field has to be added in both places and in m_listed.
    std::vector<CString> values(12);
    const CEdit* texts[] = {&m_name, &m_kindEdit, &m_trade, &m_corporation, &m_fund, &m_employees};
    for (size_t i = 0; i < 6; ++i)
        texts[i]->GetWindowText(values[i]);
    values[VAL_BEGIN] = PickedDate(m_begin);
    values[VAL_SECOND] = PickedDate(m_second);
    m_phone.GetWindowText(values[8]);
    m_fax.GetWindowText(values[9]);
    m_web.GetWindowText(values[10]);
    m_remark.GetWindowText(values[11]);
    return values;
}

BOOL CCompanyInfoDlg::Validate()
{
    // A page that has shown one company does not save another: first id A and picked id B end here
    // with a message. A page that started without a company has an empty first id until one is
    // shown or saved.
    if (!m_firstCompanyId.IsEmpty() && m_companyId != m_firstCompanyId) {
        MessageBox("请先进行变更！", "提示", MB_ICONINFORMATION);
        return FALSE;
    }
    const std::vector<CString> values = Values();
    for (size_t i = 0; i < values.size(); ++i) {
        if (i != VAL_BEGIN && i != VAL_SECOND && values[i].Find('\'') >= 0) {
            AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！");
            return FALSE;
        }
    }
    // An empty name is refused only when a company is shown. With no company id it passes, and
    // Save goes on with a form without a name.
    if (values[0].IsEmpty() && !m_companyId.IsEmpty()) {
        MessageBox("公司名称不能为空。", "提示", MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}

BOOL CCompanyInfoDlg::Save()
{
    if (!Validate())
        return FALSE;
    const CompanyForm form = Form();
    const auto write = [&] {
        // The holder is compared in the same WriteAlone call as the write, and a refusal returns
        // before WriteCompanyForm is reached.
        if (Notice refusal = HolderMoved(form.num, form.carSpace, form.listedHolder))
            return refusal;
        return WriteCompanyForm(form);
    };
    if (!WriteAlone(write))
        return FALSE;
    // A form without a name leaves the holder as it was listed; otherwise the company just written
    // is the holder.
    Saved(form, form.name.IsEmpty() ? m_listedHolder : form.id);
    return TRUE;
}

CompanyForm CCompanyInfoDlg::Form() const
{
    const std::vector<CString> values = Values();
    CompanyForm form;
    form.num = m_num;
    form.carSpace = m_kind == 1;
    CString* fields[] = {&form.name,      &form.kind,       &form.trade, &form.corporation, &form.fund, &form.employees,
                         &form.beginDate, &form.secondDate, &form.phone, &form.fax,         &form.web,  &form.remark};
    for (size_t i = 0; i < values.size(); ++i)
        *fields[i] = values[i];
    form.id = m_companyId;
    form.listedHolder = m_listedHolder;
    form.listed = m_listed;
    // Comes last because it works on the filled form; the id it may set is the one Saved later
    // copies to the page.
    MarkNewHolder(form);
    return form;
}

void CCompanyInfoDlg::Saved(const CompanyForm& form, const CString& holder)
{
    m_companyId = form.id;
    m_listedHolder = holder;
    // The written values become the new listed ones, so a second save compares with them and not
    // with those first loaded.
    if (!form.name.IsEmpty())
        m_listed = WrittenValues(form);
    if (m_firstCompanyId.IsEmpty())
        m_firstCompanyId = m_companyId;
}
