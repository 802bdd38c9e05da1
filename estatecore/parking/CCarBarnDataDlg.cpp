/*
 * Shows one car space for editing, stores it, and keeps the form in step with the stored row.
 * SetCarBarn fixes the number and the new flag, which OnInitDialog then uses to fill the controls,
 * so it has to run before the window is created. Save checks the form, hands a CarSpaceData
 * snapshot to SaveCarSpaceData and, on success, lets Saved turn the form into that of an existing
 * space. m_stored holds the values last read or written and travels with each snapshot. The colour
 * has no edit field: it lives in m_strColor and is seen only through the swatch's brush.
 */
#include "estatecore/parking/CCarBarnDataDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/TilePainting.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_PARKNUM = 19111,
    IDC_OWN = 4001,
    IDC_NAME = 3006,
    IDC_ISCHARGE = 4055,
    IDC_HELD = 19112,
    IDC_POSITION = 4003,
    IDC_AREA = 4030,
    IDC_TYPE = 19113,
    IDC_REMARK = 3015,
    IDC_SWATCH = 3021,
    IDC_COLOR = 3138
};

// Selects by exact text. A text the list lacks gives -1, which SetCurSel takes as "clear the
// selection", so an unknown stored value shows as blank.
void Choose(CWnd* dialog, int id, const CString& text)
{
    auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
    combo->SetCurSel(combo->FindStringExact(-1, text));
}

}  // namespace

BEGIN_MESSAGE_MAP(CCarBarnDataDlg, CDialog)
    ON_BN_CLICKED(IDC_COLOR, OnColorButton)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_EN_KILLFOCUS(IDC_AREA, OnKillfocusArea)
END_MESSAGE_MAP()

CCarBarnDataDlg::CCarBarnDataDlg(CWnd* parent) : CDialog(20006, parent) {}

// The id stays empty when no row has this number. The window test is needed because the call may
// come before the controls exist.
void CCarBarnDataDlg::SetCarBarn(CString num, int kind, int newFlag)
{
    m_strNum = num;
    m_nKind = kind;
    m_nNew = newFlag;
    CString sql;
    sql.Format("SELECT ID FROM CARBARN WHERE NUM = '%s'", DoubleQuotes(num));
    m_strID = CAdoUtil::ExecuteString(sql);
    if (!m_strID.IsEmpty() && GetSafeHwnd())
        GetDlgItem(IDC_OWN)->EnableWindow(FALSE);
}

BOOL CCarBarnDataDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetEditLimit(this);
    if (!CPopedomMng::GetPopedomMng()->HavePopedom("维护房间信息", 1)) {
        for (int id : {IDC_AREA, IDC_SWATCH, IDC_COLOR, IDC_ISCHARGE, IDC_NAME, IDC_OWN, IDC_PARKNUM, IDC_POSITION,
                       IDC_TYPE, IDC_REMARK})
            GetDlgItem(id)->EnableWindow(FALSE);
    }
    // The lists must be filled before ShowCarBarn, as Choose can only select entries already
    // there.
    for (int id : {IDC_ISCHARGE, IDC_HELD})
        CViewKitHelper::initComBox(static_cast<CComboBox*>(GetDlgItem(id)), "是否");
    CViewKitHelper::initComBox(static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)), "车辆类别");
    GetDlgItem(IDC_OWN)->EnableWindow(m_nNew ? TRUE : FALSE);
    ShowCarBarn();
    PaintSwatch();
    return TRUE;
}

void CCarBarnDataDlg::ShowCarBarn()
{
    // Splits at the last dash: "B1-02-15" gives car park "B1-02" and own number "15". Without a
    // dash, ReverseFind returns -1, so Mid(0) keeps the whole text as own number and the car park
    // stays empty.
    const int dash = m_strNum.ReverseFind('-');
    const CString own = m_strNum.Mid(dash + 1);
    SetDlgItemText(IDC_PARKNUM, dash < 0 ? CString() : m_strNum.Left(dash));
    SetDlgItemText(IDC_OWN, own);
    if (m_nNew) {
        SetDlgItemText(IDC_NAME, own);
        // Nobody holds a car space that is not saved yet.
        Choose(this, IDC_HELD, "否");
        return;
    }
    CString sql;
    sql.Format("SELECT ID, NAME, NUM, ISCHARGE, OWNERID, POSITION, AREA, TYPE, usetype, COLOR, REMARK FROM CARBARN "
               "WHERE NUM = '%s'",
               DoubleQuotes(m_strNum));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows) || rows.empty())
        return;
    const auto& row = rows.front();
    m_strID = row[0];
    SetDlgItemText(IDC_NAME, row[1]);
    Choose(this, IDC_ISCHARGE, row[3]);
    Choose(this, IDC_HELD, row[4].IsEmpty() ? "否" : "是");
    SetDlgItemText(IDC_POSITION, row[5]);
    SetDlgItemText(IDC_AREA, row[6]);
    Choose(this, IDC_TYPE, row[7]);
    m_strColor = row[9];
    SetDlgItemText(IDC_REMARK, row[10]);
    // The order here is not that of the SELECT: name, charged, area, type, position, remark,
    // colour. Saved later replaces this value with the result of CarSpaceWritten.
    m_stored = {row[1], row[3], row[6], row[7], row[5], row[10], row[9]};
}

// The old brush has to go before a new one can be created in the same object. Invalidate then
// makes the swatch ask OnCtlColor for its colours again.
void CCarBarnDataDlg::PaintSwatch()
{
    m_swatch.DeleteObject();
    m_swatch.CreateSolidBrush(TileColor(m_strColor));
    if (CWnd* swatch = GetDlgItem(IDC_SWATCH))
        swatch->Invalidate();
}

// Windows uses the returned brush after this call ends, hence a member and not a local.
HBRUSH CCarBarnDataDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd->GetDlgCtrlID() == IDC_SWATCH) {
        dc->SetBkColor(TileColor(m_strColor));
        return m_swatch;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CCarBarnDataDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    PaintSwatch();
}

void CCarBarnDataDlg::OnColorButton()
{
    CColorDialog chooser(RGB(0, 0, 0), 0, this);
    if (chooser.DoModal() != IDOK)
        return;
    const COLORREF color = chooser.GetColor();
    // Pure orange, for example, becomes "255,128,0". The text reaches the database only with the
    // next Save.
    m_strColor.Format("%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
    PaintSwatch();
}

void CCarBarnDataDlg::OnKillfocusArea()
{
    CheckNumberEdit(GetDlgItem(IDC_AREA));
}

BOOL CCarBarnDataDlg::Validate()
{
    if (!IsEditLegit(this))
        return FALSE;
    if (TextOf(this, IDC_OWN).IsEmpty()) {
        MessageBox("编号不能为空。", "提示", MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return TRUE;
}

CString CCarBarnDataDlg::GetPendingNum() const
{
    return TextOf(this, IDC_PARKNUM) + "-" + TextOf(this, IDC_OWN);
}

// num is the number the form was opened or last saved under, while parkNum and own are what the
// controls show now; the two can differ until Saved runs.
CarSpaceData CCarBarnDataDlg::Form() const
{
    CarSpaceData data;
    data.num = m_strNum;
    data.id = m_strID;
    data.isNew = m_nNew != 0;
    data.parkNum = TextOf(this, IDC_PARKNUM);
    data.own = TextOf(this, IDC_OWN);
    data.name = TextOf(this, IDC_NAME);
    data.charged = TextOf(this, IDC_ISCHARGE);
    data.area = TextOf(this, IDC_AREA);
    data.type = TextOf(this, IDC_TYPE);
    data.position = TextOf(this, IDC_POSITION);
    data.remark = TextOf(this, IDC_REMARK);
    data.color = m_strColor;
    data.useKind = m_nKind;
    data.stored = m_stored;
    return data;
}

// Runs only after a successful write. The id is read again under the number now on the form, since
// a space just added had none before. The own number is then locked, as for any existing space.
void CCarBarnDataDlg::Saved()
{
    m_nNew = 0;
    m_stored = CarSpaceWritten(Form());
    m_strNum = GetPendingNum();
    CString sql;
    sql.Format("SELECT ID FROM CARBARN WHERE NUM = '%s'", DoubleQuotes(m_strNum));
    m_strID = CAdoUtil::ExecuteString(sql);
    GetDlgItem(IDC_OWN)->EnableWindow(FALSE);
}

BOOL CCarBarnDataDlg::Save()
{
    if (!Validate())
        return FALSE;
    // A Notice that tests true means the save did not go through; its text is shown and the form
    // keeps its state, so the user can correct it and try again.
    if (const Notice outcome = SaveCarSpaceData(Form())) {
        ShowNotice(this, outcome);
        return FALSE;
    }
    Saved();
    return TRUE;
}

// Enter saves from any control except the IDOK button. The key is swallowed even when the save
// fails, otherwise the base class would treat it as the dialog's default button.
BOOL CCarBarnDataDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        if (!focus || focus->GetDlgCtrlID() != IDOK) {
            if (Save())
                MessageBox("保存成功！", "保存成功", MB_ICONINFORMATION);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}
