#include "estatecore/core/CInitDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/ProgramRestart.h"
#include "platform/rowgate/RowGate.h"

namespace {

CString Switch(BOOL on)
{
    return on ? "TRUE" : "FALSE";
}

// Every property-fee start date becomes its room's date again: the owner's
// move-in date, else the company's contract start, else empty.
void ResetStartDates()
{
    CAdoRows rooms;
    CAdoUtil::ReadRows("select distinct roomid from usercharge where style = '物业费' and bdate is not null", rooms);
    for (const auto& room : rooms) {
        const CString roomId = DoubleQuotes(room[0]);
        CString sql;
        sql.Format("select belongdate from OWNERINFO where roomid = '%s' union all "
                   "select bpactdate from companyinfo where roomid = '%s'",
                   roomId, roomId);
        const CString date = CAdoUtil::ExecuteString(sql);
        sql.Format("update usercharge set bdate = '%s' where roomid = '%s' and style = '物业费'", DoubleQuotes(date),
                   roomId);
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

// The whole queue of the arrears service becomes every room.
void QueueEveryRoom()
{
    CAdoUtil::ExecuteNonQuerySql("update config set va = '%' where name = 'ChargeRoomID'");
}

}  // namespace

BEGIN_MESSAGE_MAP(CInitDlg, CBusinessDlg)
    ON_BN_CLICKED(16013, OnApplyButton)
    ON_BN_CLICKED(16002, OnClearGraphButton)
    ON_BN_CLICKED(16005, OnClearItemButton)
    ON_BN_CLICKED(16006, OnClearNoteButton)
    ON_BN_CLICKED(16008, OnClearCouncilButton)
    ON_BN_CLICKED(19045, OnClearTenementButton)
    ON_BN_CLICKED(19046, OnClearOwnerButton)
    ON_BN_CLICKED(19047, OnClearEmployButton)
    ON_BN_CLICKED(19048, OnClearWeItemButton)
    ON_BN_CLICKED(19160, OnAreaRadio)
    ON_BN_CLICKED(19161, OnAreaRadio)
    ON_BN_CLICKED(3003, OnCloseButton)
END_MESSAGE_MAP()

BOOL CInitDlg::IsChecked(int id) const
{
    return IsDlgButtonChecked(id) == BST_CHECKED ? TRUE : FALSE;
}

BOOL CInitDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    m_otherChargeWarn = Session().GetValue("OtherChargeWarn");
    m_weWarn = Session().GetValue("WEWarn");
    CheckDlgButton(19049, m_weWarn == "TRUE" ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(19050, m_otherChargeWarn == "TRUE" ? BST_CHECKED : BST_UNCHECKED);
    CString text;
    text.Format("%d", Session().GetDigit());
    SetDlgItemText(19158, text);
    text.Format("%d", Session().GetMaxSec() / 60);
    SetDlgItemText(19159, text);
    const bool useArea = Session().GetFitmentStyle() == "USEAREA";
    CheckDlgButton(19160, useArea ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(19161, useArea ? BST_UNCHECKED : BST_CHECKED);
    SetDlgItemText(19162, Session().GetPropName());
    SetDlgItemText(19163, Session().GetValue("ip"));
    return TRUE;
}

void CInitDlg::OnApplyButton()
{
    const CString weWarn = Switch(IsChecked(19049));
    const CString otherChargeWarn = Switch(IsChecked(19050));
    CString digits, minutes, propName;
    GetDlgItemText(19158, digits);
    GetDlgItemText(19159, minutes);
    GetDlgItemText(19162, propName);
    CString maxSec;
    maxSec.Format("%d", LeadingNumber(minutes) * 60);

    CPopedomMng& session = Session();
    CTransactionGuard guard;
    CString sql;
    sql.Format("update config set va = '%s' where name = 'WEWarn';update config set va = '%s' where name = "
               "'OtherChargeWarn'",
               weWarn, otherChargeWarn);
    CAdoUtil::ExecuteNonQuerySql(sql);
    // The arrears service recomputes every room when a switch differs from its
    // value at opening, or when the decimals its amounts are rounded to change.
    if (weWarn != m_weWarn || otherChargeWarn != m_otherChargeWarn || LeadingNumber(digits) != session.GetDigit())
        QueueEveryRoom();
    session.SetDigit(LeadingNumber(digits));
    session.SetMaxSec(maxSec);
    session.SetFitmentStyle(IsChecked(19161) ? "BUILDAREA" : "USEAREA");
    session.SetPropName(propName);
    if (!guard.Commit()) {
        // The setters cached values the rollback took back.
        session.SetInfo(session.GetName(), session.GetPassWord(), session.GetUserNameA(), session.GetPopedom(),
                        session.GetOtherInfo());
        ShowNotice(this, WriteFailed("保存失败！", guard.GetLastError()));
        return;
    }
    if (MessageBox("部分数据将在系统重新启动后生效，是否现在重启？", "提示", MB_YESNO | MB_ICONQUESTION) == IDYES)
        RestartThroughLauncher();
}

void CInitDlg::Clear(const CString& statements, Dues dues, void (*afterwards)())
{
    if (MessageBox("确认要清空吗？\n 清空后数据将不可恢复！请慎重！", "提示", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    CTransactionGuard guard;
    CAdoUtil::ExecuteNonQuerySql(statements);
    if (afterwards)
        afterwards();
    if (dues == Dues::Change)
        QueueEveryRoom();
    if (!guard.Commit()) {
        ShowNotice(this, WriteFailed("数据清除失败！", guard.GetLastError()));
        return;
    }
    MessageBox("数据已成功清除！", "成功", MB_ICONWARNING);
}

void CInitDlg::OnClearCouncilButton()
{
    Clear("delete from COUNCIL;delete from COUNCILMEMBER");
}

void CInitDlg::OnClearEmployButton()
{
    Clear("delete from EMPLOYEEINFO");
}

void CInitDlg::OnClearGraphButton()
{
    Clear("delete from ESTATE;delete from GRAPHCELL");
}

void CInitDlg::OnClearItemButton()
{
    Clear("delete from buildingcharge where chargename in (select name from chargeitem);delete from chargeitem;"
          "delete from userchargeitem;delete from usercharge",
          Dues::Change);
}

void CInitDlg::OnClearWeItemButton()
{
    Clear("delete from buildingcharge where chargename in (select chargename from waterchargeitem);"
          "delete from waterchargeitem;delete from USERMETER",
          Dues::Change);
}

void CInitDlg::OnClearOwnerButton()
{
    // Rooms and car spaces held by a removed owner have no owner any more.
    Clear("update room set ownerid = null where ownerid in (select id from OWNERINFO);"
          "update CARBARN set ownerid = null, ownername = null where ownerid in (select id from OWNERINFO);"
          "delete from OWNERINFO",
          Dues::Change);
}

void CInitDlg::OnClearTenementButton()
{
    Clear("delete from USERINFO");
}

void CInitDlg::OnClearNoteButton()
{
    Clear("delete from propertyfee;delete from othercharge where cast(charge as float) > 0;"
          "delete from oncecharge where sign != '未收';"
          "delete from watandele where cast(charge as float) > 0 or state != '未收';"
          "delete from [statistics];delete from fitmentapply;delete from fithistory",
          Dues::Change, ResetStartDates);
}
