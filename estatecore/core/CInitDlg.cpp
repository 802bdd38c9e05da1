/*
 * Shows an account set's options, saves them together and offers to empty groups of tables.
 * OnInitDialog keeps the loaded settings in m_opened; OnApplyButton builds a form from the
 * controls and passes it to SaveOptions with those earlier values beside it, then offers a
 * restart. The clearing buttons share Clear and differ only in the table group they name.
 */
#include "estatecore/core/CInitDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/OptionsWrites.h"
#include "estatecore/core/ProgramRestart.h"
#include "platform/rowgate/RowGate.h"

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
    // Kept apart from m_opened, which a save replaces; these two hold the values from the opening.
    m_otherChargeWarn = Session().GetValue("OtherChargeWarn");
    m_weWarn = Session().GetValue("WEWarn");
    // Only the exact text TRUE ticks a box; a different value shows as off.
    CheckDlgButton(19049, m_weWarn == "TRUE" ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(19050, m_otherChargeWarn == "TRUE" ? BST_CHECKED : BST_UNCHECKED);
    m_opened.weWarn = m_weWarn;
    m_opened.otherChargeWarn = m_otherChargeWarn;
    m_opened.digits.Format("%d", Session().GetDigit());
    m_opened.maxSec.Format("%d", Session().GetMaxSec());
    m_opened.fitmentStyle = Session().GetFitmentStyle();
    m_opened.propName = Session().GetPropName();
    SetDlgItemText(19158, m_opened.digits);
    CString text;
    // Held in seconds but shown in whole minutes: 300 appears as 5, and OnApplyButton turns 5 back
    // into 300.
    text.Format("%d", Session().GetMaxSec() / 60);
    SetDlgItemText(19159, text);
    // A style other than USEAREA, even an empty one, ticks 19161, so one of the two buttons is set
    // from the start.
    const bool useArea = m_opened.fitmentStyle == "USEAREA";
    CheckDlgButton(19160, useArea ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(19161, useArea ? BST_UNCHECKED : BST_CHECKED);
    SetDlgItemText(19162, m_opened.propName);
    SetDlgItemText(19163, Session().GetValue("ip"));
    return TRUE;
}

void CInitDlg::OnApplyButton()
{
    OptionsForm form;
    form.settings.weWarn = CStringHelper::BOOLToString(IsChecked(19049));
    form.settings.otherChargeWarn = CStringHelper::BOOLToString(IsChecked(19050));
    form.weWarnAtOpening = m_weWarn;
    form.otherChargeWarnAtOpening = m_otherChargeWarn;
    CString digits, minutes;
    GetDlgItemText(19158, digits);
    GetDlgItemText(19159, minutes);
    form.settings.digits.Format("%d", LeadingNumber(digits));
    form.settings.maxSec.Format("%d", LeadingNumber(minutes) * 60);
    form.settings.fitmentStyle = IsChecked(19161) ? "BUILDAREA" : "USEAREA";
    GetDlgItemText(19162, form.settings.propName);
    form.opened = m_opened;
    // A failed save leaves m_opened and the typed values as they were, and no restart is offered.
    if (const Notice failed = SaveOptions(form)) {
        ShowNotice(this, failed);
        return;
    }
    // The next Apply in the same dialog is compared with what has just been saved, not with the
    // first values.
    m_opened = form.settings;
    if (MessageBox("部分数据将在系统重新启动后生效，是否现在重启？", "提示", MB_YESNO | MB_ICONQUESTION) == IDYES)
        RestartThroughLauncher();
}

void CInitDlg::Clear(TableGroup group)
{
    // Nothing is emptied until the question is answered with OK; closing the box counts as a
    // refusal.
    if (MessageBox("确认要清空吗？\n 清空后数据将不可恢复！请慎重！", "提示", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // A notice here means failure; an empty one lets the success message follow.
    if (Notice failed = ClearTables(group)) {
        ShowNotice(this, failed);
        return;
    }
    MessageBox("数据已成功清除！", "成功", MB_ICONWARNING);
}

void CInitDlg::OnClearCouncilButton()
{
    Clear(TableGroup::Council);
}

void CInitDlg::OnClearEmployButton()
{
    Clear(TableGroup::Employees);
}

void CInitDlg::OnClearGraphButton()
{
    Clear(TableGroup::Graph);
}

void CInitDlg::OnClearItemButton()
{
    Clear(TableGroup::ChargeItems);
}

void CInitDlg::OnClearWeItemButton()
{
    Clear(TableGroup::MeterItems);
}

void CInitDlg::OnClearOwnerButton()
{
    Clear(TableGroup::Owners);
}

void CInitDlg::OnClearTenementButton()
{
    Clear(TableGroup::Tenants);
}

void CInitDlg::OnClearNoteButton()
{
    Clear(TableGroup::Records);
}
