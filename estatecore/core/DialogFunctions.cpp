#include "estatecore/core/DialogFunctions.h"

#include "basekit/CStringHelper.h"

void SplitToArray(CString list, CStringArray& pieces)
{
    for (int index = 0; !list.IsEmpty(); ++index) {
        CString piece;
        CStringHelper::DismemberCString(piece, list, ",");
        pieces.SetAtGrow(index, piece);
    }
}
