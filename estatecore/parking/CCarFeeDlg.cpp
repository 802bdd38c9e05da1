#include "estatecore/parking/CCarFeeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/EstateStatements.h"
#include "estatecore/owners/CInfoPage.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

namespace {

enum : int {
    IDC_LATEFEE = 3119,
    IDC_CYCLE = 3118,
    IDC_UNIT = 3008,
    IDC_UNITPRICE = 19123,
    IDC_REMARK = 3015,
    IDC_DAYWINDOW = 19125,
    IDC_FIRSTDAY = 3120,
    IDC_LASTDAY = 3121,
    IDC_DAYCOUNT_CHOICE = 19126,
    IDC_DAYCOUNT = 3122,
    IDC_USEDATE = 19014,
    IDC_CHOSENDATE = 19015,
    IDC_DATE = 19010
};

CString TextOf(const CWnd* dialog, int id)
{
    CString text;
    dialog->GetDlgItemText(id, text);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCarFeeDlg, CDialog)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(IDC_DAYWINDOW, OnDayWindow)
    ON_BN_CLICKED(IDC_DAYCOUNT_CHOICE, OnDayCount)
    ON_BN_CLICKED(IDC_USEDATE, OnUseDate)
    ON_BN_CLICKED(IDC_CHOSENDATE, OnChosenDate)
    ON_EN_KILLFOCUS(IDC_LATEFEE, OnKillfocusLateFee)
    ON_EN_KILLFOCUS(IDC_UNITPRICE, OnKillfocusUnitPrice)
    ON_EN_KILLFOCUS(IDC_FIRSTDAY, OnKillfocusFirstDay)
    ON_EN_KILLFOCUS(IDC_LASTDAY, OnKillfocusLastDay)
    ON_EN_KILLFOCUS(IDC_DAYCOUNT, OnKillfocusDayCount)
END_MESSAGE_MAP()

CCarFeeDlg::CCarFeeDlg(CWnd* parent) : CDialog(20010, parent) {}

BOOL CCarFeeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    m_bRight = CPopedomMng::GetPopedomMng()->HavePopedom("车位费用设置", 1);
    SetOn(IDC_DAYCOUNT_CHOICE, TRUE);
    SetOn(IDC_USEDATE, TRUE);
    SetDlgItemText(IDC_DAYCOUNT, "1");
    SetDlgItemText(IDC_CYCLE, "1");
    auto* unit = static_cast<CComboBox*>(GetDlgItem(IDC_UNIT));
    unit->AddString("月");
    unit->SetCurSel(unit->FindStringExact(-1, "月"));
    LoadFeeItem(CString());
    SetCarNum(m_strNum);
    EnableControls();
    return TRUE;
}

BOOL CCarFeeDlg::IsOn(int id) const
{
    return static_cast<CButton*>(GetDlgItem(id))->GetCheck() == BST_CHECKED;
}

void CCarFeeDlg::SetOn(int id, BOOL on)
{
    static_cast<CButton*>(GetDlgItem(id))->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

void CCarFeeDlg::EnableControls()
{
    for (int id :
         {IDC_LATEFEE, IDC_UNITPRICE, IDC_REMARK, IDC_DAYWINDOW, IDC_DAYCOUNT_CHOICE, IDC_USEDATE, IDC_CHOSENDATE})
        GetDlgItem(id)->EnableWindow(m_bRight);
    GetDlgItem(IDC_CYCLE)->EnableWindow(FALSE);
    GetDlgItem(IDC_UNIT)->EnableWindow(FALSE);
    GetDlgItem(IDC_DATE)->EnableWindow(m_bRight && IsOn(IDC_CHOSENDATE));
    UpdateDayFields();
}

void CCarFeeDlg::UpdateDayFields()
{
    GetDlgItem(IDC_FIRSTDAY)->EnableWindow(m_bRight && IsOn(IDC_DAYWINDOW));
    GetDlgItem(IDC_LASTDAY)->EnableWindow(m_bRight && IsOn(IDC_DAYWINDOW));
    GetDlgItem(IDC_DAYCOUNT)->EnableWindow(m_bRight && IsOn(IDC_DAYCOUNT_CHOICE));
}

void CCarFeeDlg::SetCarNum(CString num)
{
    if (!m_strNum.IsEmpty() && GetSafeHwnd()) {
        CString sql;
        sql.Format("select latefee, cyc, unit, unprice, remark, bday, eday, bdate, cdays, ID from carchargeitem "
                   "where ID in (select carfeeid from carbarn where NUM = '%s')",
                   DoubleQuotes(m_strNum));
        LoadFeeItem(sql);
    }
    m_strNum = num;
}

void CCarFeeDlg::LoadFeeItem(const CString& sql)
{
    std::vector<CString> values{"0", "1", "月", "0", "", "1", "27", "", "1", ""};
    CAdoRows rows;
    if (!sql.IsEmpty() && CAdoUtil::ReadRows(sql, rows) && !rows.empty())
        values = rows.front();
    SetDlgItemText(IDC_LATEFEE, values[0]);
    SetDlgItemText(IDC_CYCLE, values[1]);
    auto* unit = static_cast<CComboBox*>(GetDlgItem(IDC_UNIT));
    unit->SetCurSel(unit->FindString(-1, values[2]));
    SetDlgItemText(IDC_UNITPRICE, values[3]);
    SetDlgItemText(IDC_REMARK, values[4]);
    SetDlgItemText(IDC_FIRSTDAY, values[5]);
    SetDlgItemText(IDC_LASTDAY, values[6]);
    SetDlgItemText(IDC_DAYCOUNT, values[8]);
    const bool chosenDate = !values[7].IsEmpty();
    if (chosenDate)
        ShowDate(*static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE)), values[7]);
    SetOn(IDC_USEDATE, !chosenDate);
    SetOn(IDC_CHOSENDATE, chosenDate);
    m_strItemId = values[9];
    const bool window = !values[5].IsEmpty() && !values[6].IsEmpty();
    SetOn(IDC_DAYWINDOW, window);
    SetOn(IDC_DAYCOUNT_CHOICE, !window);
    EnableControls();
}

void CCarFeeDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show)
        SetCarNum(m_strNum);
}

void CCarFeeDlg::OnDayWindow()
{
    SetDlgItemText(IDC_FIRSTDAY, "1");
    SetDlgItemText(IDC_LASTDAY, "27");
    UpdateDayFields();
}

void CCarFeeDlg::OnDayCount()
{
    SetDlgItemText(IDC_DAYCOUNT, "1");
    UpdateDayFields();
}

void CCarFeeDlg::OnUseDate()
{
    GetDlgItem(IDC_DATE)->EnableWindow(FALSE);
}

void CCarFeeDlg::OnChosenDate()
{
    GetDlgItem(IDC_DATE)->EnableWindow(m_bRight);
}

void CCarFeeDlg::OnKillfocusLateFee()
{
    CheckNumberEdit(GetDlgItem(IDC_LATEFEE));
}

void CCarFeeDlg::OnKillfocusUnitPrice()
{
    CheckNumberEdit(GetDlgItem(IDC_UNITPRICE));
}

// A day of the month: 1 to 31; anything else becomes the last possible day.
void CCarFeeDlg::ClampDay(int id)
{
    const int day = LeadingNumber(TextOf(this, id));
    if (day <= 0 || day > 31)
        SetDlgItemText(id, "31");
}

void CCarFeeDlg::OnKillfocusFirstDay()
{
    ClampDay(IDC_FIRSTDAY);
}

void CCarFeeDlg::OnKillfocusLastDay()
{
    ClampDay(IDC_LASTDAY);
}

void CCarFeeDlg::OnKillfocusDayCount()
{
    if (LeadingNumber(TextOf(this, IDC_DAYCOUNT)) <= 0)
        SetDlgItemText(IDC_DAYCOUNT, "0");
}

BOOL CCarFeeDlg::Validate()
{
    if (TextOf(this, IDC_REMARK).Find('\'') >= 0) {
        AfxMessageBox("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", MB_OK);
        return FALSE;
    }
    if (TextOf(this, IDC_CYCLE).IsEmpty()) {
        MessageBox("请输入收费周期。", "提示", MB_ICONINFORMATION);
        return FALSE;
    }
    if (IsOn(IDC_DAYWINDOW) && (TextOf(this, IDC_FIRSTDAY).IsEmpty() || TextOf(this, IDC_LASTDAY).IsEmpty())) {
        MessageBox("请输入起始时间！", "提示");
        return FALSE;
    }
    // The typed numbers go into the item as numbers.
    for (int id : {IDC_LATEFEE, IDC_UNITPRICE}) {
        const CString text = TextOf(this, id);
        if (!text.IsEmpty() && !CStringHelper::IsNumber(text)) {
            MessageBox("请输入正确的数值!", "提示", MB_ICONINFORMATION);
            GetDlgItem(id)->SetFocus();
            return FALSE;
        }
    }
    return TRUE;
}

std::vector<CString> CCarFeeDlg::WriteStatements(CString& room)
{
    const bool window = IsOn(IDC_DAYWINDOW);
    CString days[3];
    if (window) {
        days[0].Format("%d", LeadingNumber(TextOf(this, IDC_FIRSTDAY)));
        days[1].Format("%d", LeadingNumber(TextOf(this, IDC_LASTDAY)));
    } else {
        days[2].Format("%d", LeadingNumber(TextOf(this, IDC_DAYCOUNT)));
    }
    const CString bdate =
        IsOn(IDC_CHOSENDATE) ? PickedDate(*static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE))) : CString();
    if (m_strItemId.IsEmpty())
        m_strItemId = CMyHelper::CreateGUID();
    const CString num = DoubleQuotes(m_strNum);
    std::vector<CString> statements;
    CString sql;
    sql.Format("delete from carchargeitem where carid = '%s'", num);
    statements.push_back(sql);
    sql.Format("insert into carchargeitem (id, pid, latefee, cyc, unit, unprice, remark, bday, eday, bdate, cdays, "
               "carid, name) values ('%s','0','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','车位费')",
               DoubleQuotes(m_strItemId), DoubleQuotes(TextOf(this, IDC_LATEFEE)),
               DoubleQuotes(TextOf(this, IDC_CYCLE)), DoubleQuotes(TextOf(this, IDC_UNIT)),
               DoubleQuotes(TextOf(this, IDC_UNITPRICE)), DoubleQuotes(TextOf(this, IDC_REMARK)), days[0], days[1],
               DoubleQuotes(bdate), days[2], num);
    statements.push_back(sql);
    sql.Format("update carbarn set carfeeid = '%s' where num = '%s'", DoubleQuotes(m_strItemId), num);
    statements.push_back(sql);

    // The holder as the statements before (the owner or company page) left it.
    sql.Format("select c.udate, r.num from carbarn c, OWNERINFO o, ROOM r where c.num = '%s' and o.id = c.ownerid "
               "and r.ownerid = o.id union all "
               "select c.udate, r.num from carbarn c, COMPANYINFO o, ROOM r where c.num = '%s' and o.id = c.ownerid "
               "and r.ownerid = o.id",
               num, num);
    CAdoRows holders;
    CAdoUtil::ReadRows(sql, holders);
    room.Empty();
    if (holders.empty())
        return statements;
    room = holders.front()[1];
    const CString start = bdate.IsEmpty() ? holders.front()[0] : bdate;
    // One holder per car space: an earlier holder's row goes too.
    sql.Format("delete from usercharge where chargetype = '%s'", num);
    statements.push_back(sql);
    sql.Format("insert into usercharge (id, pid, roomid, chargetype, style, bdate) values "
               "('%s','0','%s','%s','车位费','%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(room), num, DoubleQuotes(start));
    statements.push_back(sql);
    return statements;
}

BOOL CCarFeeDlg::Save()
{
    if (!Validate())
        return FALSE;
    CString room;
    CString reason;
    {
        CTransactionGuard guard;
        for (const CString& statement : WriteStatements(room))
            CAdoUtil::ExecuteNonQuerySql(statement);
        if (!room.IsEmpty())
            CPopedomMng::GetPopedomMng()->UpdateRoom(room);
        if (!guard.Commit())
            reason = guard.GetLastError();
    }
    if (reason.IsEmpty())
        return TRUE;
    ShowNotice(this, WriteFailed("保存失败！", reason));
    return FALSE;
}

BOOL CCarFeeDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        if (!focus || focus->GetDlgCtrlID() != IDOK)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
