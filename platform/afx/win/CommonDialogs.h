#pragma once
// The file open/save, colour and print dialogs.

#include "platform/afx/CString.h"
#include "platform/afx/win/Gdi.h"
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

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;

struct CHOOSEFONT {
    DWORD Flags = 0;
    LOGFONT* lpLogFont = nullptr;
    COLORREF rgbColors = 0;
};

// The font dialog: starts with the description given (face, height, colour in m_cf.rgbColors).
class CFontDialog {
public:
    explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         class CDC* printer = nullptr, CWnd* parent = nullptr);
    virtual ~CFontDialog() = default;
    virtual INT_PTR DoModal();
    CString GetFaceName() const { return m_lf.lfFaceName; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    void GetCurrentFont(LOGFONT* font) const { *font = m_lf; }

    CHOOSEFONT m_cf;
    LOGFONT m_lf;

private:
    CWnd* m_parent;
};

// What a printing loop keeps: the pages and the area to draw a page's parts in.
struct CPrintInfo {
    CRect m_rectDraw;
    UINT m_nCurPage = 1;
    BOOL m_bContinuePrinting = TRUE;
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetMinPage() const { return 1; }
    UINT GetFromPage() const { return 1; }
    UINT GetToPage() const { return m_nMaxPage; }

private:
    UINT m_nMaxPage = 1;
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
