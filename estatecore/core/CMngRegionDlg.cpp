/*
 * Edits the management office's record and refuses to be cancelled while it is missing.
 * OnInitDialog keeps the loaded values in m_opened, and SaveMngRegion gets them beside the new
 * ones. A successful save closes the dialog directly, while the close button goes through
 * OnCancel, which checks first.
 */
#include "estatecore/core/CMngRegionDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/MngRegion.h"
#include "estatecore/core/OperatorLogin.h"

BEGIN_MESSAGE_MAP(CMngRegionDlg, CBusinessDlg)
    ON_BN_CLICKED(3147, OnSaveButton)
    ON_BN_CLICKED(3003, OnCloseButton)
END_MESSAGE_MAP()

void CMngRegionDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, 4001, m_number);
    DDX_Control(dx, 3006, m_name);
    DDX_Control(dx, 1008, m_manager);
    DDX_Control(dx, 3091, m_phone);
    DDX_Control(dx, 4003, m_place);
    DDX_Control(dx, 1010, m_remark);
}

BOOL CMngRegionDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    m_opened = LoadMngRegion();
    const MngRegionData& data = m_opened;
    m_number.SetWindowText(data.number);
    m_name.SetWindowText(data.name);
    m_manager.SetWindowText(data.manager);
    m_phone.SetWindowText(data.phone);
    m_place.SetWindowText(data.place);
    m_remark.SetWindowText(data.remark);
    return TRUE;
}

void CMngRegionDlg::OnSaveButton()
{
    if (!IsEditLegit(this))
        return;
    // The values are taken by position, so this order must match the fields of MngRegionData.
    const MngRegionData data{TextOf(this, 4001), TextOf(this, 3006), TextOf(this, 1008),
                             TextOf(this, 3091), TextOf(this, 4003), TextOf(this, 1010)};
    // A refusal keeps the dialog open with the typed texts.
    if (const Notice refusal = SaveMngRegion(data, m_opened)) {
        ShowNotice(this, refusal);
        return;
    }
    EndDialog(IDOK);
}

void CMngRegionDlg::OnCloseButton()
{
    // The base handler would end the dialog at once; going through OnCancel keeps the check for a
    // missing office.
    OnCancel();
}

// The office must be kept before the dialog may close.
void CMngRegionDlg::OnCancel()
{
    if (MngRegionMissing()) {
        ShowNotice(this, {"管理处信息还没有维护,\n请先维护管理处信息!", NoticeIcon::Information});
        return;
    }
    CBusinessDlg::OnCancel();
}
