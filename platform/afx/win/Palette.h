#pragma once
// CPalette: a logical palette, the colours of a bitmap's colour table. Qt paints
// in true colour, so a palette is never selected into a device; it is kept for
// whoever asks for a bitmap's colours.

#include "platform/afx/win/Gdi.h"

#include <vector>

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

class CPalette : public CGdiObject {
public:
    // Makes the palette of the entries; FALSE when there are none or the
    // object already holds a palette.
    BOOL CreatePalette(const std::vector<PALETTEENTRY>& entries);
    BOOL DeleteObject() override;
    UINT GetEntryCount() const { return static_cast<UINT>(m_entries.size()); }
    // Copies up to count entries from start; returns how many were copied.
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;

private:
    std::vector<PALETTEENTRY> m_entries;
};
