/*
 * Shows and saves the decoration application of one room and its owner, and opens the charge
 * dialog for it. SetRoomID must run before the dialog opens, because OnInitDialog uses both ids to
 * find the application, and the later reads filter on all three. The values read are kept in
 * m_listed and travel with the edited ones to SaveFitmentApplication. Charges are stored by the
 * charge dialog alone; here they are only read back as ticks.
 */
#include "estatecore/services/CFitmentApplyDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/services/CFitmentChargeDlg.h"
#include "estatecore/services/FitmentWrites.h"
#include "platform/afx/CTime.h"

namespace first {

namespace {

enum : int {
    IDC_PATH = 4001,
    IDC_OWNER = 3006,
    IDC_PAYEE = 4089,
    IDC_CHARGEDATE = 4090,
    IDC_CHECKDATE = 4109,
    IDC_CHARGE = 4085,
    IDC_SAVE = 3147,
    IDC_CLOSE = 3003
};

// The edits in the dialog's order: the path, the owner, then the form columns
// to the checker (kFitmentFormColumns).
const int kEditIds[] = {IDC_PATH, IDC_OWNER, 4015, 4076, 4078, 4086, 4077, 4082, 4080, 4091, IDC_PAYEE, 4108};
// Ten form edits start here, so form column i is kEditIds[2 + i]: column 0 is 4015, column 8 the
// payee and column 9 the checker's edit, 4108.
const int kFirstFormEdit = 2;
// The collected items and the check box showing each.
const int kItemBoxes[] = {4110, 4111, 4112, 4113, 4114, 4115, 4116};

}  // namespace

BEGIN_MESSAGE_MAP(CFitmentApplyDlg, CDialog)
    ON_BN_CLICKED(IDC_CHARGE, OnChargeButton)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CFitmentApplyDlg::SetRoomID(const CString& roomId)
{
    m_roomId = roomId;
    CString sql;
    sql.Format("select r.ownerid from room r where r.id = '%s'", DoubleQuotes(roomId));
    // The owner is looked up once and kept, so the dialog goes on with this owner even if the room
    // changes hands while it is open.
    m_ownerId = CAdoUtil::ExecuteString(sql);
}

void CFitmentApplyDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < 12; ++i)
        DDX_Control(dx, kEditIds[i], m_edits[i]);
}

BOOL CFitmentApplyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    // The id must be known before initDlg, whose queries name it through ApplicationFilter.
    m_applyId = OpenFitmentApplication(m_roomId, m_ownerId);
    initDlg();
    for (int id : {4080, 4076, 4091})
        GetDlgItem(id)->SendMessage(EM_LIMITTEXT, 1000);
    const CTime lowest(1970, 1, 2, 0, 0, 0);
    const CTime highest(2038, 1, 18, 0, 0, 0);
    for (int id : {IDC_CHARGEDATE, IDC_CHECKDATE})
        static_cast<CDateTimeCtrl*>(GetDlgItem(id))->SetRange(&lowest, &highest);
    GetDlgItem(IDC_CHARGE)->EnableWindow(!m_applyId.IsEmpty());
    return TRUE;
}

CString CFitmentApplyDlg::ApplicationFilter() const
{
    CString filter;
    // Asking for isblank='0' as well as the three ids leaves a voided application out of the
    // reads.
    filter.Format("ID = '%s' and PID='%s' and isblank='0' and ownerid = '%s'", DoubleQuotes(m_applyId),
                  DoubleQuotes(m_roomId), DoubleQuotes(m_ownerId));
    return filter;
}

void CFitmentApplyDlg::initDlg()
{
    CString sql;
    // The joins climb from the room to its cell, building and estate. The four names make up the
    // path; NUM is kept for the charge dialog.
    sql.Format("SELECT E.NAME, B.NAME, C.NAME, R.NAME, R.NUM FROM ESTATE E, BUILDING B, CELL C, ROOM R "
               "WHERE B.PID = E.ID AND C.PID = B.ID AND R.PID = C.ID AND R.ID = '%s'",
               DoubleQuotes(m_roomId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    if (!rows.empty()) {
        CString path;
        path.Format("%s %s %s %s房间", rows[0][0], rows[0][1], rows[0][2], rows[0][3]);
        SetDlgItemText(IDC_PATH, path);
        m_roomNum = rows[0][4];
    }
    const CString owner = DoubleQuotes(m_ownerId);
    // The owner's id may belong to a person or to a company, so both tables are asked.
    sql.Format("select name from ownerinfo where id = '%s' union all select name from companyinfo where id = '%s'",
               owner, owner);
    SetDlgItemText(IDC_OWNER, CAdoUtil::ExecuteString(sql));
    sql.Format(
        "SELECT OWNERPHONE, FITMENTCOMPANY, PRINCIPAL, PPHONE, COST, FITMENTDAYS, CONTENT, IDEA, PAYEE, CHARGEDATE, "
        "CHECKNAME, CHECKDATE FROM FITMENTAPPLY WHERE %s",
        ApplicationFilter());
    rows.clear();
    CAdoUtil::ReadRows(sql, rows);
    // Without a row, twelve empty strings stand in, because SetContent reads indexes 0 to 11
    // unchecked.
    SetContent(rows.empty() ? std::vector<CString>(12) : rows[0]);
    isCharge();
}

void CFitmentApplyDlg::SetContent(const std::vector<CString>& row)
{
    // The row holds the first nine form columns, the charge date, the checker and the check date.
    const CString values[] = {row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[10], row[11]};
    // The values are kept exactly as read, before a payee is proposed below; an empty stored payee
    // therefore stays empty in m_listed. Index 9 of the row, the charge date, is skipped, which
    // moves the checker to 9 and the check date to 10.
    for (int i = 0; i < 11; ++i)
        m_listed[i] = values[i];
    // Only ten values go into edits; the eleventh, the check date, belongs to a picker.
    for (int i = 0; i < 10; ++i)
        SetDlgItemText(kEditIds[kFirstFormEdit + i], values[i]);
    // The current user's name is only a proposal until Save stores it. It has to come after the
    // loop, which has just written the empty text.
    if (row[8].IsEmpty())
        SetDlgItemText(IDC_PAYEE, CPopedomMng::GetPopedomMng()->GetUserNameA());
    if (!row[9].IsEmpty())
        static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_CHARGEDATE))->SetTime(CStringHelper::StringToTime(row[9]));
    if (!row[11].IsEmpty())
        static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_CHECKDATE))->SetTime(CStringHelper::StringToTime(row[11]));
}

void CFitmentApplyDlg::isCharge()
{
    CString sql;
    // The columns follow the order of kItemBoxes: column 0 ticks 4110 and column 6 ticks 4116. The
    // nolock hint reads without waiting for other writers, so it can see uncommitted amounts.
    sql.Format("SELECT OWNERENSURE, WASTATEENSURE, IOCARDENSURE, MATERIAL, COMPANYENSURE, WASTATE, IOCARD "
               "FROM FITMENTAPPLY with(nolock) WHERE %s",
               ApplicationFilter());
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (int i = 0; i < 7; ++i) {
        // A missing row counts as nothing collected and clears all seven boxes.
        const bool collected = !rows.empty() && CStringHelper::atold(rows[0][i]) != 0;
        CheckDlgButton(kItemBoxes[i], collected ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CFitmentApplyDlg::OnSaveButton()
{
    if (MessageBox("确认要保存所做的设置？", "确认", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    if (!IsEditLegit(this))
        return;
    FitmentApplication form{m_applyId, m_roomId, {}, {}, CPopedomMng::GetPopedomMng()->GetID()};
    for (int i = 0; i < 10; ++i)
        GetDlgItemText(kEditIds[kFirstFormEdit + i], form.texts[i]);
    // The picker's text is brought into year-month-day form before it is saved. The charge date
    // has no place in texts, so changing its picker here stores nothing.
    GetDlgItemText(IDC_CHECKDATE, form.texts[10]);
    CStringHelper::DateFormate(form.texts[10], "yyyy-mm-dd");
    // listed and texts match index by index, from the first form column to the check date.
    for (int i = 0; i < 11; ++i)
        form.listed[i] = m_listed[i];
    // On a failure the dialog stays open with the user's input intact.
    if (const Notice failure = SaveFitmentApplication(form)) {
        ShowNotice(this, failure);
        return;
    }
    MessageBox("保存成功！", "成功", MB_ICONINFORMATION);
    EndDialog(IDOK);
}

// Charges are taken only for an application that exists; after a void the
// button stays disabled until the dialog is opened again.
void CFitmentApplyDlg::OnChargeButton()
{
    CFitmentChargeDlg charge(this);
    charge.SetInfo(m_roomNum, m_ownerId, m_roomId, m_applyId);
    charge.DoModal();
    CString sql;
    // The ID is left out of the condition on purpose of the comparison below: the query finds
    // whichever application is open for this room and owner now.
    sql.Format("SELECT ID FROM FITMENTAPPLY WHERE PID='%s' and isblank='0' and ownerid = '%s'", DoubleQuotes(m_roomId),
               DoubleQuotes(m_ownerId));
    // The form stays with the application it opened: when that one was
    // voided, no application another desk opened since takes its place.
    if (CAdoUtil::ExecuteString(sql) != m_applyId)
        m_applyId.Empty();
    GetDlgItem(IDC_CHARGE)->EnableWindow(!m_applyId.IsEmpty());
    // The charge dialog may have collected items or voided the application, so the ticks are read
    // again whatever its result was.
    isCharge();
}

void CFitmentApplyDlg::OnCloseButton()
{
    OnClose();
}

void CFitmentApplyDlg::OnClose()
{
    // Closing returns IDOK just as saving does, so the result of DoModal does not tell whether
    // anything was saved.
    EndDialog(IDOK);
}

}  // namespace first

BOOL RunFitmentApplyDlg(const RoomContext& room)
{
    first::CFitmentApplyDlg dialog;
    dialog.SetRoomID(room.roomId);
    dialog.DoModal();
    return TRUE;
}
