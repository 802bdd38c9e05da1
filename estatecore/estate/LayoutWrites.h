#pragma once
// What the graph view writes: the layout of a picture (GRAPHCELL), its tiles
// placed under its parent and the rooms or car spaces placed under the tiles
// that hold them, from values and without a window. A picture's layout is
// replaced only while it is stored as the picture read it: another desk that
// saved the picture meanwhile keeps its layout, and this save is refused.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// One tile's place: its row of GRAPHCELL.
struct TilePlace {
    CString pid;
    CString cellType;
    CString entityId;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Stored GRAPHCELL rows as texts (ID, PID, CELLTYPE, L, T, W, H, ENTITYID),
// in the order of their ids.
using LayoutRows = std::vector<std::vector<CString>>;

// A picture's layout as its tiles stand: the parent, the tiles that place
// their own child tiles under themselves, and every place.
struct PictureLayout {
    CString parent;
    std::vector<CString> holders;
    std::vector<TilePlace> places;
};

// The stored layout of the picture of the parent: the rows under the parent
// and those under the tiles placed there. Read before the picture's tiles.
LayoutRows ReadPictureLayout(const CString& parent);

// Whether the rows under the parent and under the holders are stored as read.
bool IsLayoutStoredAsRead(const PictureLayout& layout, const LayoutRows& asRead);

// In the caller's transaction: the rows under the parent and under the
// holders replaced by the places, only while those rows are stored as read
// (asRead, as ReadPictureLayout read them); then `written` is the layout as
// stored, what the picture has read once the transaction committed. The
// refusal, "保存失败！" with the database's reason at the first statement that
// failed, or an empty notice.
Notice ReplacePictureLayout(const PictureLayout& layout, const LayoutRows& asRead, LayoutRows& written);

// The rows of the entity and of what is placed under it, gone from the
// layout as read once this desk removed the entity.
void ForgetRemovedEntity(LayoutRows& asRead, const CString& entityId);
