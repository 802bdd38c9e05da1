/*
 * Edits the fee item of one car space: late fee, unit price, charging days and start date. The
 * sheet sets the number; the item is read through the car space's carfeeid when the page is
 * created or shown, and LoadFeeItem puts either that row or the defaults into the controls. Two
 * pairs of choices decide which fields are open, day window or day count, and use date or chosen
 * date. The page writes nothing itself: Validate checks the form, and FormToSave hands it over
 * with an item ID.
 */
#include "estatecore/parking/CCarFeeDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/owners/CInfoPage.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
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
    // Must be known before LoadFeeItem, which ends in EnableControls and opens the fields by this
    // right.
    m_bRight = CPopedomMng::GetPopedomMng()->HavePopedom("车位费用设置", 1);
    SetOn(IDC_DAYCOUNT_CHOICE, TRUE);
    SetOn(IDC_USEDATE, TRUE);
    SetDlgItemText(IDC_DAYCOUNT, "1");
    SetDlgItemText(IDC_CYCLE, "1");
    auto* unit = static_cast<CComboBox*>(GetDlgItem(IDC_UNIT));
    unit->AddString("月");
    unit->SetCurSel(unit->FindStringExact(-1, "月"));
    // Puts the defaults in first. SetCarNum then replaces them if a number was set before the
    // window existed; a new car space keeps them.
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
    // Cycle and unit stay closed even with the right; they show what was loaded.
    GetDlgItem(IDC_CYCLE)->EnableWindow(FALSE);
    GetDlgItem(IDC_UNIT)->EnableWindow(FALSE);
    GetDlgItem(IDC_DATE)->EnableWindow(m_bRight && IsOn(IDC_CHOSENDATE));
    UpdateDayFields();
}

void CCarFeeDlg::UpdateDayFields()
{
    // Of the window's two days and the day count, the fields of the choice that is on are open,
    // and none without the right.
    GetDlgItem(IDC_FIRSTDAY)->EnableWindow(m_bRight && IsOn(IDC_DAYWINDOW));
    GetDlgItem(IDC_LASTDAY)->EnableWindow(m_bRight && IsOn(IDC_DAYWINDOW));
    GetDlgItem(IDC_DAYCOUNT)->EnableWindow(m_bRight && IsOn(IDC_DAYCOUNT_CHOICE));
}

void CCarFeeDlg::SetCarNum(CString num)
{
    // Without a number or a window there is nothing to read or to fill, so the number is just
    // kept. OnInitDialog calls again once the controls exist.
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
    // In the order of the query's ten columns, and used when there is no query, no row or a failed
    // read. The days "1" and "27" switch the day window on, the empty date selects the use date,
    // and the empty last value means no item exists yet.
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
    // A stored start date switches to the chosen date; without one the date control keeps its
    // value and is closed.
    const bool chosenDate = !values[7].IsEmpty();
    if (chosenDate)
        ShowDate(*static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE)), values[7]);
    SetOn(IDC_USEDATE, !chosenDate);
    SetOn(IDC_CHOSENDATE, chosenDate);
    m_strItemId = values[9];
    // The window needs both days. If either is empty, the item counts as charged by day count.
    const bool window = !values[5].IsEmpty() && !values[6].IsEmpty();
    SetOn(IDC_DAYWINDOW, window);
    SetOn(IDC_DAYCOUNT_CHOICE, !window);
    // Comes last because the enabling reads the choices set just above. Setting a check by program
    // sends no click, so OnDayWindow and OnDayCount do not overwrite the loaded days.
    EnableControls();
}

void CCarFeeDlg::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // The item is read again when the page is shown, so changes made elsewhere in the sheet
    // appear.
    if (show)
        SetCarNum(m_strNum);
}

void CCarFeeDlg::OnDayWindow()
{
    // A click on the choice starts from the default window, day 1 to 27, whatever stood there
    // before.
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
    // Choosing the date does not lift the missing right; the control stays closed then.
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
    // For instance 0 and 32 both become 31, while 15 stays as typed.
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
    // A count below zero, such as -3, becomes 0; zero itself is allowed.
    if (LeadingNumber(TextOf(this, IDC_DAYCOUNT)) <= 0)
        SetDlgItemText(IDC_DAYCOUNT, "0");
}

CarFee CCarFeeDlg::Form() const
{
    CarFee fee;
    fee.carNum = m_strNum;
    fee.itemId = m_strItemId;
    fee.lateFee = TextOf(this, IDC_LATEFEE);
    fee.cycle = TextOf(this, IDC_CYCLE);
    fee.unit = TextOf(this, IDC_UNIT);
    fee.unitPrice = TextOf(this, IDC_UNITPRICE);
    fee.remark = TextOf(this, IDC_REMARK);
    // Days and count are both handed over, even from closed fields; this flag says which of them
    // applies.
    fee.dayWindow = IsOn(IDC_DAYWINDOW);
    fee.firstDay = TextOf(this, IDC_FIRSTDAY);
    fee.lastDay = TextOf(this, IDC_LASTDAY);
    fee.dayCount = TextOf(this, IDC_DAYCOUNT);
    // With the use date chosen, the date stays empty, which LoadFeeItem reads back as that same
    // choice.
    if (IsOn(IDC_CHOSENDATE))
        fee.chosenDate = PickedDate(*static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_DATE)));
    return fee;
}

BOOL CCarFeeDlg::Validate()
{
    CarFeeAmount wrong = CarFeeAmount::None;
    // Checks the plain Form, so that a check alone creates no item ID.
    const Notice refusal = CheckCarFee(Form(), &wrong);
    if (!refusal)
        return TRUE;
    ShowNotice(this, refusal);
    // The focus moves after the message is closed, to the amount that was refused. Other refusals
    // leave it where it was.
    if (wrong != CarFeeAmount::None)
        GetDlgItem(wrong == CarFeeAmount::LateFee ? IDC_LATEFEE : IDC_UNITPRICE)->SetFocus();
    return FALSE;
}

CarFee CCarFeeDlg::FormToSave()
{
    // An item without an ID gets one here. It is kept in the page, so later forms carry the same
    // ID until another item is loaded.
    if (m_strItemId.IsEmpty())
        m_strItemId = CMyHelper::CreateGUID();
    return Form();
}

BOOL CCarFeeDlg::PreTranslateMessage(MSG* msg)
{
    // Enter is swallowed unless the OK button has the focus; otherwise the dialog would take it as
    // a press of its default button. This holds in the remark field too.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        if (!focus || focus->GetDlgCtrlID() != IDOK)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
