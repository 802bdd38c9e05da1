#include "estatecore/core/CAboutPropDlg.h"

#include "estatecore/core/Notice.h"
#include "platform/afx/CFile.h"
#include "platform/afx/InstallFolder.h"
#include "platform/afx/Process.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/confstore/AppConfig.h"

#include <deque>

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

// What a target is to the operator, for the sentence that says why it was not opened.
struct TargetKind {
    const char* program;  // the program that opens it
    const char* other;    // it, in "open it on another computer"
};
const TargetKind kWebPage{"网页浏览器", "这个地址"};
const TargetKind kDocument{"能打开 .doc 文档的程序", "这个文件"};

// One sentence: why the target was not opened, and what the operator can do.
CString WhyNotOpened(const CString& target, const TargetKind& kind, OpenerRefusal::Cause cause)
{
    const CString named = "“" + target + "”";
    const CString elsewhere = CString("在另一台计算机上打开") + kind.other + "。";
    switch (cause) {
    case OpenerRefusal::Cause::NoProgram:
        return CString("本机没有") + kind.program + "，无法打开" + named + "：请安装" + kind.program + "，或" +
               elsewhere;
    case OpenerRefusal::Cause::Refused: return "打开程序拒绝了" + named + "：请" + elsewhere;
    default:
        return "本机没有桌面的打开程序 xdg-open，无法打开" + named + "：请安装" + kind.program + "，或" + elsewhere;
    }
}

// The last lines the opener wrote, at most three, without blank ones.
CString LastLines(const CString& said)
{
    constexpr size_t kShownLines = 3;
    std::deque<CString> lines;
    int start = 0;
    for (CString line = said.Tokenize("\r\n", start); start >= 0; line = said.Tokenize("\r\n", start)) {
        if (line.Trim().IsEmpty())
            continue;
        lines.push_back(line);
        if (lines.size() > kShownLines)
            lines.pop_front();
    }
    CString shown;
    for (const CString& line : lines)
        shown += "\n" + line;
    return shown;
}

// Why the desktop's opener did not take the target is shown here, not only on
// the terminal the program was started from.
void Open(CWnd* owner, const CString& target, const TargetKind& kind)
{
    if (ShellExecute(nullptr, "open", target, "", "", SW_SHOWNORMAL))
        return;
    const OpenerRefusal& refusal = GetOpenerRefusal();
    ShowNotice(owner,
               {WhyNotOpened(target, kind, refusal.cause) + LastLines(refusal.said), NoticeIcon::Warning, "提示"});
}

void OpenPage(CWnd* owner, const CString& address)
{
    Open(owner, address, kWebPage);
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
    Open(nullptr, path, kDocument);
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
