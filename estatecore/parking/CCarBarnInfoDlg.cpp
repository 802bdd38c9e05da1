/*
 * Switches between five child pages that fill the same area and saves them together. The caller
 * gives the number, kind and new flag through SetCarBarn before the sheet opens, because
 * OnInitDialog builds the title and the buttons from them. A save first lets the pages check
 * themselves, then gathers their forms into one CarSpaceSheet for SaveCarSpace, and tells the
 * pages of the result after that succeeded. While m_nNew is set, the holder pages stay out of the
 * save and their buttons are gray; the first successful save clears the flag.
 */
#include "estatecore/parking/CCarBarnInfoDlg.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/Notice.h"
#include "estatecore/owners/HolderWrites.h"
#include "estatecore/parking/CCarVaryDlg.h"

namespace {

enum : int {
    IDC_DATA = 19113,
    IDC_OWNER = 4120,
    IDC_CLONE = 4148,
    IDC_FEE = 4121,
    IDC_VARY = 4125,
    IDC_SAVE = 3147,
    IDC_CLOSE = 3003
};

}  // namespace

BEGIN_MESSAGE_MAP(CCarBarnInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_DATA, OnDataButton)
    ON_BN_CLICKED(IDC_OWNER, OnOwnerButton)
    ON_BN_CLICKED(IDC_CLONE, OnCloneButton)
    ON_BN_CLICKED(IDC_FEE, OnFeeButton)
    ON_BN_CLICKED(IDC_VARY, OnVaryButton)
    ON_BN_CLICKED(IDC_SAVE, OnSaveButton)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCarBarnInfoDlg::CCarBarnInfoDlg(CWnd* parent)
    : CDialog(20007, parent), m_ownerPage(this), m_dataPage(this), m_clonePage(this), m_companyPage(this),
      m_feePage(this)
{
}

void CCarBarnInfoDlg::SetCarBarn(CString num, int kind, int newFlag)
{
    m_strNum = num;
    m_nKind = kind;
    m_nNew = newFlag;
    m_dataPage.SetCarBarn(num, kind, newFlag);
    // A car space not saved yet has no rows to read, so the other pages get no number here.
    // OnSaveButton calls this again with flag 0 once the row exists.
    if (newFlag)
        return;
    m_ownerPage.SetRoomID(num, 1);
    m_clonePage.SetSourceNum(num);
    m_companyPage.SetRoomNum(num, 1);
    m_feePage.SetCarNum(num);
}

BOOL CCarBarnInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ownerPage.Create(4117, this);
    m_dataPage.Create(20006, this);
    m_clonePage.Create(5015, this);
    m_companyPage.Create(19012, this);
    m_feePage.Create(20010, this);
    // From here on PlacePages may move the pages. A WM_SIZE that comes earlier finds the flag
    // false and leaves the windows that do not exist yet alone.
    m_pagesMade = true;
    PlacePages();
    ShowPage(&m_dataPage);
    m_clonePage.SetCloneType(1);
    SetDlgItemText(IDC_OWNER, m_nKind == 1 ? "公司资料" : "业主资料");
    SetWindowText(m_strNum + "号车位基本信息");
    // A new car space keeps Save enabled whatever the rights are; the right "e" is asked for an
    // existing one.
    if (m_nNew)
        EnablePageButtons(FALSE);
    else if (!Session().HavePopedom(m_strNum, "e", CPopedomMng::CarSpace)) {
        for (int id : {IDC_SAVE, IDC_VARY, IDC_CLONE})
            GetDlgItem(id)->EnableWindow(FALSE);
    }
    return TRUE;
}

std::vector<CWnd*> CCarBarnInfoDlg::Pages()
{
    return {&m_ownerPage, &m_dataPage, &m_clonePage, &m_companyPage, &m_feePage};
}

void CCarBarnInfoDlg::EnablePageButtons(BOOL enable)
{
    for (int id : {IDC_CLONE, IDC_OWNER, IDC_FEE, IDC_VARY})
        GetDlgItem(id)->EnableWindow(enable);
}

void CCarBarnInfoDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    PlacePages();
}

void CCarBarnInfoDlg::PlacePages()
{
    if (!m_pagesMade)
        return;
    CRect client;
    GetClientRect(&client);
    // The strip of 30 above holds the page buttons and the 60 below is kept free: a client height
    // of 500 leaves pages 410 high.
    client.top += 30;
    client.bottom -= 60;
    for (CWnd* page : Pages())
        page->MoveWindow(client.left, client.top, client.Width(), client.Height(), TRUE);
}

void CCarBarnInfoDlg::ShowPage(CWnd* shown)
{
    for (CWnd* page : Pages())
        page->ShowWindow(page == shown ? SW_SHOW : SW_HIDE);
}

void CCarBarnInfoDlg::OnDataButton()
{
    ShowPage(&m_dataPage);
}

void CCarBarnInfoDlg::OnOwnerButton()
{
    // Kind 1 is held by a company; kinds 0 and 2 both show the owner page.
    if (m_nKind == 1)
        ShowPage(&m_companyPage);
    else
        ShowPage(&m_ownerPage);
}

void CCarBarnInfoDlg::OnCloneButton()
{
    if (!Session().HavePopedom("维护房间信息", 1)) {
        MessageBox("对不起，您的权限不足，不能执行此操作。", "提示", MB_ICONINFORMATION);
        return;
    }
    if (m_nNew) {
        MessageBox("请先保存所作的设置，再进行克隆!", "提示", MB_ICONINFORMATION);
        return;
    }
    ShowPage(&m_clonePage);
}

void CCarBarnInfoDlg::OnFeeButton()
{
    ShowPage(&m_feePage);
}

void CCarBarnInfoDlg::OnVaryButton()
{
    CCarVaryDlg vary(this);
    vary.SetCarNum(m_strNum);
    vary.DoModal();
    // The holder may have left.
    m_ownerPage.SetRoomID(m_strNum, 1);
    m_companyPage.SetRoomNum(m_strNum, 1);
}

void CCarBarnInfoDlg::OnSaveButton()
{
    // All checks run before anything is collected or written, so a refusal leaves the database and
    // the pages as they were.
    if (!m_dataPage.Validate())
        return;
    // A new car space has only its data and its fee item: the other pages
    // open once it exists.
    if (!m_nNew && !(m_ownerPage.Validate() && m_companyPage.Validate()))
        return;
    if (!m_feePage.Validate())
        return;
    const CString num = m_dataPage.GetPendingNum();
    // FormToSave copies the page's own number into the fee record, so the number must be set
    // before the sheet is put together.
    if (m_nNew)
        m_feePage.SetCarNum(num);
    CarSpaceSheet sheet{m_dataPage.Form(), {}, m_feePage.FormToSave()};
    if (!m_nNew)
        sheet.holder = CarSpaceHolder{m_ownerPage.Form(), m_companyPage.Form()};
    // A Notice that tests true is a refusal; the sheet stays open with m_nNew unchanged.
    if (const Notice outcome = SaveCarSpace(sheet)) {
        ShowNotice(this, outcome);
        return;
    }
    m_dataPage.Saved();
    if (sheet.holder) {
        // Both holder pages get the same resulting holder, worked out from the two forms just
        // written.
        const CString holder = HolderAfter(sheet.holder->owner, sheet.holder->company);
        m_ownerPage.Saved(sheet.holder->owner, holder);
        m_companyPage.Saved(sheet.holder->company, holder);
    }
    if (m_nNew) {
        EnablePageButtons(TRUE);
        SetCarBarn(num, m_nKind, 0);
        m_clonePage.SetCloneType(1);
    }
    MessageBox("你的记录已成功保存。", "保存成功", MB_ICONINFORMATION);
}

void CCarBarnInfoDlg::OnCloseButton()
{
    EndDialog(IDOK);
}
