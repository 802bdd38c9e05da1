/*
 * Keeps a palette's entries as a plain list that must be cleared before it can be filled again.
 */
#include "platform/afx/win/Palette.h"

BOOL CPalette::CreatePalette(const std::vector<PALETTEENTRY>& entries)
{
    if (entries.empty() || !m_entries.empty())
        return FALSE;
    m_entries = entries;
    return TRUE;
}

BOOL CPalette::DeleteObject()
{
    m_entries.clear();
    return TRUE;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    UINT copied = 0;
    // A start past the end copies nothing.
    for (UINT i = start; i < m_entries.size() && copied < count; ++i)
        entries[copied++] = m_entries[i];
    return copied;
}
