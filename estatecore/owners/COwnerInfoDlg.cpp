/*
 * Shows and saves the owner of one room or, with kind 1, one car space. SetRoomID stores the
 * place, and Load reads its holder and its owner, whose values InitCtrlText puts into the controls
 * and keeps in m_listed and m_ownerId. OnFindButton brings in another registered owner, which
 * Validate accepts only where it does not replace a different first owner. Form joins the controls
 * with the state as loaded, and Saved makes the written state the starting point of the next save.
 */
#include "estatecore/owners/COwnerInfoDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/owners/OwnerPickers.h"
#include "platform/afx/CTime.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_NAME = 3006,
    IDC_SEX = 4123,
    IDC_NATIVEPLACE = 4125,
    IDC_IDCARD = 4124,
    IDC_TELEPHONE = 4126,
    IDC_COMPANY = 4076,
    IDC_REMARK = 3015,
    IDC_BELONGDATE = 4139,
    IDC_RECEIVEDATE = 4140,
    IDC_RECEIVELABEL = 19118,
    IDC_FIND = 4135,
    IDC_SPARE = 4128
};

}  // namespace

BEGIN_MESSAGE_MAP(COwnerInfoDlg, CInfoPage)
    ON_BN_CLICKED(IDC_FIND, OnFindButton)
END_MESSAGE_MAP()

void COwnerInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CInfoPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_SEX, m_sex);
    DDX_Control(dx, IDC_NATIVEPLACE, m_nativePlace);
    DDX_Control(dx, IDC_IDCARD, m_idCard);
    DDX_Control(dx, IDC_TELEPHONE, m_telephone);
    DDX_Control(dx, IDC_COMPANY, m_company);
    DDX_Control(dx, IDC_REMARK, m_remark);
    DDX_Control(dx, IDC_SPARE, m_spare);
    DDX_Control(dx, IDC_BELONGDATE, m_belongDate);
    DDX_Control(dx, IDC_RECEIVEDATE, m_receiveDate);
    DDX_Control(dx, IDC_RECEIVELABEL, m_receiveLabel);
    DDX_Control(dx, IDC_FIND, m_find);
}

BOOL COwnerInfoDlg::OnInitDialog()
{
    CInfoPage::OnInitDialog();
    SetEditLimit(this);
    m_spare.LimitText(50);
    m_idCard.LimitText(18);
    m_nativePlace.LimitText(50);
    m_remark.LimitText(4000);
    if (!CPopedomMng::GetPopedomMng()->HavePopedom("维护业主资料", 1)) {
        // The date and the find button are disabled separately because EnableCtrl does not cover
        // them.
        m_receiveDate.EnableWindow(FALSE);
        m_find.EnableWindow(FALSE);
        EnableCtrl(FALSE);
    }
    // The combo needs its entries before Load, which selects the owner's value by searching them.
    CViewKitHelper::initComBox(&m_sex, "性别");
    SetWindowReady();
    Load();
    return TRUE;
}

void COwnerInfoDlg::EnableCtrl(BOOL enable)
{
    // Leaves out m_receiveDate and m_find on purpose of use: Load disables this group for a car
    // space, where the use date and the choice of an owner stay open to an operator with the
    // right.
    for (CWnd* control : std::initializer_list<CWnd*>{&m_belongDate, &m_company, &m_spare, &m_idCard, &m_name,
                                                      &m_nativePlace, &m_remark, &m_telephone, &m_sex})
        control->EnableWindow(enable);
}

void COwnerInfoDlg::SetRoomID(CString num, UINT kind)
{
    m_num = num;
    m_kind = kind;
    // Before the window exists the place is only remembered, and OnInitDialog loads it; afterwards
    // each call loads at once.
    if (WindowReady())
        Load();
}

// InitCtrlText reads these eleven columns by position, row[0] to row[10], so every query must take
// them from here. The seventh is the date to show, which may come from another table: a car space
// shows c.udate, while its eleventh column is o.CUSEDATE.
CString COwnerInfoDlg::OwnerColumns(const char* seventh) const
{
    // The eleventh column is the stored value of the date column the page writes.
    CString columns;
    columns.Format(
        "o.NAME, o.SEX, o.NATIVEPLACE, o.IDCARDNUMBER, o.TELEPHONE, o.COMPANY, %s, o.BELONGDATE, o.REMARK, o.ID, o.%s",
        seventh, m_kind == 1 ? "CUSEDATE" : "RECEIVEDATE");
    return columns;
}

void COwnerInfoDlg::Load()
{
    // Read before the owner: a holder changed in between makes the save refuse.
    m_listedHolder = StoredHolder(m_num, m_kind == 1);
    CString sql;
    if (m_kind == 1) {
        EnableCtrl(FALSE);
        m_find.ShowWindow(SW_SHOW);
        m_receiveLabel.SetWindowText("使用日期:");
        sql.Format("SELECT %s FROM OWNERINFO o, carbarn c WHERE o.ID = c.OWNERID AND c.NUM = '%s'",
                   OwnerColumns("c.udate"), DoubleQuotes(m_num));
    } else {
        m_receiveLabel.SetWindowText("领房日期:");
        sql.Format("SELECT %s FROM OWNERINFO o, room r WHERE o.ID = r.OWNERID AND r.NUM = '%s'",
                   OwnerColumns("o.RECEIVEDATE"), DoubleQuotes(m_num));
    }
    InitCtrlText(sql);
    // A room left without owner (moved out) takes a new owner on this page.
    if (m_firstOwnerId.IsEmpty() || m_ownerId.IsEmpty())
        m_firstOwnerId = m_ownerId;
}

void COwnerInfoDlg::InitCtrlText(const CString& sql)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    // Without an owner the id and the listed values are emptied along with the controls, so
    // nothing of the owner shown before remains in them. Both pickers go to today.
    if (rows.empty()) {
        for (CWnd* edit : std::initializer_list<CWnd*>{&m_name, &m_nativePlace, &m_idCard, &m_telephone, &m_company,
                                                       &m_remark, &m_sex})
            edit->SetWindowText("");
        m_sex.SetCurSel(-1);
        m_belongDate.SetTime(CTime::GetCurrentTime());
        m_receiveDate.SetTime(CTime::GetCurrentTime());
        m_ownerId = "";
        m_listed = {};
        return;
    }
    const std::vector<CString>& row = rows.front();
    // The seventh value is row[10], the stored date, not row[6], the date shown; for a car space
    // the two come from different tables. The id, row[9], is kept apart in m_ownerId.
    m_listed = {row[0], row[1], row[2], row[3], row[4], row[5], row[10], row[7], row[8]};
    m_name.SetWindowText(row[0]);
    m_sex.SetCurSel(row[1].IsEmpty() ? -1 : m_sex.FindString(-1, row[1]));
    m_nativePlace.SetWindowText(row[2]);
    m_idCard.SetWindowText(row[3]);
    m_telephone.SetWindowText(row[4]);
    m_company.SetWindowText(row[5]);
    ShowDate(m_receiveDate, row[6]);
    ShowDate(m_belongDate, row[7]);
    m_remark.SetWindowText(row[8]);
    m_ownerId = row[9];
}

void COwnerInfoDlg::OnFindButton()
{
    m_ownerId = PickRegisteredOwner(this, m_ownerId);
    CString sql;
    // No car space is joined here, so kind 1 selects an empty date, and ShowDate then leaves the
    // picker as it is.
    sql.Format("SELECT %s FROM OWNERINFO o WHERE o.ID = '%s'", OwnerColumns(m_kind == 1 ? "''" : "o.RECEIVEDATE"),
               DoubleQuotes(m_ownerId));
    InitCtrlText(sql);
}

BOOL COwnerInfoDlg::Validate()
{
    // With first owner A, picking B is refused and the operator is told to make a change of owner
    // first; with no first owner, B passes.
    if (!m_ownerId.IsEmpty() && !m_firstOwnerId.IsEmpty() && m_ownerId != m_firstOwnerId) {
        MessageBox("请先进行变更！", "提示", MB_ICONINFORMATION);
        return FALSE;
    }
    CString name, nativePlace, idCard, telephone, company, remark;
    m_name.GetWindowText(name);
    m_nativePlace.GetWindowText(nativePlace);
    m_idCard.GetWindowText(idCard);
    m_telephone.GetWindowText(telephone);
    m_company.GetWindowText(company);
    m_remark.GetWindowText(remark);
    // RefuseQuotes returns TRUE when it has refused, so its answer is turned round.
    return RefuseQuotes({&name, &nativePlace, &idCard, &telephone, &company, &remark}) ? FALSE : TRUE;
}

BOOL COwnerInfoDlg::Save()
{
    if (!Validate())
        return FALSE;
    // The form is read once, so what is written and what Saved records afterwards are the same
    // values.
    const OwnerForm form = Form();
    const auto write = [&] {
        // The holder is compared inside the transaction of the write; a refusal returned here
        // keeps WriteAlone from committing.
        if (Notice refusal = HolderMoved(form.num, form.carSpace, form.listedHolder))
            return refusal;
        return WriteOwnerForm(form);
    };
    if (!WriteAlone(write))
        return FALSE;
    Saved(form, form.id);
    return TRUE;
}

OwnerForm COwnerInfoDlg::Form() const
{
    OwnerForm form;
    form.num = m_num;
    form.carSpace = m_kind == 1;
    m_name.GetWindowText(form.name);
    m_sex.GetWindowText(form.sex);
    m_nativePlace.GetWindowText(form.nativePlace);
    m_idCard.GetWindowText(form.idCard);
    m_telephone.GetWindowText(form.telephone);
    m_company.GetWindowText(form.company);
    m_remark.GetWindowText(form.remark);
    form.receiveDate = PickedDate(m_receiveDate);
    form.belongDate = PickedDate(m_belongDate);
    form.id = m_ownerId;
    // The holder and the values as loaded travel with the form, beside what the controls hold now.
    form.listedHolder = m_listedHolder;
    form.listed = m_listed;
    // Called last, when the form already has its owner id and listed holder.
    MarkNewHolder(form);
    return form;
}

// Without this step a second save from the same page would start from the holder and values that
// the first one has replaced.
void COwnerInfoDlg::Saved(const OwnerForm& form, const CString& holder)
{
    m_ownerId = form.id;
    m_listedHolder = holder;
    m_listed = WrittenValues(form);
}
