#pragma once
// The nine pictures the graph view's tiles paint, one per file of the
// installation's resources folder, opened once for the whole process.

#include "basekit/CDibApi.h"

enum class ModuleBitmap { Electricity, Water, PropertyFee, Building, Estate, Park, Room, CarSpaceFee, Other };

// Opens the pictures on the library's first use (a missing file is reported
// by the picture itself); later calls do nothing.
void OpenModuleBitmaps();
// Opens (again) every picture from its file.
void OpenModuleBitmapFiles();
CDibApi& GetModuleBitmap(ModuleBitmap bitmap);
