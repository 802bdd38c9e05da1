#pragma once
// Device-independent bitmaps: loading a ".bmp" file into memory and painting it
// on screen at its own size, or on a printer at one third of a millimetre per
// bitmap pixel.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/Geometry.h"

#include <memory>
#include <vector>

class CDC;
class CPalette;

// A packed bitmap: the information header, the colour table and the pixel
// bits, exactly as they follow the 14-byte file header in a ".bmp" file.
using HDIB = std::shared_ptr<std::vector<BYTE>>;

class CDibApi {
public:
    CDibApi();
    CDibApi(const CDibApi&) = delete;
    CDibApi& operator=(const CDibApi&) = delete;
    virtual ~CDibApi();

    static CDibApi& GetDibApi();

    BOOL OpenBmp(CString path);
    HDIB ReadDIBFile(CFile& file);
    void InitDIBData();
    void DrawDIB(CDC* dc, int x, int y);
    // The height comes before the width.
    void DrawStretchDIB(CDC* dc, int x, int y, int height, int width);
    BOOL PaintDIB(CDC* dc, LPRECT dest, HDIB dib, LPRECT source, CPalette* palette);
    BOOL CreateDIBPalette(HDIB dib, CPalette* palette);

    // Format helpers over a packed bitmap; a null pointer is no bitmap.
    static const BYTE* FindDIBBits(const BYTE* dib);
    static DWORD DIBWidth(const BYTE* dib);
    static DWORD DIBHeight(const BYTE* dib);
    static WORD PaletteSize(const BYTE* dib);
    static WORD DIBNumColors(const BYTE* dib);

    HDIB GetHDIB() const { return m_hDIB; }
    CPalette* GetPalette() const { return m_palDIB; }
    // 1 by 1 when nothing is loaded.
    CSize GetDocSize() const { return m_sizeDoc; }

private:
    void FreeDIB();
    static void ShowNotFound(const CString& path);

    HDIB m_hDIB;
    CPalette* m_palDIB = nullptr;
    CSize m_sizeDoc{1, 1};

    static CDibApi m_dibApi;
};
