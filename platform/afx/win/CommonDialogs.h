#pragma once
// The file open/save, colour and print dialogs.

#include "platform/afx/CString.h"
#include "platform/afx/win/WinMessages.h"

class CWnd;
class QPaintDevice;

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

class CFileDialog {
public:
    // filter: pairs of a description and a pattern joined by "|", ending in "||".
    explicit CFileDialog(BOOL openFileDialog, const CString& defaultExt = CString(),
                         const CString& fileName = CString(), DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const CString& filter = CString(), CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    struct OpenFileName {
        CString lpstrTitle;
        CString lpstrInitialDir;
        DWORD Flags = 0;
    } m_ofn;

    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

private:
    BOOL m_open;
    CString m_defaultExt;
    CString m_fileName;
    CString m_filter;
    CWnd* m_parent;
    CString m_path;
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
    CWnd* m_parent;
};

struct PRINTDLG {
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 1;
    WORD nMinPage = 1;
    WORD nMaxPage = 1;
    WORD nCopies = 1;
};

class CPrintDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    virtual ~CPrintDialog();
    virtual INT_PTR DoModal();
    // The chosen printer without asking the operator.
    BOOL GetDefaults();
    // A new device context of the chosen printer; the CDC that attaches it deletes it.
    QPaintDevice* GetPrinterDC() const;
    CString GetDeviceName() const;

    PRINTDLG m_pd;

private:
    class QPrinter* m_printer = nullptr;
    CWnd* m_parent;
};

// Hands a printer device to the device contexts: the one that attaches it deletes it.
void AfxAdoptPrinterDevice(QPaintDevice* device);
