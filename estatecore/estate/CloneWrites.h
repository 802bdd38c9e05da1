#pragma once
// What the clone page writes: the attributes of one room given to other rooms,
// or of one car space given to other car spaces, with its fee settings when
// asked; all of it in one transaction or nothing.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/CString.h"

#include <vector>

struct CloneRequest {
    CString sourceNum;
    std::vector<CString> targetNums;  // as the page listed them
    bool carSpaces = false;           // else rooms
    bool fees = false;                // car spaces only: their fee settings too
    // The source as the page read it (ReadCloneSource).
    ListedRow source;
};

// The source room or car space as stored now: found by its number, with the
// texts of the columns a clone copies.
ListedRow ReadCloneSource(const CString& num, bool carSpaces);

// Refused without targets; a failure is told the same way, without a reason.
// The copy runs only while the source is as the page read it and every
// target still has the number it was listed with, checked in the copy's
// transaction; otherwise refused (克隆失败！), naming the room or car space,
// with nothing kept. Cloned fee settings queue every room for the arrears
// service, cloned rooms themselves.
Notice CloneAttributes(const CloneRequest& request);
