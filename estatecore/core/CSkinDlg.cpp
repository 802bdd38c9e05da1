/*
 * Offers the skin names of a comma-separated text file, loads the chosen one through the skin
 * library and stores its name in the configuration.
 */
#include "estatecore/core/CSkinDlg.h"

#include "basekit/CFileHelper.h"
#include "platform/afx/InstallFolder.h"
#include "platform/afx/Module.h"
#include "platform/confstore/AppConfig.h"
#include "viewkit/CViewKitHelper.h"

namespace {

using LoadSkinProc = int (*)(const char*);

constexpr int kMaxSkinPath = 259;

// A skin name stays a file name inside the skins folder.
bool IsPlainFileName(const CString& name)
{
    // The name becomes part of a path, so separators and any double dot are refused, even inside a
    // name such as a..b.
    return !name.IsEmpty() && name.Find('/') < 0 && name.Find('\\') < 0 && name.Find("..") < 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSkinDlg, CBusinessDlg)
    ON_BN_CLICKED(16013, OnApplyButton)
    ON_BN_CLICKED(3138, OnOkButton)
END_MESSAGE_MAP()

void CSkinDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, 19139, m_skins);
}

BOOL CSkinDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    CViewKitHelper::FillListBox(&m_skins, CFileHelper::ReadString(".\\config\\skins.txt"), ",");
    m_skinLibrary = LoadLibrary("Skin.dll");
    return TRUE;
}

void CSkinDlg::OnApplyButton()
{
    const int selected = m_skins.GetCurSel();
    if (selected < 0)
        return;
    CString name;
    m_skins.GetText(selected, name);
    if (!IsPlainFileName(name))
        return;
    const CString path = GetInstallationFolder() + "/skins/" + name + ".skn";
    const auto loadSkin = reinterpret_cast<LoadSkinProc>(GetProcAddress(m_skinLibrary, "LoadSkin"));
    // Leaving here comes before the configuration is written, so a skin that was not handed to the
    // library does not replace the stored name.
    if (path.GetLength() > kMaxSkinPath || !loadSkin)
        return;
    loadSkin(path.toStdString().c_str());
    CAppConfig& config = CAppConfig::GetAppConfig();
    config.SetValue("Skin", name);
    config.Save("");
}

void CSkinDlg::OnOkButton()
{
    // Closes the dialog even when nothing was selected or the skin was not applied.
    OnApplyButton();
    EndDialog(IDOK);
}
