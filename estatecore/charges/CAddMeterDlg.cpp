/*
 * Lets the operator attach a charge item to one room as a meter, together with a first reading.
 * The caller passes the meter type and the room through SetMeterInfo before the dialog runs.
 * OnInitDialog lists the items of that type which are not stopped, OnSelchangeChargeCombo copies
 * the chosen item's type, name and price into the other controls, and OnOkButton builds from those
 * controls the record that AddRoomMeter stores or refuses.
 */
#include "estatecore/charges/CAddMeterDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ReadingWrites.h"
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
    // SetCurSel sends no CBN_SELCHANGE, so the fields of the preselected item are filled by a
    // direct call.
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
    // FindStringExact gives -1 when no entry equals the item's type, and SetCurSel(-1) then leaves
    // the combo with nothing selected.
    types->SetCurSel(types->FindStringExact(-1, rows[0][0]));
    SetDlgItemText(IDC_NAME, rows[0][1]);
    SetDlgItemText(IDC_PRICE, rows[0][2]);
}

void CAddMeterDlg::OnOkButton()
{
    if (!IsEditLegit(this))
        return;
    NewRoomMeter meter;
    meter.room = m_strRoomID;
    GetDlgItemText(IDC_TYPE, meter.type);
    GetDlgItemText(IDC_NAME, meter.name);
    GetDlgItemText(IDC_CHARGE, meter.charge);
    GetDlgItemText(IDC_READING, meter.reading);
    meter.time = CStringHelper::GetCurTime();
    meter.operatorId = CPopedomMng::GetPopedomMng()->GetID();
    // A Notice that tests true is a refusal: it is shown and the dialog stays open with its
    // entries, so the operator can correct them and press OK again.
    if (const Notice refused = AddRoomMeter(meter)) {
        ShowNotice(this, refused);
        return;
    }
    ShowNotice(this, {"你的记录已经成功保存。", NoticeIcon::Information, "提示"});
    EndDialog(IDOK);
}

void CAddMeterDlg::OnCloseButton()
{
    EndDialog(IDOK);
}
