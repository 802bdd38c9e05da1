#include "estatecore/charges/CAddMeterDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int {
    IDC_TYPE = 3157,
    IDC_CHARGE = 3200,
    IDC_NAME = 3006,
    IDC_PRICE = 4024,
    IDC_READING = 3142,
    IDC_OK = 3138,
    IDC_CLOSE = 3147
};

void FillCombo(CComboBox* combo, const CString& sql)
{
    combo->ResetContent();
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        combo->AddString(row[0]);
    combo->SetCurSel(0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CAddMeterDlg, CDialog)
    ON_BN_CLICKED(IDC_OK, OnOkButton)
    ON_CBN_SELCHANGE(IDC_CHARGE, OnSelchangeChargeCombo)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

BOOL CAddMeterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_strRoomID.IsEmpty()) {
        ShowNotice(this, {"请先输入用户的住房号！", NoticeIcon::Information, "提示"});
        return TRUE;
    }
    SetDlgItemText(IDC_READING, "0");
    FillCombo(
        static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)),
        "SELECT EV.NAME FROM ENUMERATEVALUE EV WHERE\t\tEXISTS(SELECT 1 FROM ENUMERATEMAIN E WHERE E.ID = EV.PID AND "
        "E.NAME = '表类型')");
    CString sql;
    sql.Format("SELECT CHARGENAME FROM WATERCHARGEITEM WHERE TYPE = '%s' and stop = 0", DoubleQuotes(m_strType));
    FillCombo(static_cast<CComboBox*>(GetDlgItem(IDC_CHARGE)), sql);
    OnSelchangeChargeCombo();
    return TRUE;
}

void CAddMeterDlg::OnSelchangeChargeCombo()
{
    auto* charges = static_cast<CComboBox*>(GetDlgItem(IDC_CHARGE));
    if (charges->GetCount() == 0)
        return;
    CString name;
    GetDlgItemText(IDC_CHARGE, name);
    CString sql;
    sql.Format("SELECT TYPE,NAME, UNITPRICE FROM WATERCHARGEITEM WHERE CHARGENAME = '%s' and stop = 0",
               DoubleQuotes(name));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    if (rows.empty())
        return;
    auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    types->SetCurSel(types->FindStringExact(-1, rows[0][0]));
    SetDlgItemText(IDC_NAME, rows[0][1]);
    SetDlgItemText(IDC_PRICE, rows[0][2]);
}

BOOL CAddMeterDlg::Refuse(const CString& text)
{
    ShowNotice(this, {text, NoticeIcon::Warning, "提示"});
    return FALSE;
}

void CAddMeterDlg::WriteMeter(const CString& charge, const CString& type, const CString& reading)
{
    CString sql;
    sql.Format("INSERT INTO USERMETER (ID, PID,ROOMID,CHARGENAME) VALUES \t\t('%s', '0', '%s', '%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(m_strRoomID), DoubleQuotes(charge));
    CAdoUtil::ExecuteNonQuerySql(sql);
    const CString now = CStringHelper::GetCurTime();
    sql.Format("INSERT INTO WATANDELE \t(ID, PID,ROOMID,TYPE, NAME,READTIME,READING, CHARGE, CHARGETIME,STATE, REOPID, "
               "OWNERID, BEGINDATA)\tVALUES ('%s', '0', '%s', '%s', '%s', '%s', '%s','0', '%s', '已收', '%s', "
               "(select isnull(ownerid, '') from room where num = '%s'), '%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(m_strRoomID), DoubleQuotes(type), DoubleQuotes(charge), now,
               DoubleQuotes(reading), now, DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID()),
               DoubleQuotes(m_strRoomID), DoubleQuotes(reading));
    CAdoUtil::ExecuteNonQuerySql(sql);
    CPopedomMng::GetPopedomMng()->UpdateRoom(m_strRoomID);
}

void CAddMeterDlg::OnOkButton()
{
    if (!IsEditLegit(this))
        return;
    CString meterName;
    CString charge;
    CString type;
    CString reading;
    GetDlgItemText(IDC_NAME, meterName);
    GetDlgItemText(IDC_CHARGE, charge);
    GetDlgItemText(IDC_TYPE, type);
    GetDlgItemText(IDC_READING, reading);
    if (meterName.IsEmpty()) {
        Refuse("对不起，表名称不能为空。");
        return;
    }
    CString refusal;
    Notice failed;
    {
        CTransactionGuard guard;
        CString sql;
        sql.Format("SELECT 1 FROM USERMETER WHERE CHARGENAME = '%s' AND ROOMID = '%s'", DoubleQuotes(charge),
                   DoubleQuotes(m_strRoomID));
        if (!CAdoUtil::ExecuteString(sql).IsEmpty()) {
            refusal = "该用户已经存在该表了，请核实。";
        } else if (reading.IsEmpty()) {
            refusal = "请你对表读数进行初始化。";
        } else {
            WriteMeter(charge, type, reading);
            if (!guard.Commit())
                failed = WriteFailed("保存失败！", guard.GetLastError());
        }
    }
    if (!refusal.IsEmpty()) {
        Refuse(refusal);
        return;
    }
    if (failed) {
        ShowNotice(this, failed);
        return;
    }
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    EndDialog(IDOK);
}

void CAddMeterDlg::OnCloseButton()
{
    EndDialog(IDOK);
}
