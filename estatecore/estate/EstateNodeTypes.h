#pragma once
// The node types of the estate structure that the tree view and the picture
// share: 3 the root; 1, 4 and 8 the estates (小区, 商务楼, 商铺); 2 and 5 the
// buildings; 11 the park groups.

// An estate of any of the three kinds.
inline bool IsEstateType(int type)
{
    return type == 1 || type == 4 || type == 8;
}
