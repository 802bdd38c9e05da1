#pragma once
// What the clone page writes: the attributes of one room given to other rooms,
// or of one car space given to other car spaces, with its fee settings when
// asked; all of it in one transaction or nothing.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

struct CloneRequest {
    CString sourceNum;
    std::vector<CString> targetNums;
    bool carSpaces = false;  // else rooms
    bool fees = false;       // car spaces only: their fee settings too
};

// Refused without targets; a failure is told the same way, without a reason.
// Cloned fee settings queue every room for the arrears service, cloned
// rooms themselves.
Notice CloneAttributes(const CloneRequest& request);
