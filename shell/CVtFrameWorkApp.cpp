/*
 * Starts the program in a fixed order and stops at the first step that fails. InitInstance makes
 * sure that no other instance is running and that the launcher's hand-off is valid, then loads the
 * skin and resources, runs the login named in the shell XML and only then creates the main frame.
 * The handles gathered on the way are members, given back partly in ExitInstance and partly in the
 * destructor.
 */
#include "shell/CVtFrameWorkApp.h"

#include "basekit/CXMLHelper.h"
#include "platform/afx/InstallPaths.h"
#include "platform/afx/InstanceMarks.h"
#include "platform/afx/LastError.h"
#include "platform/afx/NamedMutex.h"
#include "platform/afx/Process.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/Resources.h"
#include "platform/confstore/AppConfig.h"
#include "platform/rowgate/CAdoUtil.h"
#include "shell/CMainFrame.h"
#include "shell/HandOffCheck.h"
#include "shell/ShellXml.h"
#include "viewkit/IMyDialog.h"
#include "viewkit/ViewKitXml.h"

namespace {

using LoadSkinProc = int (*)(const char*);
using SkinRemoveProc = void (*)();

constexpr int kMaxSkinPath = 259;

// A skin name stays a file name inside the skins folder.
bool IsPlainFileName(const CString& name)
{
    return name.Find('/') < 0 && name.Find('\\') < 0 && name.Find("..") < 0;
}

}  // namespace

CVtFrameWorkApp::CVtFrameWorkApp()
{
    m_appFace.module = ::LoadLibrary("AppFace.dll");
    if (!m_appFace.module)
        return;
    m_appFace.skinStart = GetProcAddress(m_appFace.module, "SkinStart");
    m_appFace.skinRemove = GetProcAddress(m_appFace.module, "SkinRemove");
    // Ready means that both functions were found, so ExitInstance can call skinRemove without
    // testing it again.
    m_appFace.ready = m_appFace.skinStart && m_appFace.skinRemove ? TRUE : FALSE;
}

CVtFrameWorkApp::~CVtFrameWorkApp()
{
    if (m_appFace.module)
        FreeLibrary(m_appFace.module);
    m_appFace = {};
    if (m_hMutex)
        CloseHandle(m_hMutex);
}

BOOL CVtFrameWorkApp::InitInstance()
{
    // Message boxes without a caption of their own carry the program's display title, not its file name.
    AfxSetAppName(CMainFrame::ProgramTitle());
    const CString handOff = TakeHandOffText();

    m_hMutex = CreateMutex(nullptr, TRUE, kDeskMark);
    // The error has to be read straight after CreateMutex, which also returns a handle when the
    // mutex already exists; the next system call could overwrite it.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        AfxMessageBox("该程序已经运行!", MB_OK);
        return FALSE;
    }
    // Without a valid hand-off this instance starts the launcher and ends itself.
    if (!IsHandOffValid(handOff)) {
        ShellExecute(nullptr, "open", "EstateLauncher.exe", "", "", SW_SHOWNORMAL);
        return FALSE;
    }

    LoadSkin();
    m_hResource = ::LoadLibrary("EstateCoreRes.dll");
    if (m_hResource)
        AfxSetResourceHandle(m_hResource);

    if (!RunLogin()) {
        AfxMessageBox("请检查网络是否连通!", MB_OK);
        return FALSE;
    }
    // The frame deletes itself with its window, also when its creation fails.
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame()) {
        AfxMessageBox("无法创建主窗口。", MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    return TRUE;
}

void CVtFrameWorkApp::LoadSkin()
{
    m_hSkin = ::LoadLibrary("Skin.dll");
    CAppConfig::GetAppConfig().Open(install::kConfigFile);
    m_strSkin = CAppConfig::GetAppConfig().GetValue("Skin");
    // An empty name leaves the program without a skin, which is not an error. A name such as
    // "blue" becomes blue.skn in the skins folder.
    if (m_strSkin.IsEmpty() || !IsPlainFileName(m_strSkin))
        return;
    m_strSkin = install::kSkinsFolder + m_strSkin + ".skn";
    const auto loadSkin = reinterpret_cast<LoadSkinProc>(GetProcAddress(m_hSkin, "LoadSkin"));
    if (loadSkin && m_strSkin.GetLength() <= kMaxSkinPath)
        loadSkin(m_strSkin.toUtf8().constData());
}

// The first EnterDlg element decides and later ones are not tried. An unreadable XML file, a
// missing element, a module without CreateMyDialog and a login that is not completed all give
// FALSE, so the caller cannot tell them apart.
BOOL CVtFrameWorkApp::RunLogin()
{
    CShellXml xml;
    if (!xml.Load())
        return FALSE;
    for (const xercesc::DOMElement* child : xml.RootChildren()) {
        if (CString(QString::fromUtf16(child->getNodeName())) != CString("EnterDlg"))
            continue;
        const CString module = viewkit::ReadAttribute(child, "hmodule") + ".dll";
        const CString className = viewkit::ReadAttribute(child, "ctrlname");
        const auto create =
            reinterpret_cast<CreateMyDialogProc>(GetProcAddress(::LoadLibrary(module), "CreateMyDialog"));
        // The dialog's code lives in the module just loaded, which is not freed here, so it is
        // still there when the pointer deletes the dialog on return.
        std::unique_ptr<IMyDialog> login(create ? create(className) : nullptr);
        return login && login->ShowDialog() ? TRUE : FALSE;
    }
    return FALSE;
}

// MFC also calls this after InitInstance has returned FALSE, so the resource library may never
// have been loaded. AppFace.dll is still in memory for the skinRemove call, because the destructor
// frees it later.
int CVtFrameWorkApp::ExitInstance()
{
    CAdoUtil::ReleaseConnection();
    if (m_hResource)
        FreeLibrary(m_hResource);
    if (m_appFace.ready)
        reinterpret_cast<SkinRemoveProc>(m_appFace.skinRemove)();
    return 0;
}
