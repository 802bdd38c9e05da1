/*
 * Lets the user pick a kind of data, an optional pattern and an optional date range, and hands
 * them to FlagForUpload. Each check box enables its own input, and the chosen kind decides the
 * pattern's caption and whether the date controls show.
 */
#include "estatecore/upload/CUpdateDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/Notice.h"
#include "estatecore/upload/ReUpload.h"
#include "viewkit/CViewKitHelper.h"

BEGIN_MESSAGE_MAP(CUpdateDlg, CBusinessDlg)
    ON_BN_CLICKED(4109, OnBdateCheck)
    ON_BN_CLICKED(19205, OnEdateCheck)
    ON_BN_CLICKED(19074, OnNumCheck)
    ON_BN_CLICKED(19153, OnSendButton)
    ON_CBN_SELCHANGE(4054, OnSelchangeTypeCombo)
END_MESSAGE_MAP()

void CUpdateDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, 4054, m_type);
    DDX_Control(dx, 4019, m_first);
    DDX_Control(dx, 4020, m_last);
}

BOOL CUpdateDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    for (const int id : {4019, 4020, 4001})
        GetDlgItem(id)->EnableWindow(FALSE);
    // m_type must be bound to its control by now, which is DoDataExchange's work.
    CViewKitHelper::FillComboBox(&m_type, kReUploadKinds, ",");
    // Filling the list from code sends no CBN_SELCHANGE, so the caption and the date controls are
    // set by hand.
    OnSelchangeTypeCombo();
    return TRUE;
}

BOOL CUpdateDlg::IsChecked(int id) const
{
    return IsDlgButtonChecked(id) == BST_CHECKED ? TRUE : FALSE;
}

CString CUpdateDlg::ChosenKind() const
{
    CString kind;
    // Without a selection the index is negative and the kind stays empty.
    if (m_type.GetCurSel() >= 0)
        m_type.GetLBText(m_type.GetCurSel(), kind);
    return kind;
}

void CUpdateDlg::OnBdateCheck()
{
    m_first.EnableWindow(IsChecked(4109));
}

void CUpdateDlg::OnEdateCheck()
{
    m_last.EnableWindow(IsChecked(19205));
}

void CUpdateDlg::OnNumCheck()
{
    GetDlgItem(4001)->EnableWindow(IsChecked(19074));
}

void CUpdateDlg::OnSelchangeTypeCombo()
{
    const CString kind = ChosenKind();
    SetDlgItemText(19074, PatternCaption(kind));
    const int show = KindTakesDates(kind) ? SW_SHOW : SW_HIDE;
    // Only visibility changes; the boxes keep their check marks.
    for (const int id : {4109, 19205, 4019, 4020})
        GetDlgItem(id)->ShowWindow(show);
}

CString CUpdateDlg::DateOf(int check, const CDateTimeCtrl& picker) const
{
    if (!IsChecked(check))
        return CString();
    CTime time;
    picker.GetTime(time);
    return CStringHelper::TimeToString(time, 0);
}

void CUpdateDlg::OnSendButton()
{
    // All three values are set afresh at each click, so a box unchecked since the last one leaves
    // no old limit behind.
    m_firstDate = DateOf(4109, m_first);
    m_lastDate = DateOf(19205, m_last);
    m_pattern.Empty();
    if (IsChecked(19074))
        GetDlgItemText(4001, m_pattern);
    if (!FlagForUpload(ChosenKind(), m_pattern, m_firstDate, m_lastDate)) {
        ShowNotice(this, WriteFailed("数据上传失败！"));
        return;
    }
    MessageBox("数据上传成功！", "成功", MB_ICONINFORMATION);
}
