/*
 * Takes one refund line from the operator and saves it under a new id. OnInitDialog offers the
 * room's fee names with their unit prices kept in m_prices, OnSelchangeName shows the price of the
 * chosen name, and OnSave checks the input and hands it to SaveRefundItem. The caller sets the
 * room and owner ids before DoModal and reads GetSavedID afterwards.
 */
#include "estatecore/collection/CRefundInfo.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CollectionWrites.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/CTime.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int {
    IDC_NAME = 3159,
    IDC_PRICE = 4024,
    IDC_AMOUNT = 4023,
    IDC_BELONG = 19138,
    IDC_REMARK = 3015,
    IDC_SAVE = 3138
};

}  // namespace

BEGIN_MESSAGE_MAP(CRefundInfo, CDialog)
    ON_EN_KILLFOCUS(IDC_AMOUNT, OnKillfocusAmount)
    ON_CBN_SELCHANGE(IDC_NAME, OnSelchangeName)
    ON_BN_CLICKED(IDC_SAVE, OnSave)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CRefundInfo::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_NAME, m_names);
}

BOOL CRefundInfo::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    const CString room = DoubleQuotes(m_strRoomID);
    CString sql;
    // The three selects cover metered charges, ordinary charges and car spaces of the room. Union
    // drops rows that agree in both name and price.
    sql.Format("select w.chargename, w.UNITPRICE from WATERCHARGEITEM w, USERMETER u where w.chargename = "
               "u.chargename and u.roomid = '%s' union select c.name, c.UNITPRICE from CHARGEITEM c, USERCHARGE u "
               "where u.chargetype = c.name and u.roomid = '%s' union select b.name + '车位费', i.unprice from "
               "CARBARN b, CARCHARGEITEM i, USERCHARGE u where u.roomid = '%s' and b.num = i.carid and "
               "u.chargetype = b.num",
               room, room, room);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    // The price is attached at the index AddString returns, which is right even if the box sorts
    // its entries.
    for (const auto& row : rows)
        m_names.SetItemData(m_names.AddString(row[0]), m_prices.Keep(row[1]));
    if (m_names.GetCount() > 0) {
        m_names.SetCurSel(0);
        // Selecting in code sends no notification, so the first price is filled in by a direct
        // call.
        OnSelchangeName();
    }
    return TRUE;
}

void CRefundInfo::OnSelchangeName()
{
    const int index = m_names.GetCurSel();
    if (index >= 0)
        SetDlgItemText(IDC_PRICE, CItemTexts::Of(m_names.GetItemData(index)));
}

void CRefundInfo::OnKillfocusAmount()
{
    CheckNumberEdit(GetDlgItem(IDC_AMOUNT));
}

void CRefundInfo::OnSave()
{
    CString belong;
    GetDlgItemText(IDC_BELONG, belong);
    if (belong.IsEmpty()) {
        ShowNotice(this, {"请输入正确的归属日期", NoticeIcon::Information, "提示"});
        return;
    }
    if (!CheckNumberEdit(GetDlgItem(IDC_AMOUNT)))
        return;
    CTime date;
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_BELONG))->GetTime(date);
    CString amount;
    CString remark;
    CString name;
    CString price;
    GetDlgItemText(IDC_AMOUNT, amount);
    GetDlgItemText(IDC_REMARK, remark);
    GetDlgItemText(IDC_NAME, name);
    GetDlgItemText(IDC_PRICE, price);
    const CString id = CMyHelper::CreateGUID();
    // A Notice that tests true is a failure; the page then stays open with the input in place.
    if (const Notice failed =
            SaveRefundItem({id, m_strOwnerID, amount, remark, name, price, CStringHelper::TimeToString(date, 0)})) {
        ShowNotice(this, failed);
        return;
    }
    // Set only after a successful save. Closing ends with IDOK as well, so a non-empty id is what
    // tells the caller that a line exists.
    m_strSavedID = id;
    EndDialog(IDOK);
}

void CRefundInfo::OnCloseButton()
{
    EndDialog(IDOK);
}

void CRefundInfo::OnDestroy()
{
    m_prices.Free();
    CDialog::OnDestroy();
}
