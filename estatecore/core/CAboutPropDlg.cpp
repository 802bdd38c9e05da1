#include "estatecore/core/CAboutPropDlg.h"

#include "estatecore/core/Notice.h"
#include "platform/afx/CFile.h"
#include "platform/afx/InstallFolder.h"
#include "platform/afx/Process.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/confstore/AppConfig.h"

namespace {

const char* const kManual = "Estavo使用说明.doc";
const char* const kProductPage = "https://estavo.example.com/";

// Only web addresses are handed to the desktop's opener from the settings.
bool IsWebAddress(const CString& address)
{
    CString text = address;
    text.Trim();
    return text.Left(7).CompareNoCase("http://") == 0 || text.Left(8).CompareNoCase("https://") == 0;
}

// The address of a config.txt key, or the fallback when it holds no web address.
CString PageOf(const char* key, const CString& fallback)
{
    const CString address = CAppConfig::GetAppConfig().GetValue(key);
    return IsWebAddress(address) ? address : fallback;
}

CString ProductPage()
{
    return PageOf("link", kProductPage);
}

// What the desktop's opener says when it refuses the request is shown here,
// not only on the terminal the program was started from.
void OpenPage(CWnd* owner, const CString& address)
{
    if (ShellExecute(nullptr, "open", address, "", "", SW_SHOWNORMAL))
        return;
    const CString report = GetOpenerReport();
    ShowNotice(owner, {"无法打开“" + address + "”：" +
                           (report.IsEmpty() ? CString("本机没有能打开它的程序。") : "\n" + report),
                       NoticeIcon::Warning, "提示"});
}

// The manual lies in the installation's resources folder, wherever the current folder is.
void OpenManual()
{
    const CString path = GetInstallationFolder() + "/resources/" + kManual;
    CFileStatus status;
    if (!CFile::GetStatus(path, status) || (status.m_attribute & CFileStatus::directory)) {
        ShowNotice(nullptr, {"找不到使用说明“" + path + "”。", NoticeIcon::Warning, "提示"});
        return;
    }
    OpenPage(nullptr, path);
}

}  // namespace

BEGIN_MESSAGE_MAP(CAboutPropDlg, CBusinessDlg)
    ON_BN_CLICKED(19054, OnLinkButton)
    ON_BN_CLICKED(3138, OnCloseButton)
END_MESSAGE_MAP()

BOOL CAboutPropDlg::SendMessageA(UINT id, void*)
{
    switch (id) {
    case 2000: OpenManual(); break;
    case 2002: OpenPage(nullptr, PageOf("UpdateLink", CString(kProductPage) + "update/")); break;
    case 2003: OpenPage(nullptr, PageOf("TrainingLink", CString(kProductPage) + "training/")); break;
    case 2004: OpenPage(nullptr, ProductPage()); break;
    default: return TRUE;
    }
    m_show = FALSE;
    return TRUE;
}

BOOL CAboutPropDlg::ShowDialog()
{
    if (m_show)
        DoModal();
    return TRUE;
}

BOOL CAboutPropDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetWindowText(AfxGetAppName());
    SetDlgItemText(3178, AfxGetAppName());
    return TRUE;
}

void CAboutPropDlg::OnLinkButton()
{
    OpenPage(this, ProductPage());
}
