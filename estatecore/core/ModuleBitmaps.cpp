/*
 * Holds the tile pictures in one array for the life of the process, filled from the files by
 * position. OpenModuleBitmaps has to run before the pictures are painted.
 */
#include "estatecore/core/ModuleBitmaps.h"

#include <array>

namespace {

// In the order they are opened.
const char* const kFiles[] = {
    ".\\resources\\df.bmp",    ".\\resources\\sf.bmp",     ".\\resources\\wyf.bmp",
    ".\\resources\\build.bmp", ".\\resources\\estate.bmp", ".\\resources\\park.bmp",
    ".\\resources\\cyc.bmp",   ".\\resources\\cwf.bmp",    ".\\resources\\other.bmp",
};

// The array is built on the first call, whichever function makes it.
std::array<CDibApi, std::size(kFiles)>& Bitmaps()
{
    static std::array<CDibApi, std::size(kFiles)> bitmaps;
    return bitmaps;
}

}  // namespace

void OpenModuleBitmapFiles()
{
    for (size_t index = 0; index < std::size(kFiles); ++index)
        Bitmaps()[index].OpenBmp(kFiles[index]);
}

void OpenModuleBitmaps()
{
    static bool opened = false;
    if (opened)
        return;
    opened = true;
    OpenModuleBitmapFiles();
}

CDibApi& GetModuleBitmap(ModuleBitmap bitmap)
{
    // The enum value is the index, so ModuleBitmap and kFiles must keep the same order.
    return Bitmaps()[static_cast<size_t>(bitmap)];
}
