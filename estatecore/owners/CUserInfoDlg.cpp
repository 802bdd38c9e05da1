/*
 * Shows the resident of one room in an edit page and writes the edits back. Opening the page reads
 * the resident id stored with the room and that resident's row, and keeps both as a snapshot of
 * what the user saw. Save gathers the controls and the snapshot into a ResidentForm, so that
 * WriteResidentForm can refuse when another desk has changed either. After a successful write
 * Saved renews the snapshot, so a second save is compared with the values just written. The room
 * number has to be set before the window is made.
 */
#include "estatecore/owners/CUserInfoDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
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
    IDC_RESIDENCE = 4134,
    IDC_HHPN = 4133,
    IDC_BELONGDATE = 4139,
    IDC_REMARK = 3015
};

}  // namespace

void CUserInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CInfoPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_NAME, m_name);
    DDX_Control(dx, IDC_SEX, m_sex);
    DDX_Control(dx, IDC_NATIVEPLACE, m_nativePlace);
    DDX_Control(dx, IDC_IDCARD, m_idCard);
    DDX_Control(dx, IDC_TELEPHONE, m_telephone);
    DDX_Control(dx, IDC_COMPANY, m_company);
    DDX_Control(dx, IDC_RESIDENCE, m_residence);
    DDX_Control(dx, IDC_HHPN, m_hhpn);
    DDX_Control(dx, IDC_BELONGDATE, m_belongDate);
    DDX_Control(dx, IDC_REMARK, m_remark);
}

BOOL CUserInfoDlg::OnInitDialog()
{
    CInfoPage::OnInitDialog();
    SetEditLimit(this);
    // Without this permission the resident is still shown, but with the controls disabled.
    if (!CPopedomMng::GetPopedomMng()->HavePopedom("维护住户资料", 1))
        EnableCtrl(FALSE);
    // The list has to be ready before InitCtrlText, which selects the stored value by searching
    // it.
    CViewKitHelper::initComBox(&m_sex, "性别");
    SetWindowReady();
    InitCtrlText();
    return TRUE;
}

void CUserInfoDlg::EnableCtrl(BOOL enable)
{
    for (CWnd* control : std::initializer_list<CWnd*>{&m_name, &m_sex, &m_nativePlace, &m_idCard, &m_telephone,
                                                      &m_company, &m_residence, &m_hhpn, &m_belongDate, &m_remark})
        control->EnableWindow(enable);
}

void CUserInfoDlg::InitCtrlText()
{
    // Read before the resident: a resident changed in between makes the save refuse.
    m_listedResident = StoredResident(m_num);
    CString sql;
    sql.Format("SELECT NAME,SEX,NATIVEPLACE,\t\tIDCARDNUMBER,TELEPHONE,COMPANY, RESIDENCE, HHPN,BELONGDATE,\t\tREMARK, "
               "ID FROM USERINFO WHERE ID IN(SELECT RESIDENTID FROM ROOM \t\tWHERE NUM = '%s')",
               DoubleQuotes(m_num));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    // A room without a resident leaves m_residentId empty, so a name typed later makes Form add a
    // new resident.
    if (rows.empty())
        return;
    const std::vector<CString>& row = rows.front();
    m_name.SetWindowText(row[0]);
    // FindString matches by prefix, so an empty value is not searched for but mapped to -1, no
    // selection.
    m_sex.SetCurSel(row[1].IsEmpty() ? -1 : m_sex.FindString(-1, row[1]));
    m_nativePlace.SetWindowText(row[2]);
    m_idCard.SetWindowText(row[3]);
    m_telephone.SetWindowText(row[4]);
    m_company.SetWindowText(row[5]);
    m_residence.SetWindowText(row[6]);
    m_hhpn.SetWindowText(row[7]);
    ShowDate(m_belongDate, row[8]);
    m_remark.SetWindowText(row[9]);
    m_residentId = row[10];
    // The order is that of the update's columns, not of the select: RESIDENCE is read as row[6]
    // but goes last, after REMARK, because the save pairs these values with its columns by
    // position.
    m_listed = {row[0], row[1], row[2], row[3], row[4], row[5], row[7], row[8], row[9], row[6]};
}

CString CUserInfoDlg::Text(const CEdit& edit) const
{
    CString text;
    edit.GetWindowText(text);
    return text;
}

BOOL CUserInfoDlg::Validate()
{
    const CString texts[] = {Text(m_name), Text(m_nativePlace), Text(m_idCard),  Text(m_telephone),
                             Text(m_hhpn), Text(m_residence),   Text(m_company), Text(m_remark)};
    return RefuseQuotes({&texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5], &texts[6], &texts[7]})
               ? FALSE
               : TRUE;
}

BOOL CUserInfoDlg::Save()
{
    if (!Validate())
        return FALSE;
    // Form is called once per save: for a new resident each call makes another id, and Saved must
    // keep the one that was written.
    const ResidentForm form = Form();
    if (!WriteAlone([&] { return WriteResidentForm(form); }))
        return FALSE;
    Saved(form);
    return TRUE;
}

ResidentForm CUserInfoDlg::Form() const
{
    ResidentForm form;
    form.num = m_num;
    m_sex.GetWindowText(form.sex);
    form.name = Text(m_name);
    form.nativePlace = Text(m_nativePlace);
    form.idCard = Text(m_idCard);
    form.telephone = Text(m_telephone);
    form.company = Text(m_company);
    form.hhpn = Text(m_hhpn);
    form.residence = Text(m_residence);
    form.remark = Text(m_remark);
    form.belongDate = PickedDate(m_belongDate);
    form.id = m_residentId;
    form.listedResident = m_listedResident;
    form.listed = m_listed;
    // Has to come after id and name are filled in, since these two decide whether the resident is
    // new.
    MarkNewHolder(form);
    return form;
}

void CUserInfoDlg::Saved(const ResidentForm& form)
{
    // A resident just added now counts as shown, so the next save updates its row instead of
    // inserting a second one.
    m_residentId = form.id;
    m_listedResident = form.id;
    m_listed = WrittenValues(form);
}
