#pragma once
// The shell's application: the hand-off check, the single instance, the skin,
// the resource library, the login named by the shell's XML file, and the main
// window once an operator has logged in.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/Module.h"
#include "platform/afx/win/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(100) {}

    // The template's close button is 3138.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 3138) {
            EndDialog(IDOK);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

class CVtFrameWorkApp {
public:
    CVtFrameWorkApp();
    ~CVtFrameWorkApp();
    CVtFrameWorkApp(const CVtFrameWorkApp&) = delete;
    CVtFrameWorkApp& operator=(const CVtFrameWorkApp&) = delete;

    // FALSE ends the program at once.
    BOOL InitInstance();
    // The normal end, after the main window has closed the ordinary way.
    int ExitInstance();

private:
    void LoadSkin();
    BOOL RunLogin();

    struct tagSkinEngine {
        BOOL ready = FALSE;
        HMODULE module = nullptr;
        FARPROC skinStart = nullptr;
        FARPROC skinRemove = nullptr;
    };

    tagSkinEngine m_appFace;
    CString m_strSkin;
    HMODULE m_hSkin = nullptr;
    HMODULE m_hResource = nullptr;
    HANDLE m_hMutex = nullptr;
};
